// The repeater's boundary: arguments it refuses before touching anything, and the design's
// events, which switch the mapping with a new drop kind and are read only as far as their
// data reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engines/repeater/tests/repeater_fixture.h"
#include "engines/repeater/tests/repeater_oracle.h"
#include "framework/observer_events.h"

namespace repeater_boundary_test {

using namespace veyra::test;
using namespace veyra::test::repeater;

namespace {

// NaN fails every ordered comparison, so a check written as "zoom <= 0" lets it through; it needs
// a row of its own beside zero and negative zooms.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One bad argument per row, the rest valid. nullTarget stands for the buffer in the buffer calls
// and for the whole array in the line calls, while nullLine leaves a hole in an existing array.
struct Refused {
  const char* what;
  int bufWidth, bufHeight;
  double zx, zy;
  bool nullTarget, nullLine;
  int error;
};
// The row with 1e300 is finite and positive and so passes a plain check of the zoom; it is the
// tile of 10 columns times the zoom that no longer fits an int32. Values out of range give 8,
// missing pointers 7.
const Refused kRefused[] = {
    {"buffer width 0", 0, 4, 1, 1, false, false, 8},
    {"buffer height -3", 4, -3, 1, 1, false, false, 8},
    {"zoom 0", 4, 4, 0, 1, false, false, 8},
    {"zoom -1", 4, 4, 1, -1, false, false, 8},
    {"zoom NaN", 4, 4, kNaN, 1, false, false, 8},
    {"zoom infinite", 4, 4, 1, kInf, false, false, 8},
    {"a tile wider than int32", 4, 4, 1e300, 1, false, false, 8},
    {"no buffer", 4, 4, 1, 1, true, false, 7},
    {"a missing line", 4, 4, 1, 1, false, true, 7},
};

TEST(RepeaterBoundary, BadBlockArgumentsFailWithTheirNumberAndTouchNothing) {
  for (_EDropKind kind : {DropKind_None, DropKind_Side, DropKind_Head}) {
    auto design = makeComObject<FakeDesign>(10, 8, 2, kind);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), kind, r), S_OK);
    FakeModel* m = design->model(2);
    for (const Refused& c : kRefused) {
      // Larger than the 16 bytes a valid 4 x 4 block needs and filled with a pattern, so stray
      // writes show as changed bytes.
      std::vector<unsigned char> buf(64, 0xAA);
      unsigned char* target = c.nullTarget ? nullptr : buf.data();
      // The calls that write into the design take no zoom. For the zoom rows their arguments would
      // all be valid, so they are left out below.
      const bool zoomed = c.zx != 1 || c.zy != 1;
      // A missing line concerns the lines only.
      if (!c.nullLine) {
        EXPECT_EQ(r->CopyBlockToBuffer(0, 1, 0, 0, target, c.bufWidth, c.bufHeight, 0, 0, 4, 4, c.zx, c.zy,
                                       BufferMode_VertLines_OrgLB),
                  E_FAIL)
            << c.what;
        EXPECT_EQ(lastError(r.Get()), c.error) << c.what;
        EXPECT_TRUE(buf == std::vector<unsigned char>(64, 0xAA)) << c.what;
      }
      std::vector<ComPtr<ILineData>> lines;
      std::vector<ILineData*> raw;
      for (int k = 0; k < 4; ++k) {
        lines.push_back(newLineOf(1, 4));
        // The hole is the third of four lines, so a call that checks each line just before using
        // it would already have handled two.
        raw.push_back(c.nullLine && k == 2 ? nullptr : lines.back().Get());
      }
      ILineData** array = c.nullTarget ? nullptr : raw.data();
      EXPECT_EQ(r->CopyBlockToLines(0, 1, 0, 0, array, c.bufWidth, c.bufHeight, 0, 0, 4, 4, 0, c.zx, c.zy), E_FAIL)
          << c.what;
      EXPECT_EQ(lastError(r.Get()), c.error) << c.what;
      if (!zoomed) {
        if (!c.nullLine) {
          EXPECT_EQ(r->CopyBlockFromBuffer(target, c.bufWidth, c.bufHeight, 0, 0, 0, 1, 0, 0, 4, 4,
                                           BufferMode_VertLines_OrgLB, 0),
                    E_FAIL)
              << c.what;
        }
        EXPECT_EQ(r->CopyBlockFromLines(array, c.bufWidth, c.bufHeight, 0, 0, 0, 1, 0, 0, 4, 4, 0), E_FAIL) << c.what;
        EXPECT_EQ(lastError(r.Get()), c.error) << c.what;
      }
      EXPECT_EQ(m->lent, 0) << c.what;
      // One check after all the calls of a row: the counters start at zero with the design and
      // must still be zero after every refusal.
      EXPECT_EQ(m->reads, 0) << c.what << ": refused before any line is read";
    }
  }
}

TEST(RepeaterBoundary, ACreationRecordOutsideItsValuesIsRefusedWithARecord) {
  auto design = makeComObject<FakeDesign>(10, 8, 2);
  for (int kind : {-1, 3, 5}) {
    // A failed creation still hands back an object, which is what lastError asks for the number.
    ComPtr<IRepeater> r;
    EXPECT_EQ(createRepeater(design.Get(), kind, r), E_FAIL);
    EXPECT_EQ(lastError(r.Get()), 8) << "drop kind " << kind;
  }
  ComPtr<IRepeater> r;
  EXPECT_EQ(createRepeater(nullptr, DropKind_Side, r), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 7);
  std::vector<unsigned char> buf(16);
  // The object without a design can still be called and answers with the same error 7 instead of
  // reaching through a null design.
  EXPECT_EQ(r->CopyBlockToBuffer(0, 1, 0, 0, buf.data(), 4, 4, 0, 0, 4, 4, 1, 1, BufferMode_VertLines_OrgLB), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 7) << "a repeater without a design";
}

// Reads a block and tells whether every pixel is the one the plane names.
bool readsAs(IRepeater* r, FakeDesign* design, const Plane& p) {
  // Larger than the 10 x 8 tile and started at (-3, -2), the block covers columns -3 to 11 and
  // rows -2 to 10. It crosses all four edges, so a wrong drop or drop kind shows as shifted
  // pixels.
  constexpr int w = 15, h = 13;
  std::vector<unsigned char> buf(w * h);
  if (r->CopyBlockToBuffer(0, 1, -3, -2, buf.data(), w, h, 0, 0, w, h, 1, 1, BufferMode_VertLines_OrgLB) != S_OK)
    return false;
  for (int k = 0; k < w; ++k)
    for (int i = 0; i < h; ++i) {
      const TilePixel t = oracle(p, -3, -2, 1, 1, k, i);
      // Where the plane names no pixel the buffer is expected to hold 0xFF. The buffer runs column
      // by column: column 2, row 5 is byte 2 * 13 + 5 = 31.
      const unsigned v = t.inside ? design->model(2)->at(t.x, t.y) : 0xFFu;
      if (buf[static_cast<std::size_t>(k * h + i)] != v) return false;
    }
  return true;
}

// The event's data as raw bytes: the drop in the first 8, the kind in the next 4. The order and
// sizes matter, because the tests cut the record short by passing a smaller size.
struct DropRecord {
  double mm;
  std::int32_t kind, zero;
};

TEST(RepeaterEvents, ANewDropKindSwitchesTheMappingAndShortDataIsNotRead) {
  auto design = makeComObject<FakeDesign>(10, 8, 3, DropKind_Side);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  ASSERT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 3, DropKind_Side}));

  DropRecord head{2.5, DropKind_Head, 0};  // 5 pixels at 2 per mm
  ASSERT_EQ(inform(r.Get(), ObserverEvent_DropChanged, &head, sizeof head), S_OK);
  EXPECT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 5, DropKind_Head}));
  DropRecord none{0, DropKind_None, 0};
  ASSERT_EQ(inform(r.Get(), ObserverEvent_DropChanged, &none, sizeof none), S_OK);
  EXPECT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 0, DropKind_None}));
  DropRecord side{1, DropKind_Side, 0};
  ASSERT_EQ(inform(r.Get(), ObserverEvent_DropChanged, &side, sizeof side), S_OK);
  EXPECT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 2, DropKind_Side}));

  // Only the drop when the kind is missing or outside its values; nothing from short data
  // or from another source.
  DropRecord odd{2, 9, 0};
  // Kind 9 is outside the values, so the side drop stays while the drop becomes 2 mm, 4 pixels.
  ASSERT_EQ(inform(r.Get(), ObserverEvent_DropChanged, &odd, sizeof odd), S_OK);
  EXPECT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 4, DropKind_Side}));
  // Eight bytes reach as far as the drop: 2.5 mm gives 5 pixels, and the head kind behind them
  // must not be taken.
  ASSERT_EQ(inform(r.Get(), ObserverEvent_DropChanged, &head, sizeof(double)), S_OK);
  EXPECT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 5, DropKind_Side}));
  // Half a double, then no data at all despite a full size, then a complete record from another
  // source. One read after the three shows that the 5 pixels and the side kind still stand.
  ASSERT_EQ(inform(r.Get(), ObserverEvent_DropChanged, &odd, 4), S_OK);
  ASSERT_EQ(inform(r.Get(), ObserverEvent_DropChanged, nullptr, sizeof head), S_OK);
  ASSERT_EQ(inform(r.Get(), ObserverEvent_DropChanged, &none, sizeof none, 0x1234), S_OK);
  EXPECT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 5, DropKind_Side}));
}

TEST(RepeaterEvents, ARepeaterOfAnotherKindThanTheDesignsKeepsItsKind) {
  auto design = makeComObject<FakeDesign>(10, 8, 3, DropKind_Side);
  ComPtr<IRepeater> r;
  // The repeater is made without a drop on a design that has one. Unlike in the test above its
  // kind differs from the design's, so the event must not switch it.
  ASSERT_EQ(createRepeater(design.Get(), DropKind_None, r), S_OK);
  DropRecord head{2.5, DropKind_Head, 0};
  ASSERT_EQ(inform(r.Get(), ObserverEvent_DropChanged, &head, sizeof head), S_OK);
  EXPECT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 0, DropKind_None}));
}

TEST(RepeaterEvents, ChangedRawDataIsReadAgainAndDestroyLetsTheDesignGo) {
  auto design = makeComObject<FakeDesign>(10, 8, 3, DropKind_Side);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  // Replaces the design's mapping behind the repeater's back; the event is what makes it look
  // again.
  design->repeat = makeComObject<LineRepeat>(10, 8, 6, DropKind_Head);
  ASSERT_EQ(inform(r.Get(), ObserverEvent_RawDataChanged, nullptr, 0), S_OK);
  EXPECT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 6, DropKind_Head}));

  ASSERT_EQ(inform(r.Get(), ObserverEvent_Destroy, nullptr, 0, 0x1234), S_OK);
  EXPECT_TRUE(readsAs(r.Get(), design.Get(), {10, 8, 6, DropKind_Head})) << "another source's Destroy is not ours";
  // From the design itself, Destroy ends the connection: later calls fail with 7, as for a
  // repeater created without a design.
  ASSERT_EQ(inform(r.Get(), ObserverEvent_Destroy, nullptr, 0), S_OK);
  std::vector<unsigned char> buf(16);
  EXPECT_EQ(r->CopyBlockToBuffer(0, 1, 0, 0, buf.data(), 4, 4, 0, 0, 4, 4, 1, 1, BufferMode_VertLines_OrgLB), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 7);
  EXPECT_EQ(r->SetBlock(0, 1, 0, 0, 4, 4, 1, 0), E_FAIL);
  EXPECT_EQ(lastError(r.Get()), 7);
  // The repeater holds no reference of the design any more.
  design->AddRef();
  // Release returns the count that is left, so 1 means the test's own pointer is the last holder.
  // The AddRef before it lets the count be read without giving up that pointer.
  EXPECT_EQ(design->Release(), 1u);
}

TEST(RepeaterEvents, ThePackageCacheGoesWithDeactivateThreadAndItsPackagesEnd) {
  auto design = makeComObject<FakeDesign>(10, 8, 3, DropKind_Side);
  ComPtr<IRepeater> r;
  ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
  std::vector<unsigned char> buf(16);
  auto read = [&] {
    return r->CopyBlockToBuffer(0, 1, 0, 0, buf.data(), 4, 4, 0, 0, 4, 4, 1, 1, BufferMode_VertLines_OrgLB);
  };
  ASSERT_EQ(read(), S_OK);
  ASSERT_EQ(read(), S_OK);
  // Two reads, one request: the second read used the package kept from the first.
  EXPECT_EQ(design->containerRequests.load(), 1) << "the package is cached";
  ASSERT_EQ(r->DeactivateThread(4711), S_OK);
  ASSERT_EQ(read(), S_OK);
  EXPECT_EQ(design->containerRequests.load(), 2) << "any thread id drops the cache";
  // The event names a package by a 2-byte number; the reads use package 0. The next three events
  // each miss by one thing, the number, the size or the source, and must leave the cache as it is.
  const unsigned short other = 3, cached = 0;
  ASSERT_EQ(inform(r.Get(), ObserverEvent_ModelContainerDestroy, &other, 2), S_OK);
  ASSERT_EQ(inform(r.Get(), ObserverEvent_ModelContainerDestroy, &cached, 1), S_OK);
  ASSERT_EQ(inform(r.Get(), ObserverEvent_ModelContainerDestroy, &cached, 2, 0x1234), S_OK);
  ASSERT_EQ(read(), S_OK);
  EXPECT_EQ(design->containerRequests.load(), 2) << "another package, short data or another source";
  // The right number, in full and from the design: the cached package has ended, so the next read
  // has to request it again.
  ASSERT_EQ(inform(r.Get(), ObserverEvent_ModelContainerDestroy, &cached, 2), S_OK);
  ASSERT_EQ(read(), S_OK);
  EXPECT_EQ(design->containerRequests.load(), 3);
}

}  // namespace

}  // namespace repeater_boundary_test
