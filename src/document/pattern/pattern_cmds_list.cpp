#include "document/pattern/pattern_cmds_list_p.h"

#include <algorithm>
#include <exception>

#include "document/pattern/error_numbers.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::pattern {

namespace {

class ModuleMgrReleaser final : public CommandReleaser {
 public:
  explicit ModuleMgrReleaser(ComPtr<IModuleMgr> mgr) : mgr_(std::move(mgr)) {}
  bool release(unsigned int cmdId) override {
    ComPtr<IModuleMgrCmdRelease> cmdMgr;
    VEYRA_CHECK(queryInterface(mgr_.Get(), cmdMgr.ReleaseAndGetAddressOf()), mgr_.Get());
    const HRESULT hr = cmdMgr->ReleaseCmd(cmdId);
    VEYRA_CHECK(hr, cmdMgr.Get());
    return hr == S_OK;
  }

 private:
  ComPtr<IModuleMgr> mgr_;
};

bool releaseOf(CommandReleaser* releaser, unsigned int cmdId) { return !releaser || releaser->release(cmdId); }

// What a round of releases left: the commands that went and the failure that ended it.
struct Released {
  std::vector<unsigned int> ids;
  std::exception_ptr failure;
  void rethrow() const {
    if (failure) std::rethrow_exception(failure);
  }
};

// Runs without the list's mutex: a release may wait for a command's worker, which may use the
// list. keptIsGone: a command the command manager still keeps leaves the list all the same.
Released releaseAll(CommandReleaser* releaser, const std::vector<unsigned int>& offered, bool keptIsGone) {
  Released out;
  for (unsigned int id : offered) {
    try {
      if (releaseOf(releaser, id) || keptIsGone) out.ids.push_back(id);
    } catch (...) {
      out.failure = std::current_exception();
      break;
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<CommandReleaser> publishedCommandReleaser() {
  ComPtr<IModuleMgr> mgr;
  DllGetModuleMgr(mgr.ReleaseAndGetAddressOf());
  if (!mgr) return nullptr;
  return std::make_unique<ModuleMgrReleaser>(std::move(mgr));
}

void CommandList::refuseForeignLock(unsigned int cmdId) const {
  if (lock_ != kNoCmdID && lock_ != cmdId) VEYRA_THROW(err::LockedByOtherCmd);
}

void CommandList::refuseAnyLock() const {
  if (lock_ != kNoCmdID) VEYRA_THROW(err::LockedByOtherCmd);
}

std::size_t CommandList::undoneEntries() const { return entries_.size() - static_cast<std::size_t>(lastDone_ + 1); }

std::vector<unsigned int> CommandList::undoneIds() const {
  std::vector<unsigned int> ids;
  for (std::size_t pos = entries_.size(); pos > static_cast<std::size_t>(lastDone_ + 1); --pos)
    ids.push_back(entries_[pos - 1].cmdId);
  return ids;
}

// By id: the list may have changed while the mutex was let go for the releases.
void CommandList::forget(const std::vector<unsigned int>& ids) {
  for (unsigned int id : ids) {
    const auto it = std::ranges::find(entries_, id, &Entry::cmdId);
    if (it == entries_.end()) continue;
    if (it - entries_.begin() <= lastDone_) --lastDone_;
    entries_.erase(it);
  }
  if (entries_.empty()) lastDone_ = -1;
}

void CommandList::add(const QString& name, unsigned int cmdId, CommandReleaser* releaser) {
  std::vector<unsigned int> undone;
  {
    const std::lock_guard g(mutex_);
    undone = undoneIds();
  }
  const Released gone = releaseAll(releaser, undone, false);
  unsigned int oldest = kNoCmdID;
  {
    const std::lock_guard g(mutex_);
    forget(gone.ids);
    gone.rethrow();
    entries_.push_back({cmdId, name});
    lastDone_ = static_cast<int>(entries_.size()) - 1;
    if (entries_.size() <= kMaxEntries) return;
    oldest = entries_.front().cmdId;
  }
  const Released dropped = releaseAll(releaser, {oldest}, false);
  const std::lock_guard g(mutex_);
  forget(dropped.ids);
  dropped.rethrow();
}

void CommandList::lastDoneToUndone(unsigned int cmdId) {
  const std::lock_guard g(mutex_);
  refuseForeignLock(cmdId);
  if (lastDone_ < 0 || entries_.empty()) VEYRA_THROW(err::NoDoneCmd);
  --lastDone_;
}

void CommandList::lastUndoneToDone(unsigned int cmdId) {
  const std::lock_guard g(mutex_);
  refuseForeignLock(cmdId);
  if (undoneEntries() == 0) VEYRA_THROW(err::NoUndoneCmd);
  ++lastDone_;
}

void CommandList::removeLastDone() {
  const std::lock_guard g(mutex_);
  refuseAnyLock();
  if (lastDone_ < 0 || entries_.empty()) VEYRA_THROW(err::NoDoneCmd);
  entries_.pop_back();
  --lastDone_;
}

bool CommandList::removeOldestDone(CommandReleaser* releaser) {
  std::vector<unsigned int> offered;
  {
    const std::lock_guard g(mutex_);
    refuseAnyLock();
    if (entries_.empty()) return false;
    // One call frees either the whole redo side or one undo step. When every undone command
    // is still kept nothing went, and the answer says so: callers repeat until S_FALSE.
    offered = undoneEntries() > 0 ? undoneIds() : std::vector<unsigned int>{entries_.front().cmdId};
  }
  const Released gone = releaseAll(releaser, offered, false);
  const std::lock_guard g(mutex_);
  forget(gone.ids);
  gone.rethrow();
  return !gone.ids.empty();
}

void CommandList::reset(CommandReleaser& releaser, bool byClose) {
  std::vector<unsigned int> offered;
  {
    const std::lock_guard g(mutex_);
    if (lock_ != kNoCmdID && !byClose)
      VEYRA_LOG(LogLevel::Error,
                QStringLiteral("Error: Rest of Undo/Redo list although Pattern is locked by a plugin command !"));
    for (const Entry& e : entries_) offered.push_back(e.cmdId);
  }
  // A command still kept is forgotten all the same.
  const Released gone = releaseAll(&releaser, offered, true);
  const std::lock_guard g(mutex_);
  forget(gone.ids);
  gone.rethrow();
}

PatternLockRecord CommandList::lockByCmd(unsigned int cmdId) {
  const std::lock_guard g(mutex_);
  // A second command must not take a design that another holds: it would go on unaware
  // while the first still changes the design. kNoCmdID still unlocks.
  if (cmdId != kNoCmdID) refuseForeignLock(cmdId);
  lock_ = cmdId;
  PatternLockRecord r;
  r.locked = cmdId != kNoCmdID ? 1 : 0;
  r.cmdId = cmdId;
  return r;
}

std::optional<PatternLockRecord> CommandList::terminateLocking(unsigned int cmdId) {
  const std::lock_guard g(mutex_);
  if (lock_ == kNoCmdID) return std::nullopt;
  if (lock_ != cmdId)
    VEYRA_LOG(LogLevel::Error,
              QStringLiteral("Error: Pattern is unlocked by a plugin command which did not locked it !"));
  lock_ = kNoCmdID;
  return PatternLockRecord{};
}

bool CommandList::isLocked() const {
  const std::lock_guard g(mutex_);
  return lock_ != kNoCmdID;
}

unsigned int CommandList::doneCount() const {
  const std::lock_guard g(mutex_);
  return entries_.empty() ? 0u : static_cast<unsigned int>(lastDone_ + 1);
}

unsigned int CommandList::undoneCount() const {
  const std::lock_guard g(mutex_);
  return static_cast<unsigned int>(undoneEntries());
}

std::optional<std::size_t> CommandList::donePos(unsigned int index) const {
  if (entries_.empty() || lastDone_ < 0 || index > static_cast<unsigned int>(lastDone_)) return std::nullopt;
  return static_cast<std::size_t>(lastDone_) - index;
}

std::optional<std::size_t> CommandList::undonePos(unsigned int index) const {
  // Summed in 64 bits: a large index must not wrap round into the list.
  const std::size_t pos = static_cast<std::size_t>(lastDone_ + 1) + index;
  if (pos >= entries_.size()) return std::nullopt;
  return pos;
}

QString CommandList::doneName(unsigned int index) const {
  const std::lock_guard g(mutex_);
  const auto pos = donePos(index);
  return pos ? entries_.at(*pos).name : QString();
}

QString CommandList::undoneName(unsigned int index) const {
  const std::lock_guard g(mutex_);
  const auto pos = undonePos(index);
  return pos ? entries_.at(*pos).name : QString();
}

unsigned int CommandList::doneCmdId(unsigned int index) const {
  const std::lock_guard g(mutex_);
  const auto pos = donePos(index);
  return pos ? entries_.at(*pos).cmdId : kNoCmdID;
}

unsigned int CommandList::undoneCmdId(unsigned int index) const {
  const std::lock_guard g(mutex_);
  const auto pos = undonePos(index);
  return pos ? entries_.at(*pos).cmdId : kNoCmdID;
}

}  // namespace veyra::pattern
