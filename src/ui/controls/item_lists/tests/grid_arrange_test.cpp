// The grid's arrangement against a brute-force oracle (every item whose cell meets the body),
// its scroll codes and the steps that bring a chosen item into view.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ui/controls/item_lists/grid_arrange.h"

namespace veyra::controls::harrowgate {
namespace grid_arrange_test {
namespace {

using Shown = std::set<std::tuple<int, int, int>>;  // (item, x, y)

// Every item whose cell (item i at column i mod C, row i / C) meets the body.
Shown oracle(const GridInput& in, const GridArrangement& a) {
  Shown s;
  const int C = a.columns, w = a.itemW, h = in.itemH;
  for (int i = 0; i < in.count; ++i) {
    const int x = (i % C) * w - a.h.pos, y = (i / C) * h - a.v.pos;
    if (x + w > 0 && y + h > 0 && x < in.Wb + 1 && y < in.Hb + 1) s.insert({i, x, y});
  }
  return s;
}

Shown walked(const GridArrangement& a) {
  Shown s;
  for (const CellPlace& c : a.cells)
    if (c.item >= 0) s.insert({c.item, c.x, c.y});
  return s;
}

TEST(GridArrange, ThePoolShowsExactlyTheItemsThatMeetTheBody) {
  struct Layout {
    int columns;
    bool arrange, stretch;
  } layouts[] = {{1, false, false}, {3, false, false}, {10, false, false}, {4, true, false}, {1, false, true}};
  const int counts[] = {1, 25, 100000};
  for (const Layout& l : layouts)
    for (int count : counts)
      for (int where = 0; where < 3; ++where) {  // scrolled to the start, the middle, the end
        GridInput in;
        in.Wb = 333;
        in.Hb = 201;
        in.columns = l.columns;
        in.autoArrange = l.arrange;
        in.autoStretch = l.stretch;
        in.count = count;
        in.pool = gridPool(in.Wb, in.Hb, in.itemW, in.itemH);
        const int big = 1 << 30;
        in.hpos = where == 0 ? 0 : where == 1 ? 123 : big;
        in.vpos = where == 0 ? 0 : where == 1 ? count * 40 / std::max(l.columns, 1) / 2 + 17 : big;
        const GridArrangement a = arrangeGrid(in);
        const Shown expected = oracle(in, a);
        EXPECT_EQ(walked(a), expected) << "columns " << l.columns << " count " << count << " at " << where;
        EXPECT_FALSE(expected.empty());
        EXPECT_LE(a.cells.size(), std::size_t((in.pool.columns) * (in.pool.rows)));
      }
}

TEST(GridArrange, ScrollRangesColumnsAndWidthFollowTheFlags) {
  GridInput in;
  in.Wb = 333;
  in.Hb = 201;
  in.count = 25;
  in.columns = 10;
  in.pool = gridPool(in.Wb, in.Hb, 80, 40);
  GridArrangement a = arrangeGrid(in);
  EXPECT_EQ(a.h.max, 800);
  EXPECT_EQ(a.h.page, 334);
  EXPECT_EQ(a.v.max, 120);
  EXPECT_EQ(a.v.page, 202);
  in.hpos = 5000;
  EXPECT_EQ(arrangeGrid(in).h.pos, 800 - 334);
  in.vpos = 5000;
  EXPECT_EQ(arrangeGrid(in).v.pos, 0);  // the rows fit
  in.autoArrange = true;
  EXPECT_EQ(arrangeGrid(in).columns, 4);
  in.Wb = 333 + 80;  // one cell wider: one column more
  EXPECT_EQ(arrangeGrid(in).columns, 5);
  in.autoArrange = false;
  in.autoStretch = true;
  in.columns = 1;
  EXPECT_EQ(arrangeGrid(in).itemW, 413);
  in.count = 0;
  a = arrangeGrid(in);
  EXPECT_TRUE(a.cells.empty());
  EXPECT_EQ(a.itemW, 80);
  // Fewer items than columns: one row as wide as the items.
  in.count = 3;
  in.columns = 10;
  in.autoStretch = false;
  EXPECT_EQ(arrangeGrid(in).h.max, 240);
}

TEST(GridArrange, ScrollCodesStayInsideTheRangeAndTrackingMovesNothing) {
  const ScrollState s{0, 1000, 201, 500};
  struct Case {
    int code, thumb;
    bool moves;
    int to;
  } cases[] = {{SB_LINEUP, 0, true, 460},   {SB_LINEDOWN, 0, true, 540},      {SB_PAGEUP, 0, true, 299},
               {SB_PAGEDOWN, 0, true, 701}, {SB_THUMBPOSITION, 77, true, 77}, {SB_THUMBTRACK, 77, false, 0},
               {SB_ENDSCROLL, 0, false, 0}};
  for (const Case& c : cases) {
    int to = 0;
    EXPECT_EQ(gridScrollTarget(c.code, s, 40, c.thumb, &to), c.moves) << c.code;
    if (c.moves) {
      EXPECT_EQ(to, c.to) << c.code;
    }
  }
  int to = 0;
  gridScrollTarget(SB_LINEUP, {0, 1000, 201, 10}, 40, 0, &to);
  EXPECT_EQ(to, 0);
  gridScrollTarget(SB_PAGEDOWN, {0, 1000, 201, 790}, 40, 0, &to);
  EXPECT_EQ(to, 800);
}

TEST(GridArrange, SelectionStepsOneLineForANeighbourAndJumpsForAFarItem) {
  using S = GridScrollStep;
  EXPECT_EQ(selectionScroll(4, 5, 10, 80, 40, 334, 202), (std::vector<S>{{true, SB_LINEDOWN, 0}}));
  EXPECT_EQ(selectionScroll(15, 5, 10, 80, 40, 334, 202), (std::vector<S>{{false, SB_LINEUP, 0}}));
  EXPECT_EQ(selectionScroll(4, 15, 10, 80, 40, 334, 202),
            (std::vector<S>{{true, SB_LINEDOWN, 0}, {false, SB_LINEDOWN, 0}}));
  // Three rows down: the item ends at the right and bottom edge.
  EXPECT_EQ(selectionScroll(4, 37, 10, 80, 40, 334, 202),
            (std::vector<S>{{true, SB_THUMBPOSITION, 8 * 80 - 334}, {false, SB_THUMBPOSITION, 0}}));
  EXPECT_EQ(selectionScroll(0, 99, 10, 80, 40, 334, 202),
            (std::vector<S>{{true, SB_THUMBPOSITION, 800 - 334}, {false, SB_THUMBPOSITION, 400 - 202}}));
  // No old selection: row 0, column -1.
  EXPECT_EQ(selectionScroll(-1, 0, 10, 80, 40, 334, 202), (std::vector<S>{{true, SB_LINEDOWN, 0}}));
}

}  // namespace
}  // namespace grid_arrange_test
}  // namespace veyra::controls::harrowgate
