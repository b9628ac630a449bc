// The page rectangle's dots against its formulas: rounding, each axis with its own resolution,
// inclusive edges, and moves that keep the extent in millimetres.
#include <gtest/gtest.h>

#include "plugins/print/colouring_preview/page_rect.h"

namespace veyra::print::colouring_preview {
namespace {

// Edges are in millimetres and resolutions in dots per inch, so a dot is mm * res / 25.4 before
// rounding.
CPageRect rectOf(double l, double t, double r, double b, double resX, double resY) {
  CPageRect p;
  p.Left = l, p.Top = t, p.Right = r, p.Bottom = b, p.ResX = resX, p.ResY = resY;
  return p;
}

TEST(PageRect, DotsRoundByAddingAHalfAndCountBothEdges) {
  struct Case {
    double l, t, r, b, resX, resY;
    int leftPx, topPx, rightPx, bottomPx, widthPx, heightPx;
  };
  // The second row: 60 mm at 300 is 708.66, plus a half and cut gives 709, and dots 0 to 709 count
  // 710. The third row mixes resolutions: left 118 uses 300, top 472 uses 600. In the last row
  // 0.05 mm at 254 is exactly half a dot and goes up to 1, while 0.04 mm is 0.4 and stays 0.
  const Case cases[] = {
      {0, 0, 25.4, 25.4, 300, 300, 0, 0, 300, 300, 301, 301},
      {0, 0, 60, 60, 300, 300, 0, 0, 709, 709, 710, 710},
      {10, 20, 30, 40, 300, 600, 118, 472, 354, 945, 237, 474},
      {0.05, 0.04, 1, 1, 254, 254, 1, 0, 10, 10, 10, 11},
  };
  for (const Case& c : cases) {
    const CPageRect p = rectOf(c.l, c.t, c.r, c.b, c.resX, c.resY);
    EXPECT_EQ(p.GetLeftPx(), c.leftPx) << c.l;
    EXPECT_EQ(p.GetTopPx(), c.topPx) << c.t;
    EXPECT_EQ(p.GetRightPx(), c.rightPx) << c.r;
    EXPECT_EQ(p.GetBottomPx(), c.bottomPx) << c.b;
    EXPECT_EQ(p.GetWidthPx(), c.widthPx);
    EXPECT_EQ(p.GetHeightPx(), c.heightPx);
  }
}

TEST(PageRect, DotsSetOnEachAxisReadBackWithThatAxissResolution) {
  CPageRect p = rectOf(0, 0, 0, 0, 300, 720);
  // The setters store millimetres, so this checks that dots survive the division and the rounding
  // back. Top and bottom use 720, left uses 300; a mixed-up axis would read back another number.
  for (const int dots : {0, 1, 299, 300, 4711, 70001}) {
    p.SetTopPx(dots);
    p.SetBottomPx(dots + 17);
    p.SetLeftPx(dots);
    EXPECT_EQ(p.GetTopPx(), dots);
    EXPECT_EQ(p.GetBottomPx(), dots + 17);
    EXPECT_EQ(p.GetLeftPx(), dots);
  }
  // A place by dots: left L and width W.
  p.SetLeftPx(123);
  // Both edges count, so the right edge is 578: 578 - 123 + 1 = 456.
  p.SetRightPx(123 + 456 - 1);
  EXPECT_EQ(p.GetWidthPx(), 456);
}

TEST(PageRect, ContainsHoldsOnAllFourEdgesAndNotOneDotOutside) {
  const CPageRect p = rectOf(10, 10, 20, 30, 300, 300);
  const int l = p.GetLeftPx(), t = p.GetTopPx(), r = p.GetRightPx(), b = p.GetBottomPx();
  // Four corners and two edge midpoints are inside, because right and bottom belong to the
  // rectangle, unlike a half-open range.
  for (const auto& [x, y] : {std::pair{l, t}, {r, t}, {l, b}, {r, b}, {(l + r) / 2, t}, {l, (t + b) / 2}})
    EXPECT_TRUE(p.Contains(x, y)) << x << "," << y;
  for (const auto& [x, y] : {std::pair{l - 1, t}, {r + 1, t}, {l, t - 1}, {l, b + 1}})
    EXPECT_FALSE(p.Contains(x, y)) << x << "," << y;
}

TEST(PageRect, SettersLeaveTheOtherEdgesAndMovesKeepTheMillimetreExtent) {
  CPageRect p = rectOf(10.3, 20.7, 55.1, 61.9, 300, 300);
  p.SetLeftPx(10);
  EXPECT_DOUBLE_EQ(p.Top, 20.7);
  EXPECT_DOUBLE_EQ(p.Right, 55.1);
  EXPECT_DOUBLE_EQ(p.Bottom, 61.9);
  p = rectOf(10.3, 20.7, 55.1, 61.9, 300, 300);
  const double w = p.Right - p.Left, h = p.Bottom - p.Top;
  p.MoveLeftTo(3.25);
  EXPECT_DOUBLE_EQ(p.Left, 3.25);
  // The expected extent repeats the add and subtract of the move, since floating-point rounding
  // can make it differ slightly from w.
  EXPECT_DOUBLE_EQ(p.Right - p.Left, 3.25 + w - 3.25);
  p.MoveTopTo(0.5);
  EXPECT_DOUBLE_EQ(p.Bottom, 0.5 + h);
  p.MoveRightTo(100);
  EXPECT_DOUBLE_EQ(p.Left, 100 - ((3.25 + w) - 3.25));
  p.MoveBottomTo(200);
  EXPECT_DOUBLE_EQ(p.Top, 200 - ((0.5 + h) - 0.5));
}

TEST(PageRect, EdgesBeyondTheIntRangeOrNotANumberGiveBoundedDots) {
  // Converting such doubles straight to int is undefined in C++, so the getters must bound them
  // first: the ends of the int range, and 0 for NaN.
  const CPageRect p = rectOf(-1e300, std::nan(""), 1e300, 0, 300, 300);
  EXPECT_EQ(p.GetLeftPx(), INT_MIN);
  EXPECT_EQ(p.GetTopPx(), 0);
  EXPECT_EQ(p.GetRightPx(), INT_MAX);
}

}  // namespace
}  // namespace veyra::print::colouring_preview
