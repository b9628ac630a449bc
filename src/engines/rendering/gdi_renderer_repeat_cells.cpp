/*
 * Finds the repeat instances that meet an area of the view by walking columns from the left and,
 * within each column, rows from the top. A column's drop, wrapped into the design and scaled by
 * the zoom, shifts all its rows before the first row is looked up. Divisions round down instead of
 * towards zero, so positions left of or above the design's origin fall in the right cell.
 */
#include "engines/rendering/gdi_renderer_repeat_cells_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace veyra::rendering {

namespace {

// C++ gives the remainder the sign of a, so -20 % 30 is -20; adding m brings it to 10.
std::int64_t floorMod(std::int64_t a, std::int64_t m) {
  const std::int64_t r = a % m;
  return r < 0 ? r + m : r;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

int dropOfColumn(const RepeatGeometry& g, int c) {
  // Negative columns wrap as well: with dropMm 10, resY 2 and designHeight 30, column 2 gives 40,
  // wrapped to 10, and column -1 gives -20, also wrapped to 10.
  if (g.dropKind == DropKind_Side && g.designHeight > 0)
    return static_cast<int>(floorMod(std::llround(c * g.dropMm * g.resY), g.designHeight));
  if (g.dropKind == DropKind_Head && g.designWidth > 0)
    return static_cast<int>(floorMod(std::llround(c * g.dropMm * g.resX), g.designWidth));
  return 0;
}

HRESULT eachRepeatCell(const RepeatGeometry& g, int x, int y, int w, int h, int viewStartX, int viewStartY,
                       const std::function<HRESULT(int, int, int, int)>& cell) {
  const std::int64_t X = std::int64_t{x} + viewStartX, Y = std::int64_t{y} + viewStartY;
  const int hx = static_cast<int>(std::trunc(g.zoomX * 0.5)), hy = static_cast<int>(std::trunc(g.zoomY * 0.5));
  const double RW = g.repeatWidth;
  const std::int64_t RWi = static_cast<std::int64_t>(std::trunc(RW));
  const std::int64_t RHi = static_cast<std::int64_t>(std::trunc(g.repeatHeight));
  // A step of 0 would never move the loops on, and floorDiv would divide by it.
  if (RWi < 1 || RHi < 1) return E_INVALIDARG;
  // With a repeat width of 100, X = -1 and X = -100 both give column -1, and X = -101 gives -2.
  std::int64_t c =
      X >= 0 ? static_cast<std::int64_t>(std::floor(X / RW)) : static_cast<std::int64_t>(std::trunc((X + 1) / RW)) - 1;
  // The far edges reach half a zoom step further: at zoomX 4 with x 0 and w 50, a cell starting at
  // 51 is still called.
  const std::int64_t xe = std::int64_t{x} + hx + w, ye = std::int64_t{y} + hy + h;
  for (std::int64_t cs = RWi * c - viewStartX; cs < xe; ++c, cs = RWi * c - viewStartX) {
    const std::int64_t D = static_cast<std::int64_t>(std::trunc(dropOfColumn(g, static_cast<int>(c)) * g.zoomY));
    const std::int64_t right = static_cast<std::int64_t>(std::trunc((c + 1) * RW - (viewStartX - hx))) - hx;
    if (std::max<std::int64_t>(x, cs) >= std::min(right, xe)) continue;
    // With Y 10, a drop of 30 and a height of 100 this is row -1: the row above the shifted row 0
    // covers the area's top.
    std::int64_t r = floorDiv(Y - D, RHi);
    for (std::int64_t rs = RHi * r - viewStartY + D; rs < ye; ++r, rs = RHi * r - viewStartY + D) {
      if (std::max<std::int64_t>(y, rs) >= std::min((r + 1) * RHi - hy - viewStartY + D, ye)) continue;
      // The cell is passed whole, not cut to the area, so its corner can lie outside the area or
      // be negative.
      if (const HRESULT hr =
              cell(static_cast<int>(cs), static_cast<int>(rs), static_cast<int>(RWi), static_cast<int>(RHi));
          FAILED(hr))
        return hr;
    }
  }
  return S_OK;
}

}  // namespace veyra::rendering
