/*
 * Checks how positions, lengths and rectangles are folded into one repeat tile when neighbouring
 * tiles are shifted by a drop. The dense sweeps compare the direct calculations with slow models:
 * foldOracle walks one tile at a time, and coveredOracle uses it to fold a rectangle pixel by
 * pixel into a set. The other tests fix single results by worked numbers, among them fractional
 * drops, positions below zero and the splitting of lengths at tile boundaries.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "funclib/pixel_maths/repeat.h"

namespace repeat_test {

using namespace veyra::pixel_maths;

namespace {

// Folding by walking tile by tile: the meaning of the side and head drops.
std::pair<int, int> foldOracle(int x, int y, int W, int H, int drop, _EDropKind kind) {
  // A side drop shifts whole columns of tiles, so x is folded first and y moves by the drop for
  // each tile crossed. With 100 x 100 tiles and a drop of 50, (250, 30) crosses two tiles, y
  // becomes 30 - 100 = -70, and the result is (50, 30). Folding y first would leave it outside the
  // tile again.
  if (kind == DropKind_Side) {
    while (x < 0) {
      x += W;
      y += drop;
    }
    while (x >= W) {
      x -= W;
      y -= drop;
    }
    while (y < 0) y += H;
    while (y >= H) y -= H;
  } else if (kind == DropKind_Head) {
    // The head drop swaps the axes: crossing a row of tiles moves x, so y has to be folded first.
    while (y < 0) {
      y += H;
      x += drop;
    }
    while (y >= H) {
      y -= H;
      x -= drop;
    }
    while (x < 0) x += W;
    while (x >= W) x -= W;
  }
  // With any other kind the position is returned unchanged.
  return {x, y};
}

struct Geometry {
  unsigned w, h, drop;
};
// The set includes a 1 x 1 tile, zero drops and a drop of 63 on a tile 48 high, which has to fold
// more than once round the height.
const Geometry kGeometries[] = {{100, 100, 50}, {7, 5, 3},   {1, 1, 0},    {13, 9, 0},
                                {33, 17, 16},   {5, 11, 10}, {64, 48, 63}, {3, 2, 1}};

TEST(SetInRapp, MatchesTileWalkForEveryDropKindAndPosition) {
  for (const auto& g : kGeometries) {
    for (auto kind : {DropKind_Side, DropKind_Head}) {
      // The cast to int is needed because -3 times an unsigned width would wrap to a huge positive
      // number.
      for (int x = -3 * int(g.w) - 2; x <= 3 * int(g.w) + 2; ++x) {
        for (int y = -3 * int(g.h) - 2; y <= 3 * int(g.h) + 2; ++y) {
          int fx, fy;
          SetInRapp(x, y, g.w, g.h, g.drop, kind, &fx, &fy);
          ASSERT_EQ(std::make_pair(fx, fy), foldOracle(x, y, g.w, g.h, g.drop, kind))
              << g.w << "x" << g.h << " drop " << g.drop << " kind " << kind << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(SetInRapp, ExamplesAndNoDrop) {
  // (-1, 0) lies one tile to the left, so x = 99 and y = 0 + 50. The last two cases, no drop and
  // an undefined kind, pass through without folding.
  const std::tuple<int, int, _EDropKind, int, int> cases[] = {
      {250, 30, DropKind_Side, 50, 30}, {-1, 0, DropKind_Side, 99, 50},      {100, 0, DropKind_Side, 0, 50},
      {30, 250, DropKind_Head, 30, 50}, {0, 250, DropKind_Head, 0, 50},      {-10, 50, DropKind_Head, 90, 50},
      {350, 50, DropKind_Head, 50, 50}, {-7, 1234, DropKind_None, -7, 1234}, {5, 6, _EDropKind(9), 5, 6}};
  for (auto [x, y, kind, ex, ey] : cases) {
    int fx, fy;
    SetInRapp(x, y, 100, 100, 50, kind, &fx, &fy);
    EXPECT_EQ(fx, ex) << x << "," << y;
    EXPECT_EQ(fy, ey) << x << "," << y;
  }
}

TEST(SetInRappDb, AccumulatesTheFractionalDropBeforeTruncating) {
  // 0.35 pixels a tile: over 10 tiles 3.5 -> 3, not 10 x trunc(0.35) = 0.
  int fx, fy;
  // The ten crossed tiles shift y by 3, so 50 - 3 = 47.
  SetInRappDb(1000, 50, 100, 100, 0.35, 1.0, 1.0, DropKind_Side, &fx, &fy);
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, 47);
  // A head drop moves x, so the first resolution, 1.0, applies; the second, 2.0, would make the
  // shift 7 and x 43.
  SetInRappDb(50, 1000, 100, 100, 0.35, 1.0, 2.0, DropKind_Head, &fx, &fy);
  EXPECT_EQ(fx, 47);
  EXPECT_EQ(fy, 0);
}

TEST(SetInRappMM, FoldsInDoubles) {
  double fx, fy;
  // One tile to the left gives x = -0.5 + 10 and y = 2 + 2.5.
  SetInRappMM(-0.5, 2.0, 10.0, 10.0, 2.5, DropKind_Side, &fx, &fy);
  EXPECT_DOUBLE_EQ(fx, 9.5);
  EXPECT_DOUBLE_EQ(fy, 4.5);
  // Two tiles to the right lower y by 5, and 3 - 5 = -2 folds to 8.
  SetInRappMM(25.0, 3.0, 10.0, 10.0, 2.5, DropKind_Side, &fx, &fy);
  EXPECT_DOUBLE_EQ(fx, 5.0);
  EXPECT_DOUBLE_EQ(fy, 8.0);
}

TEST(SetInRappAndCalcRapp, IndexAndInnerPosition) {
  int index = 0;
  // The index is rounded down: -10 is exactly the start of tile -1, while -10.5 already belongs to
  // tile -2.
  EXPECT_EQ(SetInRappAndCalcRapp(-10, 10, 1, &index), 0);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(SetInRappAndCalcRapp(-10.5, 10, 0.5, &index), 9);
  EXPECT_EQ(index, -2);
  EXPECT_EQ(SetInRappAndCalcRapp(25, 10, 1, &index), 5);
  EXPECT_EQ(index, 2);
  // Truncating -1 / 10 would give 0 and put the tiles on both sides of zero under one index.
  EXPECT_EQ(GetRapport(-1, 10, 1), -1);
  EXPECT_EQ(GetRapport(9.9, 10, 1), 0);
}

TEST(CalcNrOfHDropRepeats, Examples) {
  // Counts the tiles after which the shifts add up to whole heights: two drops of 50 make 100.
  EXPECT_EQ(CalcNrOfHDropRepeats(100, 50), 2);
  EXPECT_EQ(CalcNrOfHDropRepeats(90, 30), 3);
  EXPECT_EQ(CalcNrOfHDropRepeats(90, 60), 3);  // the drop measured the other way round
  EXPECT_EQ(CalcNrOfHDropRepeats(100, 0), 1);
  // 1000 is a multiple of neither 7 nor 993, the same drop measured the other way, and the answer
  // is -1.
  EXPECT_EQ(CalcNrOfHDropRepeats(1000, 7), -1);
}

TEST(CalcParts, SplitsAtBothPeriods) {
  int count = 0, parts[8] = {};
  // Both periods end after 10 - 8 = 2, and the empty part between the two boundaries stays in the
  // list: 2 + 0 + 3 = 5.
  CalcParts(10, 8, 10, 8, 5, &count, parts);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(parts[0], 2);
  EXPECT_EQ(parts[1], 0);
  EXPECT_EQ(parts[2], 3);
  // 2 + 5 = 7 does not reach the period of 10, so the length stays whole.
  CalcParts(10, 2, 10, 2, 5, &count, parts);
  EXPECT_EQ(count, 1);
  // The first period ends after 10 - 6 = 4 and the second after 7 - 5 = 2, which gives parts of 2,
  // 2 and 1.
  CalcParts(10, 6, 7, 5, 5, &count, parts);  // the B boundary comes first
  ASSERT_EQ(count, 3);
  EXPECT_EQ(parts[0] + parts[1] + parts[2], 5);
  EXPECT_EQ(parts[0], 2);
  EXPECT_EQ(parts[1], 2);
  // An offset of -3 in a period of 10 counts as 7, so the boundary comes after 3.
  CalcParts(10, -3, 20, 0, 5, &count, parts);  // offsets below zero wrap
  ASSERT_EQ(count, 2);
  EXPECT_EQ(parts[0], 3);
}

TEST(CalcParts2, SplitsIntoWholePeriods) {
  int count = 0, parts[8] = {};
  // 5 pixels reach the first boundary and two whole periods use up the other 20; the empty
  // remainder still counts as a part.
  CalcParts2(10, 5, 25, &count, parts);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(parts[0], 5);
  EXPECT_EQ(parts[1], 10);
  EXPECT_EQ(parts[2], 10);
  EXPECT_EQ(parts[3], 0);
  // A period of zero reports no parts, yet the first entry holds the whole length.
  CalcParts2(0, 5, 25, &count, parts);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(parts[0], 25);
  CalcParts2(10, 2, 7, &count, parts);
  EXPECT_EQ(count, 1);
}

using PixelSet = std::set<std::pair<int, int>>;

PixelSet coveredOracle(int x, int y, int w, int h, int W, int H, int drop) {
  PixelSet s;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) s.insert(foldOracle(x + i, y + j, W, H, drop, DropKind_Side));
  return s;
}

// Collects the pixels of all pieces and checks that each lies in the tile. A pixel covered twice
// is held once, so the comparison is about coverage and not overlap. EXPECT is used because ASSERT
// cannot be used in a function that returns a value.
PixelSet union_(int count, const int* xs, const int* ws, const int* ys, const int* hs, int W, int H) {
  PixelSet s;
  for (int k = 0; k < count; ++k) {
    for (int j = 0; j < hs[k]; ++j)
      for (int i = 0; i < ws[k]; ++i) {
        EXPECT_TRUE(xs[k] + i >= 0 && xs[k] + i < W && ys[k] + j >= 0 && ys[k] + j < H);
        s.insert({xs[k] + i, ys[k] + j});
      }
  }
  return s;
}

TEST(CalcPosAndSizeInRepBuffer, PiecesCoverExactlyTheFoldedRectangle) {
  const Geometry tiles[] = {{20, 16, 5}, {9, 7, 6}, {10, 10, 0}, {12, 8, 11}, {11, 13, 30}};
  for (const auto& g : tiles) {
    for (int x = -13; x < 25; x += 3) {
      for (int y = -11; y < 23; y += 2) {
        for (unsigned w : {1u, 4u, g.w - 1}) {
          for (unsigned h : {1u, 3u, g.h - 1}) {
            int count = -1, xs[5], ws[5], ys[5], hs[5];
            CalcPosAndSizeInRepBuffer(x, y, w, h, g.w, g.h, DropKind_Side, g.drop, &count, xs, ws, ys, hs, false);
            // The count must be checked first, since union_ reads that many entries from the
            // arrays.
            ASSERT_LE(count, kMaxRepBufferPieces);
            const PixelSet got = union_(count, xs, ws, ys, hs, g.w, g.h);
            const PixelSet want = coveredOracle(x, y, w, h, g.w, g.h, g.drop);
            ASSERT_EQ(got, want) << g.w << "x" << g.h << "/" << g.drop << " rect " << x << "," << y << " " << w << "x"
                                 << h;

            // The Inv form describes the rest of the tile, so its pieces must cover exactly the
            // pixels the rectangle leaves free.
            CalcPosAndSizeInRepBufferInv(x, y, w, h, g.w, g.h, DropKind_Side, g.drop, &count, xs, ws, ys, hs);
            ASSERT_LE(count, kMaxRepBufferInvPieces);
            const PixelSet rest = union_(count, xs, ws, ys, hs, g.w, g.h);
            PixelSet expected;
            for (unsigned j = 0; j < g.h; ++j)
              for (unsigned i = 0; i < g.w; ++i)
                if (!want.count({int(i), int(j)})) expected.insert({int(i), int(j)});
            ASSERT_EQ(rest, expected) << g.w << "x" << g.h << "/" << g.drop << " rect " << x << "," << y << " " << w
                                      << "x" << h;
          }
        }
      }
    }
  }
}

TEST(CalcPosAndSizeInRepBuffer, DropKindsAndLargeRectangles) {
  int count = -1, xs[5], ws[5], ys[5], hs[5];
  CalcPosAndSizeInRepBuffer(5, 5, 3, 3, 10, 10, DropKind_None, 0, &count, xs, ws, ys, hs, true);
  EXPECT_EQ(count, 0);
  // The reset to -1 makes an unwritten count visible.
  count = -1;
  CalcPosAndSizeInRepBuffer(5, 5, 3, 3, 10, 10, DropKind_Head, 0, &count, xs, ws, ys, hs, true);
  EXPECT_EQ(count, -1);  // a head drop writes nothing
  for (bool flag : {true, false}) {
    // The rectangle is wider than the tile, and the whole tile is reported as one piece although
    // the rectangle is only 5 high.
    CalcPosAndSizeInRepBuffer(3, 4, 12, 5, 10, 10, DropKind_Side, 2, &count, xs, ws, ys, hs, flag);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(xs[0], 0);
    EXPECT_EQ(ws[0], 10);
    EXPECT_EQ(hs[0], 10);
  }
  // One tile to the right: x = 12 - 10 = 2 and y = 4 - 2 = 2.
  CalcPosAndSizeInRepBuffer(12, 4, 3, 5, 10, 10, DropKind_Side, 2, &count, xs, ws, ys, hs, true);
  ASSERT_EQ(count, 1);  // inside one tile: the folded rectangle
  EXPECT_EQ(xs[0], 2);
  EXPECT_EQ(ys[0], 2);
  EXPECT_EQ(ws[0], 3);
  EXPECT_EQ(hs[0], 5);
}

}  // namespace

}  // namespace repeat_test
