#pragma once
// The record-set component through which every access to the system database runs.
// All record sets of one thread share one connection to the database named by the
// connection string given at start-up, so the identity of the last insert, a transaction
// and the foreign-key mode are seen by every record set of that thread.
//
// Values always travel as bound parameters: AddParameter queues one value per "?" of the
// next Open or Execute, which consumes the queue (also when it fails).
#include <QByteArray>
#include <QString>
#include <QVariant>

#include "platform/unknown.h"

// The engine behind the connection (GetEngine).
enum _EDBEngine : long {
  DBEngine_None = 0,
  DBEngine_SQLite = 1,
  DBEngine_PostgreSQL = 2,
};

struct IVeyraDBRecSet : IUnknown {
  VEYRA_INTERFACE(IVeyraDBRecSet, IUnknown, "{581C929F-FD80-4384-852C-38AC3E45E3B7}")
  // (Re)opens the process's connection on this connection string; the connection opens
  // on first use in each thread.
  virtual HRESULT SetConnection(const QString& u_bstrConnection) = 0;
  // Closes the connection of the calling thread (so that the file can be replaced); the
  // other threads reopen theirs on their next use.
  virtual HRESULT CloseConnection() = 0;
  // Runs a query (Source holds its text) and positions on the first row. The cursor,
  // lock and option kinds are accepted as ADO numbers; every result is static.
  virtual HRESULT Open(const QVariant& Source, short CursorType, short LockType, short Options) = 0;
  // Nonzero past the last row (at once for an empty result).
  virtual HRESULT IsEOF(long* u_plEOF) = 0;
  // Runs one statement; RecordsAffected (may be null) receives the number of rows.
  virtual HRESULT Execute(const QString& CommandText, QVariant* RecordsAffected, long Options) = 0;
  // The value of a column of the current row, by name (case-insensitive) or, for an integer,
  // by its place in the result from 0; NULL comes back as an invalid QVariant.
  virtual HRESULT GetField(const QVariant& Field, QVariant* Value) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT MoveNext() = 0;
  virtual HRESULT MoveFirst() = 0;
  // Nonzero before the first row (an empty result).
  virtual HRESULT IsBOF(long* u_plBOF) = 0;
  // Writes a compacted, verified copy of the source database to the destination (a file
  // database), or compacts the server database in place.
  virtual HRESULT CompactDatabase(const QString& u_bstrSource, const QString& u_bstrDestination) = 0;
  // Queues a binary value as the next parameter.
  virtual HRESULT AddBinaryParameter(const char* u_pData, unsigned int u_uiSize) = 0;
  // A binary column of the current row; NULL gives an empty array.
  virtual HRESULT GetBinaryField(const QVariant& Field, QByteArray* u_pData) = 0;
  virtual HRESULT GetRecordCount(long* u_plCount) = 0;
  // Queues a typed value as the next parameter.
  virtual HRESULT AddParameter(const QVariant& u_vValue) = 0;
  virtual HRESULT ClearParameters() = 0;
  // The identity the engine gave the last row inserted on this thread's connection; 0
  // when there is none.
  virtual HRESULT GetLastInsertIdentity(long long* u_pllIdentity) = 0;
  virtual HRESULT BeginTrans() = 0;
  virtual HRESULT CommitTrans() = 0;
  virtual HRESULT RollbackTrans() = 0;
  // The engine named by the connection string (_EDBEngine).
  virtual HRESULT GetEngine(long* u_plEngine) = 0;

 protected:
  ~IVeyraDBRecSet() = default;
};

constexpr CLSID CLSID_VeyraDBRecSet = GUID::parse("{99120A31-0596-4581-B631-0B34063D1152}");
