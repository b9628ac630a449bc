#pragma once
// The rounding and remainder rules of the screening geometry.
#include <cmath>
#include <cstdint>

namespace veyra::screening {

inline constexpr double kPi = 3.14159265358979323846;

// Integer part of x + 0.5, truncated toward zero.
inline std::int64_t roundR(double x) { return static_cast<std::int64_t>(x + 0.5); }
// Half away from zero.
inline std::int64_t roundRA(double x) { return static_cast<std::int64_t>(x >= 0 ? x + 0.5 : x - 0.5); }
// Non-negative remainder; 0 when n is 0.
inline std::int64_t modN(std::int64_t a, std::int64_t n) {
  if (n == 0) return 0;
  const std::int64_t r = a % n;
  return r < 0 ? r + n : r;
}
inline bool positiveFinite(double v) { return std::isfinite(v) && v > 0; }

}  // namespace veyra::screening
