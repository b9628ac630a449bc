#include "design_lock.h"

namespace veyra::models {

void DesignLock::lock() {
  const auto me = std::this_thread::get_id();
  // Only this thread can have set owner_ to itself: the relaxed read is exact for it.
  if (owner_.load(std::memory_order_relaxed) == me) {
    ++depth_;
    return;
  }
  held_.lock();
  owner_.store(me, std::memory_order_relaxed);
  depth_ = 1;
}

bool DesignLock::try_lock() {
  const auto me = std::this_thread::get_id();
  if (owner_.load(std::memory_order_relaxed) == me) {
    ++depth_;
    return true;
  }
  if (!held_.try_lock()) return false;
  owner_.store(me, std::memory_order_relaxed);
  depth_ = 1;
  return true;
}

void DesignLock::unlock() {
  if (--depth_ != 0) return;
  owner_.store(std::thread::id{}, std::memory_order_relaxed);
  held_.unlock();
}

bool DesignLock::heldByThisThread() const {
  return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void DesignLock::waitForReturnedLine() {
  // returns_ is taken before the design lock is let go: a line given back in between
  // cannot pass unseen.
  std::unique_lock g(returns_);
  const int depth = depth_;
  const std::uint64_t seen = returnedCount_.load();
  waiting_.fetch_add(1);
  depth_ = 0;
  owner_.store(std::thread::id{}, std::memory_order_relaxed);
  held_.unlock();
  returned_.wait(g, [&] { return returnedCount_.load() != seen; });
  waiting_.fetch_sub(1);
  g.unlock();
  held_.lock();
  owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  depth_ = depth;
}

void DesignLock::lineReturned() {
  if (waiting_.load() == 0) {
    returnedCount_.fetch_add(1);
    return;
  }
  std::lock_guard g(returns_);
  returnedCount_.fetch_add(1);
  returned_.notify_all();
}

}  // namespace veyra::models
