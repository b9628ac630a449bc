#include "design_lock.h"

namespace veyra::models {

void DesignLock::lock() {
  std::unique_lock g(state_);
  const auto me = std::this_thread::get_id();
  if (depth_ > 0 && owner_ == me) {
    ++depth_;
    return;
  }
  ++waiting_;
  changed_.wait(g, [&] { return depth_ == 0; });
  --waiting_;
  owner_ = me;
  depth_ = 1;
}

bool DesignLock::try_lock() {
  std::lock_guard g(state_);
  const auto me = std::this_thread::get_id();
  if (depth_ > 0 && owner_ != me) return false;
  owner_ = me;
  ++depth_;
  return true;
}

void DesignLock::unlock() {
  std::lock_guard g(state_);
  if (--depth_ == 0) {
    owner_ = {};
    if (waiting_ != 0) changed_.notify_all();
  }
}

bool DesignLock::heldByThisThread() const {
  std::lock_guard g(state_);
  return depth_ > 0 && owner_ == std::this_thread::get_id();
}

void DesignLock::waitForReturnedLine() {
  std::unique_lock g(state_);
  const int depth = depth_;
  const std::uint64_t seen = returned_;
  depth_ = 0;
  owner_ = {};
  if (waiting_ != 0) changed_.notify_all();
  ++waiting_;
  changed_.wait(g, [&] { return returned_ != seen && depth_ == 0; });
  --waiting_;
  owner_ = std::this_thread::get_id();
  depth_ = depth;
}

void DesignLock::lineReturned() {
  std::lock_guard g(state_);
  ++returned_;
  if (waiting_ != 0) changed_.notify_all();
}

}  // namespace veyra::models
