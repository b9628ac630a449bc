#pragma once
// A system database of the current schema for one test: an SQLite file of its own, or, when
// VEYRA_TEST_DB_ENGINE is "postgresql", a database of its own on a PostgreSQL server that
// the test process starts once and stops at its end.
#include <QString>

namespace veyra::test {

class SystemDatabase {
 public:
  // True on a server run.
  static bool onServer();
  // False, with the reason, when the engine of this run cannot be had (no server installed).
  static bool available(QString* why);

  // pg_ctl's "start", "stop" or "restart" (fast) of the run's server; false on failure or
  // where the run has none.
  static bool controlServer(const QString& action);

  // A fresh database of the current schema named after the test; its connection string.
  QString create(const QString& name);
  // A fresh SQLite database of the current schema whatever the run's engine, for a test that
  // moves data between the two engines; query() then runs sqlite3 on it.
  QString createEmbedded(const QString& name);
  QString connection() const { return connection_; }
  // The SQLite file of an embedded database (empty on a server).
  QString file() const { return file_; }

  // Runs SQL with the engine's own command-line tool (sqlite3 or psql) and answers its rows,
  // one per line, columns separated by '|'. A failing statement fails the test.
  QString query(const QString& sql) const;

 private:
  QString connection_;
  QString file_;
  QString database_;  // the server database's name
  bool embedded_ = false;
};

// The connection string of an embedded database in that file.
QString sqliteConnection(const QString& file);

}  // namespace veyra::test
