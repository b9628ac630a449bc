#pragma once
// Changes of existing tables. The server does each with ALTER TABLE; the embedded
// database cannot change a column's type or default or add a foreign key in place and
// rebuilds the table instead (new table, copy, drop, rename), which needs foreign keys
// switched off around the transaction (see ForeignKeysOff).
#include <QString>
#include <vector>

#include "db_session_p.h"

namespace veyra::sysdb {

struct ColumnChange {
  QString column;
  QString type;        // a {TYPE} token; empty keeps the type
  QString defaultSql;  // the new default as SQL (0, '', FALSE ...); empty keeps it
};

// A foreign key's (first) column that leads no index of its table.
struct UnindexedKey {
  QString table;
  QString column;
};

struct ForeignKey {
  QString name;
  QString column;
  QString refTable;
  QString refColumn;
};

class SchemaEditor {
 public:
  explicit SchemaEditor(DbSession& db) : db_(db) {}

  // column: "name {TYPE} [DEFAULT x]".
  void addColumn(const QString& table, const QString& column);
  void dropColumn(const QString& table, const QString& column);
  void alterColumns(const QString& table, const std::vector<ColumnChange>& changes);
  // checkExisting false leaves rows that are there already unchecked (a later statement
  // removes them); new rows are always checked.
  void addForeignKey(const QString& table, const ForeignKey& key, bool checkExisting = true);
  // Every foreign key of the database's tables whose column no index (a primary key's too)
  // leads with, each table and column once, in order.
  std::vector<UnindexedKey> unindexedForeignKeys();

 private:
  // The server's identity columns number their rows.
  bool isIdentity(const QString& table, const QString& column);
  void rebuild(const QString& table, const std::vector<ColumnChange>& changes, const ForeignKey* added,
               bool checkExisting = true);
  DbSession& db_;
};

// Switches the embedded database's foreign keys off for its lifetime (outside any
// transaction; a no-op on the server, whose ALTER TABLE keeps every row).
class ForeignKeysOff {
 public:
  explicit ForeignKeysOff(DbSession& db);
  ~ForeignKeysOff();
  ForeignKeysOff(const ForeignKeysOff&) = delete;
  ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

 private:
  DbSession& db_;
  bool active_;
};

}  // namespace veyra::sysdb
