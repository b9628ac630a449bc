// The transaction around each write of the calibration database.
#include "record_set_p.h"

#include <utility>

namespace veyra::calibration {

namespace {
// Writes of this thread already inside a transaction: a write that another one calls joins
// the outer transaction, which alone commits or rolls back.
thread_local int tlsDepth = 0;
thread_local std::vector<int> tlsPending;
thread_local std::vector<int> tlsCommitted;
}  // namespace

bool WriteTransaction::active() { return tlsDepth > 0; }

void deferEvent(int event) { tlsPending.push_back(event); }

std::vector<int> takeCommittedEvents() { return std::exchange(tlsCommitted, {}); }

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
  tlsCommitted.insert(tlsCommitted.end(), tlsPending.begin(), tlsPending.end());
  tlsPending.clear();
}

WriteTransaction::~WriteTransaction() {
  if (!outer_) {
    --tlsDepth;
    return;
  }
  if (!open_) return;
  tlsDepth = 0;
  tlsPending.clear();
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
