#pragma once
// The list control's geometry as formulas: where the scroll bar, viewport and canvas go,
// which rows count as visible, where a scroll code or a click puts the position, which rows
// carry the insertion marks and when a drag scrolls by itself. Pure, so tests check the
// formulas without windows.
#include <QRect>
#include <vector>

#include "scroll_state.h"

namespace veyra::controls::harrowgate {

struct ListLayout {
  bool scrollBarShown = false;
  QRect scrollBar;  // in the control
  QRect viewport;   // in the control
  QRect canvas;     // in the viewport
  int itemWidth = 0;
  ScrollState scroll;  // the new state (unchanged when the bar is hidden)
};

// W × H the client size, S the scroll bar width, rows the count, h the row height.
ListLayout layOutList(int W, int H, int S, int rows, int h, const ScrollState& before);

// The canvas after a scroll: at (0, −P), (W − S − 1) × (rows × h).
QRect scrolledCanvas(int W, int S, int rows, int h, int pos);

// The position a scroll code asks for (unclamped); the thumb's position comes in full.
// Codes that do not move answer the position unchanged.
int listScrollTarget(int code, int pos, int h, int clientHeight, int thumb);

// Where a click on row n (1-based) puts the position with auto scroll on; pos unchanged when
// the row is visible enough. T and B the client top and bottom.
int clickScrollTarget(int n, int pos, int h, int T, int B);

// Whether the row at position pos (from 0) lies inside: A the control's and C the canvas's
// rectangle on the screen.
bool rowVisible(long pos, int rows, int h, const QRect& A, const QRect& C);

// One row's mark: (number from 1, show, along the upper edge).
struct RowMark {
  int number;
  long show;
  long upper;
  bool operator==(const RowMark&) const = default;
};
// The marks for the gap at row n (above it when upper, else below), after all are cleared.
std::vector<RowMark> insertionMarks(int n, bool upper, int rows);
// The rows whose mark goes when the drag leaves row n.
std::vector<int> marksToClear(int n, bool upper, int rows);

// The auto-scroll zone of a cursor at y against the control's top and bottom on the screen:
// -1 up, 1 down, 0 none.
int autoScrollZone(int y, int top, int bottom);

}  // namespace veyra::controls::harrowgate
