/*
 * Builds the system database's connection string from the settings store's data folder, or takes
 * it from the environment when a server is named there.
 */
#include "db_location.h"

#include "connection_string_p.h"
#include "conversion_env_p.h"
#include "framework/interfaces/general_settings.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"

namespace veyra::sysdb {

QString databaseFilePath(const QString& infoMgmtDataDir) {
  return joinDataPath(infoMgmtDataDir, QStringLiteral("Tallowmere.mdb"));
}

QString connectionStringFor(const QString& infoMgmtDataDir) {
  const QString server = qEnvironmentVariable("VEYRA_DB_CONNECTION");
  // A variable that is set but empty counts as unset and leads to the embedded file.
  if (!server.isEmpty()) return server;
  return sqliteConnectionString(databaseFilePath(infoMgmtDataDir));
}

}  // namespace veyra::sysdb

QString DllGetDBConnectionString() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  if (!settings) return {};
  QString dir;
  // Runs before the environment is looked at, so a failing store throws even when a server is
  // named.
  VEYRA_CHECK(settings->GetInfoMgmtDataDir(&dir), settings.Get());
  return veyra::sysdb::connectionStringFor(dir);
}
