// Writes, fills and undo through the repeater for every drop kind: what is written reads
// back, lands where the mapping names and leaves every other pixel of the tile; a block
// copied to lines and back restores a model byte for byte, in package 0 and in the
// background structure with its own repeat.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "engines/repeater/tests/repeater_fixture.h"
#include "engines/repeater/tests/repeater_oracle.h"

namespace repeater_roundtrip_test {

using namespace veyra::test;
using namespace veyra::test::repeater;

namespace {

// Predicts each write on a copy of the tile with the oracle's planeToTile, lets the repeater do
// the same write on the model, and compares the two in full, so a stray pixel fails as surely as a
// missing one. The undo test needs no prediction: undoRestores saves a block to lines, overwrites
// it, copies the lines back and compares the model's bytes with those from before. Every
// combination of drop, type and start gets a fresh design, so no write carries over into the next.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr int kWidth = 23, kHeight = 17;
// Wider and higher than the block, so no two block pixels fall on the same tile pixel, whatever
// the drop. Reading back relies on this: with a smaller tile, later writes would replace earlier
// ones. The background of 31 x 19 keeps the same rule.
constexpr unsigned kW = 40, kH = 30;

struct DropCase {
  _EDropKind kind;
  double D;
};
const DropCase kDrops[] = {{DropKind_Side, 0},   {DropKind_Side, 2.5}, {DropKind_Side, 4},
                           {DropKind_Head, 2.5}, {DropKind_Head, 4},   {DropKind_None, 0}};
// The third and fourth starts end exactly on the int32 maximum on one axis and begin at the
// minimum on the other. The last crosses both far edges of the tile: columns 35 to 39 go on at 0,
// rows 25 to 29 likewise, and without a repeat only that 5 x 5 corner is inside.
const std::pair<std::int64_t, std::int64_t> kStarts[] = {
    {-15, 4}, {4, -1}, {kIntMax - kWidth + 1, kIntMin}, {kIntMin, kIntMax - kHeight + 1}, {35, 25}};

unsigned written(int type, int k, int i) {
  // Column 2, row 3 gives 37 * 7 + 3 = 262: 6 as a byte, 262 for types 3 and 4, 0x7F000106 for
  // types 5 and 6. The largest n is 390 * 7 + 3 = 2733, which fits 12 bits, so only the byte types
  // repeat values.
  const unsigned n = static_cast<unsigned>(k * kHeight + i) * 7 + 3;
  if (type <= 2) return n & 0xFF;
  if (type <= 4) return n & 0xFFF;
  return 0x7F000000u | n;
}

// The tile as the model holds it, by (x, y).
using Tile = std::map<std::pair<std::int64_t, std::int64_t>, unsigned>;
// Returns a copy that later writes to the model cannot change; comparing two such maps covers the
// whole tile at once.
Tile tileOf(FakeModel* m, unsigned W, unsigned H) {
  Tile t;
  for (std::int64_t x = 0; x < W; ++x)
    for (std::int64_t y = 0; y < H; ++y) t[{x, y}] = m->at(x, y);
  return t;
}

unsigned allBits(int type) { return type <= 2 ? 0xFFu : type <= 4 ? 0xFFFFu : 0xFFFFFFFFu; }

TEST(RepeaterRoundTrip, WrittenBlocksReadBackAndLeaveTheRestOfTheTile) {
  for (const DropCase& d : kDrops)
    for (int type = 1; type <= 6; ++type)
      for (const auto& [x0, y0] : kStarts) {
        auto design = makeComObject<FakeDesign>(kW, kH, d.D, d.kind);
        ComPtr<IRepeater> r;
        ASSERT_EQ(createRepeater(design.Get(), d.kind, r), S_OK);
        FakeModel* m = design->model(type);
        const Plane p{kW, kH, d.D, d.kind};
        const int bytes = bytesOf(type);
        // The source in the top-left layout: block row i is buffer row kHeight - 1 - i.
        std::vector<unsigned char> src(static_cast<std::size_t>(kWidth * kHeight * bytes));
        for (int k = 0; k < kWidth; ++k)
          for (int i = 0; i < kHeight; ++i) {
            const unsigned v = written(type, k, i);
            // Block row 0 goes to the last buffer row, so pixel (0, 0) is element 16 * 23 = 368.
            // Copying the first bytes of v takes its low part on a little-endian machine.
            std::memcpy(src.data() + static_cast<std::size_t>(((kHeight - 1 - i) * kWidth + k) * bytes), &v,
                        static_cast<std::size_t>(bytes));
          }
        // Must be taken before the write, because it also supplies the pixels that have to stay as
        // they are.
        Tile expected = tileOf(m, kW, kH);
        for (int k = 0; k < kWidth; ++k)
          for (int i = 0; i < kHeight; ++i) {
            // Each pixel is mapped on its own as a block of one, so the expectation does not
            // depend on how the repeater divides a block at the tile's edges.
            const TilePixel t = planeToTile(p, x0 + k, y0 + i);
            if (t.inside) expected[{t.x, t.y}] = written(type, k, i);
          }
        ASSERT_EQ(r->CopyBlockFromBuffer(src.data(), kWidth, kHeight, 0, 0, 0, static_cast<unsigned>(type - 1),
                                         static_cast<int>(x0), static_cast<int>(y0), kWidth, kHeight,
                                         BufferMode_HorizLines_OrgLT, 0),
                  S_OK);
        EXPECT_EQ(m->lent, 0);
        EXPECT_EQ(m->strayReferences(), 0);
        ASSERT_EQ(tileOf(m, kW, kH), expected)
            << "kind " << d.kind << " drop " << d.D << " type " << type << " at " << x0 << ", " << y0;
        std::vector<unsigned char> back(src.size());
        ASSERT_EQ(r->CopyBlockToBuffer(0, static_cast<unsigned>(type - 1), static_cast<int>(x0), static_cast<int>(y0),
                                       back.data(), kWidth, kHeight, 0, 0, kWidth, kHeight, 1, 1,
                                       BufferMode_HorizLines_OrgLT),
                  S_OK);
        for (int k = 0; k < kWidth; ++k)
          for (int i = 0; i < kHeight; ++i) {
            const std::size_t at = static_cast<std::size_t>(((kHeight - 1 - i) * kWidth + k) * bytes);
            unsigned got = 0;
            std::memcpy(&got, back.data() + at, static_cast<std::size_t>(bytes));
            const bool inside = planeToTile(p, x0 + k, y0 + i).inside;
            // Without a repeat, pixels outside the tile are lost in the write and read back as all
            // ones, not as what was written.
            ASSERT_EQ(got, inside ? written(type, k, i) : allBits(type))
                << "kind " << d.kind << " type " << type << " at " << x0 << ", " << y0 << " column " << k << " row "
                << i;
          }
      }
}

TEST(RepeaterRoundTrip, SetBlockFillsThePlaneRectangleAndNothingElse) {
  for (const DropCase& d : kDrops)
    for (int type : {1, 4, 6})
      for (const auto& [x0, y0] : kStarts) {
        auto design = makeComObject<FakeDesign>(kW, kH, d.D, d.kind);
        ComPtr<IRepeater> r;
        ASSERT_EQ(createRepeater(design.Get(), d.kind, r), S_OK);
        FakeModel* m = design->model(type);
        const Plane p{kW, kH, d.D, d.kind};
        // The four-byte colour differs in every byte, so swapped or dropped bytes show; 77 fits
        // the narrower types unchanged.
        const unsigned colour = type == 6 ? 0xFF123456u : 77u;
        Tile expected = tileOf(m, kW, kH);
        for (int k = 0; k < kWidth; ++k)
          for (int i = 0; i < kHeight; ++i) {
            const TilePixel t = planeToTile(p, x0 + k, y0 + i);
            if (t.inside) expected[{t.x, t.y}] = colour;
          }
        ASSERT_EQ(r->SetBlock(0, static_cast<unsigned>(type - 1), static_cast<int>(x0), static_cast<int>(y0), kWidth,
                              kHeight, colour, 1),
                  S_OK);
        EXPECT_EQ(m->lent, 0);
        ASSERT_EQ(tileOf(m, kW, kH), expected)
            << "kind " << d.kind << " drop " << d.D << " type " << type << " at " << x0 << ", " << y0;
      }
}

// Undo as the storage does it: the block to lines before the change, back after it.
void undoRestores(FakeDesign* design, IRepeater* r, unsigned short package, const Plane& p, int type, std::int64_t x0,
                  std::int64_t y0, const char* what) {
  // A failed ASSERT in this helper returns only from the helper; the calling test goes on with its
  // next step.
  FakeModel* m = design->model(type, package);
  // auto makes this a copy even if bytes() returns a reference, so the later writes do not reach
  // it.
  const auto before = m->bytes();
  std::vector<ComPtr<ILineData>> lines;
  std::vector<ILineData*> raw;
  for (int k = 0; k < kWidth; ++k) {
    // One line for each block column, as long as the block is high, so nothing wraps and no saved
    // pixel is overwritten.
    lines.push_back(newLineOf(bytesOf(type), kHeight));
    raw.push_back(lines.back().Get());
  }
  const auto model = static_cast<unsigned>(type - 1);
  ASSERT_EQ(r->CopyBlockToLines(package, model, static_cast<int>(x0), static_cast<int>(y0), raw.data(), kWidth, kHeight,
                                0, 0, kWidth, kHeight, 0, 1, 1),
            S_OK);
  ASSERT_EQ(r->SetBlock(package, model, static_cast<int>(x0), static_cast<int>(y0), kWidth, kHeight, 1, 0), S_OK);
  // Without a repeat, the blocks at the ends of int32 miss the tile entirely; the model then has
  // nothing to change, and demanding a difference would fail.
  bool touches = false;
  for (int k = 0; k < kWidth; ++k)
    for (int i = 0; i < kHeight; ++i) touches = touches || planeToTile(p, x0 + k, y0 + i).inside;
  if (touches) {
    // Without this check a fill that does nothing would let the comparison after the undo pass
    // without proving anything.
    ASSERT_TRUE(m->bytes() != before) << what << ": the change must show, kind " << p.kind << " type " << type << " at "
                                      << x0 << ", " << y0;
  }
  ASSERT_EQ(r->CopyBlockFromLines(raw.data(), kWidth, kHeight, 0, 0, package, model, static_cast<int>(x0),
                                  static_cast<int>(y0), kWidth, kHeight, 1),
            S_OK);
  EXPECT_TRUE(m->bytes() == before) << what << " type " << type << " at " << x0 << ", " << y0;
  EXPECT_EQ(m->lent, 0);
}

TEST(RepeaterRoundTrip, UndoThroughLinesRestoresPackageZeroAndTheBackgroundByteForByte) {
  for (const DropCase& d : kDrops)
    for (int type = 1; type <= 6; ++type)
      for (const auto& [x0, y0] : kStarts) {
        auto design = makeComObject<FakeDesign>(kW, kH, d.D, d.kind);
        design->addBackground(31, 19, 3);
        ComPtr<IRepeater> r;
        ASSERT_EQ(createRepeater(design.Get(), d.kind, r), S_OK);
        undoRestores(design.Get(), r.Get(), 0, {kW, kH, d.D, d.kind}, type, x0, y0, "package 0");
        // Without a repeat the background is read and written as the design's tile.
        if (d.kind == DropKind_None) continue;
        // Taken after package 0 has been through its own undo, so the comparison below sees only
        // what the background's steps do.
        const auto package0 = design->model(type, 0)->bytes();
        undoRestores(design.Get(), r.Get(), 1, {31, 19, 3, d.kind}, type, x0, y0, "background");
        EXPECT_TRUE(design->model(type, 0)->bytes() == package0) << "the background's undo stays in its package";
      }
}

TEST(RepeaterRoundTrip, TheBackgroundIsWrittenInItsOwnRepeatAndThroughItsOwnCalls) {
  for (const DropCase& d : kDrops) {
    // Without a repeat the background is read and written as the design's tile.
    if (d.kind == DropKind_None) continue;
    auto design = makeComObject<FakeDesign>(kW, kH, d.D, d.kind);
    design->addBackground(31, 19, 3);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), d.kind, r), S_OK);
    FakeModel* m = design->model(2, 1);
    // Must repeat the numbers given to addBackground, not the design's 40 x 30, since the
    // background wraps and drops by its own size.
    const Plane p{31, 19, 3, d.kind};
    std::vector<unsigned char> src(static_cast<std::size_t>(kWidth * kHeight));
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<unsigned char>(i * 5 + 1);
    // Package 1 with model index 1 is the type 2 model held in m. Columns -4 to 18 and rows 11 to
    // 27 cross the background's left and far row edges.
    ASSERT_EQ(r->CopyBlockFromBuffer(src.data(), kWidth, kHeight, 0, 0, 1, 1, -4, 11, kWidth, kHeight,
                                     BufferMode_VertLines_OrgLB, 0),
              S_OK);
    // The pixel comparison below cannot tell by which calls the model was written; this count can.
    EXPECT_GT(m->secondaryCalls, 0);
    for (int k = 0; k < kWidth; ++k)
      for (int i = 0; i < kHeight; ++i) {
        // In the side drop, (-4, 11) lies in repeat -1, whose shift is -3, and lands in tile pixel
        // (27, 14). In the head drop row 11 is still in repeat 0, so it lands in (27, 11).
        const TilePixel t = planeToTile(p, -4 + k, 11 + i);
        ASSERT_EQ(m->at(t.x, t.y), src[static_cast<std::size_t>(k * kHeight + i)])
            << "kind " << d.kind << " column " << k << " row " << i;
      }
  }
}

}  // namespace

}  // namespace repeater_roundtrip_test
