#pragma once
// Integer conventions of the repeat arithmetic.
#include <cstdint>

namespace veyra::pixel_maths {

// Toward zero, as a 32-bit int.
inline int trunc32(double v) { return static_cast<int>(v); }

// Floor division; 0 when m is 0.
inline int floordiv(int a, int m) {
  if (m == 0) return 0;
  return a >= 0 ? a / m : (a + 1) / m - 1;
}

// Non-negative remainder (m > 0).
inline int posmod(int a, int m) { return a >= 0 ? a % m : m - ((-1 - a) % m) - 1; }

}  // namespace veyra::pixel_maths
