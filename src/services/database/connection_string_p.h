#pragma once
// The connection string of the system database: "Key=value;" pairs in the OLE DB form.
// "Provider=SQLite;Data Source=<file>;User ID=;Password=;" names the embedded database;
// "Provider=PostgreSQL;Host=..;Port=..;Database=..;User ID=..;" a shared server. A value
// holding ';', '"' or outer blanks is written in double quotes ("" for a quote).
#include <QString>

#include "framework/interfaces/veyra_db_rec_set.h"

namespace veyra::sysdb {

struct ConnectionSpec {
  _EDBEngine engine = DBEngine_None;
  QString file;  // SQLite
  QString host;  // PostgreSQL
  int port = 5432;
  QString database;
  QString user;
  QString password;  // never logged; see passwordFor()
};

// Throws CVeyraException 3 for an unknown provider or a malformed string.
ConnectionSpec parseConnectionString(const QString& text);
QString formatConnectionString(const ConnectionSpec& spec);

// The password of a server connection: the string's own, else the environment's
// VEYRA_DB_PASSWORD (libpq's own PGPASSWORD and password file work as well).
QString passwordFor(const ConnectionSpec& spec);

// The embedded database's string for a file.
QString sqliteConnectionString(const QString& file);

}  // namespace veyra::sysdb
