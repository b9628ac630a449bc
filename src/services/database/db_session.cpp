/*
 * Wraps one record set so that its failing HRESULTs become exceptions, and adds transactions and
 * savepoints. A statement binds its values and then executes; a query also copies its rows out and
 * closes the result, so callers can run further statements while they walk the rows. The try
 * variants go through savepointed, which uses inTransaction_ to decide whether a failure has to be
 * undone.
 */
#include "db_session_p.h"

#include "services/database/record_set.h"

#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::sysdb {

ComPtr<IVeyraDBRecSet> createRecSet(const QString& connection) {
  HRESULT hr = S_OK;
  ComPtr<IVeyraDBRecSet> rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet, &hr);
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // The record set stores this as the connection of the whole process, not just its own.
  if (!connection.isEmpty()) VEYRA_CHECK(rs->SetConnection(connection), rs.Get());
  return rs;
}

DbSession::DbSession(ComPtr<IVeyraDBRecSet> recSet) : rs_(std::move(recSet)) { VEYRA_REQUIRE_IN(rs_); }

// Asks for the engine on each call, since the process's connection can change during the session's
// life.
const SqlDialect& DbSession::dialect() const {
  long engine = DBEngine_None;
  VEYRA_CHECK(rs_->GetEngine(&engine), rs_.Get());
  return SqlDialect::of(static_cast<_EDBEngine>(engine));
}

void DbSession::bind(const QVariantList& params) {
  // Values left over from an earlier call would otherwise come before the new ones and shift every
  // placeholder.
  VEYRA_CHECK(rs_->ClearParameters(), rs_.Get());
  for (const QVariant& v : params) VEYRA_CHECK(rs_->AddParameter(v), rs_.Get());
}

void DbSession::exec(const QString& sql, const QVariantList& params) {
  const QString text = dialect().ddl(sql);
  bind(params);
  VEYRA_CHECK(rs_->Execute(text, nullptr, 0), rs_.Get());
}

// Runs attempt inside a savepoint; a failure is undone and its error record dropped.
// Outside a transaction a failed statement harms nothing and needs no savepoint.
bool DbSession::savepointed(const std::function<HRESULT()>& attempt) {
  // PostgreSQL refuses further statements in a transaction after one has failed, until it is
  // rolled back to a savepoint. This exec also clears the bound parameters, which is why the
  // attempts bind their own values inside the lambda.
  if (inTransaction_) exec(QStringLiteral("SAVEPOINT veyra_try"));
  const bool ok = SUCCEEDED(attempt());
  // Drops the open result and the prepared query before the savepoint is rolled back or released.
  rs_->Close();
  if (!ok) dropNewestError();
  if (!inTransaction_) return ok;
  if (!ok) exec(QStringLiteral("ROLLBACK TO SAVEPOINT veyra_try"));
  // Needed after a rollback too, because ROLLBACK TO undoes the work but keeps the savepoint
  // itself.
  exec(QStringLiteral("RELEASE SAVEPOINT veyra_try"));
  return ok;
}

void DbSession::dropNewestError() noexcept {
  _QVComError dropped;
  ComPtr<IQVError> errors;
  if (SUCCEEDED(rs_.As(&errors))) errors->GetAllInfo(&dropped);
}

bool DbSession::tryExec(const QString& sql, const QVariantList& params) {
  const QString text = dialect().ddl(sql);
  return savepointed([&] {
    bind(params);
    return rs_->Execute(text, nullptr, 0);
  });
}

long long DbSession::insert(const QString& sql, const QVariantList& params) {
  exec(sql, params);
  long long id = 0;
  // Has to follow the insert directly: the engine reports the latest identity of this connection,
  // and a later insert would replace it.
  VEYRA_CHECK(rs_->GetLastInsertIdentity(&id), rs_.Get());
  return id;
}

std::vector<Row> DbSession::query(const QString& sql, const QVariantList& params, const QStringList& columns) {
  bind(params);
  // CVeyraDBRecSet::Open ignores the three numbers. Unlike exec, the text is passed on without
  // replacing {TYPE} tokens.
  VEYRA_CHECK(rs_->Open(QVariant(sql), 3, 1, 1), rs_.Get());
  std::vector<Row> rows;
  for (;;) {
    long eof = 1;
    VEYRA_CHECK(rs_->IsEOF(&eof), rs_.Get());
    if (eof) break;
    Row row;
    for (const QString& c : columns) {
      QVariant v;
      VEYRA_CHECK(rs_->GetField(QVariant(c), &v), rs_.Get());
      row.append(v);
    }
    rows.push_back(std::move(row));
    VEYRA_CHECK(rs_->MoveNext(), rs_.Get());
  }
  rs_->Close();
  return rows;
}

bool DbSession::tryQuery(const QString& sql, const QVariantList& params) {
  return savepointed([&] {
    bind(params);
    return rs_->Open(QVariant(sql), 3, 1, 1);
  });
}

QVariant DbSession::scalar(const QString& sql, const QVariantList& params, const QString& column) {
  const std::vector<Row> rows = query(sql, params, {column});
  return rows.empty() ? QVariant() : rows.front().front();
}

// The stores that a step calls (the calibration and colour-book databases) write inside the
// step's transaction.
void DbSession::begin() {
  VEYRA_CHECK(rs_->BeginTrans(), rs_.Get());
  // Set only once BeginTrans has succeeded; when it throws, no Transaction object exists that
  // would roll back.
  inTransaction_ = true;
  stores::outerTransactionBegun();
}
void DbSession::commit() {
  // On failure the flag stays set and the exception leaves ~Transaction to call rollbackQuietly,
  // which clears it and informs the stores.
  VEYRA_CHECK(rs_->CommitTrans(), rs_.Get());
  inTransaction_ = false;
  stores::outerTransactionEnded(true);
}
void DbSession::rollbackQuietly() noexcept {
  inTransaction_ = false;
  stores::outerTransactionEnded(false);
  // Runs from a destructor, often while another exception is in flight, so a failed rollback is
  // not thrown and its error record is discarded.
  if (FAILED(rs_->RollbackTrans())) dropNewestError();
}

// The record set turns a database NULL into an invalid QVariant, which these readers map to 0 or
// false.
int asInt(const QVariant& v) { return v.isValid() ? v.toInt() : 0; }
float asFloat(const QVariant& v) { return v.isValid() ? v.toFloat() : 0.0f; }
bool asBool(const QVariant& v) { return v.isValid() && v.toBool(); }

}  // namespace veyra::sysdb
