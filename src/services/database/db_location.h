#pragma once
// Where the system database is and how every database user connects to it.
#include <QString>

namespace veyra::sysdb {

// The database file in the information-management data folder.
QString databaseFilePath(const QString& infoMgmtDataDir);
// The connection string of the embedded database in that folder; a shared server named
// by the environment's VEYRA_DB_CONNECTION takes its place.
QString connectionStringFor(const QString& infoMgmtDataDir);

}  // namespace veyra::sysdb

// The connection string every database user asks for: empty while no settings store is
// published. Throws CVeyraException with the store's error record when it fails.
QString DllGetDBConnectionString();
