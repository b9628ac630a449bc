#pragma once
// The two-dimensional list's arrangement as formulas: how many pooled cells there are, which
// item each shows and where, the scroll ranges, where a scroll code moves a position, and
// which scroll steps bring a chosen item into view. Pure, for tests without windows.
#include <vector>

#include "scroll_state.h"

namespace veyra::controls::harrowgate {

struct GridPool {
  int columns = 0, rows = 0;
  int size() const { return columns * rows; }
};
// Wb × Hb the body's client size; two cells more each way than fit whole.
GridPool gridPool(int Wb, int Hb, int itemW, int itemH);

struct GridInput {
  int Wb = 0, Hb = 0;
  int itemW = 80, itemH = 40;
  int columns = 10;
  int count = 0;
  bool autoStretch = false, autoArrange = false;
  int hpos = 0, vpos = 0;
  GridPool pool;
};

struct CellPlace {
  int item = -1;  // -1: the cell is hidden
  int x = 0, y = 0;
};

struct GridArrangement {
  int columns = 0, itemW = 0;
  ScrollState h, v;
  std::vector<CellPlace> cells;  // one per pool place
};

// Nothing to arrange without items: the answer then keeps the input's columns, width and
// positions and has no cells.
GridArrangement arrangeGrid(const GridInput& in);

// The position a scroll code asks for; false for a code that moves nothing (SB_THUMBTRACK
// included: only the thumb's release moves the grid).
bool gridScrollTarget(int code, const ScrollState& s, int step, int thumb, int* to);

// A scroll message the list posts itself to bring an item into view.
struct GridScrollStep {
  bool horizontal;
  int code;
  int thumb;
  bool operator==(const GridScrollStep&) const = default;
};
// From the old selection o (-1 for none) to index, with the pages of both bars.
std::vector<GridScrollStep> selectionScroll(int o, int index, int columns, int itemW, int itemH, int hpage, int vpage);

}  // namespace veyra::controls::harrowgate
