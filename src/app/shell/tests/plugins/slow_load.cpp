// Linked into a test plug-in that loads slowly, so that the start-up's splash stays on the
// screen long enough for a screenshot.
#include <chrono>
#include <thread>

namespace {
const bool kLoadedSlowly = [] {
  std::this_thread::sleep_for(std::chrono::seconds(4));
  return true;
}();
}  // namespace
