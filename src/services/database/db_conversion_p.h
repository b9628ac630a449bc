#pragma once
// The conversion of the system database at start-up: every pending step in order, each
// in one transaction with its version row, then the default data.
#include "conversion_env_p.h"

namespace veyra::sysdb {

// Throws CVeyraException: 6016 (source "DBConversion") for a database newer than the
// program, 2 when the user declines, the failing component's record otherwise. A
// failed step leaves the database at the last completed step.
void convertDatabase(const ConversionEnv& env);

// The schema version of the database (10000 without the versions table).
int readDatabaseVersion(const ConversionEnv& env);

}  // namespace veyra::sysdb
