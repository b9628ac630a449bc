// The line copier against a cyclic copy on decoded pixels, and the line flipper against
// reversal, both forms and every pixel width.
#include <gtest/gtest.h>

#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/line_copier.h"

namespace copier_flipper_test {

using namespace veyra::test::lineops;

namespace {

// Gives the engine type number for a pixel width. Widths of 1, 2 and 4 bytes start at 1, 3 and 5,
// and the uncompressed form is one higher, so typeOf(2, false) is 4.
int typeOf(int bytes, bool compressed) { return (bytes == 1 ? 1 : bytes == 2 ? 3 : 5) + (compressed ? 0 : 1); }

// In C++ the remainder takes the sign of p, so n is added and the remainder taken again to land in
// 0 .. n - 1: wrap(-1, 10) goes from -1 to 9. A length of 0 gives 0 instead of a division by zero.
std::int64_t wrap(std::int64_t p, std::int64_t n) { return n ? ((p % n) + n) % n : 0; }

// The reference for the copier. The count is capped at the destination length, so no destination
// pixel is written twice, and a negative count copies nothing. The source must not be empty when
// there is something to copy, since wrap then yields index 0.
template <class T>
std::vector<T> cyclicCopy(const std::vector<T>& src, int s, std::vector<T> dst, int d, int pixels) {
  const std::int64_t S = src.size(), D = dst.size();
  for (std::int64_t i = 0; i < std::min<std::int64_t>(pixels, D); ++i)
    dst[static_cast<std::size_t>(wrap(d + i, D))] = src[static_cast<std::size_t>(wrap(s + i, S))];
  return dst;
}

// Target pixel t + i takes source pixel n - 1 - i, and pairs with either index outside its line
// are skipped, not wrapped. With a source of 5 and n of 8, the first three targets ask for source
// pixels 7, 6 and 5 and so keep their old values.
template <class T>
std::vector<T> mirrored(const std::vector<T>& src, std::vector<T> dst, int t, int n) {
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t si = n - 1 - i, di = std::int64_t{t} + i;
    if (si < static_cast<std::int64_t>(src.size()) && di >= 0 && di < static_cast<std::int64_t>(dst.size()))
      dst[static_cast<std::size_t>(di)] = src[static_cast<std::size_t>(si)];
  }
  return dst;
}

template <class T>
void copierEqualsCyclicCopy() {
  const auto families = lineFamilies<T>();
  auto copier = engine<ILineCopier>(CLSID_LineCopier, {1});
  for (bool out : {true, false}) {
    copier->SetCompressed(out);
    for (std::size_t a = 0; a < families.size(); a += 2) {
      const auto& src = families[a];
      const auto& dst0 = families[families.size() - 1 - a];
      const int S = static_cast<int>(src.size()), D = static_cast<int>(dst0.size());
      // The second case crosses both line ends after one pixel. The third starts below zero and
      // asks for three times the line, which the cap cuts to D. The last has a negative count: no
      // pixel changes, but the destination must still end up in the chosen form.
      const std::tuple<int, int, int> cases[] = {{0, 0, D},         {S - 1, D - 1, 2},          {-1, -2, 3 * D},
                                                 {S / 2, 1, D - 1}, {3 * S + 2, -D, D / 2 + 1}, {1, 0, -4}};
      for (auto [s, d, pixels] : cases) {
        for (bool srcCompressed : {true, false}) {
          // The destination starts in the opposite form to the source, so both output forms are
          // reached from both input forms. The source must come back in the form it had.
          auto sl = lineOf(src, srcCompressed);
          auto dl = lineOf(dst0, !srcCompressed);
          ASSERT_EQ(copier->Do(sl.Get(), s, dl.Get(), d, pixels, OptimizeMode_Joinings), S_OK);
          EXPECT_EQ(compressedOf(dl.Get()), out);
          EXPECT_EQ(compressedOf(sl.Get()), srcCompressed);
          ASSERT_EQ(pixelsOf<T>(dl.Get()), cyclicCopy(src, s, dst0, d, pixels))
              << "bytes " << sizeof(T) << " S " << S << " D " << D << " s " << s << " d " << d << " n " << pixels;
        }
      }
    }
  }
}

template <class T>
void flipperEqualsReversal() {
  const auto families = lineFamilies<T>();
  for (bool compressed : {true, false}) {
    // The flipper's output form follows from the type given at creation, whereas the copier is
    // switched through SetCompressed.
    auto flipper = engine<ILineFlipper>(CLSID_LineFlipper, {typeOf(sizeof(T), compressed)});
    for (std::size_t a = 0; a < families.size(); ++a) {
      const auto& src = families[a];
      const auto& dst0 = families[(a + 5) % families.size()];
      const int S = static_cast<int>(src.size()), D = static_cast<int>(dst0.size());
      // D - S is negative when the source is longer, which clips on the left as -2 does. S + 3
      // asks for three pixels the source lacks, and D - 1 leaves room for a single pixel.
      const std::pair<int, int> cases[] = {{0, S}, {0, S - 1}, {D - S, S}, {1, S + 3}, {-2, S}, {D - 1, 5}, {0, 0}};
      for (auto [t, n] : cases) {
        // Both lines start in the form the flipper does not produce, so the checks below see the
        // source converted too, with its pixels unchanged.
        auto sl = lineOf(src, !compressed);
        auto dl = lineOf(dst0, !compressed);
        ASSERT_EQ(flipper->Do(sl.Get(), dl.Get(), t, n, OptimizeMode_None), S_OK);
        EXPECT_EQ(compressedOf(dl.Get()), compressed);
        EXPECT_EQ(compressedOf(sl.Get()), compressed);
        ASSERT_EQ(pixelsOf<T>(dl.Get()), mirrored(src, dst0, t, n))
            << "bytes " << sizeof(T) << " S " << S << " D " << D << " t " << t << " n " << n << " c " << compressed;
        ASSERT_EQ(pixelsOf<T>(sl.Get()), src);
      }
      // In place, the whole line.
      auto self = lineOf(src, compressed);
      // Source and destination are one object here, so a flipper that read pixels it had already
      // overwritten would fail the comparison.
      ASSERT_EQ(flipper->Do(self.Get(), self.Get(), 0, S, OptimizeMode_Joinings), S_OK);
      EXPECT_EQ(pixelsOf<T>(self.Get()), std::vector<T>(src.rbegin(), src.rend()));
    }
  }
}

}  // namespace

TEST(LineCopier, CopiesCyclicallyAcrossBothEndsIntoTheChosenForm) {
  copierEqualsCyclicCopy<std::uint8_t>();
  copierEqualsCyclicCopy<std::uint16_t>();
  copierEqualsCyclicCopy<std::uint32_t>();
}

TEST(LineCopier, SplitsAtBothLineEnds) {
  std::vector<std::uint8_t> src(10), dst(4, 0);
  for (int i = 0; i < 10; ++i) src[i] = static_cast<std::uint8_t>(10 + i);
  // The copier's creation type does not tie it to a pixel width: 6 handles 8-bit lines here, as 1
  // serves the three widths above.
  auto copier = engine<ILineCopier>(CLSID_LineCopier, {6});
  auto s = lineOf(src, true), d = lineOf(dst, false);
  ASSERT_EQ(copier->Do(s.Get(), 8, d.Get(), 3, 4, OptimizeMode_None), S_OK);
  // The source holds 10 .. 19. Reading from 8 gives 18, 19, 10, 11, and writing from 3 puts 18 in
  // the last place and the other three in places 0 to 2.
  EXPECT_EQ(pixelsOf<std::uint8_t>(d.Get()), (std::vector<std::uint8_t>{19, 10, 11, 18}));
  EXPECT_FALSE(compressedOf(d.Get()));
}

TEST(LineCopier, AnEmptySourceIsRefusedBeforeTheDestinationChanges) {
  auto copier = engine<ILineCopier>(CLSID_LineCopier, {1});
  auto empty = lineOf(std::vector<std::uint8_t>{}, false);
  auto d = lineOf(std::vector<std::uint8_t>{1, 2, 3}, false);
  EXPECT_EQ(copier->Do(empty.Get(), 0, d.Get(), 0, 2, OptimizeMode_None), E_FAIL);
  EXPECT_EQ(lastError(copier.Get()), 3);
  EXPECT_FALSE(compressedOf(d.Get()));
  // An empty destination copies nothing.
  auto e2 = lineOf(std::vector<std::uint8_t>{}, false);
  EXPECT_EQ(copier->Do(d.Get(), 0, e2.Get(), 0, 2, OptimizeMode_None), S_OK);
  // A null line has its own error code, 7, apart from the 3 of an empty source.
  EXPECT_EQ(copier->Do(nullptr, 0, d.Get(), 0, 2, OptimizeMode_None), E_FAIL);
  EXPECT_EQ(lastError(copier.Get()), 7);
}

TEST(LineFlipper, MirrorsSegmentsInPlaceOfPixels) {
  auto flipper = engine<ILineFlipper>(CLSID_LineFlipper, {1});
  auto src = rawLine<std::uint8_t>({0x04, 0x09, 0x82, 0x01, 0x02}, 6);
  auto dst = lineOf(std::vector<std::uint8_t>(6, 0), true);
  ASSERT_EQ(flipper->Do(src.Get(), dst.Get(), 0, 6, OptimizeMode_None), S_OK);
  // The order of the segments is reversed, and so are the two pixels inside the 0x82 segment,
  // while the pair 0x04 0x09 moves as it is.
  EXPECT_EQ(elementsOf<std::uint8_t>(dst.Get()), (std::vector<std::uint8_t>{0x82, 0x02, 0x01, 0x04, 0x09}));
  auto uni = rawLine<std::uint8_t>({0, 7}, 300);
  auto d2 = lineOf(std::vector<std::uint8_t>(300, 1), true);
  ASSERT_EQ(flipper->Do(uni.Get(), d2.Get(), 0, 300, OptimizeMode_None), S_OK);
  // A line of one segment reads the same in both directions, so its elements come out unchanged at
  // 300 pixels.
  EXPECT_EQ(elementsOf<std::uint8_t>(d2.Get()), (std::vector<std::uint8_t>{0, 7}));
}

TEST(LineFlipper, EqualsReversalAndClipsRangesThatDoNotFit) {
  flipperEqualsReversal<std::uint8_t>();
  flipperEqualsReversal<std::uint16_t>();
  flipperEqualsReversal<std::uint32_t>();
}

}  // namespace copier_flipper_test
