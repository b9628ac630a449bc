/*
 * Compares a start with the previous one by id and time; the time is taken before the start, the
 * id after it.
 */
#include "repeat_guard.h"

#include <chrono>

namespace veyra::shell {

namespace {
constexpr std::int64_t kRepeatMs = 1000;
}

MillisecondClock steadyMilliseconds() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

RepeatGuard::RepeatGuard(MillisecondClock clock) : clock_(std::move(clock)), lastStart_(clock_()) {}

bool RepeatGuard::dropRepeat(int id) {
  const std::int64_t now = clock_();
  // A dropped repeat leaves lastStart_ alone: the same id at 0, 600 and 1100 ms starts, is
  // dropped, and starts again.
  if (id == lastId_ && now - lastStart_ < kRepeatMs) return true;
  lastStart_ = now;
  return false;
}

}  // namespace veyra::shell
