// The line check: each fault of the damaged forms with its counter, its repair and the
// error that ends the check.
#include <gtest/gtest.h>

#include <random>

#include "geometry/tests/line_fixture.h"

namespace line_check_test {

using namespace veyra::test::lines;
using B = std::vector<std::uint8_t>;

namespace {
// The check adds to the counters it is given and doesn't reset them, so each call that expects
// exact numbers needs a fresh set.
struct Counters {
  unsigned mem = 0, size = 0, rle = 0;
  std::uint64_t illegal = 0;
};
// With core and repair both 0, a fault fails the call and sets its error. With core 1 and repair
// 0, faults are counted and the call succeeds. Repair 1 lets the check rewrite the line. Without a
// table, the pixel width decides which values are legal.
HRESULT check(ILineData* line, Counters& c, char core, char repair, char* table = nullptr) {
  return line->Check(core, repair, &c.mem, &c.size, &c.rle, &c.illegal, table);
}
}  // namespace

// One damaged 8-bit line and the exact elements its repair must leave. The name becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct RepairCase {
  const char* name;
  B elems;
  unsigned uncompressed;
  B repaired;
  unsigned repairedSize;
};

class LineRepair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(LineRepair, CountsRepairsAndFailsWithoutRepair) {
  const RepairCase& rc = GetParam();
  auto set = makeSet(1, 1);
  auto line = lineOf(set.Get(), 0);
  setRaw(line.Get(), rc.elems, rc.uncompressed, 1);
  Counters c;
  // The failing check must leave the damage in place, because the repair below works on the same
  // line and has to count the fault again.
  EXPECT_EQ(check(line.Get(), c, 0, 0), E_FAIL);
  EXPECT_EQ(lastError(line.Get()), 4242);
  EXPECT_EQ(c.rle, 1u);

  Counters r;
  EXPECT_EQ(check(line.Get(), r, 0, 1), S_OK);
  EXPECT_EQ(r.rle, 1u);
  EXPECT_EQ(bytesOf<std::uint8_t>(line.Get()), rc.repaired);
  unsigned n = 0;
  line->GetUncompressedSize(&n);
  EXPECT_EQ(n, rc.repairedSize);
  Counters again;
  // A final check without repair proves that the rewritten elements are a valid form, beyond
  // matching the expected bytes.
  EXPECT_EQ(check(line.Get(), again, 0, 0), S_OK);
}

// Repair keeps the good segments and fills up to the width with the last value. MissingPixels has
// 3 + 2 = 5 of 6 pixels and gains a run of one 9. In TooManyPixels the literal gives way to a run
// of one 9. Overrun drops a literal that claims five pixels but holds one, and the run of 5s grows
// from 3 to 8. Where no good segment remains, or a uniform form has extra elements, the line
// becomes uniform 0.
INSTANTIATE_TEST_SUITE_P(Faults, LineRepair,
                         ::testing::Values(RepairCase{"UniformTooLong", {0, 7, 9}, 10, {0, 0}, 10},
                                           RepairCase{
                                               "MissingPixels", {3, 5, 0x82, 7, 9}, 6, {3, 5, 0x82, 7, 9, 1, 9}, 6},
                                           RepairCase{"TooManyPixels", {3, 5, 0x82, 7, 9}, 4, {3, 5, 1, 9}, 4},
                                           RepairCase{"LeftOver", {3, 5, 0}, 3, {3, 5}, 3},
                                           RepairCase{"ZeroHeader", {5, 1, 0x80, 7}, 8, {5, 1, 3, 1}, 8},
                                           RepairCase{"Overrun", {3, 5, 0x85, 7}, 8, {8, 5}, 8},
                                           RepairCase{"OverrunWithoutGoodSegment", {0x85, 7}, 8, {0, 0}, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineCheck, SizeRulesAndFlags) {
  auto set = makeSet(1, 1);
  auto line = lineOf(set.Get(), 0);
  Counters c;
  // An empty line of width 0 is valid, whereas no used elements for five pixels is an error that
  // even core and repair together don't mend, and no counter moves.
  line->InitLine(0, 0);
  EXPECT_EQ(check(line.Get(), c, 0, 0), S_OK);
  line->SetUncompressedSize(5);
  line->SetUsedSize(0);
  EXPECT_EQ(check(line.Get(), c, 1, 1), E_FAIL);
  EXPECT_EQ(lastError(line.Get()), 4240);
  EXPECT_EQ(c.mem + c.size + c.rle + c.illegal, 0u);
  // Each counter pointer is required and a null one gives error 7, while the table may be null.
  EXPECT_EQ(line->Check(0, 0, nullptr, &c.size, &c.rle, &c.illegal, nullptr), E_FAIL);
  EXPECT_EQ(lastError(line.Get()), 7);

  // Expanded, used size below the uncompressed size: repaired and still reported.
  setRaw<std::uint8_t>(line.Get(), {1, 2, 3}, 5, 0);
  Counters e;
  // Repair repeats the last pixel, 3, to fill the two missing places. With core 0 this size fault
  // still fails the call, although the compressed faults above succeed once repaired.
  EXPECT_EQ(check(line.Get(), e, 0, 1), E_FAIL);
  EXPECT_EQ(lastError(line.Get()), 4240);
  EXPECT_EQ(e.size, 1u);
  EXPECT_EQ(bytesOf<std::uint8_t>(line.Get()), (B{1, 2, 3, 3, 3}));

  // Only counting: every fault counted, success.
  setRaw<std::uint8_t>(line.Get(), {0x80, 1, 2}, 5, 1);
  Counters k;
  // The whole-line literal holds two pixels where five are claimed, which counts as one fault, not
  // one per missing pixel.
  EXPECT_EQ(check(line.Get(), k, 1, 0), S_OK);
  EXPECT_EQ(k.rle, 1u);
}

TEST(LineCheck, AllocBelowUsedIsAMemoryFault) {
  auto set = makeSet(1, 1);
  auto line = lineOf(set.Get(), 0);
  line->InitLine(600, 0);
  line->SetAllocSize(256);  // claims less than it uses: nothing past 256 may be read
  Counters c;
  EXPECT_EQ(check(line.Get(), c, 0, 0), E_FAIL);
  EXPECT_EQ(lastError(line.Get()), 4241);
  Counters k;
  EXPECT_EQ(check(line.Get(), k, 1, 0), S_OK);
  EXPECT_EQ(k.mem, 1u);
  Counters r;
  // Repair must bring the allocation up to the 600 elements in use, and the call then succeeds.
  EXPECT_EQ(check(line.Get(), r, 0, 1), S_OK);
  unsigned alloc = 0;
  line->GetAllocSize(&alloc);
  EXPECT_GE(alloc, 600u);
}

TEST(LineCheck, IllegalPixelsByWidth) {
  auto grey16 = makeSet(2, 1);
  auto l16 = lineOf(grey16.Get(), 0);
  // Without a table, 16-bit pixels are legal up to 4095, so only 4096 is counted.
  setRaw<std::uint16_t>(l16.Get(), {0x8000, 4095, 4096}, 2, 1);
  Counters c;
  EXPECT_EQ(check(l16.Get(), c, 0, 0), E_FAIL);
  EXPECT_EQ(lastError(l16.Get()), 4243);
  EXPECT_EQ(c.illegal, 1u);
  // The table has one entry for each 16-bit value, and zero marks a value as illegal. It replaces
  // the built-in limit.
  std::vector<char> table(65536, 1);
  table[4095] = 0;
  Counters t;
  EXPECT_EQ(check(l16.Get(), t, 1, 0, table.data()), S_OK);
  EXPECT_EQ(t.illegal, 1u);  // only the table decides: 4095 now, 4096 not

  // The counter carries into its upper half.
  auto grey8 = makeSet(1, 1);
  auto l8 = lineOf(grey8.Get(), 0);
  setRaw<std::uint8_t>(l8.Get(), {7, 9}, 2, 0);
  std::vector<char> only9(256, 1);
  only9[9] = 0;
  Counters p;
  // The count starts at the largest 32-bit number, and the single illegal 9 takes it to
  // 0x100000000. The repair sets that pixel to 0.
  p.illegal = 0xFFFFFFFFull;
  EXPECT_EQ(check(l8.Get(), p, 0, 1, only9.data()), S_OK);
  EXPECT_EQ(p.illegal, 0x100000000ull);
  EXPECT_EQ(bytesOf<std::uint8_t>(l8.Get()), (B{7, 0}));
}

TEST(LineCheck, EveryThirtyTwoBitValueIsLegalInEveryForm) {
  // A picture pixel holds four bytes, the top one included (0xFF000000 | rgb is an opaque
  // colour): the check counts none of them, with or without a table, and repairs nothing.
  std::mt19937 rng(36);
  std::vector<std::uint32_t> px(300);
  for (auto& v : px) v = static_cast<std::uint32_t>(rng());
  // Two pixels get fixed values so that a full top byte is present whatever the generator returns.
  px[0] = 0xFF000000u | 0x123456u;
  px[1] = 0xFFFFFFFFu;
  auto set = makeSet(4, 1);
  auto line = lineOf(set.Get(), 0);
  // At the narrower widths an all-zero table would make every pixel illegal. With only 256 entries
  // it also can't be indexed by a 32-bit value, so the check must leave it unused here.
  std::vector<char> none(256, 0);
  auto expectLegal = [&](const char* form) {
    SCOPED_TRACE(form);
    // The elements are saved before all eight combinations of core, repair and table, so a change
    // made by any repairing call shows in the comparison after the loops.
    const auto before = bytesOf<std::uint32_t>(line.Get());
    for (char core : {0, 1})
      for (char repair : {0, 1})
        for (char* table : {static_cast<char*>(nullptr), none.data()}) {
          Counters c;
          EXPECT_EQ(check(line.Get(), c, core, repair, table), S_OK);
          EXPECT_EQ(c.illegal, 0u);
        }
    EXPECT_EQ(bytesOf<std::uint32_t>(line.Get()), before);
  };
  ASSERT_EQ(line->InitLine(300, 0), S_OK);
  ASSERT_EQ(line->InsertUncompressedPart(0, px.data(), 0, 300, OptimizeMode_None), S_OK);
  expectLegal("expanded");
  ASSERT_EQ(line->Compress(), S_OK);
  expectLegal("compressed");
  // The first 100 pixels stay random and the other 200 become equal, which gives the line both
  // kinds of segment.
  std::fill(px.begin() + 100, px.end(), 0xFF00FF00u);  // runs as well as literals
  ASSERT_EQ(line->InsertUncompressedPart(0, px.data(), 0, 300, OptimizeMode_Complete), S_OK);
  expectLegal("segments");
  ASSERT_EQ(line->FillLine(0xFF102030u), S_OK);
  expectLegal("uniform");
  EXPECT_EQ(pixelsOf<std::uint32_t>(line.Get()), std::vector<std::uint32_t>(300, 0xFF102030u));
}

TEST(LineCheck, SizeRepairTestsEveryPixelOfTheRebuiltLine) {
  // 100 pixels in an allocation of 256 claiming 1000: the rebuilt line holds 1000 pixels
  // of the last value, and each is tested and repaired.
  auto set = makeSet(1, 1);
  auto line = lineOf(set.Get(), 0);
  ASSERT_EQ(line->InitLine(100, 0), S_OK);
  line->FillLine(9);
  line->SetUncompressedSize(1000);
  unsigned alloc = 0;
  line->GetAllocSize(&alloc);
  // The test depends on this size: 1000 pixels don't fit in 256 elements, so the repair can't
  // simply extend the line in place.
  ASSERT_EQ(alloc, 256u);
  std::vector<char> table(256, 1);
  table[9] = 0;
  Counters c;
  EXPECT_EQ(check(line.Get(), c, 1, 1, table.data()), S_OK);
  EXPECT_EQ(c.size, 1u);
  // The 900 added pixels count along with the original 100, because pixels are tested after the
  // line is rebuilt. All are then set to 0, which this table allows, so the next check finds
  // nothing.
  EXPECT_EQ(c.illegal, 1000u);
  Counters again;
  EXPECT_EQ(check(line.Get(), again, 0, 0, table.data()), S_OK);
  EXPECT_EQ(again.illegal, 0u);
  EXPECT_EQ(pixelsOf<std::uint8_t>(line.Get()), B(1000, 0));
}

}  // namespace line_check_test
