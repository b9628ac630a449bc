// Scan-line crossings, the inside test and clipping, against the cases that define them
// and against an independent even-odd oracle on random outlines.
#include <gtest/gtest.h>

#include <random>

#include "geometry/tests/polygon_fixture.h"

namespace polygon_scan_test {

using namespace veyra::test::plotmark;

// In these calls true scans the column at that x and false the row at that y. The crossings come
// back sorted, so each pair bounds a stretch inside the outline.
TEST(PolygonScan, SquareColumnsAndRows) {
  auto sq = square(10, 10, 20, 20);
  EXPECT_EQ(crossings(sq.Get(), true, 15), (std::vector<int>{10, 20}));
  EXPECT_EQ(crossings(sq.Get(), false, 15), (std::vector<int>{10, 20}));
  EXPECT_EQ(crossings(sq.Get(), true, 10), (std::vector<int>{10, 20}));  // along the left edge
  EXPECT_TRUE(crossings(sq.Get(), true, 25).empty());
  char inside = 0;
  sq->IsPointInside(pairAt(10, 13).Get(), &inside);
  EXPECT_EQ(inside, 1);
  // The flag still holds 1 from the point before, so the 0 expected next has to be written by this
  // call.
  sq->IsPointInside(pairAt(21, 13).Get(), &inside);
  EXPECT_EQ(inside, 0);
}

TEST(PolygonScan, VerticesOnTheScanLine) {
  // A diamond: the column through its left tip touches it from one side, the row through
  // the tip passes two edges going up and down.
  auto diamond = fromPoints({{0, 5}, {5, 0}, {10, 5}, {5, 10}});
  // Both edges at the tip (0, 5) leave towards larger x and both count. The touch becomes the pair
  // 5, 5, a stretch of no length that keeps the number of crossings even.
  EXPECT_EQ(crossings(diamond.Get(), true, 0), (std::vector<int>{5, 5}));
  // The column passes through the vertices (5, 0) and (5, 10). Two edges meet at each, yet each
  // vertex counts once, because one edge arrives from smaller x and the other goes on to larger x.
  EXPECT_EQ(crossings(diamond.Get(), true, 5), (std::vector<int>{0, 10}));
  EXPECT_EQ(crossings(diamond.Get(), false, 0), (std::vector<int>{5, 5}));  // edges above: twice
  EXPECT_TRUE(crossings(diamond.Get(), false, 10).empty());                 // edges below: not at all
  auto zig = fromPoints({{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
  // The vertex (5, 5) is the lower end of both its edges and counts twice, which splits the row
  // into 0 to 5 and 5 to 10. Counted once, it would leave three values and break the pairing.
  EXPECT_EQ(crossings(zig.Get(), false, 5), (std::vector<int>{0, 5, 5, 10}));
}

TEST(PolygonScan, BufferGrowthKeepsTheCallersEntries) {
  // A notch from the left: column 4 meets the outline four times.
  auto notch = fromPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 7}, {8, 6}, {8, 4}, {0, 3}});
  // The scan may replace the buffer while growing it, so it takes the pointer's address, and the
  // memory comes from the COM task allocator. Read the pointer again after the call and free that
  // one.
  int* buf = static_cast<int*>(CoTaskMemAlloc(2 * sizeof(int)));
  buf[0] = 42;
  int cap = 2, n = 0;
  ASSERT_EQ(notch->CalcIntersectionsX(4, &buf, &cap, &n, 1, 1), S_OK);
  // The count covers the new crossings only; the caller's entry at index 0 is not in it.
  ASSERT_EQ(n, 4);
  EXPECT_EQ(cap, 12);  // (1 + 4) * 3 / 2 + 5
  // At x = 4 the slanted notch edges lie at y = 3.5 and y = 6.5, which are stored as 4 and 7. The
  // 42 in front must survive the move to the larger buffer.
  EXPECT_EQ(std::vector<int>(buf, buf + 5), (std::vector<int>{42, 0, 4, 7, 10}));
  CoTaskMemFree(buf);
  buf = static_cast<int*>(CoTaskMemAlloc(2 * sizeof(int)));
  // The capacity still reads 12 from the first scan. It must go back to 2 with the new buffer, or
  // the scan would take it for larger than it is.
  cap = 2;
  auto sq = square(10, 10, 20, 20);
  ASSERT_EQ(sq->CalcIntersectionsY(15, &buf, &cap, &n, 1, 1), S_OK);
  EXPECT_EQ(cap, 8);  // grown at the second value: (1 + 1) * 3 / 2 + 5
  // Entry 0 was not set in this buffer, so only the two written values are compared.
  EXPECT_EQ(std::vector<int>(buf + 1, buf + 3), (std::vector<int>{10, 20}));
  CoTaskMemFree(buf);
}

TEST(PolygonScan, MultiRowsShareOneBuffer) {
  auto sq = square(2, 2, 6, 6);
  int *buf = nullptr, *rows = static_cast<int*>(CoTaskMemAlloc(3 * sizeof(int)));
  int cap = 0, rowCap = 3, nRows = 0, total = 0, with = 0;
  // The crossings start with no buffer at all and the row array with room for 3. Rows 0 to 9 are
  // scanned with both ends included, so the row array has to grow to 10.
  ASSERT_EQ(sq->CalcMultiIntersectionsY(0, 9, &buf, &cap, &rows, &rowCap, &nRows, &total, &with, 1), S_OK);
  EXPECT_EQ(nRows, 10);
  EXPECT_EQ(rowCap, 10);
  EXPECT_EQ(with, 4);  // rows 2 to 5: the top row meets only edges below it
  EXPECT_EQ(total, 8);
  CoTaskMemFree(buf);
  CoTaskMemFree(rows);
}

namespace {
// A simple (star-shaped) outline with integer vertices.
Points randomOutline(std::mt19937& rng) {
  // An outline gets 3 to 11 vertices.
  const int n = 3 + rng() % 9;
  std::vector<double> angles(n);
  for (auto& a : angles) a = (rng() % 3600) / 3600.0 * 2 * 3.141592653589793;
  // Taking the angles in rising order leads the outline once round the centre (16, 16) instead of
  // back and forth across it.
  std::sort(angles.begin(), angles.end());
  Points p;
  for (double a : angles) {
    // The radius is 3 to 14, so every coordinate falls between 2 and 30, within the 0 to 32 the
    // scan test covers.
    const double r = 3 + rng() % 12;
    p.emplace_back(std::round(16 + r * std::cos(a)), std::round(16 + r * std::sin(a)));
  }
  return p;
}
}  // namespace

TEST(PolygonScan, AgreesWithEvenOddAwayFromTheOutline) {
  std::mt19937 rng(11);
  int checked = 0;
  for (int round = 0; round < 300; ++round) {
    const Points pts = randomOutline(rng);
    // Rounding to whole coordinates can flatten an outline to a line or a point, which has no
    // inside to compare.
    if (shoelace(pts) < 1) continue;
    auto poly = fromPoints(pts);
    for (int c = 0; c <= 32; ++c) {
      HRESULT hx = S_OK, hy = S_OK;
      const std::vector<int> col = crossings(poly.Get(), true, c, &hx);
      const std::vector<int> row = crossings(poly.Get(), false, c, &hy);
      ASSERT_EQ(hx, S_OK) << round << " column " << c;
      ASSERT_EQ(hy, S_OK) << round << " row " << c;
      // The lambda below reads the values two by two as the start and end of a stretch, so an odd
      // number would shift every stretch after the gap.
      ASSERT_EQ(col.size() % 2, 0u);
      for (int v = 0; v <= 32; ++v) {
        auto within = [](const std::vector<int>& s, int at) {
          for (std::size_t k = 0; k + 1 < s.size(); k += 2)
            if (s[k] <= at && at <= s[k + 1]) return true;
          return false;
        };
        // Crossings are whole numbers while the true edge may lie between them. An edge at 6.4
        // stored as 6 would make 6 count as inside, so points within 1 of the outline are left
        // out.
        if (distanceToOutline(pts, c, v) > 1.0) {
          ASSERT_EQ(within(col, v), evenOddInside(pts, c, v)) << round << " at " << c << "," << v;
          ++checked;
        }
        // For a row the fixed coordinate c is y, so the point is (v, c) here and (c, v) above.
        if (distanceToOutline(pts, v, c) > 1.0) {
          ASSERT_EQ(within(row, v), evenOddInside(pts, v, c)) << round;
        }
      }
    }
  }
  // Guards against a run that passes because nearly every point was skipped. Only the column
  // comparisons are counted.
  EXPECT_GT(checked, 10000);
}

TEST(PolygonClip, WindowCases) {
  auto xr = pairAt(10, 20), yr = pairAt(10, 20);
  // This square shares the window's y range and misses it in x alone. Nothing in common is a
  // success with an empty result, not an error.
  auto beside = square(30, 12, 40, 18), result = polygon();
  ASSERT_EQ(beside->ClipWithRectanglePolygon(xr.Get(), yr.Get(), result.Get()), S_OK);
  EXPECT_TRUE(points(result.Get()).empty());
  auto around = square(0, 0, 30, 30);
  ASSERT_EQ(around->ClipWithRectanglePolygon(xr.Get(), yr.Get(), result.Get()), S_OK);
  Points corners = points(result.Get());
  // Sorted because neither the starting corner nor the direction of the clipped outline is part of
  // the expectation.
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (Points{{10, 10}, {10, 20}, {20, 10}, {20, 20}}));
  double at = 0;
  auto far = square(100, 100, 101, 101);
  ASSERT_EQ(around->Intersects(far.Get(), &at), S_OK);
  // No meeting is reported as -1 with S_OK, so a caller has to test the value as well as the
  // result code.
  EXPECT_EQ(at, -1);
  auto cross = fromPoints({{5, -5}, {5, 40}});
  ASSERT_EQ(around->Intersects(cross.Get(), &at), S_OK);
  EXPECT_DOUBLE_EQ(at, 5);
}

TEST(PolygonClip, AgreesWithEvenOddOfOutlineAndWindow) {
  std::mt19937 rng(5);
  const double res = 1000;  // clipped points snap to a fine grid
  for (int round = 0; round < 200; ++round) {
    const Points pts = randomOutline(rng);
    if (shoelace(pts) < 1) continue;
    // The window starts at 5 to 14 and is 3 to 14 wide, so it may cut the outline, contain it or
    // miss it.
    const double x0 = 5 + rng() % 10, x1 = x0 + 3 + rng() % 12, y0 = 5 + rng() % 10, y1 = y0 + 3 + rng() % 12;
    auto poly = fromPoints(pts, res), result = polygon(res, res);
    ASSERT_EQ(poly->ClipWithRectanglePolygon(pairAt(x0, x1, res).Get(), pairAt(y0, y1, res).Get(), result.Get()), S_OK);
    const Points clipped = points(result.Get());
    // The samples run 0.37, 1.08, 1.79 and so on, which spreads them between the whole coordinates
    // of outline and window. Comparing regions leaves the order and number of the clipped points
    // free.
    for (double x = 0.37; x < 32; x += 0.71)
      for (double y = 0.61; y < 32; y += 0.73) {
        const bool nearWindow = std::fabs(x - x0) < 0.01 || std::fabs(x - x1) < 0.01 || std::fabs(y - y0) < 0.01 ||
                                std::fabs(y - y1) < 0.01;
        // Clipped points sit on a grid of 0.001, so an edge can shift slightly. Samples closer
        // than 0.01 to an edge could fall on either side.
        if (nearWindow || distanceToOutline(pts, x, y) < 0.01) continue;
        const bool expect = evenOddInside(pts, x, y) && x0 < x && x < x1 && y0 < y && y < y1;
        // Fewer than three points enclose nothing, so they count as outside everywhere.
        const bool got = clipped.size() >= 3 && evenOddInside(clipped, x, y);
        ASSERT_EQ(got, expect) << round << " at " << x << "," << y;
      }
  }
}

}  // namespace polygon_scan_test
