#pragma once
// What the overview's parts share.
#include <algorithm>
#include <cmath>

namespace veyra::views::overview {

// Truncation towards zero, held within the 32-bit range (NaN gives 0).
inline int truncToInt(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

}  // namespace veyra::views::overview
