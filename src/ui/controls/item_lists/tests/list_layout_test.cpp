// The list's geometry against the figures worked out by hand from its formulas.
#include <gtest/gtest.h>

#include "ui/controls/item_lists/list_layout.h"

namespace veyra::controls::harrowgate {
namespace list_layout_test {
namespace {

const ScrollState kNew{1, 300, 100, 1};

TEST(ListLayout, RowsFillingTheHeightLessTwoShowNoBarAndOnePixelMoreShowsIt) {
  // 4 rows of 35 are 140 = 142 - 2.
  const ListLayout fit = layOutList(200, 142, 16, 4, 35, kNew);
  EXPECT_FALSE(fit.scrollBarShown);
  EXPECT_EQ(fit.viewport, QRect(2, 2, 196, 138));
  EXPECT_EQ(fit.canvas, QRect(0, 0, 196, 140));
  EXPECT_EQ(fit.itemWidth, 198);
  EXPECT_EQ(fit.scroll, kNew);

  const ListLayout over = layOutList(200, 141, 16, 4, 35, kNew);
  EXPECT_TRUE(over.scrollBarShown);
  EXPECT_EQ(over.scrollBar, QRect(182, 2, 16, 138));
  EXPECT_EQ(over.viewport, QRect(2, 2, 180, 137));
  EXPECT_EQ(over.itemWidth, 182);
  EXPECT_EQ(over.scroll.max, 140);
  EXPECT_EQ(over.scroll.page, 141);
  EXPECT_EQ(over.scroll.pos, 1);  // clamped to the minimum: the range has no room
  EXPECT_EQ(over.canvas, QRect(0, 0, 183, 140));
}

TEST(ListLayout, ALayoutShowsTheLastPage) {
  const ListLayout l = layOutList(200, 141, 16, 40, 35, kNew);
  EXPECT_EQ(l.scroll.pos, 1400 - 141 + 1);
  EXPECT_EQ(l.canvas.top(), 1 - l.scroll.pos);
  // The appended row's top lies inside the viewport.
  EXPECT_LT(l.canvas.top() + 39 * 35, l.viewport.height());
}

TEST(ListLayout, ScrollCodes) {
  struct Case {
    int code, expected;
  } cases[] = {{SB_LINEUP, 65},        {SB_LINEDOWN, 135},      {SB_PAGEUP, -41},    {SB_PAGEDOWN, 241},
               {SB_THUMBTRACK, 40000}, {SB_THUMBPOSITION, 100}, {SB_ENDSCROLL, 100}, {SB_TOP, 100}};
  for (const Case& c : cases) EXPECT_EQ(listScrollTarget(c.code, 100, 35, 141, 40000), c.expected) << "code " << c.code;
  // Full ints: a long list keeps its place past 32767 pixels.
  ScrollState s{1, 2000 * 35, 141, 1};
  s.setPos(listScrollTarget(SB_THUMBTRACK, s.pos, 35, 141, 40000));
  EXPECT_EQ(s.pos, 40000);
}

TEST(ListLayout, AClickScrollsAtHalfARowHidden) {
  const int h = 35, B = 141;
  // Row 3's bottom 105 - P: at 17 (h / 2) it stays, at 16 it is scrolled to the top.
  EXPECT_EQ(clickScrollTarget(3, 105 - 17, h, 0, B), 105 - 17);
  EXPECT_EQ(clickScrollTarget(3, 105 - 16, h, 0, B), 70);
  // Row 5's top 140 - P against B - h / 2 = 124: at 124 it stays, at 125 it goes to the bottom.
  EXPECT_EQ(clickScrollTarget(5, 140 - 124, h, 0, B), 16);
  EXPECT_EQ(clickScrollTarget(5, 140 - 125, h, 0, B), 175 - 141);
}

TEST(ListLayout, VisibleRowsCountFromTheHiddenOnesWithFivePixelsGrace) {
  const QRect control(0, 100, 200, 141);
  const QRect canvas(2, 102 + 1 - 1260, 183, 1400);  // the last page, 40 rows of 35
  EXPECT_FALSE(rowVisible(35, 40, 35, control, canvas));
  EXPECT_TRUE(rowVisible(36, 40, 35, control, canvas));
  EXPECT_TRUE(rowVisible(39, 40, 35, control, canvas));
  EXPECT_FALSE(rowVisible(40, 40, 35, control, canvas));
  EXPECT_FALSE(rowVisible(-1, 40, 35, control, canvas));  // compared unsigned
}

TEST(ListLayout, InsertionMarks) {
  struct Case {
    int n;
    bool upper;
    std::vector<RowMark> marks;
    std::vector<int> cleared;
  } cases[] = {
      {1, true, {{1, 1, 1}}, {1}},
      {1, false, {{1, 1, 0}, {2, 1, 1}}, {1, 2}},
      {3, true, {{2, 1, 0}, {3, 1, 1}}, {3, 2}},
      {3, false, {{3, 1, 0}, {4, 1, 1}}, {3, 4}},
      {5, true, {{4, 1, 0}, {5, 1, 1}}, {5, 4}},  // n = count
      {5, false, {{5, 1, 0}}, {5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(insertionMarks(c.n, c.upper, 5), c.marks) << c.n << " " << c.upper;
    EXPECT_EQ(marksToClear(c.n, c.upper, 5), c.cleared) << c.n << " " << c.upper;
  }
}

TEST(ListLayout, AutoScrollZonesReachTenPixelsEachSideOfAnEdge) {
  struct Case {
    int y, zone;
  } cases[] = {{90, 0}, {91, -1}, {109, -1}, {110, 0}, {200, 0}, {290, 0}, {291, 1}, {309, 1}, {310, 0}};
  for (const Case& c : cases) EXPECT_EQ(autoScrollZone(c.y, 100, 300), c.zone) << c.y;
}

}  // namespace
}  // namespace list_layout_test
}  // namespace veyra::controls::harrowgate
