/*
 * Pure arithmetic places the list's parts and picks scroll positions, rows to mark and auto-scroll
 * zones; only showScrollState touches a widget. Scroll targets come back unclamped, and row
 * numbers count from 1 except in rowVisible, which counts from 0.
 */
#include "list_layout.h"

#include <QAbstractSlider>
#include <QScrollBar>
#include <QSignalBlocker>

namespace veyra::controls::harrowgate {

void showScrollState(QScrollBar& bar, const ScrollState& s) {
  // Blocked signals keep this update from coming back as a scroll by the user. The range goes
  // first, since the bar clamps its value to it.
  const QSignalBlocker block(bar);
  bar.setRange(s.min, s.highestPos());
  bar.setPageStep(std::max(s.page, 1));
  bar.setValue(s.pos);
}

int scrollCodeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return -1;
  }
}

ListLayout layOutList(int W, int H, int S, int rows, int h, const ScrollState& before) {
  ListLayout l;
  l.scroll = before;
  // Widened before multiplying, so a long list cannot overflow the comparison. Ten rows of 35 make
  // 350, which fits without a bar from H = 352 up.
  const long long content = static_cast<long long>(rows) * h;
  if (content <= H - 2) {
    l.viewport = QRect(2, 2, W - 4, H - 4);
    l.canvas = QRect(0, 0, W - 4, int(content));
    l.itemWidth = W - 2;
    return l;
  }
  l.scrollBarShown = true;
  l.scrollBar = QRect(W - S - 2, 2, S, H - 3);
  l.scroll.max = int(content);
  l.scroll.page = H;
  l.scroll.setPos(int(content));
  l.viewport = QRect(2, 2, W - S - 4, H - 4);
  // Read after setPos, so the canvas follows the position the state really took.
  l.canvas = QRect(0, 1 - l.scroll.pos, W - S - 1, int(content));
  l.itemWidth = W - S - 2;
  return l;
}

QRect scrolledCanvas(int W, int S, int rows, int h, int pos) { return QRect(0, -pos, W - S - 1, rows * h); }

int listScrollTarget(int code, int pos, int h, int clientHeight, int thumb) {
  switch (code) {
    case SB_LINEUP: return pos - h;
    case SB_LINEDOWN: return pos + h;
    case SB_PAGEUP: return pos - clientHeight;
    case SB_PAGEDOWN: return pos + clientHeight;
    case SB_THUMBTRACK: return thumb;
    default: return pos;
  }
}

// With h = 35, T = 0, B = 100 and pos = 0, row 4 starts at 105, past 100 - 17, so the answer is
// 140 - 100 = 40 and the row ends at the bottom edge.
int clickScrollTarget(int n, int pos, int h, int T, int B) {
  const int below = h * n - pos;
  const int above = h * (n - 1) - pos;
  if (below < h / 2) return h * (n - 1);
  if (above > B - h / 2) return h * n - (B - T);
  return pos;
}

bool rowVisible(long pos, int rows, int h, const QRect& A, const QRect& C) {
  // Exclusive bottoms, as the screen rectangles of windows have them.
  const int aBottom = A.y() + A.height(), cBottom = C.y() + C.height();
  // The 5 added pixels count a row as hidden when 5 or fewer of its pixels still show.
  const int hiddenAbove = (A.y() - C.y() + 5) / h;
  const int hiddenBelow = (cBottom - aBottom + 5) / h;
  return static_cast<unsigned>(hiddenAbove) <= static_cast<unsigned long>(pos) &&
         static_cast<unsigned long>(pos) < static_cast<unsigned>(rows - hiddenBelow);
}

std::vector<RowMark> insertionMarks(int n, bool upper, int rows) {
  const int above = upper ? n - 1 : n;  // the row over the gap
  const int below = above + 1;          // the row under it
  std::vector<RowMark> marks;
  // The range checks drop the missing neighbour at either end: above row 1 only row 1 is marked.
  // Callers index rows by these numbers.
  if (above >= 1 && above <= rows) marks.push_back({above, 1, 0});
  if (below >= 1 && below <= rows) marks.push_back({below, 1, 1});
  return marks;
}

std::vector<int> marksToClear(int n, bool upper, int rows) {
  std::vector<int> out{n};
  if (!upper && n < rows) out.push_back(n + 1);
  if (upper && n >= 2) out.push_back(n - 1);
  return out;
}

int autoScrollZone(int y, int top, int bottom) {
  // Both bounds are exclusive, so top = 100 gives 91 to 109. The top zone wins where the two
  // overlap.
  if (top - 10 < y && y < top + 10) return -1;
  if (bottom - 10 < y && y < bottom + 10) return 1;
  return 0;
}

}  // namespace veyra::controls::harrowgate
