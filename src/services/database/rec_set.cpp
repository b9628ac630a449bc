#include "rec_set_p.h"

#include <QSqlError>
#include <QSqlQuery>

#include "compaction_p.h"
#include "error_numbers.h"
#include "framework/catching.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "sql_dialect_p.h"
#include "thread_connection_p.h"

namespace veyra::sysdb {
namespace {

// A transaction of this thread's connection is open: a statement that finds the connection
// lost then cannot run again on a new one, the transaction's earlier work went with it.
thread_local bool t_inTransaction = false;

// The refusals a user can act on, by the engine's code: PostgreSQL's SQLSTATE 25006 (a
// read-only transaction, as default_transaction_read_only makes every one) and 53100 (disk
// full); SQLite's primary codes 8 (read-only) and 13 (full). 0 for every other failure.
int refusalOf(const QSqlError& error) {
  const QString code = error.nativeErrorCode();
  if (code == QLatin1String("25006")) return err::RefusedReadOnly;
  if (code == QLatin1String("53100")) return err::RefusedDiskFull;
  bool number = false;
  const int primary = code.toInt(&number) & 0xff;
  if (!number || code.size() == 5) return 0;
  if (primary == 8) return err::RefusedReadOnly;
  if (primary == 13) return err::RefusedDiskFull;
  return 0;
}

[[noreturn]] void sqlFailed(const QString& text, const QSqlError& error) {
  if (connectionLost(error)) {
    // Closed here, the thread's next use opens a fresh connection. The driver's words and
    // the statement go to the log; the user is told in words.
    threadConnection().close();
    t_inTransaction = false;
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("The database server closed the connection: %1 [%2]").arg(error.text(), text.left(200)));
    VEYRA_THROW(err::ServerClosedConnection);
  }
  if (const int refusal = refusalOf(error)) {
    // The engine's words and the statement go to the log; the user is told why in words.
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("The database refused the change: %1 [%2]").arg(error.text(), text.left(200)));
    VEYRA_THROW(refusal);
  }
  VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1 [%2]").arg(error.text(), text.left(200)));
}

// Runs body; when it finds the connection closed by the server (a restart since the last
// use) and no transaction was open, once more on a new connection. Only for statements that
// change nothing or that begin a transaction, which are safe to run twice.
template <typename Body>
void againOnLostConnection(Body&& body) {
  if (t_inTransaction) return body();
  if (tolerating(err::ServerClosedConnection, body)) return;
  VEYRA_LOG(LogLevel::Info, QStringLiteral("Connecting to the database server again."));
  body();
}

[[noreturn]] void noResult() {
  VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No current row of an open result."));
}

}  // namespace

void CVeyraDBRecSet::run(QSqlQuery& query, const QString& text) {
  const QVariantList params = std::exchange(params_, {});
  // The server prepares only queries and row changes; a statement without values (DDL,
  // savepoints) runs directly.
  if (params.isEmpty()) {
    if (!query.exec(text)) sqlFailed(text, query.lastError());
    return;
  }
  if (!query.prepare(text)) sqlFailed(text, query.lastError());
  for (const QVariant& v : params) query.addBindValue(v);
  if (!query.exec()) sqlFailed(text, query.lastError());
}

QSqlQuery& CVeyraDBRecSet::preparedFor(const QString& text) {
  QSqlDatabase db = threadConnection();
  if (prepared_ && preparedText_ == text && preparedDb_.connectionName() == db.connectionName()) return *prepared_;
  dropPrepared();
  auto query = std::make_unique<QSqlQuery>(db);
  if (!query->prepare(text)) sqlFailed(text, query->lastError());
  preparedDb_ = db;
  prepared_ = std::move(query);
  preparedText_ = text;
  return *prepared_;
}

// The query first, then its connection.
void CVeyraDBRecSet::dropPrepared() {
  prepared_.reset();
  preparedDb_ = QSqlDatabase();
  preparedText_.clear();
}

qsizetype CVeyraDBRecSet::columnOf(const QString& name) const {
  for (qsizetype c = 0; c < columns_.size(); ++c)
    if (columns_[c].compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

const QVariant& CVeyraDBRecSet::field(const QVariant& name) const {
  if (!open_ || pos_ >= rowCount()) noResult();
  const qsizetype i = name.typeId() == QMetaType::Int ? name.toInt() : columnOf(name.toString());
  if (i < 0 || i >= columns_.size())
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The result has no column %1.").arg(name.toString()));
  return values_[pos_ * std::size_t(columns_.size()) + std::size_t(i)];
}

HRESULT CVeyraDBRecSet::SetConnection(const QString& u_bstrConnection) {
  VEYRA_COM_TRY
  dropPrepared();
  setProcessConnection(u_bstrConnection);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::CloseConnection() {
  VEYRA_COM_TRY
  Close();
  closeConnections();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::Open(const QVariant& Source, short, short, short) {
  VEYRA_COM_TRY
  Close();
  const QVariantList params = params_;
  QSqlQuery query;
  againOnLostConnection([&] {
    params_ = params;
    query = QSqlQuery();  // the lost connection's query goes before its connection
    query = QSqlQuery(threadConnection());
    query.setForwardOnly(true);
    run(query, Source.toString());
  });
  const QSqlRecord record = query.record();
  for (int c = 0; c < record.count(); ++c) columns_.append(record.fieldName(c).toLower());
  while (query.next())
    for (int c = 0; c < record.count(); ++c) {
      const QVariant v = query.value(c);
      values_.push_back(v.isNull() ? QVariant() : v);
    }
  open_ = true;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::IsEOF(long* u_plEOF) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_plEOF);
  *u_plEOF = (!open_ || pos_ >= rowCount()) ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::Execute(const QString& CommandText, QVariant* RecordsAffected, long) {
  VEYRA_COM_TRY
  if (params_.isEmpty()) {
    dropPrepared();
    QSqlQuery query(threadConnection());
    run(query, CommandText);
    if (RecordsAffected) *RecordsAffected = query.numRowsAffected();
    return S_OK;
  }
  // The list keeps its room for the next statement's values.
  struct Cleared {
    QVariantList& params;
    ~Cleared() { params.clear(); }
  } cleared{params_};
  QSqlQuery& query = preparedFor(CommandText);
  for (const QVariant& v : params_) query.addBindValue(v);
  if (!query.exec()) {
    const QSqlError error = query.lastError();
    dropPrepared();
    sqlFailed(CommandText, error);
  }
  if (RecordsAffected) *RecordsAffected = query.numRowsAffected();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::GetField(const QVariant& Field, QVariant* Value) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(Value);
  *Value = field(Field);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::Close() {
  dropPrepared();
  values_.clear();
  columns_.clear();
  pos_ = 0;
  open_ = false;
  return S_OK;
}

HRESULT CVeyraDBRecSet::MoveNext() {
  VEYRA_COM_TRY
  if (!open_ || pos_ >= rowCount()) noResult();
  ++pos_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::MoveFirst() {
  VEYRA_COM_TRY
  if (!open_) noResult();
  pos_ = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::IsBOF(long* u_plBOF) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_plBOF);
  *u_plBOF = (!open_ || rowCount() == 0) ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::CompactDatabase(const QString& u_bstrSource, const QString& u_bstrDestination) {
  VEYRA_COM_TRY
  compactDatabase(parseConnectionString(u_bstrSource), parseConnectionString(u_bstrDestination));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::AddBinaryParameter(const char* u_pData, unsigned int u_uiSize) {
  VEYRA_COM_TRY
  if (u_uiSize) VEYRA_REQUIRE_IN(u_pData);
  params_.append(QByteArray(u_pData ? u_pData : "", static_cast<qsizetype>(u_uiSize)));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::GetBinaryField(const QVariant& Field, QByteArray* u_pData) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pData);
  const QVariant& v = field(Field);
  *u_pData = v.isValid() ? v.toByteArray() : QByteArray();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::GetRecordCount(long* u_plCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_plCount);
  *u_plCount = open_ ? static_cast<long>(rowCount()) : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::AddParameter(const QVariant& u_vValue) {
  params_.append(u_vValue);
  return S_OK;
}

HRESULT CVeyraDBRecSet::ClearParameters() {
  params_.clear();
  return S_OK;
}

HRESULT CVeyraDBRecSet::GetLastInsertIdentity(long long* u_pllIdentity) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pllIdentity);
  QSqlQuery query(threadConnection());
  const QString text = SqlDialect::of(processConnection().engine).lastIdentityQuery();
  // Without an insert in this session the server refuses lastval(): no identity.
  *u_pllIdentity = (query.exec(text) && query.next()) ? query.value(0).toLongLong() : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::BeginTrans() {
  VEYRA_COM_TRY
  dropPrepared();
  againOnLostConnection([] {
    QSqlDatabase db = threadConnection();
    if (!db.transaction()) sqlFailed(QStringLiteral("BEGIN"), db.lastError());
  });
  t_inTransaction = true;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::CommitTrans() {
  VEYRA_COM_TRY
  dropPrepared();
  t_inTransaction = false;
  QSqlDatabase db = threadConnection();
  if (!db.commit()) sqlFailed(QStringLiteral("COMMIT"), db.lastError());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::RollbackTrans() {
  VEYRA_COM_TRY
  dropPrepared();
  t_inTransaction = false;
  QSqlDatabase db = threadConnection();
  if (!db.rollback()) sqlFailed(QStringLiteral("ROLLBACK"), db.lastError());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraDBRecSet::GetEngine(long* u_plEngine) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_plEngine);
  *u_plEngine = processConnection().engine;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

VEYRA_REGISTER_CLASS(CVeyraDBRecSet, "{99120A31-0596-4581-B631-0B34063D1152}", "VeyraDB.RecSet.1", "VeyraDB.RecSet", "")

}  // namespace veyra::sysdb
