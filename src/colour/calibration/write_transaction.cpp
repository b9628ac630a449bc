// The transaction around each write of the calibration database.
#include "record_set_p.h"

namespace veyra::calibration {

WriteTransaction::WriteTransaction(RecordSet& rs) : rs_(rs) {
  embedded_ = rs_.engine() == DBEngine_SQLite;
  if (embedded_)
    rs_.execute(QStringLiteral("BEGIN IMMEDIATE"));
  else
    rs_.beginTrans();
}

void WriteTransaction::commit() {
  if (embedded_)
    rs_.execute(QStringLiteral("COMMIT"));
  else
    rs_.commitTrans();
  open_ = false;
}

WriteTransaction::~WriteTransaction() {
  if (!open_) return;
  try {
    if (embedded_)
      rs_.execute(QStringLiteral("ROLLBACK"));
    else
      rs_.rollbackTrans();
  } catch (...) {
    // The failure that ended the write is the one the caller reports.
  }
}

}  // namespace veyra::calibration
