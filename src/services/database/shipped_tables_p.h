#pragma once
// The tables the system database brought before its first conversion step, created in
// a database that has none of them, and the table of applied conversion steps.
#include "db_session_p.h"

namespace veyra::sysdb {

void createVersionsTable(DbSession& db);
// Creates those of the shipped tables that do not exist, with their fixed rows.
void createShippedTables(DbSession& db);

}  // namespace veyra::sysdb
