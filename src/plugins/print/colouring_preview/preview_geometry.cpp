/*
 * Converts between millimetres, printer dots and window pixels. The sheet and the printable area
 * are worked out from millimetres; the two mapping directions apply the printable area's origin,
 * the scroll position and the zoom, rounding through RoundDots. The zoom must not be zero, because
 * both directions divide by it.
 */
#include "preview_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace veyra::print::colouring_preview {

int RoundDots(double v) {
  const double r = std::trunc(v + 0.5);
  // Only NaN differs from itself; it becomes 0, since converting it to int is undefined.
  if (!(r == r)) return 0;
  return static_cast<int>(std::clamp(r, double(INT_MIN), double(INT_MAX)));
}

QSize PageGeometry::Sheet() const {
  return {RoundDots(paperWidthMM * resX * zoom / 25.4), RoundDots(paperHeightMM * resY * zoom / 25.4)};
}

QRect PageGeometry::PrintArea() const {
  const int wa = RoundDots(printWidthMM * resX * zoom / 25.4), ha = RoundDots(printHeightMM * resY * zoom / 25.4);
  const int xa = RoundDots(offsetXMM * resX * zoom / 25.4), ya = RoundDots(offsetYMM * resY * zoom / 25.4);
  const int left = xa - scrollX + kPageMargin, top = ya - scrollY + kPageMargin;
  return QRect(QPoint(left, top), QPoint(left + wa - 1, top + ha - 1));
}

int PageGeometry::OriginX() const { return RoundDots(zoom * offsetXMM * resX / 25.4 + kPageMargin); }
int PageGeometry::OriginY() const { return RoundDots(zoom * offsetYMM * resY / 25.4 + kPageMargin); }

QRect PageGeometry::PageToScreen(const QRect& dots) const {
  // Origin and scroll become whole dots separately, then are scaled with the edge. With the
  // defaults OriginX is 25, or 100 dots, so dot 0 lands on pixel 25.
  const int dx = RoundDots(OriginX() / zoom) - RoundDots(scrollX / zoom);
  const int dy = RoundDots(OriginY() / zoom) - RoundDots(scrollY / zoom);
  const auto z = [this](int c) { return RoundDots(c * zoom); };
  return QRect(QPoint(z(dots.left() + dx), z(dots.top() + dy)), QPoint(z(dots.right() + dx), z(dots.bottom() + dy)));
}

QRect PageGeometry::ScreenToPage(const QRect& pixels) const {
  return QRect(ScreenToPage(pixels.topLeft()), ScreenToPage(pixels.bottomRight()));
}

QPoint PageGeometry::ScreenToPage(const QPoint& p) const {
  const auto z = [this](int c) { return RoundDots(c / zoom); };
  return {z(p.x() + scrollX - OriginX()), z(p.y() + scrollY - OriginY())};
}

}  // namespace veyra::print::colouring_preview
