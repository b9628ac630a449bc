/*
 * Cuts a range of lines to the quick mask's x span, computing in long long so that sums near the
 * int limits cannot overflow.
 */
#include "line_range.h"

#include <algorithm>

namespace veyra::filter {

LineRange clipToQuickMask(LineRange range, _EUpdateMode mode, int cornerX1, int cornerX2) {
  range.count = std::max(range.count, 0);
  if (mode == UpdateMode_None) return {range.first, 0};
  if (mode != UpdateMode_Rect) return range;
  const long long low = std::min(cornerX1, cornerX2), high = std::max(cornerX1, cornerX2);
  // Range 10 with 20 lines and corners 25 and 15 gives first 15, end 26, count 11.
  const long long first = std::max<long long>(range.first, low);
  const long long end = std::min<long long>(high + 1, static_cast<long long>(range.first) + range.count);
  return {static_cast<int>(first), static_cast<int>(std::max<long long>(end - first, 0))};
}

}  // namespace veyra::filter
