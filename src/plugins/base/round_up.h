#pragma once
// Rounding a 64-bit size up to a multiple of a step.
#include <cstdint>

namespace veyra {

// The smallest multiple of step that is not below value, computed without sign in 64 bits.
// A step of 0 or below leaves the value as it is.
constexpr std::uint64_t roundUpToMultiple(std::uint64_t value, std::int32_t step) {
  if (step <= 0) return value;
  const auto s = static_cast<std::uint64_t>(step);
  return (value + s - 1) / s * s;
}

}  // namespace veyra
