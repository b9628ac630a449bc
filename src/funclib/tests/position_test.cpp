/*
 * Checks the mappings between view, file and screen positions and the fitting of a design into a
 * view. FPToVP and VPToFP undo each other at zoom 1 without wrapping, which allows a sweep over
 * many positions; with wrapping the result is folded into one tile, so worked numbers are used
 * instead. The screen forms multiply by the zoom, subtract an offset, and can then snap or flip
 * the result.
 */
#include <gtest/gtest.h>

#include "funclib/pixel_maths/position.h"

namespace position_test {

using namespace veyra::pixel_maths;

namespace {

TEST(ViewFilePositions, NoDropKindGivesOriginAndWritesNoScreenPosition) {
  // The preset 7 separates a written zero from an output left alone.
  int a = 7, b = 7;
  for (bool wrap : {false, true}) {
    VPToFP(33, 44, &a, &b, 100, 100, 5, DropKind_None, 1, 1, wrap);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    a = b = 7;
    FPToVP(33, 44, &a, &b, 100, 100, 5, DropKind_None, 1, 1, wrap);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
  }
  a = b = 7;
  FPToSnappedSP(3, 4, &a, &b, 0, 0, 100, 100, 100, 0, DropKind_None, 2, 2, 1, false);
  MMToSnappedSP(3.0, 4.0, &a, &b, 0, 0, 100, 100, 100, 0, DropKind_None, 1, 1, 2, 2, 1, false);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 7);
}

TEST(ViewFilePositions, InverseAtZoomOneWithoutWrap) {
  for (auto kind : {DropKind_Side, DropKind_Head}) {
    // The sweep runs several tiles to both sides of zero, and the exact position must come back,
    // tile included.
    for (int x = -250; x <= 250; x += 7) {
      for (int y = -130; y <= 130; y += 11) {
        int fx, fy, vx, vy;
        FPToVP(x, y, &vx, &vy, 60, 40, 13, kind, 1, 1, false);
        VPToFP(vx, vy, &fx, &fy, 60, 40, 13, kind, 1, 1, false);
        ASSERT_EQ(fx, x);
        ASSERT_EQ(fy, y);
      }
    }
  }
}

TEST(ViewFilePositions, WrapFoldsWithTheDrop) {
  int fx, fy;
  // Zoom 2: view (250, 30) is tile column 1 (vRepW 200), file x 25, y 15 - 10 -> 45.
  VPToFP(250, 30, &fx, &fy, 100, 50, 20, DropKind_Side, 2, 2, true);
  EXPECT_EQ(fx, 25);
  EXPECT_EQ(fy, 45);
  VPToFP(30, 130, &fx, &fy, 100, 50, 20, DropKind_Head, 2, 2, true);
  EXPECT_EQ(fx, 95);  // 15 + 0 x 100 - 1 x 20 -> -5 -> 95
  // A tile is 100 view pixels high, which leaves 130 - 100 = 30, and 30 / 2 = 15.
  EXPECT_EQ(fy, 15);
  int vx, vy;
  FPToVP(125, 15, &vx, &vy, 100, 50, 20, DropKind_Side, 2, 2, true);
  // 125 - 100 = 25 file pixels, times zoom 2.
  EXPECT_EQ(vx, 50);
  EXPECT_EQ(vy, 90);  // 30 - 40 -> -10 -> 90 of vRepH 100
  // Drop from millimetres is rounded: 1 tile x 2.6 mm x 1 px/mm = 2.6 -> 3.
  VPToFPDb(150, 10, &fx, &fy, 100, 50, 2.6, 1, 1, DropKind_Side, 1, 1, true);
  EXPECT_EQ(fx, 50);
  // 10 - 3 = 7; a truncated drop of 2 would give 8.
  EXPECT_EQ(fy, 7);
}

TEST(ScreenPositions, CentreSnapAndFlip) {
  int x, y, sx, sy;
  FPToSnappedSP(10, 10, &x, &y, 5, 5, 480, 100, 100, 0, DropKind_Side, 4, 4, 0, false);
  FPToSnappedSP(10, 10, &sx, &sy, 5, 5, 480, 100, 100, 0, DropKind_Side, 4, 4, 1, false);
  // 10 x 4 - 5 = 35.
  EXPECT_EQ(x, 35);
  // Snapping at zoom 4 moves the point right by 2 and up by 1; at zoom 1, below, it moves nothing.
  EXPECT_EQ(sx, x + 2);
  EXPECT_EQ(sy, y - 1);
  FPToSnappedSP(10, 10, &sx, &sy, 5, 5, 480, 100, 100, 0, DropKind_Head, 1, 1, 1, false);
  EXPECT_EQ(sx, 5);
  EXPECT_EQ(sy, 5);
  FPToSnappedSP(10, 10, &sx, &sy, 0, 0, 480, 100, 100, 0, DropKind_Side, 1, 1, 0, true);
  // The flip counts from the last row: 480 - 1 - 10 = 469.
  EXPECT_EQ(sy, 469);
  // Millimetres: 25 mm at 4 px/mm is 100 px, one whole tile further.
  MMToSnappedSP(25.0, -1.0, &sx, &sy, 0, 0, 480, 100, 100, 0, DropKind_Side, 4, 4, 1, 1, 0, false);
  EXPECT_EQ(sx, 100);
  EXPECT_EQ(sy, -4);
  int xs[2] = {1, 150}, ys[2] = {2, -3}, ox[2], oy[2];
  // The array form takes the address of each output pointer, so these must be variables.
  int* pox = ox;
  int* poy = oy;
  FPToSnappedSP(xs, ys, 2, &pox, &poy, 0, 0, 480, 100, 100, 0, DropKind_Side, 1, 1, 0, false);
  EXPECT_EQ(ox[1], 150);
  EXPECT_EQ(oy[1], -3);
}

TEST(FitSizes, SquareDesignIntoWideView) {
  unsigned w, h;
  // 400 pixels at 2.0 and 200 at 1.0 are equal lengths, so the design is square and the view's
  // shorter side, 600, limits it.
  AdaptFileSizeToViewSizeForViewSize(400, 200, 800, 600, 2.0, 1.0, &w, &h);
  EXPECT_EQ(w, 600u);
  EXPECT_EQ(h, 600u);
  AdaptFileSizeToFileSizeForViewSize(400, 400, 800, 600, 1.0, 1.0, &w, &h);
  // The height stays 400 and the width follows the view's shape: 400 x 800 / 600 = 533.3.
  EXPECT_EQ(w, 533u);
  EXPECT_EQ(h, 400u);
}

}  // namespace

}  // namespace position_test
