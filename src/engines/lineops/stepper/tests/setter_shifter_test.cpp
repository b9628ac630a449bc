// The line setter against a cyclic set on the decoded pixels, and the line shifter on
// both forms.
#include <gtest/gtest.h>

#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/line_setter.h"

namespace setter_shifter_test {

using namespace veyra::test::lineops;

namespace {

// Odd types are compressed and the even type after each is expanded: two bytes expanded is 3 + 1 =
// 4.
int typeOf(int bytes, bool compressed) { return (bytes == 1 ? 1 : bytes == 2 ? 3 : 5) + (compressed ? 0 : 1); }

// The expected result, with an inclusive end: on 10 pixels, 8 to 11 sets 8, 9, 0 and 1. An end
// before the start sets nothing.
template <class T>
std::vector<T> cyclicSet(std::vector<T> px, int start, int end, T v) {
  const std::int64_t n = static_cast<std::int64_t>(px.size());
  // Widened before subtracting, so that the count cannot overflow an int.
  const std::int64_t c = std::int64_t{end} - start + 1;
  if (n == 0 || c <= 0) return px;
  // The remainder in C++ keeps the sign of the dividend, so n is added before the second one: for
  // n = 10, -3 becomes 7. Stopping at n pixels avoids going round again on long ranges.
  for (std::int64_t i = 0; i < std::min(c, n); ++i) px[static_cast<std::size_t>((((start + i) % n) + n) % n)] = v;
  return px;
}

template <class T>
void setterEqualsCyclicSet() {
  for (bool compressed : {true, false}) {
    auto setter = engine<ILineSetter>(CLSID_LineSetter, {typeOf(sizeof(T), compressed)});
    for (const std::vector<T>& px : lineFamilies<T>()) {
      const int n = static_cast<int>(px.size());
      // The setter is given the full 32-bit colour whatever the width; the expectation uses its
      // low part, 0xEF for bytes and 0xCDEF for 16 bits.
      const T v = static_cast<T>(0x00ABCDEF);
      // Among these, {5, 4} is empty, {2, n + 1} covers exactly n pixels from pixel 2 on, {-2n -
      // 1, -2n + 2} is four pixels that start at the last one after taking off whole turns, and
      // {1, 3n} goes round three times.
      const std::pair<int, int> ranges[] = {
          {0, 0}, {n - 1, n}, {n - 2, n + 1},           {-1, -1},  {-3, 1}, {n / 2, n / 2 + 2},
          {5, 4}, {2, n + 1}, {-2 * n - 1, -2 * n + 2}, {1, 3 * n}};
      for (auto [s, e] : ranges) {
        for (bool fromCompressed : {true, false}) {
          auto line = lineOf(px, fromCompressed);
          ASSERT_EQ(setter->Do(line.Get(), s, e, 0x00ABCDEF, 1), S_OK);
          // Checked for the empty range too: a call that sets no pixel still brings the line into
          // the instance's form.
          EXPECT_EQ(compressedOf(line.Get()), compressed);
          ASSERT_EQ(pixelsOf<T>(line.Get()), cyclicSet(px, s, e, v))
              << "bytes " << sizeof(T) << " n " << n << " range " << s << ".." << e << " compressed " << compressed;
        }
      }
    }
  }
}

}  // namespace

TEST(LineSetter, SetsTheCyclicRangeOnBothFormsAndLeavesTheLineInItsOwn) {
  setterEqualsCyclicSet<std::uint8_t>();
  setterEqualsCyclicSet<std::uint16_t>();
  setterEqualsCyclicSet<std::uint32_t>();
}

TEST(LineSetter, RangeOverTheEndAndWholeLine) {
  const std::vector<std::uint8_t> px(10, 1);
  auto c = engine<ILineSetter>(CLSID_LineSetter, {1});
  auto line = lineOf(px, true);
  // Runs over the end: pixels 8 and 9, then 0 and 1.
  ASSERT_EQ(c->Do(line.Get(), 8, 11, 5, 0), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(line.Get()), (std::vector<std::uint8_t>{5, 5, 1, 1, 1, 1, 1, 1, 5, 5}));
  // A range of at least the length makes the one-colour form.
  ASSERT_EQ(c->Do(line.Get(), 3, 12, 9, 0), S_OK);
  // 3 to 12 is exactly ten pixels, the whole line although it starts at 3. The result is the zero
  // header and the colour, with no count.
  EXPECT_EQ(elementsOf<std::uint8_t>(line.Get()), (std::vector<std::uint8_t>{0, 9}));
  // The colour is cut to the pixel width.
  auto e = engine<ILineSetter>(CLSID_LineSetter, {4});
  auto wide = lineOf(std::vector<std::uint16_t>(3, 0), false);
  ASSERT_EQ(e->Do(wide.Get(), 0, 0, 0x12345, 0), S_OK);
  EXPECT_EQ(pixelsOf<std::uint16_t>(wide.Get())[0], 0x2345);
}

// The same mistake can carry different error numbers in the two instances, so a caller should not
// expect one number for a missing line.
TEST(LineSetter, RefusesMissingAndForeignLines) {
  auto e = engine<ILineSetter>(CLSID_LineSetter, {2});
  auto c = engine<ILineSetter>(CLSID_LineSetter, {1});
  EXPECT_EQ(e->Do(nullptr, 0, 1, 0, 0), E_FAIL);
  // The expanded instance reports a missing line as 4244, the compressed one below as 3.
  EXPECT_EQ(lastError(e.Get()), 4244);
  EXPECT_EQ(c->Do(nullptr, 0, 1, 0, 0), E_FAIL);
  EXPECT_EQ(lastError(c.Get()), 3);
  // Four-byte pixels given to a byte setter: the width is refused even though the line is expanded
  // as the instance wants.
  auto wide = lineOf(std::vector<std::uint32_t>(4, 1), false);
  EXPECT_EQ(e->Do(wide.Get(), 0, 3, 0, 0), E_FAIL);
  EXPECT_EQ(lastError(e.Get()), 4245);
  // One run of five in a line of nine pixels. Both instances need to walk the segments, one to
  // edit them and one to expand them, so both refuse.
  auto damaged = rawLine<std::uint8_t>({0x05, 1}, 9);
  EXPECT_EQ(c->Do(damaged.Get(), 0, 1, 0, 0), E_FAIL);
  EXPECT_EQ(lastError(c.Get()), 3);
  EXPECT_EQ(e->Do(damaged.Get(), 0, 1, 0, 0), E_FAIL);
  char flag = 0;
  _EPixmapType t{};
  c->IsCompressed(&flag);
  c->GetPixmapType(&t);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(t, PixmapType_L08Compressed);
}

TEST(LineShifter, ShiftsEveryValueOfBothForms) {
  // Bits shifted out of the pixel are lost: 0x0123 to the left gives 0x2300 in 16 bits and not
  // 0x12300, and a byte becomes 0 in either direction.
  struct Case {
    int bytes;
    std::uint32_t value;
    _EShiftMode mode;
    std::uint32_t want;
  } cases[] = {{2, 0x0123, ShiftMode_8BitLeft, 0x2300},
               {2, 0x0123, ShiftMode_8BitRight, 0x0001},
               {4, 0x11223344, ShiftMode_8BitRight, 0x00112233},
               {4, 0x11223344, ShiftMode_8BitLeft, 0x22334400},
               {1, 0xFF, ShiftMode_8BitRight, 0},
               {1, 0xFF, ShiftMode_8BitLeft, 0}};
  for (const Case& c : cases) {
    for (bool compressed : {true, false}) {
      auto shifter = engine<ILineShifter>(CLSID_LineShifter, {typeOf(c.bytes, compressed)});
      ComPtr<ILineData> line = makeLine(c.bytes);
      line->InitLine(4, 0);
      // The zero at pixel 2 separates the equal values, so the compressed line needs more than one
      // segment and zero is seen to stay zero.
      for (unsigned i = 0; i < 4; ++i) line->SetPixel(i, i == 2 ? 0 : c.value);
      if (compressed) line->Compress();
      ASSERT_EQ(shifter->Do(line.Get(), c.mode, 0), S_OK);
      EXPECT_EQ(compressedOf(line.Get()), compressed);
      // Cleared first, so that bytes which GetPixel may leave alone read as zero when a narrow
      // pixel is compared as 32 bits.
      std::uint32_t got[4] = {};
      for (unsigned i = 0; i < 4; ++i) line->GetPixel(i, reinterpret_cast<char*>(&got[i]));
      EXPECT_EQ(got[0], c.want) << c.bytes << " " << compressed;
      EXPECT_EQ(got[2], 0u);
      EXPECT_EQ(got[3], c.want);
    }
  }
}

TEST(LineShifter, CompressedSegmentsShiftLikeTheDecodedPixels) {
  auto shifter = engine<ILineShifter>(CLSID_LineShifter, {3});
  // 40000 is above 32767, the largest count that fits beside the literal bit of a 16-bit header.
  for (const auto& px : lineFamilies<std::uint16_t>(40000)) {
    auto line = lineOf(px, true);
    const auto before = elementsOf<std::uint16_t>(line.Get());
    ASSERT_EQ(shifter->Do(line.Get(), ShiftMode_8BitRight, 0), S_OK);
    std::vector<std::uint16_t> want(px);
    for (auto& v : want) v = static_cast<std::uint16_t>(v >> 8);
    EXPECT_EQ(pixelsOf<std::uint16_t>(line.Get()), want);
    // With the last argument 0 the segments keep their layout, even where neighbours become equal
    // by the shift.
    EXPECT_EQ(elementsOf<std::uint16_t>(line.Get()).size(), before.size());
  }
  // A one-colour line keeps its header; the optimise flag joins what became equal.
  auto uni = rawLine<std::uint16_t>({0, 0x0456}, 50);
  // 0x0456 moves to 0x45600 and is cut to 0x5600; the header 0 is no pixel and must not be
  // shifted.
  shifter->Do(uni.Get(), ShiftMode_8BitLeft, 0);
  EXPECT_EQ(elementsOf<std::uint16_t>(uni.Get()), (std::vector<std::uint16_t>{0, 0x5600}));
  // 0x0101 and 0x0102 both become 1. With the flag set, the two runs then take fewer than the four
  // elements they had.
  auto two = rawLine<std::uint16_t>({3, 0x0101, 3, 0x0102}, 6);
  shifter->Do(two.Get(), ShiftMode_8BitRight, 1);
  EXPECT_EQ(pixelsOf<std::uint16_t>(two.Get()), std::vector<std::uint16_t>(6, 1));
  EXPECT_LT(elementsOf<std::uint16_t>(two.Get()).size(), 4u);
}

TEST(LineShifter, RefusesUnknownModesAndLinesOfTheOtherForm) {
  auto c = engine<ILineShifter>(CLSID_LineShifter, {3});
  auto e = engine<ILineShifter>(CLSID_LineShifter, {4});
  auto line = lineOf(std::vector<std::uint16_t>{0x0100, 0x0200, 0x0300}, true);
  EXPECT_EQ(c->Do(line.Get(), static_cast<_EShiftMode>(2), 0), E_FAIL);
  // The line fits this instance, so the mode alone is at fault, reported as 8.
  EXPECT_EQ(lastError(c.Get()), 8);
  EXPECT_EQ(e->Do(line.Get(), static_cast<_EShiftMode>(2), 0), E_FAIL);
  // Here both the mode and the form are wrong, and the form is reported: the line is checked
  // before the mode.
  EXPECT_EQ(lastError(e.Get()), 4245);
  // The expanded instance does not walk a compressed buffer as pixels.
  const auto before = elementsOf<std::uint16_t>(line.Get());
  EXPECT_EQ(e->Do(line.Get(), ShiftMode_8BitRight, 0), E_FAIL);
  EXPECT_EQ(lastError(e.Get()), 4245);
  EXPECT_EQ(elementsOf<std::uint16_t>(line.Get()), before);
  // An expanded line gets past that check, so the unknown mode now gives 8.
  auto expanded = lineOf(std::vector<std::uint16_t>{1, 2}, false);
  EXPECT_EQ(e->Do(expanded.Get(), static_cast<_EShiftMode>(-1), 0), E_FAIL);
  EXPECT_EQ(lastError(e.Get()), 8);
  EXPECT_EQ(c->Do(nullptr, ShiftMode_8BitRight, 0), E_FAIL);
  EXPECT_EQ(lastError(c.Get()), 3);
  // A literal of three with only two values behind it.
  auto damaged = rawLine<std::uint16_t>({0x8003, 1, 2}, 3);
  EXPECT_EQ(c->Do(damaged.Get(), ShiftMode_8BitRight, 0), E_FAIL);
  EXPECT_EQ(lastError(c.Get()), 3);
  // The refusal comes before any write; a shift begun on the literal would have turned 1 and 2
  // into 0.
  EXPECT_EQ(elementsOf<std::uint16_t>(damaged.Get()), (std::vector<std::uint16_t>{0x8003, 1, 2}));
}

}  // namespace setter_shifter_test
