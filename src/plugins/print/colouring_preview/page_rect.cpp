/*
 * Converts between stored millimetres and printer dots, and moves edges in pairs.
 */
#include "page_rect.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace veyra::print::colouring_preview {

int CPageRect::dots(double mm, double dpi) {
  // The added half absorbs division error: column 100 at 300 dpi is stored as about 8.4667 mm and
  // reads back as 100.
  const double v = std::trunc(dpi * mm * kInchPerMm + 0.5);
  if (!(v == v)) return 0;
  if (v <= double(INT_MIN)) return INT_MIN;
  if (v >= double(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

int CPageRect::extent(int first, int last) {
  // Widened first so extreme edges cannot overflow; 10 to 19 gives 10.
  const long long e = static_cast<long long>(last) - first + 1;
  return static_cast<int>(std::clamp<long long>(e, INT_MIN, INT_MAX));
}

bool CPageRect::Contains(int x, int y) const {
  return GetLeftPx() <= x && x <= GetRightPx() && GetTopPx() <= y && y <= GetBottomPx();
}

void CPageRect::MoveLeftTo(double mm) {
  // The far edge is computed first, while Left still holds its old value: 10 to 50 moved to 20
  // becomes 20 to 60.
  Right = mm + (Right - Left);
  Left = mm;
}

void CPageRect::MoveTopTo(double mm) {
  Bottom = mm + (Bottom - Top);
  Top = mm;
}

void CPageRect::MoveRightTo(double mm) {
  Left = mm - (Right - Left);
  Right = mm;
}

void CPageRect::MoveBottomTo(double mm) {
  Top = mm - (Bottom - Top);
  Bottom = mm;
}

}  // namespace veyra::print::colouring_preview
