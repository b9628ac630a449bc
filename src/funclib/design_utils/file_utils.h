#pragma once
// Small checks of the file system and of identifiers.
#include <QString>

#include "platform/guid.h"

// 1 when a file can be created in the directory of u_bstrPath (the text before its last
// '/'). The probe file is created exclusively and removed again; a file already standing
// there is never touched. A directory that cannot be written gives 0, nothing is thrown.
unsigned char DriveReadWrite(QString u_bstrPath);

// 1 when any of the 16 bytes of the identifier is not 0.
unsigned char IsGUIDValid(GUID u_Guid);
