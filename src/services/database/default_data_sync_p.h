#pragma once
// The default data every start adds when it is missing: the shipped calibrations and a
// machine group for every output device.
#include "conversion_env_p.h"
#include "db_session_p.h"

namespace veyra::sysdb {

void syncDefaultData(DbSession& db, const ConversionEnv& env);

}  // namespace veyra::sysdb
