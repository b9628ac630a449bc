#pragma once
// The repeating scale's source position, from its definition, for the scaler's oracles.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace veyra::test::lineops {

inline std::int64_t floorMod(std::int64_t a, std::int64_t n) { return ((a % n) + n) % n; }

// Source position of destination pixel i: the first scaled position reaching the start,
// cycled with the scaled length, sampled at the left edge or centre.
inline std::int64_t sourceOf(std::int64_t i, std::int64_t S, std::int64_t s, std::int64_t d, double f, bool fit) {
  const std::int64_t h = floorMod(s, S);
  std::int64_t k0 = std::max<std::int64_t>(0, static_cast<std::int64_t>(h * f) - 2);
  while (std::trunc(k0 / f) < h) ++k0;
  const std::int64_t P = static_cast<std::int64_t>(std::trunc(S * f));
  const std::int64_t q = P ? (i + k0) % P : 0;
  const double t = fit && f > 1 ? 0.5 / f : 0;
  return floorMod(static_cast<std::int64_t>(std::trunc(q * (1 / f) + t)) - d, S);
}

}  // namespace veyra::test::lineops
