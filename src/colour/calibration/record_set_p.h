#pragma once
// One record set of the system database for the calibration database: every failure of
// the record-set component becomes a CVeyraException carrying its error record.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/com_ptr.h"

namespace veyra::calibration {

class RecordSet {
 public:
  RecordSet();

  // A result read whole: forList opens it as a list that is counted and walked again.
  void open(const QString& statement, const QVariantList& values = {}, bool forList = false);
  bool isEOF();
  bool isBOF();
  void moveNext();
  void moveFirst();
  // The column of the current row; an invalid QVariant for NULL.
  QVariant field(const char* column);
  void close();
  void execute(const QString& statement, const QVariantList& values = {});
  // The key the engine gave the last row this connection inserted; 0 when there is none.
  long long lastInsertIdentity();
  long engine();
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

// Observer events of a write that joined an outer one wait for the outer commit; a
// rollback drops them.
void deferEvent(int event);
std::vector<int> takeCommittedEvents();

}  // namespace veyra::calibration

namespace veyra::calibration {

// One write of the calibration database: begun at construction, rolled back unless
// committed. On the embedded database the write lock is taken at once, so that two
// threads that read before they write never deadlock into "database is locked".
class WriteTransaction {
 public:
  explicit WriteTransaction(RecordSet& rs);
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

// Observer events of a write that joined an outer one wait for the outer commit; a
// rollback drops them.
void deferEvent(int event);
std::vector<int> takeCommittedEvents();

}  // namespace veyra::calibration
