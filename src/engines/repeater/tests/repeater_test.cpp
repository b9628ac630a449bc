// The repeater against a plain computation of the endless plane: tiles of W x H whose
// columns shift by the drop, each axis zoomed on its own; writes, fills and the errors.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/repeater/tests/repeater_fixture.h"
#include "platform/com_object.h"

namespace repeater_test {

using namespace veyra::test::repeater;

namespace {

// Checks block reads, writes and fills by working out the same pixels a second time in plain
// arithmetic. A plane position becomes a tile pixel plus a count of repeats, the repeats give the
// drop, and the fake model supplies the value to compare with the raw buffer or line. The tests
// build a fake design, create a repeater on it, make the call and compare pixel by pixel; writes
// and fills are checked in the model itself. The last tests cover a plane without repeats, virtual
// models and the error numbers.
std::int64_t floorDiv(std::int64_t v, std::int64_t n) { return (v - posMod(v, n)) / n; }
// Halves go away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3. A plain floor(r + 0.5)
// would give -2 for the second, and the columns left of the origin would sit one row off.
std::int64_t roundAway(double r) {
  return static_cast<std::int64_t>(r >= 0 ? std::floor(r + 0.5) : std::ceil(r - 0.5));
}

// Position i of a zoomed axis of tile length N starting at `start`: the tile index and the
// repeat it lies in. Each tile takes trunc(N * z) positions; the first position is the
// first one showing the start.
struct AxisPos {
  std::int64_t index, repeat;
};
// Works in zoomed positions and divides back by z at the end. With N 20, z 2 and start 3 the
// search stops at s = 6, P is 40, and i = 34 gives t = 40, which is index 0 of the next repeat.
AxisPos axis(std::int64_t start, std::int64_t N, double z, std::int64_t i) {
  const std::int64_t within = posMod(start, N);
  // The search steps up because a reduced axis can skip the start: at z 0.5 and a start of 3, s =
  // 1 shows 2 and s = 2 shows 4, so the block opens on 4.
  std::int64_t s = 0;
  while (static_cast<std::int64_t>(std::trunc(s / z)) < within) ++s;
  // The floor of 1 keeps a tile that shrinks below one position from dividing by zero. N 10 at
  // zoom 0.05 gives trunc(0.5) = 0, hence P = 1: every position shows index 0 and moves on one
  // repeat.
  const std::int64_t P = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::trunc(N * z)));
  const std::int64_t t = s + i;
  return {static_cast<std::int64_t>(std::trunc(posMod(t, P) / z)), floorDiv(t, P) + floorDiv(start, N)};
}

struct Case {
  unsigned W, H;
  double drop;
  int x0, y0, width, height;
  double zx, zy;
};

// Expected buffer value of block column k, row i.
unsigned expected(FakeModel* m, const Case& c, std::int64_t k, std::int64_t i) {
  // The column comes first because its repeat count sets the drop. A start of -1 on a tile 20 wide
  // lies in repeat -1, so a drop of 2.5 becomes -3 and row r of the block is looked up at r + 3.
  // The result may lie outside the tile and goes to the model as it is.
  const AxisPos col = axis(c.x0, c.W, c.zx, k);
  const std::int64_t drop = roundAway(static_cast<double>(col.repeat) * c.drop);
  const AxisPos row = axis(c.y0, c.H, c.zy, i);
  return m->at(col.index, row.index - drop);
}

// Here i counts pixels, not bytes. The value starts at zero because memcpy fills just the low one
// or two bytes of it for the narrower types on a little-endian machine.
unsigned element(const std::vector<unsigned char>& buf, int bytes, std::size_t i) {
  unsigned v = 0;
  std::memcpy(&v, buf.data() + i * static_cast<std::size_t>(bytes), static_cast<std::size_t>(bytes));
  return v;
}

// The test that reads into lines picks entries 2, 4 and 6 by index, so a new case belongs at the
// end.
const Case kCases[] = {
    {20, 16, 0, 2, 3, 5, 4, 1, 1},           // inside the tile
    {20, 16, 5, 17, 13, 8, 9, 1, 1},         // across the right and bottom edges
    {20, 16, 5, -3, -20, 50, 40, 1, 1},      // negative start, several repeats
    {20, 16, 2.5, -1, 0, 45, 6, 1, 1},       // halves of the drop away from zero
    {20, 16, 7, 1, 2, 30, 25, 2, 2},         // magnified
    {20, 16, 7, 3, -5, 30, 20, 0.5, 0.5},    // reduced
    {21, 18, 4, -8, 9, 40, 30, 1.0 / 3, 2},  // a third across, doubled down
    {10, 8, 3, 4, 1, 12, 7, 0.05, 1},        // a tile narrower than one buffer column
};

TEST(RepeaterRead, BlocksOfEveryPixelTypeShowTheEndlessPlane) {
  for (const Case& c : kCases) {
    auto design = makeComObject<FakeDesign>(c.W, c.H, c.drop);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
    // Types count from 1 while the model argument of the repeater counts from 0, hence type - 1 in
    // the calls and plain type for the fake model.
    for (int type = 1; type <= 6; ++type) {
      const int bytes = bytesOf(type);
      std::vector<unsigned char> buf(static_cast<std::size_t>(c.width * c.height * bytes));
      ASSERT_EQ(r->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), c.x0, c.y0, buf.data(), c.width, c.height, 0,
                                     0, c.width, c.height, c.zx, c.zy, BufferMode_VertLines_OrgLB),
                S_OK);
      // Vertical lines from the bottom put block column k at k * height, with its rows following
      // upward, which is the index used here.
      for (int k = 0; k < c.width; ++k)
        for (int i = 0; i < c.height; ++i)
          ASSERT_EQ(element(buf, bytes, static_cast<std::size_t>(k * c.height + i)),
                    expected(design->model(type), c, k, i))
              << "type " << type << " x0 " << c.x0 << " zoom " << c.zx << " column " << k << " row " << i;
      // Every line the model lent during the read must have come back, and no extra reference may
      // stay behind.
      EXPECT_EQ(design->model(type)->lent, 0);
      EXPECT_EQ(design->model(type)->strayReferences(), 0);
    }
  }
}

TEST(RepeaterRead, BlocksIntoLinesShowThePlaneZoomedOrNot) {
  for (const Case& c : {kCases[2], kCases[4], kCases[6]}) {
    auto design = makeComObject<FakeDesign>(c.W, c.H, c.drop);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
    // Types 1 and 5 are odd and 4 is even, so both forms of a line come up: the check below
    // expects the odd types to return compressed lines and the even type plain ones.
    for (int type : {1, 4, 5}) {
      std::vector<ComPtr<ILineData>> lines;
      std::vector<ILineData*> raw;
      for (int k = 0; k < c.width; ++k) {
        lines.push_back(newLine(bytesOf(type)));
        // The lines are sized to the block's height before the call, which receives them as a bare
        // pointer array; the ComPtr vector holds the references for as long as that array is in
        // use.
        lines.back()->InitLine(static_cast<unsigned>(c.height), 0);
        raw.push_back(lines.back().Get());
      }
      ASSERT_EQ(r->CopyBlockToLines(0, static_cast<unsigned>(type - 1), c.x0, c.y0, raw.data(), c.width, c.height, 0, 0,
                                    c.width, c.height, 0, c.zx, c.zy),
                S_OK);
      for (int k = 0; k < c.width; ++k) {
        char compressed = 0;
        lines[static_cast<std::size_t>(k)]->IsCompressed(&compressed);
        EXPECT_EQ(compressed != 0, type % 2 == 1);
        for (int i = 0; i < c.height; ++i)
          ASSERT_EQ(pixelOf(raw[static_cast<std::size_t>(k)], static_cast<unsigned>(i)),
                    expected(design->model(type), c, k, i))
              << "type " << type << " column " << k << " row " << i;
      }
    }
  }
}

TEST(RepeaterRead, TheBlockWrapsInTheBufferAndFollowsItsLayout) {
  const Case c{20, 16, 5, 17, 13, 8, 6, 1, 1};
  auto design = makeComObject<FakeDesign>(c.W, c.H, c.drop);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  FakeModel* m = design->model(2);
  // The block of 8 x 6 is larger than the buffer of 5 x 4 and starts at column -1, so both axes
  // have to wrap and the negative start has to land on column 4.
  const int bw = 5, bh = 4, sx = -1, sy = 3;
  struct Layout {
    _EBufferMode mode;
    std::size_t (*at)(int c, int r);
  };
  // The literals 4 and 5 repeat bh and bw, since a lambda that converts to a plain function
  // pointer can't capture; change them together. The two top-origin layouts mirror the row: row 0
  // goes to place 3.
  const Layout layouts[] = {
      {BufferMode_VertLines_OrgLB, [](int col, int row) { return static_cast<std::size_t>(col * 4 + row); }},
      {BufferMode_HorizLines_OrgLB, [](int col, int row) { return static_cast<std::size_t>(row * 5 + col); }},
      {BufferMode_VertLines_OrgLT, [](int col, int row) { return static_cast<std::size_t>(col * 4 + 3 - row); }},
      {BufferMode_HorizLines_OrgLT, [](int col, int row) { return static_cast<std::size_t>((3 - row) * 5 + col); }},
  };
  for (const Layout& l : layouts) {
    std::vector<unsigned char> buf(bw * bh, 0xAA);
    ASSERT_EQ(r->CopyBlockToBuffer(0, 1, c.x0, c.y0, buf.data(), bw, bh, sx, sy, c.width, c.height, 1, 1, l.mode),
              S_OK);
    // Eight block columns into five buffer columns from column 4: the last ones win.
    for (int k = 0; k < c.width; ++k) {
      // Block columns 0, 1 and 2 fall on buffer columns 4, 0 and 1, and columns 5, 6 and 7 land
      // there again, so the first three are skipped as overwritten. Rows 0 to 3 go to places 3, 0,
      // 1 and 2.
      const int col = static_cast<int>(posMod(sx + k, bw));
      if (k + bw < c.width) continue;
      // Only bufHeight rows of each column land, in the ring from row 3.
      for (int i = 0; i < bh; ++i)
        EXPECT_EQ(buf[l.at(col, static_cast<int>(posMod(sy + i, bh)))], expected(m, c, k, i))
            << "mode " << l.mode << " column " << k << " row " << i;
    }
  }
}

TEST(RepeaterWrite, WrittenBlocksReadBackAndLandInTheTile) {
  // Narrower than the tile, so no column of the block writes over another.
  const Case c{20, 16, 5, -3, 10, 18, 9, 1, 1};
  for (int type : {1, 2, 4, 5, 6}) {
    auto design = makeComObject<FakeDesign>(c.W, c.H, c.drop);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
    const int bytes = bytesOf(type);
    std::vector<unsigned char> src(static_cast<std::size_t>(c.width * c.height * bytes));
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<unsigned char>(i * 7 + 1);
    // The high byte of each two-byte pixel is cut to four bits, which keeps the values within 0 to
    // 4095, the range of a 12-bit model.
    if (bytes == 2)
      for (std::size_t i = 1; i < src.size(); i += 2) src[i] &= 0x0F;
    ASSERT_EQ(r->CopyBlockFromBuffer(src.data(), c.width, c.height, 0, 0, 0, static_cast<unsigned>(type - 1), c.x0,
                                     c.y0, c.width, c.height, BufferMode_HorizLines_OrgLT, 0),
              S_OK);
    FakeModel* m = design->model(type);
    EXPECT_EQ(m->lent, 0);
    EXPECT_EQ(m->strayReferences(), 0);
    // One write per block column: the 18 columns are distinct tile columns, so a second write to
    // one of them would show in the count.
    EXPECT_EQ(m->writes, c.width);
    for (int k = 0; k < c.width; ++k) {
      // Columns -3 to -1 lie in repeat -1 and carry a drop of -5, while columns 0 to 14 have none.
      // The block therefore crosses a step in the drop.
      const std::int64_t x = c.x0 + k, drop = roundAway(static_cast<double>(floorDiv(x, c.W)) * c.drop);
      char compressed = 0;
      m->cols[static_cast<std::size_t>(posMod(x, c.W))]->IsCompressed(&compressed);
      EXPECT_EQ(compressed != 0, type % 2 == 1) << "a model keeps the form of its lines";
      for (int i = 0; i < c.height; ++i)
        ASSERT_EQ(m->at(x, c.y0 + i - drop),
                  element(src, bytes, static_cast<std::size_t>((c.height - 1 - i) * c.width + k)))
            << "type " << type << " column " << k << " row " << i;
    }
    // Reading back with the same layout must reproduce the source bytes exactly, which checks the
    // read and write paths against each other after the model was checked on its own.
    std::vector<unsigned char> back(src.size());
    ASSERT_EQ(r->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), c.x0, c.y0, back.data(), c.width, c.height, 0, 0,
                                   c.width, c.height, 1, 1, BufferMode_HorizLines_OrgLT),
              S_OK);
    EXPECT_EQ(back, src);
  }
}

TEST(RepeaterWrite, LinesWriteBackAndATallBlockKeepsThePixelsBelowTheBuffer) {
  // Columns 18 and 19 lie in repeat 0, and columns 20 and 21 in repeat 1 with a drop of 5, so one
  // call writes at two different tile heights.
  const Case c{20, 16, 5, 18, 14, 4, 6, 1, 1};
  auto design = makeComObject<FakeDesign>(c.W, c.H, c.drop);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  FakeModel* m = design->model(2);
  std::vector<ComPtr<ILineData>> lines;
  std::vector<ILineData*> raw;
  for (int k = 0; k < c.width; ++k) {
    lines.push_back(newLine(1));
    lines.back()->InitLine(static_cast<unsigned>(c.height), 0);
    for (int i = 0; i < c.height; ++i) lines.back()->SetPixel(static_cast<unsigned>(i), static_cast<unsigned>(200 + k));
    raw.push_back(lines.back().Get());
  }
  ASSERT_EQ(r->CopyBlockFromLines(raw.data(), c.width, c.height, 0, 0, 0, 1, c.x0, c.y0, c.width, c.height, 1), S_OK);
  for (int k = 0; k < c.width; ++k) {
    const std::int64_t x = c.x0 + k, drop = roundAway(static_cast<double>(floorDiv(x, c.W)) * c.drop);
    for (int i = 0; i < c.height; ++i) EXPECT_EQ(m->at(x, c.y0 + i - drop), 200u + static_cast<unsigned>(k));
  }
  // A buffer of two rows writes two rows of a block of six; the other four stay.
  const unsigned before = m->at(0, 7);
  std::vector<unsigned char> two{9, 9};
  ASSERT_EQ(r->CopyBlockFromBuffer(two.data(), 1, 2, 0, 0, 0, 1, 0, 5, 1, 6, BufferMode_VertLines_OrgLB, 0), S_OK);
  EXPECT_EQ(m->at(0, 5), 9u);
  EXPECT_EQ(m->at(0, 6), 9u);
  EXPECT_EQ(m->at(0, 7), before);
}

TEST(RepeaterFill, SetBlockFillsTheRectangleOfThePlaneOnly) {
  // With its border the rectangle spans 8 x 7 pixels, less than the 20 x 16 tile. No border pixel
  // is therefore a repeat of a filled one, and the outside check can't meet the colour by
  // wrapping.
  const Case c{20, 16, 5, 17, 14, 6, 5, 1, 1};
  for (int type : {1, 4, 6}) {
    auto design = makeComObject<FakeDesign>(c.W, c.H, c.drop);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
    FakeModel* m = design->model(type);
    const unsigned colour = type == 6 ? 0xFF123456u : 77u;
    ASSERT_EQ(r->SetBlock(0, static_cast<unsigned>(type - 1), c.x0, c.y0, c.width, c.height, colour, 1), S_OK);
    // The loops run one pixel past the rectangle on every side, so a fill that is one too wide or
    // too tall fails the test.
    for (int k = -1; k <= c.width; ++k) {
      const std::int64_t x = c.x0 + k, drop = roundAway(static_cast<double>(floorDiv(x, c.W)) * c.drop);
      for (int i = -1; i <= c.height; ++i) {
        const bool inside = k >= 0 && k < c.width && i >= 0 && i < c.height;
        const std::int64_t tx = posMod(x, c.W), ty = posMod(c.y0 + i - drop, c.H);
        EXPECT_EQ(m->at(x, c.y0 + i - drop), inside ? colour : tileValue(type, tx, ty))
            << "type " << type << " column " << k << " row " << i;
      }
    }
  }
}

TEST(RepeaterNoDrop, ColumnsAndRowsOutsideTheTileReadAllBitsSet) {
  auto design = makeComObject<FakeDesign>(10, 8, 0);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_None, r), S_OK);
  for (double z : {1.0, 2.0}) {
    std::vector<unsigned char> buf(14 * 10);
    ASSERT_EQ(r->CopyBlockToBuffer(0, 1, -2, 0, buf.data(), 14, 10, 0, 0, 14, 10, z, z, BufferMode_VertLines_OrgLB),
              S_OK);
    for (int k = 0; k < 14; ++k)
      for (int i = 0; i < 10; ++i) {
        // Floor matters left of the tile: at zoom 2 column 3 gives (-4 + 3) / 2 = -0.5, which must
        // become -1 and count as outside. Truncation would make it column 0.
        const std::int64_t x = static_cast<std::int64_t>(std::floor((std::round(-2 * z) + k) / z));
        const std::int64_t y = static_cast<std::int64_t>(std::floor(i / z));
        const bool inside = x >= 0 && x < 10 && y >= 0 && y < 8;
        ASSERT_EQ(buf[static_cast<std::size_t>(k * 10 + i)], inside ? tileValue(2, x, y) : 0xFFu)
            << "zoom " << z << " column " << k << " row " << i;
      }
  }
}

TEST(RepeaterModels, VirtualModelsReadAsNoInkThroughTheRingAndTheLayout) {
  auto design = makeComObject<FakeDesign>(10, 8, 0);
  design->model(2)->isVirtual = 1;
  design->model(4)->isVirtual = 1;
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  // Five columns from column 4 of six wrap to columns 0 .. 2; rows wrap from row 1.
  for (int type : {2, 4}) {
    const int bytes = bytesOf(type);
    for (_EBufferMode mode : {BufferMode_VertLines_OrgLB, BufferMode_HorizLines_OrgLT}) {
      std::vector<unsigned char> buf(static_cast<std::size_t>(6 * 4 * bytes), 0xAA);
      ASSERT_EQ(
          r->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), 0, 0, buf.data(), 6, 4, 4, 1, 5, 5, 1, 1, mode),
          S_OK);
      // The element number is turned back into its buffer column for the layout in use. The block
      // fills columns 4, 5, 0, 1 and 2, so column 3 must keep the 0xAA filler; five rows over four
      // places leave no row untouched.
      for (std::size_t e = 0; e < 6 * 4; ++e) {
        const std::size_t col = mode == BufferMode_VertLines_OrgLB ? e / 4 : e % 6;
        const bool written = col != 3;
        for (int byte = 0; byte < bytes; ++byte)
          ASSERT_EQ(buf[e * static_cast<std::size_t>(bytes) + static_cast<std::size_t>(byte)], written ? 0 : 0xAA)
              << "type " << type << " mode " << mode << " element " << e;
      }
    }
  }
  // The zeros must come without reading a line of the virtual model, and the write and fill below
  // must succeed without a read as well.
  EXPECT_EQ(design->model(2)->reads, 0);
  // Nothing to write into, nothing to fill.
  std::vector<unsigned char> src(16, 9);
  EXPECT_EQ(r->CopyBlockFromBuffer(src.data(), 4, 4, 0, 0, 0, 1, 0, 0, 4, 4, BufferMode_VertLines_OrgLB, 0), S_OK);
  EXPECT_EQ(r->SetBlock(0, 1, 0, 0, 4, 4, 9, 0), S_OK);
  EXPECT_EQ(design->model(2)->reads, 0);
}

TEST(RepeaterErrors, BadArgumentsAndMissingPartsFailWithTheirNumbers) {
  auto design = makeComObject<FakeDesign>(10, 8, 2);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  std::vector<unsigned char> buf(64);
  EXPECT_EQ(r->CopyBlockToBuffer(0, 1, 0, 0, nullptr, 4, 4, 0, 0, 4, 4, 1, 1, BufferMode_VertLines_OrgLB), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 7);
  EXPECT_EQ(r->CopyBlockFromBuffer(nullptr, 4, 4, 0, 0, 0, 1, 0, 0, 4, 4, BufferMode_VertLines_OrgLB, 0), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 7);
  EXPECT_EQ(r->CopyBlockFromLines(nullptr, 4, 4, 0, 0, 0, 1, 0, 0, 4, 4, 0), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 7);
  EXPECT_EQ(r->CopyBlockToBuffer(0, 1, 0, 0, buf.data(), 4, 4, 0, 0, 4, 4, 0, 1, BufferMode_VertLines_OrgLB), E_FAIL)
      << "a zoom of zero";
  EXPECT_EQ(r->CopyBlockToBuffer(0, 9, 0, 0, buf.data(), 4, 4, 0, 0, 4, 4, 1, 1, BufferMode_VertLines_OrgLB), E_FAIL)
      << "a model the package lacks";
  EXPECT_EQ(r->ApplyBlockFromBuffer(buf.data(), 4, 4, 0, 0, 0, 1, 0, 0, 4, 4, BufferMode_VertLines_OrgLB,
                                    _EBufferApplyMode{}, nullptr, _EBufferApplyIteration{}),
            E_FAIL)
      << "an apply without its record";
  EXPECT_EQ(lastError(r.Get()), 7);

  // A failed creation still hands out an object, and the error number is read from that object.
  ComPtr<IRepeater> refused;
  EXPECT_EQ(createRepeater(design.Get(), 5, refused), E_FAIL);
  EXPECT_EQ(lastError(refused.Get()), 8) << "a drop kind outside its values";
  // The good repeater in r is replaced here by one without a design, so the calls from this point
  // on test that state. A read fails with 7, yet DeactivateThread still succeeds.
  EXPECT_EQ(createRepeater(nullptr, DropKind_Side, r), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 7);
  EXPECT_EQ(r->CopyBlockToBuffer(0, 1, 0, 0, buf.data(), 4, 4, 0, 0, 4, 4, 1, 1, BufferMode_VertLines_OrgLB), E_FAIL)
      << "a repeater without a design";
  EXPECT_EQ(lastError(r.Get()), 7);

  EXPECT_EQ(r->DeactivateThread(0), S_OK);
}

}  // namespace

}  // namespace repeater_test
