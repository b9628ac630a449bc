// The framed and the sub-pixel reads against the oracle of their definitions: the framed
// read is the plane with its drop dilated by the soft-frame disc, then sampled; the
// sub-pixel read samples the tile from a fractional start, its rows rounded.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engines/repeater/tests/repeater_fixture.h"
#include "engines/repeater/tests/repeater_oracle.h"

namespace repeater_special_reads_test {

using namespace veyra::test;
using namespace veyra::test::repeater;

namespace {

// The window differs in width and height, so swapped axes show up, and it is larger than each tile
// of the first framed test in both directions, so those reads cross repeats.
constexpr int kWidth = 23, kHeight = 17;

// Widens element i, of 1 to 4 bytes, to an unsigned. v starts at 0 so that the bytes a narrow
// element doesn't fill stay 0, and memcpy avoids any demand on the buffer's alignment.
unsigned element(const std::vector<unsigned char>& buf, int bytes, std::size_t i) {
  unsigned v = 0;
  std::memcpy(&v, buf.data() + i * static_cast<std::size_t>(bytes), static_cast<std::size_t>(bytes));
  return v;
}

// Sparse ink: most pixels 0, so that every frame shows.
TileValue sparseValues(unsigned H) {
  // Pixels are numbered down the columns and one in 13 has ink: in a 7 x 5 tile the numbers 1, 14
  // and 27, at (0, 1), (2, 4) and (5, 2). The narrower types stay at or below 250 and 4000, under
  // the flat values 0xFF and 0xFFF, so a soft frame can't be mistaken for a flat one. Colours get
  // a top byte of 0xFF unless the number divides by 3, which tests that the maximum is taken
  // unsigned.
  return [H](int type, std::int64_t x, std::int64_t y) -> unsigned {
    const unsigned n = static_cast<unsigned>(x * H + y);
    if (n % 13 != 1) return 0;
    if (type <= 2) return 1 + n % 250;
    if (type <= 4) return 1 + (n * 97) % 4000;
    return (n % 3 ? 0xFF000000u : 0u) | (n * 0x010203u);
  };
}

// The distance is rounded to whole pixels, which shapes the disc: (1, 1) is 1.41 and counts as 1,
// so frame 1 is a full 3 x 3 square, while (2, 2) is 2.83, counts as 3 and falls outside frame 2.
std::int64_t softDistance(std::int64_t dx, std::int64_t dy) {
  return std::llround(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// The plane pixel (x, y), unzoomed; without a repeat, no ink outside the tile.
unsigned planeValue(const Plane& p, const TileValue& v, int type, std::int64_t x, std::int64_t y) {
  if (p.kind == DropKind_None) return x >= 0 && x < p.W && y >= 0 && y < p.H ? v(type, x, y) : 0;
  // A head drop shifts columns by the repeat row. The product is rounded, not the drop itself:
  // with a 7 x 5 tile and drop 2.5, y = 12 lies in repeat row 2, the shift is exactly 5, and x = 6
  // reads column 1, row 2.
  if (p.kind == DropKind_Head)
    return v(type, oPosMod(x - oRound(static_cast<double>(oFloorDiv(y, p.H)) * p.D), p.W), oPosMod(y, p.H));
  // The side drop does the same with the axes swapped: the repeat column decides how far the rows
  // shift.
  const std::int64_t repeat = oFloorDiv(x, p.W);
  return v(type, oPosMod(x, p.W), oPosMod(y - oRound(static_cast<double>(repeat) * p.D), p.H));
}

// Maps the buffer position to an unzoomed plane pixel first and searches the disc around that, so
// F counts plane pixels whatever the zoom. It visits every pixel of the disc and takes no
// shortcut, which is what makes it usable as the expected value.
unsigned framedAt(const Plane& p, const TileValue& v, int type, std::int64_t x0, std::int64_t y0, double zx, double zy,
                  std::int64_t F, bool flat, std::int64_t k, std::int64_t i) {
  std::int64_t X = 0, Y = 0;
  if (p.kind == DropKind_None) {
    X = plainAxis(x0, zx, k);
    Y = plainAxis(y0, zy, i);
    // Without a repeat, a sample outside the tile gives all ones and gets no frame, even right
    // beside ink. For types 3 and 4 that is 0xFFFF, distinct from the flat frame's 0xFFF. Outside
    // neighbours of an inside sample are different: planeValue counts them as 0.
    if (X < 0 || X >= p.W || Y < 0 || Y >= p.H) return type <= 2 ? 0xFF : type <= 4 ? 0xFFFF : 0xFFFFFFFFu;
  } else {
    const AxisPos col = repeatAxis(x0, p.W, zx, k), row = repeatAxis(y0, p.H, zy, i);
    // Repeat and index are joined back into one plane coordinate because the disc may reach into a
    // neighbouring repeat, and planeValue must then apply that repeat's own drop.
    X = col.repeat * p.W + col.index;
    Y = row.repeat * p.H + row.index;
  }
  unsigned best = 0;
  for (std::int64_t dx = -F; dx <= F; ++dx)
    for (std::int64_t dy = -F; dy <= F; ++dy) {
      // The loops cover the square of side 2F + 1 and this cuts it to the disc: for F = 2 the four
      // corners go and 21 of 25 pixels remain. F = 0 leaves the sample itself.
      if (softDistance(dx, dy) > F) continue;
      const unsigned a = planeValue(p, v, type, X + dx, Y + dy);
      if (a == 0) continue;
      if (flat) return type <= 2 ? 0xFF : 0xFFF;
      // The strongest ink in the disc wins, compared as an unsigned number for colours too, not
      // channel by channel.
      best = std::max(best, a);
    }
  return best;
}

struct Tile {
  unsigned W, H;
};

void framedReadsEqualTheDilatedPlane(_EDropKind kind) {
  // Tiles narrower than the window too: each window line then lies in its own repeat column.
  const Tile tiles[] = {{7, 5}, {1, 13}, {3, 11}};
  const std::pair<double, double> zooms[] = {{1, 1}, {0.5, 2}, {1.6, 0.5}};
  for (const Tile& tile : tiles)
    for (double D : {0.0, 2.5}) {
      // Without a repeat there is nothing for a drop to shift, so that kind runs with drop 0
      // alone.
      if (kind == DropKind_None && D != 0) continue;
      const TileValue v = sparseValues(tile.H);
      auto design = makeComObject<FakeDesign>(tile.W, tile.H, D, kind, v);
      ComPtr<IRepeater> r;
      ASSERT_EQ(createRepeater(design.Get(), kind, r), S_OK);
      // The oracle's plane must carry the same size, drop and kind as the fake design, and both
      // use the same v; otherwise the comparison would be between two different patterns.
      const Plane p{tile.W, tile.H, D, kind};
      const std::int64_t W = tile.W;
      // One type from each value range the oracle tells apart: up to 2, up to 4, and above. The
      // starts include places left of the origin: for W = 7, -3 * W - 2 is -23, column 5 of repeat
      // -4.
      for (int type : {1, 4, 5})
        for (std::int64_t x0 : std::vector<std::int64_t>{-3 * W - 2, -1, 0, W - 1})
          for (std::int64_t y0 : {-1, 3})
            for (const auto& [zx, zy] : zooms)
              for (unsigned F = 0; F <= 3; ++F)
                for (bool flat : {false, true}) {
                  // Flat frames exist for types 1 to 4; the refusal test below checks that a
                  // colour model with the flat flag fails.
                  if (flat && type > 4) continue;
                  const int bytes = bytesOf(type);
                  std::vector<unsigned char> buf(static_cast<std::size_t>(kWidth * kHeight * bytes), 0x5A);
                  std::ostringstream where;
                  where << "kind " << kind << " tile " << tile.W << "x" << tile.H << " drop " << D << " type " << type
                        << " at (" << x0 << ", " << y0 << ") zoom " << zx << " x " << zy << " frame " << F << " flat "
                        << flat;
                  ASSERT_EQ(r->CopyFramedBlockToBuffer(0, static_cast<unsigned>(type - 1), static_cast<int>(x0),
                                                       static_cast<int>(y0), buf.data(), kWidth, kHeight, 0, 0, kWidth,
                                                       kHeight, zx, zy, BufferMode_VertLines_OrgLB, F, flat),
                            S_OK)
                      << where.str() << " error " << lastError(r.Get());
                  // The buffer holds whole columns one after another, so column k, row i is
                  // element k * kHeight + i: column 2, row 3 is 37.
                  for (int k = 0; k < kWidth; ++k)
                    for (int i = 0; i < kHeight; ++i)
                      ASSERT_EQ(element(buf, bytes, static_cast<std::size_t>(k * kHeight + i)),
                                framedAt(p, v, type, x0, y0, zx, zy, F, flat, k, i))
                          << where.str() << " column " << k << " row " << i;
                }
      // All six models are checked, including those not read: nothing may stay lent out and no
      // reference may be left over.
      for (int type = 1; type <= 6; ++type) {
        EXPECT_EQ(design->model(type)->lent, 0);
        EXPECT_EQ(design->model(type)->strayReferences(), 0);
      }
    }
}

// Each drop kind is a test of its own. A failed ASSERT leaves the shared function at once, so this
// way it ends the run of one kind and the others still report.
TEST(RepeaterFramedRead, SideDropEveryPixelIsTheDilatedPlaneSampled) { framedReadsEqualTheDilatedPlane(DropKind_Side); }
TEST(RepeaterFramedRead, HeadDropEveryPixelIsTheDilatedPlaneSampled) { framedReadsEqualTheDilatedPlane(DropKind_Head); }
TEST(RepeaterFramedRead, NoDropEveryPixelIsTheDilatedTileSampled) { framedReadsEqualTheDilatedPlane(DropKind_None); }

// Models as contours meet them: random ink of every strength, and two-level blobs and
// strokes; the full value of each type, so that a flat frame and a soft one differ.
std::uint32_t mix(std::uint32_t a) {
  // Each xor-shift and each multiplication by an odd number can be undone modulo 2^32, so
  // different inputs give different results. The products wrap by intent, which unsigned
  // arithmetic defines, and the same input gives the same ink on every run.
  a ^= a >> 16;
  a *= 0x7FEB352Du;
  a ^= a >> 15;
  a *= 0x846CA68Bu;
  return a ^ (a >> 16);
}

TileValue randomValues(std::uint32_t seed) {
  return [seed](int type, std::int64_t x, std::int64_t y) -> unsigned {
    // n decides whether there is ink, in about 12 of 100 pixels, and m, mixed once more, decides
    // how strong it is, so strength doesn't follow from the choice. The ranges 1 to 255 and 1 to
    // 0xFFF include the full value, and the | 1 keeps a colour from becoming 0, which would mean
    // no ink.
    const std::uint32_t n = mix(static_cast<std::uint32_t>(x * 7919 + y) ^ seed), m = mix(n);
    if (n % 100 >= 12) return 0;
    if (type <= 2) return 1 + m % 255;
    if (type <= 4) return 1 + m % 0xFFF;
    return m | 1u;
  };
}

unsigned twoLevel(int type, std::int64_t x, std::int64_t y) {
  // Blobs are 5 x 4 pixels in cells of 9 x 7, in every third cell along a row or column: (10, 15)
  // lies in cell (1, 2), whose sum 3 divides by 3, at offset (1, 1), so it has ink. In the 5 x 4
  // tile this covers every pixel.
  const bool blob = ((x / 9) + (y / 7)) % 3 == 0 && x % 9 < 5 && y % 7 < 4;
  const bool stroke = (x + 2 * y) % 23 == 0;
  if (!blob && !stroke) return 0;
  return type <= 2 ? 0xFF : type <= 4 ? 0xFFF : 0xFF0000FFu;
}

struct FramedCase {
  Tile tile;
  double D;
  std::int64_t x0, y0;
};

// Every frame from 0 to 8 at zooms 1/4, 1 and 3 (and mixed), blocks crossing the repeat's
// edges and the design's, tiles smaller than the frame; each pixel against the dilation
// that visits every pixel of the disc.
void framedReadsOfEveryFrameAndZoomEqualTheDilation(_EDropKind kind) {
  constexpr int kBlockW = 29, kBlockH = 19;
  // The first block starts left of and above the origin. The second, at zoom 1, spans columns 30
  // to 58 and rows 20 to 38 and so crosses the edges at 41 and 26. In the 5 x 4 tile a disc of
  // frame 8 is 17 pixels across and takes in the same tile pixel several times.
  const FramedCase cases[] = {{{41, 26}, 0, -3, -5}, {{41, 26}, 7.5, 30, 20}, {{5, 4}, 1.5, -11, 2}};
  // Rows far apart (zoom 0.04) too: the read then searches around each sample.
  const std::pair<double, double> zooms[] = {{1, 1}, {0.25, 0.25}, {3, 3}, {0.25, 3}, {3, 0.25}, {0.5, 0.04}};
  const TileValue models[] = {randomValues(0x9E3779B9u), twoLevel};
  for (const FramedCase& c : cases)
    for (const TileValue& v : models) {
      // Fake design and oracle both get this D, so the cases' drops are dropped together for the
      // kind that has no repeat.
      const double D = kind == DropKind_None ? 0 : c.D;
      auto design = makeComObject<FakeDesign>(c.tile.W, c.tile.H, D, kind, v);
      ComPtr<IRepeater> r;
      ASSERT_EQ(createRepeater(design.Get(), kind, r), S_OK);
      const Plane p{c.tile.W, c.tile.H, D, kind};
      for (int type = 1; type <= 6; ++type)
        for (const auto& [zx, zy] : zooms)
          for (unsigned F = 0; F <= 8; ++F)
            for (bool flat : {false, true}) {
              if (flat && type > 4) continue;
              const int bytes = bytesOf(type);
              // A fresh fill for each read keeps pixels of the previous zoom or frame from
              // standing in for ones this read left out.
              std::vector<unsigned char> buf(static_cast<std::size_t>(kBlockW * kBlockH * bytes), 0x5A);
              std::ostringstream where;
              where << "kind " << kind << " tile " << c.tile.W << "x" << c.tile.H << " drop " << D << " type " << type
                    << " at (" << c.x0 << ", " << c.y0 << ") zoom " << zx << " x " << zy << " frame " << F << " flat "
                    << flat;
              ASSERT_EQ(r->CopyFramedBlockToBuffer(0, static_cast<unsigned>(type - 1), static_cast<int>(c.x0),
                                                   static_cast<int>(c.y0), buf.data(), kBlockW, kBlockH, 0, 0, kBlockW,
                                                   kBlockH, zx, zy, BufferMode_VertLines_OrgLB, F, flat),
                        S_OK)
                  << where.str() << " error " << lastError(r.Get());
              for (int k = 0; k < kBlockW; ++k)
                for (int i = 0; i < kBlockH; ++i)
                  ASSERT_EQ(element(buf, bytes, static_cast<std::size_t>(k * kBlockH + i)),
                            framedAt(p, v, type, c.x0, c.y0, zx, zy, F, flat, k, i))
                      << where.str() << " column " << k << " row " << i;
            }
      for (int type = 1; type <= 6; ++type) EXPECT_EQ(design->model(type)->lent, 0);
    }
}

TEST(RepeaterFramedRead, SideDropEveryFrameAndZoomIsTheDilation) {
  framedReadsOfEveryFrameAndZoomEqualTheDilation(DropKind_Side);
}
TEST(RepeaterFramedRead, HeadDropEveryFrameAndZoomIsTheDilation) {
  framedReadsOfEveryFrameAndZoomEqualTheDilation(DropKind_Head);
}
TEST(RepeaterFramedRead, NoDropEveryFrameAndZoomIsTheDilation) {
  framedReadsOfEveryFrameAndZoomEqualTheDilation(DropKind_None);
}

TEST(RepeaterFramedRead, TheBackgroundAndFlatColoursAreRefusedWithoutTouchingTheBuffer) {
  auto design = makeComObject<FakeDesign>(7, 5, 2, DropKind_Side);
  design->addBackground(4, 4, 1);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  std::vector<unsigned char> buf(4 * 4 * 4, 0x5A);
  // One copy serves all three refusals: the buffer is compared once at the end, so a write by any
  // of them would show.
  const std::vector<unsigned char> before = buf;
  EXPECT_EQ(
      r->CopyFramedBlockToBuffer(1, 0, 0, 0, buf.data(), 4, 4, 0, 0, 4, 4, 1, 1, BufferMode_VertLines_OrgLB, 1, 0),
      E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 6);
  // Model index 5 is type 6, a colour model, and the last argument asks for a flat frame.
  EXPECT_EQ(
      r->CopyFramedBlockToBuffer(0, 5, 0, 0, buf.data(), 4, 4, 0, 0, 4, 4, 1, 1, BufferMode_VertLines_OrgLB, 1, 1),
      E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 6);
  // A frame whose distance table would not fit an int.
  EXPECT_EQ(r->CopyFramedBlockToBuffer(0, 0, 0, 0, buf.data(), 4, 4, 0, 0, 4, 4, 1, 1, BufferMode_VertLines_OrgLB,
                                       0x80000000u, 0),
            E_FAIL);
  // 0x80000000 is one more than the largest 32-bit int. The refusal has an error number of its
  // own, 8, unlike the 6 of the other two.
  EXPECT_EQ(lastError(r.Get()), 8);
  EXPECT_EQ(buf, before);
  EXPECT_EQ(design->model(6)->lent, 0);
}

// The sub-pixel mapping from its definition: the start's floor remainder in the tile, the
// tile W x zx buffer columns wide (not truncated), rows rounded from their fractional start;
// a head drop shifts each repeat row's columns, and without a repeat nothing is wrapped.
struct SubPixelAt {
  // When false, x and y name no tile pixel and the caller expects the type's all-ones value
  // instead of looking one up.
  bool inside;
  std::int64_t x, y;
};
SubPixelAt subPixelAt(const Plane& p, double x0, double y0, double zx, double zy, std::int64_t i, std::int64_t j) {
  const double W = static_cast<double>(p.W), H = static_cast<double>(p.H);
  if (p.kind == DropKind_None) {
    // Columns are floored and rows rounded, so equal numbers can name different pixels: start 2.25
    // at zoom 2, buffer position 3, gives 7.5 / 2 = 3.75, which is column 3 but row 4.
    const auto x = static_cast<std::int64_t>(std::floor((static_cast<double>(i) + x0 * zx) / zx));
    const std::int64_t y = oRound((static_cast<double>(j) + y0 * zy) / zy);
    return {x >= 0 && x < p.W && y >= 0 && y < p.H, x, y};
  }
  // s is the start within its tile, b the position in buffer columns from that tile's left edge, P
  // the tile's width in buffer columns. For x0 = -0.5, W = 100, zoom 1.5 and i = 1: s = 99.5, b =
  // 150.25, P = 150, which leaves 0.25 and column 0.
  const double s = x0 - std::floor(x0 / W) * W;
  const double b = static_cast<double>(i) + s * zx, P = W * zx;
  const double within = b - std::floor(b / P) * P;
  // The cap holds the index inside the tile if rounding in the division lifts the quotient to W.
  const std::int64_t fx = std::min(static_cast<std::int64_t>(within / zx), p.W - 1);
  // Tiles crossed since the start's tile, plus the number of that tile. In the example above 1 +
  // (-1) = 0, the tile at the origin.
  const std::int64_t repeat =
      static_cast<std::int64_t>(std::floor(b / P)) + static_cast<std::int64_t>(std::floor(x0 / W));
  const double o = (y0 - std::floor(y0 / H) * H) * zy, K = H * zy;
  const double at = static_cast<double>(j) + o;
  // Rounding can yield H itself, one past the last row: y0 = 7.75 with H = 8 and zoom 2 gives 15.5
  // / 2 = 7.75, so row 8. The side drop's modulo brings it back into the tile; the head drop needs
  // the step below.
  std::int64_t row = oRound(std::fmod(at, K) / zy);
  if (p.kind == DropKind_Side) return {true, fx, oPosMod(row - oRound(static_cast<double>(repeat) * p.D), p.H)};
  std::int64_t rowRepeat =
      static_cast<std::int64_t>(std::floor(at / K)) + static_cast<std::int64_t>(std::floor(y0 / H));
  // The rounded row belongs to the next repeat, so the repeat number has to rise with it, or the
  // columns would be shifted by the wrong multiple of the drop.
  if (row >= p.H) {
    row -= p.H;
    ++rowRepeat;
  }
  return {true, oPosMod(fx - oRound(static_cast<double>(rowRepeat) * p.D), p.W), row};
}

TEST(RepeaterSubPixelRead, EveryPixelIsThePixelTheFractionalMappingNames) {
  const TileValue v = [](int type, std::int64_t x, std::int64_t y) -> unsigned {
    // Numbers the 800 tile pixels from 1, down the columns. In 12 bits and in colours each pixel
    // is unique; in 8 bits the values recur every 32 columns, so neighbours still differ.
    const unsigned n = static_cast<unsigned>(1 + x * 8 + y);
    return type <= 2 ? n & 0xFF : type <= 4 ? n & 0xFFF : 0x80000000u | n;
  };
  for (_EDropKind kind : {DropKind_Side, DropKind_Head, DropKind_None})
    for (double D : {0.0, 2.5}) {
      if (kind == DropKind_None && D != 0) continue;
      auto design = makeComObject<FakeDesign>(100, 8, D, kind, v);
      ComPtr<IRepeater> r;
      ASSERT_EQ(createRepeater(design.Get(), kind, r), S_OK);
      const Plane p{100, 8, D, kind};
      // Starts -0.5 and 99.5 are the same place in adjacent repeats, 200 is exactly a tile edge,
      // and the far negative start checks that the fraction survives a large repeat number: it
      // still lies at 99.75 in its tile.
      for (int type : {1, 4, 6})
        for (double x0 : {-0.5, 99.5, 2.25, 200.0, -1e12 - 0.25})
          for (double y0 : {-0.5, 2.25, 7.75})
            for (double zx : {0.5, 1.0, 1.5, 2.0})
              // Side-drop rows at zoom 1 are a plain copy, which truncates the fractional start.
              for (double zy : {0.5, 1.5, 2.0}) {
                const int bytes = bytesOf(type);
                std::vector<unsigned char> buf(static_cast<std::size_t>(kWidth * kHeight * bytes), 0x5A);
                std::ostringstream where;
                where << "kind " << kind << " drop " << D << " type " << type << " at (" << x0 << ", " << y0
                      << ") zoom " << zx << " x " << zy;
                ASSERT_EQ(
                    r->CopyBlockToBufferSubPixels(0, static_cast<unsigned>(type - 1), x0, y0, buf.data(), kWidth,
                                                  kHeight, 0, 0, kWidth, kHeight, zx, zy, BufferMode_VertLines_OrgLB),
                    S_OK)
                    << where.str() << " error " << lastError(r.Get());
                for (int i = 0; i < kWidth; ++i)
                  for (int j = 0; j < kHeight; ++j) {
                    const SubPixelAt at = subPixelAt(p, x0, y0, zx, zy, i, j);
                    const unsigned want = at.inside ? v(type, at.x, at.y) : type <= 2 ? 0xFF : type <= 4 ? 0xFFFF : ~0u;
                    ASSERT_EQ(element(buf, bytes, static_cast<std::size_t>(i * kHeight + j)), want)
                        << where.str() << " column " << i << " row " << j;
                  }
              }
      for (int type = 1; type <= 6; ++type) EXPECT_EQ(design->model(type)->lent, 0);
    }
}

TEST(RepeaterSubPixelRead, FarStartsEndAndStartsThatAreNoPositionFail) {
  auto design = makeComObject<FakeDesign>(1, 8, 3);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  // Model index 1 is type 2 with one byte per pixel, so 8 * 8 bytes hold the whole block.
  std::vector<unsigned char> buf(8 * 8, 0x5A);
  // A tile of one column and a start far away: one division, not a walk of 1e15 tiles.
  EXPECT_EQ(r->CopyBlockToBufferSubPixels(0, 1, 1e15 + 0.5, -1e15, buf.data(), 8, 8, 0, 0, 8, 8, 1, 1,
                                          BufferMode_VertLines_OrgLB),
            S_OK);
  const std::vector<unsigned char> before(8 * 8, 0x11);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    buf = before;
    // The bad value is tried in x and then in y. The buffer is refilled once for both calls and
    // compared after the second, so a write by either one shows.
    EXPECT_EQ(
        r->CopyBlockToBufferSubPixels(0, 1, bad, 0, buf.data(), 8, 8, 0, 0, 8, 8, 1, 1, BufferMode_VertLines_OrgLB),
        E_FAIL);
    EXPECT_EQ(lastError(r.Get()), 3);
    EXPECT_EQ(
        r->CopyBlockToBufferSubPixels(0, 1, 0, bad, buf.data(), 8, 8, 0, 0, 8, 8, 1, 1, BufferMode_VertLines_OrgLB),
        E_FAIL);
    EXPECT_EQ(buf, before);
  }
  EXPECT_EQ(design->model(2)->lent, 0);
}

}  // namespace

}  // namespace repeater_special_reads_test
