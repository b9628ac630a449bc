#pragma once
// The conversion of the system database that the application runs once at start-up.

// Brings the system database of the published settings store up to the program's schema
// version and adds the shipped default data. Throws CVeyraException on failure.
void DllConvertDB();
