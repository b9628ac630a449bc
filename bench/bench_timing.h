#pragma once
// The timing every benchmark shares: the seconds since a point of the steady clock and the
// seconds one call takes (one name: a time point picks the first).
#include <chrono>
#include <limits>

namespace veyra::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The start of a best time: any pass is faster.
inline constexpr double kNever = std::numeric_limits<double>::infinity();

// The seconds one call of f takes.
template <typename F>
double seconds(F&& f) {
  const auto t0 = Clock::now();
  f();
  return seconds(t0);
}

}  // namespace veyra::bench
