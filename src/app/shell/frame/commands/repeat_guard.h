#pragma once
// Keeps a double click on a plug-in button from starting the plug-in twice: a repeat of the
// same command within one second of its start is dropped. The clock is monotonic and in
// milliseconds, so neither a second boundary nor a step of the wall clock decides.
#include <cstdint>
#include <functional>

namespace veyra::shell {

using MillisecondClock = std::function<std::int64_t()>;

// A monotonic clock (steady_clock) in milliseconds.
MillisecondClock steadyMilliseconds();

class RepeatGuard {
 public:
  explicit RepeatGuard(MillisecondClock clock);

  // Whether a start of id now is a repeat to drop; when not, the start time is taken now.
  bool dropRepeat(int id);
  // Called after the start returned: id becomes the last started command.
  void started(int id) { lastId_ = id; }

 private:
  MillisecondClock clock_;
  int lastId_ = -1;
  std::int64_t lastStart_;
};

}  // namespace veyra::shell
