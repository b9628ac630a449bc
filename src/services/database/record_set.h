#pragma once
// A record set of the system database for the stores that live in it (the calibration
// database, the colour books, the production stores): every failure of the record-set
// component becomes a CVeyraException carrying its error record, and one write rule for all.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/com_ptr.h"

namespace veyra::sysdb::stores {

class RecordSet {
 public:
  RecordSet();

  // A result read whole: forList opens it as a list that is counted and walked again.
  void open(const QString& statement, const QVariantList& values = {}, bool forList = false);
  bool isEOF();
  bool isBOF();
  void moveNext();
  void moveFirst();
  // The rows of the open result.
  long recordCount();
  // The column of the current row; an invalid QVariant for NULL.
  QVariant field(const char* column);
  // The column at this place of the result, from 0.
  QVariant field(int column);
  void close();
  void execute(const QString& statement, const QVariantList& values = {});
  // The key the engine gave the last row this connection inserted; 0 when there is none.
  long long lastInsertIdentity();
  long engine();
  bool onServer() { return engine() == DBEngine_PostgreSQL; }
  void beginTrans();
  void commitTrans();
  void rollbackTrans();

 private:
  void bind(const QVariantList& values);
  void check(HRESULT hr, int line);

  ComPtr<IVeyraDBRecSet> rs_;
};

// Readers of column values: NULL or a value that does not convert is error 3.
int asInt(const QVariant& v);
float asFloat(const QVariant& v);
unsigned char asByte(const QVariant& v);
char asFlag(const QVariant& v);
QString asText(const QVariant& v);

// One write of the system database: begun at construction, rolled back unless committed.
// A write that another one of this thread calls joins the outer transaction, which alone
// commits or rolls back. On the embedded database the write lock is taken at once, so that
// two threads that read before they write never deadlock into "database is locked". On a
// server, a store whose writers must not interleave (read committed lets two of them read
// the same "largest + 1") names an advisory key, which the transaction holds to its end.
class WriteTransaction {
 public:
  explicit WriteTransaction(RecordSet& rs, long long serverLockKey = 0);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  void commit();
  // True while this thread is inside a write.
  static bool active();

 private:
  RecordSet& rs_;
  bool embedded_ = false;
  bool open_ = true;
  bool outer_ = true;
};

// A transaction that this thread's connection holds outside the write rule (the schema
// conversion's steps): the stores' writes called inside it join it instead of beginning their
// own, which the connection would refuse.
void outerTransactionBegun();
void outerTransactionEnded(bool committed);

// Observer events of a write that joined an outer one wait for the outer commit; a
// rollback drops them.
void deferEvent(int event);
std::vector<int> takeCommittedEvents();

}  // namespace veyra::sysdb::stores
