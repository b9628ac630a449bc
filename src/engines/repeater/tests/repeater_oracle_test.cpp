// Every pixel of blocks read through the repeater against the oracle of the mappings: tiles
// of 7 x 5 distinct values and of 1 x 1, every pixel type in both forms, side and head drop
// of 0, 2.5 and 4 pixels and no drop, blocks of 23 x 17 at -15, -1, 0, 4 and near both ends
// of int32, zooms 0.5, 1, 1.6 and 2 per axis, into whole and into smaller buffers of every
// layout and into lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engines/repeater/tests/repeater_fixture.h"
#include "engines/repeater/tests/repeater_oracle.h"

namespace repeater_oracle_test {

using namespace veyra::test;
using namespace veyra::test::repeater;

namespace {

// Fills a design with numbered pixels, reads blocks of it through the repeater and asks the
// oracle, position by position, which tile pixel belongs there, so a wrong coordinate shows as a
// wrong value. The tests share distinctValues for the content, expectedAt for the answer and
// layoutIndex for the place in the buffer. Starts stay in 64 bits and are narrowed to int only for
// the call, so sums such as start plus column cannot overflow on the test's side. Buffers and
// lines are filled with 0x5A beforehand to make pixels that were not written visible.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr int kWidth = 23, kHeight = 17;

struct DropCase {
  _EDropKind kind;
  // The drop per repeat in pixels; the product is rounded, not the drop. With 2.5, repeat 1 shifts
  // by 3, repeat 2 by 5 and repeat -1 by -3.
  double D;
};
const DropCase kDrops[] = {{DropKind_Side, 0},   {DropKind_Side, 2.5}, {DropKind_Side, 4}, {DropKind_Head, 0},
                           {DropKind_Head, 2.5}, {DropKind_Head, 4},   {DropKind_None, 0}};
// The fifth start puts the last of 23 columns exactly on the int32 maximum, so one column more
// would leave the range.
const std::int64_t kStarts[] = {-15, -1, 0, 4, kIntMax - kWidth + 1, kIntMin};
// 1.6 makes tile lengths that are cut off: 7 * 1.6 = 11.2 gives 11 positions. At 0.5 a 1 x 1 tile
// would have length 0, which the oracle raises to 1.
const double kZooms[] = {0.5, 1, 1.6, 2};

struct BlockAt {
  std::int64_t x0, y0;
  double zx, zy;
};

// Every start pair unzoomed, every zoom pair at three start pairs.
std::vector<BlockAt> blocks() {
  // 36 start pairs plus 16 zoom pairs at 3 starts make 84 blocks; crossing everything would take
  // 576 for each type, drop and tile.
  std::vector<BlockAt> all;
  for (std::int64_t x0 : kStarts)
    for (std::int64_t y0 : kStarts) all.push_back({x0, y0, 1, 1});
  for (double zx : kZooms)
    for (double zy : kZooms)
      for (const auto& [x0, y0] :
           {std::pair<std::int64_t, std::int64_t>{-15, 4}, {kIntMax - kWidth + 1, kIntMin}, {-1, 0}})
        all.push_back({x0, y0, zx, zy});
  return all;
}

// Distinct values for every pixel of a tile H high.
TileValue distinctValues(unsigned H) {
  return [H](int type, std::int64_t x, std::int64_t y) -> unsigned {
    // Numbers the pixels column by column from 1, so H must be the height of the tile or shape, or
    // values repeat. With H = 5, pixel (2, 3) is 14; it becomes 14 * 97 = 1358 for types 3 and 4
    // and 0x800E1C2A for types 5 and 6. No pixel of the tiles used here gets 0 before it is cut to
    // its type.
    const unsigned n = static_cast<unsigned>(1 + x * H + y);
    if (type <= 2) return n;
    if (type <= 4) return (n * 97) & 0xFFF;
    return 0x80000000u | (n * 0x010203u);
  };
}

// The value a read gives outside the tile when there is no repeat, and also the mask that cuts a
// value to the type's width.
unsigned allBits(int type) { return type <= 2 ? 0xFFu : type <= 4 ? 0xFFFFu : 0xFFFFFFFFu; }

unsigned expectedAt(const Plane& p, const TileValue& v, int type, const BlockAt& b, std::int64_t k, std::int64_t i) {
  const TilePixel t = oracle(p, b.x0, b.y0, b.zx, b.zy, k, i);
  // Only DropKind_None can give a position outside; the other kinds wrap every coordinate into the
  // tile.
  return t.inside ? v(type, t.x, t.y) : allBits(type);
}

unsigned element(const std::vector<unsigned char>& buf, int bytes, std::size_t i) {
  // Starts from 0 because memcpy sets only the low bytes on a little-endian machine; i counts
  // pixels, not bytes, and bytes may be at most 4.
  unsigned v = 0;
  std::memcpy(&v, buf.data() + i * static_cast<std::size_t>(bytes), static_cast<std::size_t>(bytes));
  return v;
}

std::string where(const DropCase& d, unsigned W, unsigned H, int type, const BlockAt& b) {
  std::ostringstream s;
  s << "tile " << W << "x" << H << " kind " << d.kind << " drop " << d.D << " type " << type << " at (" << b.x0 << ", "
    << b.y0 << ") zoom " << b.zx << " x " << b.zy;
  return s.str();
}

struct Tile {
  unsigned W, H;
};
// In the 1 x 1 tile every position is a new repeat and any drop wraps to 0, so only the counting
// of repeats is left to go wrong.
const Tile kTiles[] = {{7, 5}, {1, 1}};

TEST(RepeaterOracle, EveryPixelOfEveryBlockIsThePixelTheMappingNames) {
  const std::vector<BlockAt> all = blocks();
  for (const Tile& tile : kTiles)
    for (const DropCase& d : kDrops) {
      const TileValue v = distinctValues(tile.H);
      auto design = makeComObject<FakeDesign>(tile.W, tile.H, d.D, d.kind, v);
      ComPtr<IRepeater> r;
      ASSERT_EQ(createRepeater(design.Get(), d.kind, r), S_OK);
      const Plane p{tile.W, tile.H, d.D, d.kind};
      for (int type = 1; type <= 6; ++type) {
        const int bytes = bytesOf(type);
        for (const BlockAt& b : all) {
          // 0x5A cannot be mistaken for a result: the bytes go up to 35 or are 0xFF, the wider
          // values stay below 0x1000, have the top bit set or are all ones.
          std::vector<unsigned char> buf(static_cast<std::size_t>(kWidth * kHeight * bytes), 0x5A);
          ASSERT_EQ(r->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), static_cast<int>(b.x0),
                                         static_cast<int>(b.y0), buf.data(), kWidth, kHeight, 0, 0, kWidth, kHeight,
                                         b.zx, b.zy, BufferMode_VertLines_OrgLB),
                    S_OK)
              << where(d, tile.W, tile.H, type, b);
          for (int k = 0; k < kWidth; ++k)
            for (int i = 0; i < kHeight; ++i)
              ASSERT_EQ(element(buf, bytes, static_cast<std::size_t>(k * kHeight + i)), expectedAt(p, v, type, b, k, i))
                  << where(d, tile.W, tile.H, type, b) << " column " << k << " row " << i;
        }
        // Checked once after all 84 blocks of the type, so a count left over by any one of them
        // fails here.
        EXPECT_EQ(design->model(type)->lent, 0);
        EXPECT_EQ(design->model(type)->strayReferences(), 0);
      }
    }
}

// Element of buffer column c, row r in a layout.
std::size_t layoutIndex(_EBufferMode mode, std::int64_t bw, std::int64_t bh, std::int64_t c, std::int64_t r) {
  // In a 9 x 6 buffer, column 2, row 1 is element 13, 11, 16 and 38 in the order of the cases.
  switch (mode) {
    case BufferMode_VertLines_OrgLB: return static_cast<std::size_t>(c * bh + r);
    case BufferMode_HorizLines_OrgLB: return static_cast<std::size_t>(r * bw + c);
    case BufferMode_VertLines_OrgLT: return static_cast<std::size_t>(c * bh + (bh - 1 - r));
    default: return static_cast<std::size_t>((bh - 1 - r) * bw + c);
  }
}

TEST(RepeaterOracle, SmallerBuffersTakeTheBlockAsARingInEveryLayoutAndInLines) {
  // The block of 23 x 17 is larger than the buffer on both axes, and the negative sx makes its
  // first column land in buffer column 8.
  constexpr int bw = 9, bh = 6, sx = -1, sy = 3;
  const BlockAt picked[] = {{-15, 4, 1, 1}, {kIntMin, kIntMax - kHeight + 1, 1.6, 0.5}, {4, -1, 2, 2}};
  for (const DropCase& d : kDrops) {
    const TileValue v = distinctValues(5);
    auto design = makeComObject<FakeDesign>(7, 5, d.D, d.kind, v);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), d.kind, r), S_OK);
    const Plane p{7, 5, d.D, d.kind};
    for (int type = 1; type <= 6; ++type)
      for (const BlockAt& b : picked) {
        // The ring: block column k into buffer column (sx + k) mod bw, its first bh rows from
        // row sy on; later columns write over earlier ones.
        std::vector<unsigned> expected(bw * bh, 0);
        std::vector<bool> touched(bw * bh, false);
        // k must ascend, since the last writer wins: buffer column 8 receives block columns 0, 9
        // and 18 and keeps 18. Rows stop at bh, so block rows 6 to 16 are not expected anywhere.
        for (int k = 0; k < kWidth; ++k)
          for (int i = 0; i < bh; ++i) {
            // Kept column by column whatever the layout under test. Block column 10, row 4 goes to
            // column 9 mod 9 = 0, row 7 mod 6 = 1, which is element 1.
            const std::size_t at = static_cast<std::size_t>(posMod(sx + k, bw) * bh + posMod(sy + i, bh));
            expected[at] = expectedAt(p, v, type, b, k, i);
            touched[at] = true;
          }
        const int bytes = bytesOf(type);
        for (int mode = 0; mode < 4; ++mode) {
          std::vector<unsigned char> buf(static_cast<std::size_t>(bw * bh * bytes), 0x5A);
          const unsigned sentinel = element(buf, bytes, 0);
          ASSERT_EQ(r->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), static_cast<int>(b.x0),
                                         static_cast<int>(b.y0), buf.data(), bw, bh, sx, sy, kWidth, kHeight, b.zx,
                                         b.zy, static_cast<_EBufferMode>(mode)),
                    S_OK);
          for (int c = 0; c < bw; ++c)
            for (int row = 0; row < bh; ++row) {
              const std::size_t at = static_cast<std::size_t>(c * bh + row);
              // Translates from the order of expected to that of the buffer, so one expectation
              // serves all four layouts.
              ASSERT_EQ(element(buf, bytes, layoutIndex(static_cast<_EBufferMode>(mode), bw, bh, c, row)),
                        touched[at] ? expected[at] : sentinel)
                  << where(d, 7, 5, type, b) << " mode " << mode << " column " << c << " row " << row;
            }
        }
        std::vector<ComPtr<ILineData>> lines;
        // Borrowed pointers for the call; the references in lines keep the objects alive and must
        // outlast them.
        std::vector<ILineData*> raw;
        for (int c = 0; c < bw; ++c) {
          lines.push_back(newLineOf(bytes, bh));
          lines.back()->FillLine(0x5A5A5A5Au);
          raw.push_back(lines.back().Get());
        }
        ASSERT_EQ(
            r->CopyBlockToLines(0, static_cast<unsigned>(type - 1), static_cast<int>(b.x0), static_cast<int>(b.y0),
                                raw.data(), bw, bh, sx, sy, kWidth, kHeight, 0, b.zx, b.zy),
            S_OK);
        for (int c = 0; c < bw; ++c) {
          char compressed = 0;
          raw[static_cast<std::size_t>(c)]->IsCompressed(&compressed);
          // newLineOf is told only the pixel size and length, so the form must come from the copy:
          // compressed for types 1, 3 and 5, not for 2, 4 and 6.
          EXPECT_EQ(compressed != 0, type % 2 == 1) << "lines take the model's form";
          for (int row = 0; row < bh; ++row) {
            const std::size_t at = static_cast<std::size_t>(c * bh + row);
            ASSERT_EQ(pixelOf(raw[static_cast<std::size_t>(c)], static_cast<unsigned>(row)),
                      touched[at] ? expected[at] : (0x5A5A5A5Au & allBits(type)))
                << where(d, 7, 5, type, b) << " lines, column " << c << " row " << row;
          }
        }
      }
  }
}

// Row layouts take columns sixteen at a time and turn them into rows in blocks of sixteen:
// blocks wide and tall enough for whole groups and blocks plus a rest, once from the
// buffer's first row and once as a ring that wraps inside a run of rows.
TEST(RepeaterOracle, RowLayoutsHoldEveryPixelAcrossWholeGroupsTheirRestAndARingSeam) {
  struct Case {
    int bw, bh, sx, sy, width, height;
  };
  // 37 columns are two groups of 16 and a rest of 5, 41 rows two blocks and a rest of 9. In the
  // second case the rows start at 29 of 35, so the seam comes after 6 rows, inside the first block
  // of 16. Block and buffer have the same size, so each cell is written once and no order of
  // columns matters.
  const Case cases[] = {{37, 41, 0, 0, 37, 41}, {37, 35, 3, 29, 37, 35}};
  const BlockAt picked[] = {{-15, 4, 1, 1}, {4, -1, 0.5, 2}};
  const DropCase d{DropKind_Side, 2.5};
  const TileValue v = distinctValues(19);
  auto design = makeComObject<FakeDesign>(23, 19, d.D, d.kind, v);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), d.kind, r), S_OK);
  const Plane p{23, 19, d.D, d.kind};
  for (const Case& c : cases)
    for (int type = 1; type <= 6; ++type)
      for (const BlockAt& b : picked)
        for (_EBufferMode mode : {BufferMode_HorizLines_OrgLB, BufferMode_HorizLines_OrgLT}) {
          const int bytes = bytesOf(type);
          std::vector<unsigned char> buf(static_cast<std::size_t>(c.bw * c.bh * bytes), 0x5A);
          ASSERT_EQ(
              r->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), static_cast<int>(b.x0), static_cast<int>(b.y0),
                                   buf.data(), c.bw, c.bh, c.sx, c.sy, c.width, c.height, b.zx, b.zy, mode),
              S_OK);
          for (int k = 0; k < c.width; ++k)
            for (int i = 0; i < c.height; ++i) {
              const std::size_t at = layoutIndex(mode, c.bw, c.bh, posMod(c.sx + k, c.bw), posMod(c.sy + i, c.bh));
              // The mask is needed here because a 23 x 19 tile numbers its pixels up to 437, more
              // than a byte holds.
              ASSERT_EQ(element(buf, bytes, at), expectedAt(p, v, type, b, k, i) & allBits(type))
                  << where(d, 23, 19, type, b) << " mode " << mode << " buffer " << c.bw << "x" << c.bh << " column "
                  << k << " row " << i;
            }
        }
}

// A secondary package's shape covers part of the tile; the rest of the tile reads as 0. Its
// columns beyond the tile's right edge lie higher by the drop of repeat 1 in a side drop.
TEST(RepeaterOracle, ASecondaryPackageShowsItsShapeInTheTileAndZeroAroundIt) {
  // The shape crosses both edges of the tile: its columns 14 to 22 continue in tile columns 0 to
  // 2, its rows 10 to 18, where not dropped, in tile rows 0 to 2.
  constexpr unsigned W = 20, H = 16, Xs = 14, Ys = 10, Ws = 9, Hs = 9;
  const BlockAt picked[] = {{-15, 4, 1, 1}, {kIntMin, kIntMax - kHeight + 1, 1.6, 0.5}, {4, -1, 2, 2}, {-1, 0, 0.5, 1}};
  for (const DropCase d : {DropCase{DropKind_Side, 5}, DropCase{DropKind_Side, 2.5}, DropCase{DropKind_Head, 3}}) {
    const TileValue v = distinctValues(Hs);
    auto design = makeComObject<FakeDesign>(W, H, d.D, d.kind);
    design->addShape(W, Xs, Ys, Ws, Hs, v);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), d.kind, r), S_OK);
    const Plane p{W, H, d.D, d.kind};
    int dropPixel1 = 0;
    // Taken from the design's own repeat, so that the expectation does not depend on a second
    // rounding of a drop such as 2.5.
    design->repeat->GetDropPixel(1, &dropPixel1);
    for (int type : {1, 2, 4, 5})
      for (const BlockAt& b : picked) {
        const int bytes = bytesOf(type);
        std::vector<unsigned char> buf(static_cast<std::size_t>(kWidth * kHeight * bytes), 0x5A);
        ASSERT_EQ(r->CopyBlockToBuffer(1, static_cast<unsigned>(type - 1), static_cast<int>(b.x0),
                                       static_cast<int>(b.y0), buf.data(), kWidth, kHeight, 0, 0, kWidth, kHeight, b.zx,
                                       b.zy, BufferMode_VertLines_OrgLB),
                  S_OK);
        for (int k = 0; k < kWidth; ++k)
          for (int i = 0; i < kHeight; ++i) {
            const TilePixel t = oracle(p, b.x0, b.y0, b.zx, b.zy, k, i);
            // The shape column at this tile column. Tile column 1 gives (1 - 14) mod 20 = 7,
            // inside the 9 columns; tile column 5 gives 11, outside.
            const std::int64_t n = oPosMod(t.x - Xs, W);
            // The tile row where this column of the shape begins. In a side drop, shape columns 6
            // to 8 lie past the right edge and so belong to repeat 1: a drop of 5 starts them at
            // row 5 instead of 10. A head drop leaves the row alone.
            const std::int64_t m =
                d.kind == DropKind_Side && Xs + n >= W ? oPosMod(static_cast<std::int64_t>(Ys) - dropPixel1, H) : Ys;
            const std::int64_t row = oPosMod(t.y - m, H);
            // The shape's own values are never 0 here, so a pixel missing from the shape cannot
            // pass for the area around it.
            const unsigned expected = n < Ws && row < Hs ? v(type, n, row) : 0;
            ASSERT_EQ(element(buf, bytes, static_cast<std::size_t>(k * kHeight + i)), expected)
                << where(d, W, H, type, b) << " column " << k << " row " << i;
          }
        EXPECT_EQ(design->model(type, 1)->lent, 0);
      }
  }
}

}  // namespace

}  // namespace repeater_oracle_test
