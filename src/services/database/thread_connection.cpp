/*
 * Keeps one parsed connection for the process and opens a Qt connection from it for each thread
 * that asks. Setting a new connection raises a generation counter; threadConnection compares it
 * with the number in the thread's own slot and reopens when they differ, so no thread touches
 * another's connection. Shared and private connections are opened by the same function, whose
 * failures go through openFailed, which tells a lost server from other errors.
 */
#include "thread_connection_p.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <mutex>

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"

namespace veyra::sysdb {
namespace {

std::mutex g_mutex;
ConnectionSpec g_spec;
std::atomic<unsigned> g_generation{1};
std::atomic<unsigned> g_nextName{1};

// The thread's connection name; removed from Qt's registry when the thread ends.
struct ThreadSlot {
  QString name;
  unsigned generation = 0;
  ~ThreadSlot() { drop(); }
  void drop() {
    if (name.isEmpty()) return;
    {
      // The handle sits in a block of its own because removeDatabase wants no copy of the
      // connection left; false keeps the lookup from opening it.
      QSqlDatabase db = QSqlDatabase::database(name, false);
      if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name);
    name.clear();
  }
};
thread_local ThreadSlot t_slot;

void configure(QSqlDatabase& db, const ConnectionSpec& spec) {
  if (spec.engine == DBEngine_SQLite) {
    db.setDatabaseName(spec.file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  } else {
    db.setHostName(spec.host);
    db.setPort(spec.port);
    db.setDatabaseName(spec.database);
    db.setUserName(spec.user);
    const QString password = passwordFor(spec);
    if (!password.isEmpty()) db.setPassword(password);
  }
}

[[noreturn]] void openFailed(const ConnectionSpec& spec, const QSqlError& error) {
  // Names the place only, such as db1:6543/prod, without user or password.
  const QString where = spec.engine == DBEngine_SQLite
                            ? spec.file
                            : QStringLiteral("%1:%2/%3").arg(spec.host).arg(spec.port).arg(spec.database);
  if (spec.engine != DBEngine_SQLite && connectionLost(error)) {
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("The database server refused the connection to %1: %2").arg(where, error.text()));
    VEYRA_THROW(err::ServerClosedConnection);
  }
  VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                   QStringLiteral("The database %1 cannot be opened: %2").arg(where, error.text()));
}

}  // namespace

bool connectionLost(const QSqlError& error) {
  // By prefix: 08006 and 57P01 count as lost, 57014 (a cancelled query) does not.
  const QString code = error.nativeErrorCode();
  if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P0"))) return true;
  const QString text = error.text();
  for (const char* words :
       {"server closed the connection", "terminating connection", "no connection to the server", "Connection refused",
        "the database system is shutting down", "the database system is starting up",
        "the database system is in recovery mode", "the database system is not yet accepting connections"})
    if (text.contains(QLatin1String(words))) return true;
  return false;
}

void setProcessConnection(const QString& connectionString) {
  // Parsed before anything is stored, so a malformed string leaves the old connection and its
  // generation in force.
  ConnectionSpec spec = parseConnectionString(connectionString);
  std::lock_guard lock(g_mutex);
  g_spec = std::move(spec);
  g_generation.fetch_add(1);
}

ConnectionSpec processConnection() {
  std::lock_guard lock(g_mutex);
  return g_spec;
}

QSqlDatabase openPrivateConnection(const ConnectionSpec& spec, const QString& name) {
  if (spec.engine == DBEngine_None)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No database connection is set."));
  QSqlDatabase db = QSqlDatabase::addDatabase(
      spec.engine == DBEngine_SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
  configure(db, spec);
  if (!db.open()) {
    // Copied first, because the handle must be let go before its name can be removed.
    const QSqlError error = db.lastError();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    openFailed(spec, error);
  }
  // SQLite keeps this switch per connection and by default off; without it, cascades and foreign
  // key checks would do nothing.
  if (spec.engine == DBEngine_SQLite) {
    QSqlQuery pragma(db);
    if (!pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) openFailed(spec, pragma.lastError());
  }
  return db;
}

QSqlDatabase threadConnection() {
  // Read before the spec: if the spec changes in between, the slot keeps the older number and the
  // next call reopens. The other order could mark an old connection as current.
  const unsigned generation = g_generation.load();
  if (!t_slot.name.isEmpty() && t_slot.generation == generation) {
    QSqlDatabase db = QSqlDatabase::database(t_slot.name, false);
    if (db.isOpen()) return db;
  }
  t_slot.drop();
  const ConnectionSpec spec = processConnection();
  const QString name = QStringLiteral("veyra_sysdb_%1").arg(g_nextName.fetch_add(1));
  QSqlDatabase db = openPrivateConnection(spec, name);
  t_slot.name = name;
  t_slot.generation = generation;
  return db;
}

PrivateConnection::PrivateConnection(const ConnectionSpec& spec)
    : name_(QStringLiteral("veyra_sysdb_private_%1").arg(g_nextName.fetch_add(1))),
      db_(openPrivateConnection(spec, name_)) {}

PrivateConnection::~PrivateConnection() {
  db_.close();
  // Lets go of the last handle of its own before the name is removed; queries handed out by
  // query() should be gone by then too.
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
}

QSqlQuery PrivateConnection::query() const { return QSqlQuery(db_); }

void closeConnections() {
  // Other threads keep their connections open until they next call threadConnection.
  g_generation.fetch_add(1);
  t_slot.drop();
}

}  // namespace veyra::sysdb
