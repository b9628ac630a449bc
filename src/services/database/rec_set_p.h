#pragma once
// The record-set component on Qt Sql. A result is read completely when it is opened (a
// static cursor), so it can be walked forward, counted and rewound.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::sysdb {

class CVeyraDBRecSet : public ComObject<CVeyraDBRecSet, IVeyraDBRecSet, CQVErrorImpl> {
 public:
  HRESULT SetConnection(const QString& u_bstrConnection) override;
  HRESULT CloseConnection() override;
  HRESULT Open(const QVariant& Source, short CursorType, short LockType, short Options) override;
  HRESULT IsEOF(long* u_plEOF) override;
  HRESULT Execute(const QString& CommandText, QVariant* RecordsAffected, long Options) override;
  HRESULT GetField(const QVariant& Field, QVariant* Value) override;
  HRESULT Close() override;
  HRESULT MoveNext() override;
  HRESULT MoveFirst() override;
  HRESULT IsBOF(long* u_plBOF) override;
  HRESULT CompactDatabase(const QString& u_bstrSource, const QString& u_bstrDestination) override;
  HRESULT AddBinaryParameter(const char* u_pData, unsigned int u_uiSize) override;
  HRESULT GetBinaryField(const QVariant& Field, QByteArray* u_pData) override;
  HRESULT GetRecordCount(long* u_plCount) override;
  HRESULT AddParameter(const QVariant& u_vValue) override;
  HRESULT ClearParameters() override;
  HRESULT GetLastInsertIdentity(long long* u_pllIdentity) override;
  HRESULT BeginTrans() override;
  HRESULT CommitTrans() override;
  HRESULT RollbackTrans() override;
  HRESULT GetEngine(long* u_plEngine) override;

 private:
  // Prepares text on the thread's connection, binds and clears the queued parameters and
  // runs it; throws with the engine's message on failure.
  void run(QSqlQuery& query, const QString& text);
  const QVariant& field(const QVariant& name) const;
  qsizetype columnOf(const QString& name) const;

  // The statement Execute ran last with values, kept prepared for the next run of the same
  // text on the same connection (a store's run of inserts). Anything else drops it first:
  // another statement, a query, a transaction's start or end.
  QSqlQuery& preparedFor(const QString& text);
  void dropPrepared();

  // The query's connection is held with it, so that a connection closed meanwhile (a new
  // connection string) still has its driver when the query goes.
  QSqlDatabase preparedDb_;
  std::unique_ptr<QSqlQuery> prepared_;
  QString preparedText_;
  QVariantList params_;
  QStringList columns_;  // lower-cased names of the open result
  std::size_t rowCount() const { return columns_.isEmpty() ? 0 : values_.size() / std::size_t(columns_.size()); }

  std::vector<QVariant> values_;  // the rows one after another, columns_.size() values each
  std::size_t pos_ = 0;
  bool open_ = false;
};

}  // namespace veyra::sysdb
