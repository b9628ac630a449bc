#pragma once
// The end of the spectrophotometer front end's thread at shut-down: "TerminateLumetra" is
// set, then "LumetraTerminated" is awaited while window messages are handled, so that the
// front end can finish calls that need the user-interface thread. The wait has one
// deadline however many messages arrive.
#include <chrono>

namespace veyra::app {

constexpr std::chrono::milliseconds kSpectroEndWait{10000};

// True when the front end answered in time.
bool endSpectrophotometerThread(std::chrono::milliseconds limit = kSpectroEndWait);

}  // namespace veyra::app
