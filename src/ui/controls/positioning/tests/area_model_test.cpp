// The area's arithmetic against worked values: rounding of edges, step factors, valid areas,
// zoom limits and the navigation order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/controls/positioning/area_model.h"

namespace veyra::controls::positioning {
namespace area_model_test {
namespace {

// The negative cases show the direction: -0.0025 goes to -0.003, away from zero, not up to -0.002.
// 3e9 mm is 3e12 thousandths, beyond a 32-bit integer, and must come back unchanged.
TEST(AreaModel, EdgesRoundHalfAwayFromZero) {
  struct Case {
    double in, out;
  };
  for (const Case c : {Case{1.2345, 1.235}, Case{-0.0025, -0.003}, Case{12.34567, 12.346}, Case{0.0004, 0.0},
                       Case{-1.2345, -1.235}, Case{3e9, 3e9}}) {
    EXPECT_DOUBLE_EQ(roundY(c.in), c.out) << c.in;
    EXPECT_DOUBLE_EQ(roundX(c.in, 1000), c.out) << c.in;
  }
  // A step of 0.5 gives 2 steps per mm: 12.34567 is 24.69 steps, rounds to 25 and lands on 12.5,
  // while 12.2 is 24.4 steps and lands on 12.
  EXPECT_DOUBLE_EQ(roundX(12.34567, stepFactor(0.5)), 12.5);
  EXPECT_DOUBLE_EQ(roundX(12.2, stepFactor(0.5)), 12.0);
}

TEST(AreaModel, AStepThatIsNoPositiveNumberMeansNoDevice) {
  // 1e-320 is above zero, but its reciprocal overflows to infinity, so a test of the sign alone
  // would let it through.
  for (const double step :
       {0.0, -0.1, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e-320})
    EXPECT_EQ(stepFactor(step), 1000.0) << step;
  EXPECT_EQ(stepFactor(0.01), 100.0);
}

TEST(AreaModel, ValidAreasLieInsideTheMarginsAndNeverOverlap) {
  AreaGeometry g;
  g.width = 100;
  g.height = 50;
  g.left = 5;
  g.right = 5;
  g.bottom = 2;
  g.top = 3;
  // The usable rectangle is x 5..95, y 2..47.
  EXPECT_TRUE(validAreaFits(g, {}, {5, 2, 90, 45}));        // touching every edge
  EXPECT_FALSE(validAreaFits(g, {}, {5, 2, 90.0001, 45}));  // 0.0001 mm over
  EXPECT_FALSE(validAreaFits(g, {}, {4.9999, 2, 10, 10}));
  const std::vector<MmRect> one{{10, 10, 20, 20}};
  EXPECT_TRUE(validAreaFits(g, one, {30, 10, 20, 20}));       // shares an edge only
  EXPECT_FALSE(validAreaFits(g, one, {29.999, 10, 20, 20}));  // overlaps by 0.001 mm
  EXPECT_TRUE(validAreaFits(g, one, {12, 12, 5, 5}, 0));      // modifying area 0 skips it
}

TEST(AreaModel, ZoomStaysBetweenTheWholeAreaAndEightTimesIt) {
  // The width decides here: 800 / 16000 is 0.05 against 0.0625 for the height, which puts the
  // upper limit at 0.4.
  const double m = minimumZoom(800, 400, 1600, 640);
  EXPECT_DOUBLE_EQ(m, std::min(800 / 16000.0, 400 / 6400.0));
  EXPECT_DOUBLE_EQ(clampZoom(20 * m, m), 8 * m);
  EXPECT_DOUBLE_EQ(clampZoom(0, m), m);
  // NaN fails every ordered comparison, so comparing it with the two limits would not catch it.
  EXPECT_DOUBLE_EQ(clampZoom(std::numeric_limits<double>::quiet_NaN(), m), m);
  EXPECT_DOUBLE_EQ(clampZoom(3 * m, m), 3 * m);
}

TEST(AreaModel, PixelsAndMillimetresConvertBothWays) {
  AreaGeometry g;  // 1600 x 640 mm at 10 px/mm
  g.zoom = 0.5;
  g.hpos = 20;
  g.vpos = 10;
  // 100 mm at 10 px/mm and zoom 0.5 is 500 px, less hpos 20. Rows count down from the top edge at
  // 640 mm, so y 0 is 3200 px less vpos 10.
  EXPECT_EQ(g.column(100), 480);
  EXPECT_EQ(g.row(640), -10);
  EXPECT_EQ(g.row(0), 3190);
  EXPECT_DOUBLE_EQ(g.xOf(480), 100);
  EXPECT_DOUBLE_EQ(g.yOf(3190), 0);
}

TEST(AreaModel, NavigationRunsByXThenY) {
  EXPECT_EQ(navigationOrder({{100, 0, 0, 0}, {10, 0, 0, 0}, {50, 0, 0, 0}}), (std::vector<int>{1, 2, 0}));
  // With equal x the y decides: index 1 at y 1 comes before index 0 at y 5.
  EXPECT_EQ(navigationOrder({{10, 5, 0, 0}, {10, 1, 0, 0}}), (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace area_model_test
}  // namespace veyra::controls::positioning
