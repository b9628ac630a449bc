#pragma once
// Numbering of names that must not meet an existing file: the number at the end of a name.
#include <QString>

// The name with the decimal number at its end raised by one ("Rose_copy9" gives
// "Rose_copy10", "a09" gives "a10"), or with "1" appended when it ends in no digit. Any
// length of digits is carried, so the result always differs from the name.
QString IncrementTailNumber(const QString& name);
