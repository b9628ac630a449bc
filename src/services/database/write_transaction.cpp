// The transaction around each write of the system database's stores.
#include "services/database/record_set.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <utility>

#include "framework/catching.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"

namespace veyra::sysdb::stores {

namespace {
// Writes of this thread already inside a transaction: a write that another one calls joins
// the outer transaction, which alone commits or rolls back.
thread_local int tlsDepth = 0;
thread_local std::vector<int> tlsPending;
thread_local std::vector<int> tlsCommitted;

// How long a write waits for another writer of the embedded database, as the connection's
// own busy timeout did.
constexpr auto kWriteLockPatience = std::chrono::milliseconds(10000);
// The longest pause between two tries: short, so that a writer that saves back to back
// and frees the lock only for a moment between its saves cannot starve this one.
constexpr auto kLongestPause = std::chrono::microseconds(4000);

// SQLite's texts for a lock that another connection holds.
bool lockedByAnother(const CVeyraException& e) {
  return e.text().contains(QLatin1String("database is locked")) ||
         e.text().contains(QLatin1String("database table is locked"));
}

// The connection's busy timeout, off while the write lock is tried and back afterwards.
class BusyTimeoutOff {
 public:
  explicit BusyTimeoutOff(RecordSet& rs) : rs_(rs) {
    rs_.open(QStringLiteral("PRAGMA busy_timeout"));
    if (!rs_.isEOF()) previous_ = rs_.field("timeout").toInt();
    rs_.close();
    rs_.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
  }
  ~BusyTimeoutOff() {
    // The write's own outcome is what the caller reports.
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The busy timeout of the system database was not restored"),
               [&] { rs_.execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(previous_)); });
  }
  BusyTimeoutOff(const BusyTimeoutOff&) = delete;
  BusyTimeoutOff& operator=(const BusyTimeoutOff&) = delete;

 private:
  RecordSet& rs_;
  int previous_ = 10000;
};

// Takes the write lock of the embedded database. SQLite's own busy handler sleeps up to
// 100 ms between its tries and so mostly misses the moment another writer frees the lock;
// this one tries again after a short pause that grows to a bound, with a little jitter so
// that two waiting writers do not keep colliding.
void beginImmediate(RecordSet& rs) {
  BusyTimeoutOff quick(rs);
  thread_local std::minstd_rand jitter(std::random_device{}());
  const auto deadline = std::chrono::steady_clock::now() + kWriteLockPatience;
  std::chrono::microseconds pause(250);
  for (;;) {
    try {
      rs.execute(QStringLiteral("BEGIN IMMEDIATE"));
      return;
    } catch (const CVeyraException& e) {
      if (!lockedByAnother(e) || std::chrono::steady_clock::now() >= deadline) throw;
    }
    std::uniform_int_distribution<long> spread(pause.count() / 2, pause.count());
    std::this_thread::sleep_for(std::chrono::microseconds(spread(jitter)));
    pause = std::min(pause * 2, kLongestPause);
  }
}
}  // namespace

bool WriteTransaction::active() { return tlsDepth > 0; }

void deferEvent(int event) { tlsPending.push_back(event); }

void outerTransactionBegun() { tlsDepth = 1; }

void outerTransactionEnded(bool committed) {
  tlsDepth = 0;
  if (committed) tlsCommitted.insert(tlsCommitted.end(), tlsPending.begin(), tlsPending.end());
  tlsPending.clear();
}

std::vector<int> takeCommittedEvents() { return std::exchange(tlsCommitted, {}); }

WriteTransaction::WriteTransaction(RecordSet& rs, long long serverLockKey) : rs_(rs) {
  if (tlsDepth > 0) {
    ++tlsDepth;
    outer_ = false;
    return;
  }
  embedded_ = rs_.engine() == DBEngine_SQLite;
  if (embedded_)
    beginImmediate(rs_);
  else
    rs_.beginTrans();
  tlsDepth = 1;
  if (!embedded_ && serverLockKey != 0) {
    // The lock's failure is the one the caller reports.
    ScopeExit unlocked([&]() noexcept {
      tlsDepth = 0;
      bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("A write without its server lock was not rolled back"),
                 [&] { rs_.rollbackTrans(); });
    });
    rs_.open(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {serverLockKey});
    rs_.close();
    unlocked.dismiss();
  }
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
  // The failure that ended the write is the one the caller reports.
  bestEffort(VEYRA_SOURCE_FILE, __LINE__,
             QStringLiteral("An unfinished write of the system database was not rolled back"), [&] {
               if (embedded_)
                 rs_.execute(QStringLiteral("ROLLBACK"));
               else
                 rs_.rollbackTrans();
             });
}

}  // namespace veyra::sysdb::stores
