// The transaction around each write of the calibration database.
#include "record_set_p.h"

namespace veyra::calibration {

namespace {
// Writes of this thread already inside a transaction: a write that another one calls joins
// the outer transaction, which alone commits or rolls back.
thread_local int tlsDepth = 0;
}  // namespace

WriteTransaction::WriteTransaction(RecordSet& rs) : rs_(rs) {
  if (tlsDepth > 0) {
    ++tlsDepth;
    outer_ = false;
    return;
  }
  embedded_ = rs_.engine() == DBEngine_SQLite;
  if (embedded_)
    rs_.execute(QStringLiteral("BEGIN IMMEDIATE"));
  else
    rs_.beginTrans();
  tlsDepth = 1;
}

void WriteTransaction::commit() {
  if (!outer_) {
    open_ = false;
    return;
  }
  if (embedded_)
    rs_.execute(QStringLiteral("COMMIT"));
  else
    rs_.commitTrans();
  open_ = false;
  tlsDepth = 0;
}

WriteTransaction::~WriteTransaction() {
  if (!outer_) {
    --tlsDepth;
    return;
  }
  if (!open_) return;
  tlsDepth = 0;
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
