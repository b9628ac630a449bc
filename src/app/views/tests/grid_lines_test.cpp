// The grid of a view: construction in repeats and by distance, look-ups and snapping.
#include <gtest/gtest.h>

#include "app/views/grid_lines.h"

namespace veyra::views {
namespace {

using Lines = std::vector<int>;

// Fitting derives the distances from the counts: 1000 / 4 = 250 and 300 / 2 = 150. The values
// passed in are only outputs here.
TEST(GridLines, InRepeatsFittedToTheRepeat) {
  Grid g;
  unsigned dx = 0, dy = 0;
  ASSERT_EQ(g.setInRepeats(1000, 300, 4, 2, true, &dx, &dy), S_OK);
  EXPECT_EQ(dx, 250u);
  EXPECT_EQ(dy, 150u);
  EXPECT_EQ(g.x.lines(), (Lines{0, 250, 500, 750}));
  EXPECT_EQ(g.y.lines(), (Lines{0, 150}));
}

TEST(GridLines, InRepeatsWithGivenDistances) {
  Grid g;
  unsigned dx = 300, dy = 100;
  ASSERT_EQ(g.setInRepeats(1000, 300, 4, 2, false, &dx, &dy), S_OK);
  EXPECT_EQ(dx, 250u);  // limited to the division
  EXPECT_EQ(dy, 100u);
  EXPECT_EQ(g.x.lines(), (Lines{0, 250, 500, 750}));  // 1000 is not below 999
  EXPECT_EQ(g.y.lines(), (Lines{0, 100, 200}));
}

TEST(GridLines, ByDistance) {
  Grid g;
  unsigned dx = 300, dy = 100, nx = 0, ny = 0;
  // 1000 / 300 gives 3 whole divisions, and fitting widens the distance to 1000 / 3 = 333. A line
  // at 999 would not be below 999 and is left out.
  ASSERT_EQ(g.setDistance(1000, 300, &dx, &dy, true, &nx, &ny), S_OK);
  EXPECT_EQ(nx, 3u);
  EXPECT_EQ(ny, 3u);
  EXPECT_EQ(dx, 333u);
  EXPECT_EQ(g.x.lines(), (Lines{0, 333, 666}));
  EXPECT_EQ(g.y.lines(), (Lines{0, 100, 200}));

  dx = 300, dy = 100, nx = 10, ny = 1;
  ASSERT_EQ(g.setDistance(1000, 300, &dx, &dy, false, &nx, &ny), S_OK);
  EXPECT_EQ(nx, 3u);
  EXPECT_EQ(g.x.lines(), (Lines{0, 300, 600, 900}));
  EXPECT_EQ(g.y.lines(), (Lines{0, 100}));
}

TEST(GridLines, CountsAndDistancesThatCannotDivideTheDesignAreRefused) {
  const struct {
    const char* name;
    bool inRepeats;
    bool fit;
    unsigned a, b;  // nx, ny or dx, dy
  } cases[] = {
      {"no vertical divisions", true, true, 0, 2},
      {"no horizontal divisions", true, false, 4, 0},
      {"more divisions than pixels", true, true, 1001, 2},
      {"distance 0 across", false, true, 0, 10},
      {"distance 0 along", false, false, 10, 0},
      {"distance wider than the design", false, true, 1001, 10},
      {"distance higher than the design", false, true, 10, 301},
  };
  for (const auto& c : cases) {
    Grid g;
    // Lines set beforehand show that a refused call changes nothing: neither the axes nor the
    // output values, which start at 5.
    g.x.add(7);
    g.y.add(9);
    unsigned a = c.a, b = c.b, p = 5, q = 5;
    const HRESULT hr =
        c.inRepeats ? g.setInRepeats(1000, 300, a, b, c.fit, &p, &q) : g.setDistance(1000, 300, &a, &b, c.fit, &p, &q);
    EXPECT_EQ(hr, E_INVALIDARG) << c.name;
    EXPECT_EQ(g.x.lines(), (Lines{7})) << c.name;
    EXPECT_EQ(g.y.lines(), (Lines{9})) << c.name;
    EXPECT_EQ(p, 5u) << c.name;
  }
}

TEST(GridLines, FindUsesAToleranceOfTheZoom) {
  GridAxis a;
  for (int v : {100, 200, 105}) a.add(v);
  EXPECT_EQ(a.find(105, 1.0), 2);  // equal first
  // 105 is nearer to 104, but 100 was added first and lies within the tolerance, so index 0 wins.
  EXPECT_EQ(a.find(104, 1.0), 0);  // then the first within 5
  EXPECT_EQ(a.find(94, 1.0), -1);
  EXPECT_EQ(a.find(101, 10.0), 0);  // tolerance 1 at zoom 10
  EXPECT_EQ(a.find(102, 10.0), -1);
}

TEST(GridLines, NearestAndSnapping) {
  GridAxis a;
  EXPECT_EQ(a.nearest(5), -1);
  int pos = 5;
  // An empty axis gives 0 and leaves the position alone.
  EXPECT_EQ(snapToAxis(a, &pos, -1), 0);
  for (int v : {10, 30, 20}) a.add(v);
  EXPECT_EQ(a.nearest(25), 1);  // 30 and 20 equally near: the first
  pos = 26;
  EXPECT_EQ(snapToAxis(a, &pos, 3), 0);  // 30 is 4 away
  EXPECT_EQ(pos, 26);
  EXPECT_EQ(snapToAxis(a, &pos, 4), 4);
  EXPECT_EQ(pos, 30);
  pos = -1000;
  // The result is the signed move, new position less old: 10 - (-1000) = 1010. A negative limit
  // switches the limit off.
  EXPECT_EQ(snapToAxis(a, &pos, -1), 1010);  // no limit
  EXPECT_EQ(pos, 10);
}

// The tolerance shrinks as the zoom grows, but not in strict proportion: at zoom 10, 24 / 10 cut
// to a whole number would be 2, and 3 is expected.
TEST(GridLines, SnapTolerance) {
  EXPECT_EQ(snapTolerance(1.0), 24);
  EXPECT_EQ(snapTolerance(5.0), 4);
  EXPECT_EQ(snapTolerance(10.0), 3);
}

}  // namespace
}  // namespace veyra::views
