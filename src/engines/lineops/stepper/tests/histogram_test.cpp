// The histogram analyzers against counts of the decoded pixels, on lines of every form; the
// filled region; and values or segments that would count past the bins.
#include <gtest/gtest.h>

#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/histogram_analyzer.h"

namespace histogram_test {

using namespace veyra::test::lineops;

namespace {

// Checks the histogram analyzers by counting the plain pixel vector directly and comparing bins
// and filled region with what the engine finds in a line built from it. The template covers
// one-byte and two-byte pixels, each with the compressed and the expanded variant and with lines
// that arrive in either form. The later tests use hand-written segments to fix the exact results
// for runs, damaged lines and values without a bin. Bins belong to the caller and calls add to
// them, so a comparison needs bins that start at zero.
template <class T>
void countsEqualTheDecodedPixels() {
  const std::size_t bins = sizeof(T) == 1 ? 256 : 4096;
  // Types 1 and 2 are the compressed and expanded one-byte variants, 3 and 4 the two-byte ones.
  const int type = sizeof(T) == 1 ? 1 : 3;
  for (bool compressed : {true, false}) {
    auto a = engine<IHistogramAnalyzer>(CLSID_HistogramAnalyzer, {type + (compressed ? 0 : 1)});
    // 9 is neither possible answer, so a call that leaves it untouched is noticed.
    char c = 9;
    a->IsCompressed(&c);
    EXPECT_EQ(c, compressed ? 1 : 0);
    for (std::vector<T> px : lineFamilies<T>()) {
      // Two-byte values must stay below 4096 or `Do` fails; 5000, for example, becomes 904.
      // One-byte values are unchanged.
      for (T& v : px) v = static_cast<T>(v % bins);
      std::vector<std::uint64_t> want(bins, 0);
      // A line with no non-zero pixel keeps these start values, and the analyzer must report the
      // same pair: lower 0xFFFFFFFF, upper 0.
      std::uint32_t lower = 0xFFFFFFFFu, upper = 0;
      for (std::size_t i = 0; i < px.size(); ++i) {
        ++want[px[i]];
        if (px[i] != 0) {
          lower = std::min<std::uint32_t>(lower, static_cast<std::uint32_t>(i));
          upper = static_cast<std::uint32_t>(i);
        }
      }
      for (bool fromCompressed : {true, false}) {
        SCOPED_TRACE(testing::Message() << "bytes " << sizeof(T) << " n " << px.size() << " compressed " << compressed
                                        << " from " << fromCompressed);
        auto line = lineOf(px, fromCompressed);
        std::vector<std::uint64_t> got(bins, 0);
        ASSERT_EQ(a->Do(line.Get(), got.data()), S_OK);
        EXPECT_EQ(got, want);
        unsigned lo = 1, hi = 1;
        ASSERT_EQ(a->ScanForFilledRegion(line.Get(), &lo, &hi), S_OK);
        EXPECT_EQ(lo, lower);
        EXPECT_EQ(hi, upper);
        // The line is converted in place: after the calls it has the variant's form, whichever
        // form it arrived in.
        EXPECT_EQ(compressedOf(line.Get()), compressed);
      }
    }
  }
}

}  // namespace

TEST(HistogramAnalyzer, CountsAndRegionsEqualTheDecodedPixels) {
  countsEqualTheDecodedPixels<std::uint8_t>();
  countsEqualTheDecodedPixels<std::uint16_t>();
}

TEST(HistogramAnalyzer, RunsCountInOneStepAndCallsAdd) {
  auto a = engine<IHistogramAnalyzer>(CLSID_HistogramAnalyzer, {1});
  // A count of 0 stretches the value 9 over the whole line of 5000, so two calls leave 10000 in
  // bin 9.
  auto uni = rawLine<std::uint8_t>({0, 9}, 5000);
  std::vector<std::uint64_t> bins(256, 0);
  ASSERT_EQ(a->Do(uni.Get(), bins.data()), S_OK);
  ASSERT_EQ(a->Do(uni.Get(), bins.data()), S_OK);
  EXPECT_EQ(bins[9], 10000u);
  unsigned lo = 0, hi = 0;
  ASSERT_EQ(a->ScanForFilledRegion(uni.Get(), &lo, &hi), S_OK);
  EXPECT_EQ(lo, 0u);
  EXPECT_EQ(hi, 4999u);
  auto zero = rawLine<std::uint8_t>({0, 0}, 40);
  ASSERT_EQ(a->ScanForFilledRegion(zero.Get(), &lo, &hi), S_OK);
  EXPECT_EQ(lo, 0xFFFFFFFFu);
  EXPECT_EQ(hi, 0u);
  auto e = engine<IHistogramAnalyzer>(CLSID_HistogramAnalyzer, {2});
  // The first non-zero pixel is at 2 and the last at 4; the zero between them at 3 does not end
  // the region.
  auto line = lineOf(std::vector<std::uint8_t>{0, 0, 5, 0, 7, 0}, false);
  ASSERT_EQ(e->ScanForFilledRegion(line.Get(), &lo, &hi), S_OK);
  EXPECT_EQ(lo, 2u);
  EXPECT_EQ(hi, 4u);
}

TEST(HistogramAnalyzer, ValuesWithoutABinAndDamagedSegmentsFail) {
  auto compressed = engine<IHistogramAnalyzer>(CLSID_HistogramAnalyzer, {3});
  auto expanded = engine<IHistogramAnalyzer>(CLSID_HistogramAnalyzer, {4});
  // The bins are shared by the cases and not cleared between them. Only the literal case contains
  // 4095, so the final count of 1 comes from that one.
  std::vector<std::uint64_t> bins(4096, 0);
  struct Case {
    const char* what;
    IHistogramAnalyzer* analyzer;
    ComPtr<ILineData> line;
  };
  const Case cases[] = {
      {"an expanded value of 4096", expanded.Get(), lineOf(std::vector<std::uint16_t>{1, 4096, 2}, false)},
      {"a run of 0xFFFF", compressed.Get(), rawLine<std::uint16_t>({3, 0xFFFF}, 3)},
      {"a uniform line of 5000", compressed.Get(), rawLine<std::uint16_t>({0, 5000}, 30)},
      {"a literal of 4095 and 4097", compressed.Get(), rawLine<std::uint16_t>({0x8002, 4095, 4097}, 2)},
      {"a run counting past the used elements", compressed.Get(), rawLine<std::uint16_t>({0x8005, 1, 2}, 5)},
      {"segments short of the length", compressed.Get(), rawLine<std::uint16_t>({2, 7}, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.analyzer->Do(c.line.Get(), bins.data()), E_FAIL);
    EXPECT_EQ(lastError(c.analyzer), 3);
  }
  // What was counted before the value without a bin stays counted.
  EXPECT_EQ(bins[4095], 1u);
}

TEST(HistogramAnalyzer, RecordsAndTheColourAnalyzer) {
  // The accepted types are 1 to 4, so these lie just below and just above the range.
  for (int type : {0, 5, 6}) {
    HRESULT hr = S_OK;
    auto c = created(CLSID_HistogramAnalyzer, {type}, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(lastError(c.Get()), 4330);
  }
  ComPtr<ITRCHistogramAnalyzer> trc = createInstance<ITRCHistogramAnalyzer>(CLSID_TRCHistogramAnalyzer);
  ASSERT_TRUE(trc);
  // This analyzer has no creation interface: it takes no record and works as soon as it is
  // instantiated.
  EXPECT_FALSE(ComPtr<IUnknown>(trc.Get()).As<IVeyraCreate>());
  // There is one counter for each value of the low 24 bits. The top byte is ignored, so 0x00102030
  // and 0xFF102030 share a counter and 0x7F000001 counts as 1.
  std::vector<unsigned> counters(1u << 24, 0);
  auto line = lineOf(std::vector<std::uint32_t>{0x00102030u, 0xFF102030u, 0x7F000001u}, true);
  ASSERT_EQ(trc->Do(line.Get(), counters.data()), S_OK);
  EXPECT_EQ(counters[0x102030], 2u);
  EXPECT_EQ(counters[1], 1u);
  auto narrow = lineOf(std::vector<std::uint8_t>{1}, false);
  EXPECT_EQ(trc->Do(narrow.Get(), counters.data()), E_FAIL);
}

}  // namespace histogram_test
