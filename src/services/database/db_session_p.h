#pragma once
// The conversion's view of one record set: statements and queries with bound values,
// transactions and savepoints. Every failure throws CVeyraException with the record
// set's error record.
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/com_ptr.h"
#include "sql_dialect_p.h"

namespace veyra::sysdb {

using Row = QVariantList;

// A new record-set object on connection (an empty one leaves the process's connection as
// it is). Throws CVeyraException when it cannot be created or connected.
ComPtr<IVeyraDBRecSet> createRecSet(const QString& connection);

class DbSession {
 public:
  explicit DbSession(ComPtr<IVeyraDBRecSet> recSet);

  IVeyraDBRecSet* recSet() const { return rs_.Get(); }
  const SqlDialect& dialect() const;

  // One statement; the text may hold {TYPE} tokens.
  void exec(const QString& sql, const QVariantList& params = {});
  // The statement inside a savepoint: false (and nothing changed) when it fails.
  bool tryExec(const QString& sql, const QVariantList& params = {});
  // An insert; returns the identity the engine gave the new row.
  long long insert(const QString& sql, const QVariantList& params);
  // The named columns of every row of the query.
  std::vector<Row> query(const QString& sql, const QVariantList& params, const QStringList& columns);
  // The query inside a savepoint: false when it fails.
  bool tryQuery(const QString& sql, const QVariantList& params = {});
  // The first column of the first row (an invalid value without a row).
  QVariant scalar(const QString& sql, const QVariantList& params, const QString& column);

  void begin();
  void commit();
  void rollbackQuietly() noexcept;

 private:
  void bind(const QVariantList& params);
  bool savepointed(const std::function<HRESULT()>& attempt);
  void dropNewestError() noexcept;
  ComPtr<IVeyraDBRecSet> rs_;
  bool inTransaction_ = false;
};

// A transaction that is rolled back unless it was committed.
class Transaction {
 public:
  explicit Transaction(DbSession& db) : db_(db) { db_.begin(); }
  ~Transaction() {
    if (!committed_) db_.rollbackQuietly();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit() {
    db_.commit();
    committed_ = true;
  }

 private:
  DbSession& db_;
  bool committed_ = false;
};

// Value readers: NULL reads as 0, false or empty text.
int asInt(const QVariant& v);
float asFloat(const QVariant& v);
bool asBool(const QVariant& v);

}  // namespace veyra::sysdb
