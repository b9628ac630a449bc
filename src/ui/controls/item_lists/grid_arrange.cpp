/*
 * Turns body size, item size and scroll positions into places for a fixed pool of cells, using
 * plain numbers only. gridPool gives the pool that arrangeGrid then fills, and arrangeGrid also
 * answers with the clamped positions and the column count the caller should go on with.
 * gridScrollTarget and selectionScroll only propose movements, so a new position has to go through
 * arrangeGrid before it is final.
 */
#include "grid_arrange.h"

#include <cstdlib>

namespace veyra::controls::harrowgate {

GridPool gridPool(int Wb, int Hb, int itemW, int itemH) { return {(Wb + 1) / itemW + 2, (Hb + 1) / itemH + 2}; }

namespace {

// The largest position is max - page: 800 wide with a page of 400 turns 500 into 400. A page that
// holds everything gives 0.
ScrollState range(int max, int page, int pos) {
  ScrollState s{0, max, page, pos};
  const int top = max > page ? max - page : 0;
  s.pos = std::clamp(pos, 0, top);
  return s;
}

}  // namespace

GridArrangement arrangeGrid(const GridInput& in) {
  GridArrangement a;
  a.columns = in.columns;
  a.itemW = in.itemW;
  a.h = {0, 0, 0, in.hpos};
  a.v = {0, 0, 0, in.vpos};
  if (in.count <= 0) return a;
  // Stretching comes first because the column count below divides by the stretched width and so
  // stays at 1.
  if (in.autoStretch && a.columns == 1) a.itemW = in.Wb;
  if (in.autoArrange) a.columns = std::max(in.Wb / a.itemW, 1);
  const int C = a.columns, w = a.itemW, h = in.itemH;
  const int g = C <= in.count ? C : in.count;
  const int gridRows = C <= in.count ? (in.count + C - 1) / C : 1;
  a.h = range(w * g, in.Wb + 1, in.hpos);
  a.v = range(h * gridRows, in.Hb + 1, in.vpos);
  const int fc = a.h.pos / w, fr = a.v.pos / h;
  const int x0 = w * fc - a.h.pos, y0 = h * fr - a.v.pos;
  const long long first = static_cast<long long>(C) * fr + fc;
  const int perRow = std::min(C, in.pool.columns);
  long long k = first;
  int x = x0, y = y0, taken = 0;
  a.cells.resize(std::max(in.pool.size(), 0));
  for (CellPlace& cell : a.cells) {
    // Clamped positions put whatever lies past the last column outside the body, so an item of the
    // next row never shows up at the end of this one.
    if (x + w > 0 && y + h > 0 && x < in.Wb + 1 && y < in.Hb + 1 && k < in.count) cell = {int(k), x, y};
    x += w;
    ++k;
    if (++taken == perRow) {
      // On to the next position a whole number of grid rows from the first shown.
      const long long d = k - first;
      // With 10 columns and 7 cells per row, d is 7 after the first row and k moves on to first +
      // 10; after the second, d is 17 and k becomes first + 20.
      k = first + (d + g - 1) / g * g;
      y += h;
      x = x0;
      taken = 0;
    }
  }
  return a;
}

bool gridScrollTarget(int code, const ScrollState& s, int step, int thumb, int* to) {
  const int last = s.max - s.page + 1;
  switch (code) {
    case SB_LINEUP: *to = std::max(s.pos - step, 0); return true;
    case SB_LINEDOWN: *to = std::min(s.pos + step, last); return true;
    case SB_PAGEUP: *to = std::max(s.pos - s.page, 0); return true;
    case SB_PAGEDOWN: *to = std::min(s.pos + s.page, last); return true;
    case SB_THUMBPOSITION: *to = thumb; return true;
    default: return false;
  }
}

std::vector<GridScrollStep> selectionScroll(int o, int index, int columns, int itemW, int itemH, int hpage, int vpage) {
  // Row and column of -1 come out as 0 and -1.
  auto row = [columns](int i) { return i / columns; };
  auto column = [columns](int i) { return i < columns ? i : i % columns; };
  const int ro = row(o), ri = row(index), co = column(o), ci = column(index);
  // More than one row apart, the bars jump so that the item's far edge meets the page's end: row 2
  // at height 40 with a page of 101 gives 120 - 101 = 19. Nearer items take single line steps.
  if (std::abs(ro - ri) > 1 || std::abs(co - ci) > columns)
    return {{true, SB_THUMBPOSITION, std::max(0, itemW * (ci + 1) - hpage)},
            {false, SB_THUMBPOSITION, std::max(0, itemH * (ri + 1) - vpage)}};
  std::vector<GridScrollStep> steps;
  if (co != ci) steps.push_back({true, ci > co ? SB_LINEDOWN : SB_LINEUP, 0});
  if (ro != ri) steps.push_back({false, ri > ro ? SB_LINEDOWN : SB_LINEUP, 0});
  return steps;
}

}  // namespace veyra::controls::harrowgate
