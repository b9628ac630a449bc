#pragma once
// Every piece of SQL that differs between the embedded SQLite database and a PostgreSQL
// server. Table definitions are written once with the stored types in braces
// ({LONG}, {DOUBLE}, {NVARCHAR(50)}, {COUNTER PK_name} ...) and mapped here.
#include <QString>
#include <QStringList>

#include "framework/interfaces/veyra_db_rec_set.h"

namespace veyra::sysdb {

class SqlDialect {
 public:
  static const SqlDialect& of(_EDBEngine engine);  // throws for DBEngine_None

  _EDBEngine engine() const { return engine_; }
  bool isSQLite() const { return engine_ == DBEngine_SQLite; }

  // Replaces every {TYPE} token. Tokens: COUNTER <pk name> (an engine-numbered key),
  // NUMBER (an engine-numbered column that is no key), LONG, BYTE, SINGLE, DOUBLE, YESNO,
  // NVARCHAR(n), NTEXT, MEMO, LONGBINARY, PKNAME <name>, CASCADE. Throws for others.
  QString ddl(const QString& text) const;

  // The query of the identity of the last insert of the session (one row, column idty).
  QString lastIdentityQuery() const;

  // Statements that make an engine-numbered column (NUMBER) of table continue after
  // rows inserted with explicit numbers; sqlite numbers such columns by trigger.
  QStringList numberColumnSetup(const QString& table, const QString& column) const;
  QStringList numberColumnResync(const QString& table, const QString& column) const;

 private:
  explicit SqlDialect(_EDBEngine e) : engine_(e) {}
  QString type(const QString& token) const;
  _EDBEngine engine_;
};

}  // namespace veyra::sysdb
