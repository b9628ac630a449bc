// Polygon thinning against the point-at-a-time removal it replaces, on random outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/coordinates/geometry_routines.h"
#include "geometry/tests/polygon_fixture.h"

namespace polygon_optimize_test {

using namespace veyra::test::plotmark;

namespace {

// Removes one middle point at a time and shifts the rest, sweep after sweep until a
// sweep removes nothing: the reference result.
Points thinOneByOne(Points p, double tolerance) {
  bool removed = true;
  while (removed && p.size() >= 3) {
    removed = false;
    for (std::size_t b = 0; b + 2 < p.size();) {
      const auto [x0, y0] = p[b];
      const auto [x1, y1] = p[b + 1];
      const auto [x2, y2] = p[b + 2];
      const bool duplicate = x0 == x1 && y0 == y1;
      const bool vertical = x0 == x1 && x1 == x2;
      const bool horizontal = y0 == y1 && y1 == y2;
      const bool sameDirection = std::atan2(x0 - x1, y0 - y1) == std::atan2(x1 - x2, y1 - y2);
      const double theta = std::atan2(x0 - x2, y0 - y2);
      const bool near = CalcDist(x1, y1, x0, y0, theta, std::sin(theta), std::cos(theta)) < tolerance;
      const bool between =
          (x1 - x0) * (x2 - x0) + (y1 - y0) * (y2 - y0) >= 0 && (x1 - x2) * (x0 - x2) + (y1 - y2) * (y0 - y2) >= 0;
      if (duplicate || ((vertical || horizontal || sameDirection || near) && between)) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(b + 1));
        removed = true;
        if (b == 0) b = 1;
      } else {
        ++b;
      }
    }
  }
  return p;
}

// A traced contour: unit steps in eight directions with straight stretches and repeats.
Points tracedOutline(std::mt19937& rng, int n) {
  static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  Points p;
  int x = 0, y = 0, dir = 0;
  while (static_cast<int>(p.size()) < n) {
    p.emplace_back(x, y);
    const unsigned r = rng() % 10;
    if (r < 2) dir = (dir + 1 + static_cast<int>(rng() % 7)) % 8;
    if (r == 9) continue;  // the same point again
    x += dx[dir];
    y += dy[dir];
  }
  return p;
}

Points scatteredOutline(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> d(-20, 20);
  Points p;
  for (int i = 0; i < n; ++i) p.emplace_back(std::round(d(rng)), std::round(d(rng)));
  return p;
}

}  // namespace

TEST(PolygonOptimize, OneSweepThinningMatchesPointByPointRemoval) {
  std::mt19937 rng(11);
  for (int round = 0; round < 120; ++round) {
    const int n = 1 + static_cast<int>(rng() % 400);
    const Points outline = round % 3 == 2 ? scatteredOutline(rng, n) : tracedOutline(rng, n);
    for (double tolerance : {0.0, 0.3, 1.5}) {
      auto poly = fromPoints(outline);
      const Points expected = thinOneByOne(points(poly.Get()), tolerance);
      int count = -1;
      ASSERT_EQ(poly->Optimize(tolerance, &count), S_OK);
      ASSERT_EQ(points(poly.Get()), expected) << "round " << round << ", tolerance " << tolerance;
      EXPECT_EQ(count, static_cast<int>(expected.size()));
      // The pixel coordinates move with their points (whole millimetres at 1 pixel/mm).
      for (int i = 0; i < count; ++i) {
        int fx = 0, fy = 0;
        poly->GetPointFP(i, &fx, &fy);
        EXPECT_EQ(fx, static_cast<int>(expected[static_cast<std::size_t>(i)].first));
        EXPECT_EQ(fy, static_cast<int>(expected[static_cast<std::size_t>(i)].second));
      }
    }
  }
}

}  // namespace polygon_optimize_test
