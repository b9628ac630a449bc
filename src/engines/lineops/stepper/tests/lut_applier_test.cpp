// The look-up-table appliers: tables from curves against the nearest-sample rule, ranges of
// codec-made lines of every form against netpbm's pamlookup, the segment walk on damaged
// streams, the 32-bit mappers, and the arguments each refuses.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <climits>
#include <cmath>

#include "engines/lineops/stepper/lut_segments_p.h"
#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/lut_applier.h"
#include "platform/memory.h"
#include "testsupport/shell_pipeline.h"

using namespace veyra::test::lineops;

namespace lut_test {

// Halves go away from zero on either side: 127.5 gives 128 and -0.5 gives -1.
double nearest(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

// Entry i takes the curve's nearest sample, rescaled and cut to the largest entry.
std::vector<unsigned> tableByRule(const std::vector<unsigned short>& graph, int maxValue, unsigned N) {
  const double M = N - 1;
  std::vector<unsigned> t(N);
  for (unsigned i = 0; i < N; ++i) {
    // The position is cut to the last sample, because rounding can reach the graph's size. With 2
    // samples and 256 entries, entry 64 sits at 0.5 and takes sample 1, while entry 192 sits at
    // 1.5, rounds to 2 and is held at 1.
    const double k = std::min<double>(nearest(double(graph.size()) * i / N), graph.size() - 1.0);
    // A sample above the full scale would overshoot the table's range: 2 with a maxValue of 1
    // rescales to 510 for a byte table and is cut to 255.
    t[i] = static_cast<unsigned>(std::min(M, nearest(graph[std::size_t(k)] * M / maxValue)));
  }
  return t;
}

// Starts from a null table, so PrepareGraph supplies the memory and the caller frees it with
// CoTaskMemFree after copying. T has to fit the applier's type: bytes are read as 256 entries,
// anything wider as 4096. The failure check is an EXPECT since gtest's ASSERT macros cannot be
// used in a function that returns a value.
template <class T>
std::vector<unsigned> tableOf(ILutApplierLUT* lut, std::vector<unsigned short> graph, int maxValue) {
  void* table = nullptr;
  EXPECT_EQ(lut->PrepareGraph(graph.data(), int(graph.size()), maxValue, &table), S_OK);
  const T* t = static_cast<const T*>(table);
  std::vector<unsigned> out(t, t + (sizeof(T) == 1 ? 256 : 4096));
  CoTaskMemFree(table);
  return out;
}

// A plain PGM row, as pamlookup reads it.
QByteArray plainRow(const std::vector<unsigned>& v, unsigned maxval) {
  // The header gives the width, a height of 1 and the maxval. One value per line keeps the text
  // within the short lines the plain format asks for.
  QByteArray b =
      QByteArray("P2\n") + QByteArray::number(qsizetype(v.size())) + " 1\n" + QByteArray::number(maxval) + "\n";
  for (unsigned x : v) b += QByteArray::number(x) + "\n";
  return b;
}

// Folding the whitespace first leaves one separator between tokens, and the first four tokens
// (magic, width, height, maxval) are skipped. Empty input gives an empty vector, so a failed
// pipeline shows up as a wrong size at the caller.
std::vector<unsigned> plainValues(const QByteArray& pgm) {
  const QList<QByteArray> t = pgm.simplified().split(' ');
  std::vector<unsigned> v;
  for (qsizetype i = 4; i < t.size(); ++i) v.push_back(t[i].toUInt());
  return v;
}

// The QFile closes as it goes out of scope, which flushes the bytes before another process opens
// the file. A failed ASSERT leaves only this function; the caller carries on.
void writeFile(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// Joins the pixels of the families into one row, so pamlookup runs once per pixel width, then
// compares each line with its own slice of that result.
template <class T>
void rangesEqualPamlookup() {
  // Sixteen-bit lines are looked up in 4096 entries, so their pixels have to be brought below that
  // before the comparison.
  constexpr unsigned N = sizeof(T) == 1 ? 256 : 4096;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A fixed seed gives the same table on each run, so a failure can be repeated.
  std::mt19937 rng(21);
  std::vector<unsigned> table(N);
  for (auto& e : table) e = rng() % N;
  // Runs and literals of the largest segment count of either width.
  std::vector<std::vector<T>> families = lineFamilies<T>(sizeof(T) == 1 ? 300 : 40000);
  // The loop below reduces the values in place as well as collecting them, so the appliers and
  // pamlookup see the same pixels and no index reaches past the table. Byte values are unchanged
  // by the reduction.
  std::vector<unsigned> all;
  for (auto& f : families)
    for (T& v : f) all.push_back(v %= N);
  // The table is a row of N samples and the index row has a maxval of N - 1, so an index value
  // names exactly one column.
  writeFile(dir.filePath("lut.pgm"), plainRow(table, N - 1));
  writeFile(dir.filePath("line.pgm"), plainRow(all, N - 1));
  const auto peer = plainValues(veyra::test::runPipeline(
      QString("pamlookup -lookupfile=%1 %2 | pamtopnm -plain").arg(dir.filePath("lut.pgm"), dir.filePath("line.pgm"))));
  // Has to stop the test on a mismatch, since the slices below index peer without a check.
  ASSERT_EQ(peer.size(), all.size());
  // The applier reads its table in the pixel's own width, so the entries are narrowed to T; they
  // fit, being below N.
  std::vector<T> entries(table.begin(), table.end());
  // Offset of the current line's first pixel in the joined row.
  std::size_t first = 0;
  for (const auto& px : families) {
    const int n = int(px.size());
    // Whole line, all but the first pixel, a middle part, the last pixel and nothing. For a line
    // of one pixel the second pair is {1, 0}, an empty range that starts at the length and still
    // has to succeed.
    const std::pair<int, int> ranges[] = {{0, n}, {1, n - 1}, {n / 3, n / 2}, {n - 1, 1}, {0, 0}};
    for (auto [start, count] : ranges) {
      if (count < 0 || start + count > n) continue;
      std::vector<T> want = px;
      // Pixels outside the range keep their old value, so a write that strays past either end
      // shows as a difference.
      for (int i = start; i < start + count; ++i) want[std::size_t(i)] = T(peer[first + std::size_t(i)]);
      for (bool instance : {true, false})
        for (bool from : {true, false}) {
          // Types 1 and 2 are the compressed and expanded byte instances, 3 and 4 the same for
          // 16-bit pixels. The form of the incoming line is chosen apart from this, which gives
          // the four combinations.
          auto lut = engine<ILutApplierLUT>(CLSID_LutApplierLUT, {(sizeof(T) == 1 ? 1 : 3) + (instance ? 0 : 1)});
          auto line = lineOf(px, from);
          // Starts at a value other than 0, so the check below proves that Do wrote the flag.
          char damaged = 9;
          ASSERT_EQ(lut->Do(line.Get(), start, count, entries.data(), OptimizeMode_Complete, &damaged), S_OK);
          EXPECT_EQ(damaged, 0);
          // The instance decides the resulting form, whichever form the line arrived in.
          EXPECT_EQ(compressedOf(line.Get()), instance);
          ASSERT_EQ(pixelsOf<T>(line.Get()), want)
              << "bytes " << sizeof(T) << " n " << n << " range " << start << "+" << count << " from " << from;
        }
    }
    // Must advance by the full line length, whatever ranges were tried, or the following lines
    // compare with the wrong slice.
    first += px.size();
  }
}

}  // namespace lut_test

using namespace lut_test;

TEST(LutApplierLUT, TablesFollowTheNearestSampleRule) {
  std::mt19937 rng(4);
  for (int type : {2, 4}) {
    const unsigned N = type == 2 ? 256 : 4096;
    auto lut = engine<ILutApplierLUT>(CLSID_LutApplierLUT, {type});
    // Sizes far below the entry count, one either side of 256, equal to the larger table and above
    // it, so that samples are repeated, matched one to one and skipped.
    for (int size : {2, 255, 256, 257, 4096, 5000})
      for (int maxValue : {1, 255, 4095}) {
        std::vector<unsigned short> graph(static_cast<std::size_t>(size));
        // Up to twice the full scale: values above it give the largest entry.
        for (auto& g : graph) g = static_cast<unsigned short>(rng() % (2 * maxValue + 1));
        // The element width has to follow the type, or the table would be read with the wrong
        // entry size and count.
        const auto got = type == 2 ? tableOf<std::uint8_t>(lut.Get(), graph, maxValue)
                                   : tableOf<std::uint16_t>(lut.Get(), graph, maxValue);
        ASSERT_EQ(got, tableByRule(graph, maxValue, N)) << "entries " << N << " size " << size << " max " << maxValue;
      }
  }
}

// Checks values worked out by hand, so that an error shared by the applier and tableByRule would
// still show.
TEST(LutApplierLUT, TheWrittenTablesHold) {
  auto lut8 = engine<ILutApplierLUT>(CLSID_LutApplierLUT, {1});
  auto lut12 = engine<ILutApplierLUT>(CLSID_LutApplierLUT, {4});
  std::vector<unsigned short> curve(256), wide(4096);
  for (unsigned i = 0; i < 256; ++i) curve[i] = static_cast<unsigned short>(255 - i);
  for (unsigned i = 0; i < 4096; ++i) wide[i] = static_cast<unsigned short>(i);
  // As many samples as entries and an equal full scale: the table is the curve itself.
  const auto same = tableOf<std::uint8_t>(lut8.Get(), curve, 255);
  for (unsigned i = 0; i < 256; ++i) EXPECT_EQ(same[i], curve[i]);
  EXPECT_EQ(tableOf<std::uint16_t>(lut12.Get(), wide, 4095), std::vector<unsigned>(wide.begin(), wide.end()));
  // 256 samples over 4096 entries put entry i at i / 16. Entry 4072 is at 254.5 and rounds to
  // sample 255; entry 4071 is at 254.44 and stays with sample 254.
  const auto spread = tableOf<std::uint16_t>(lut12.Get(), curve, 255);
  for (unsigned i = 4072; i < 4096; ++i) EXPECT_EQ(spread[i], 0u) << i;  // sample 255 holds 0
  EXPECT_EQ(spread[4071], 16u);                                          // sample 254 holds 1, rescaled 16.06
  // 255 / 2 = 127.5 goes up.
  EXPECT_EQ(tableOf<std::uint8_t>(lut8.Get(), {1, 1}, 2)[0], 128u);
}

TEST(LutApplierLUT, RangesEqualPamlookupInBothFormsAndStayInTheInstancesForm) {
  rangesEqualPamlookup<std::uint8_t>();
  rangesEqualPamlookup<std::uint16_t>();
}

TEST(LutApplierLUT, RunsCostOneLookUpAndADamagedSegmentStopsTheWalk) {
  // Seven runs of 127 and one of 111 make 7 * 127 + 111 = 1000 pixels in eight segments. The top
  // bit marks a literal, so a byte run holds at most 127.
  std::vector<std::uint8_t> runs;
  for (int i = 0; i < 7; ++i) runs.insert(runs.end(), {127, 7});
  runs.insert(runs.end(), {111, 7});
  int lookUps = 0;
  // Counts its calls and returns the value plus one, so the tests see both how often an entry was
  // looked up and which elements were changed.
  auto count = [&](std::uint8_t v) { return ++lookUps, std::uint8_t(v + 1); };
  ASSERT_TRUE(veyra::lineops::stepper::mapSegments(runs.data(), runs.size(), 1000, count));
  EXPECT_EQ(lookUps, 8);
  // A literal of three, then a run whose value lies past the used elements.
  std::vector<std::uint8_t> damaged = {0x83, 1, 2, 3, 5, 9};
  // Only five of the six elements count as used. The counts 3 + 5 do add up to the 8 pixels, so
  // the missing run value is the sole reason to refuse.
  EXPECT_FALSE(veyra::lineops::stepper::mapSegments(damaged.data(), 5, 8, count));
  // The walk changes the buffer as it goes: the literal before the damage is already mapped, while
  // the 9 behind the used elements is untouched.
  EXPECT_EQ(damaged, (std::vector<std::uint8_t>{0x83, 2, 3, 4, 5, 9}));
  // A literal of one, then a count of zero. Zero is a valid header only at the front, where it
  // means one colour for the whole line.
  std::vector<std::uint8_t> zero = {0x81, 1, 0, 4};
  EXPECT_FALSE(veyra::lineops::stepper::mapSegments(zero.data(), zero.size(), 8, count));
  // The two whole forms are mapped without a walk; their data must fit.
  std::vector<std::uint8_t> uniform = {0, 4}, literal = {0x80, 1, 2, 3};
  // Neither header carries a count; the pixel count comes from the argument. Two elements
  // therefore serve 5000 pixels, while the literal needs one element per pixel behind its header.
  EXPECT_TRUE(veyra::lineops::stepper::mapSegments(uniform.data(), 2, 5000, count));
  EXPECT_TRUE(veyra::lineops::stepper::mapSegments(literal.data(), 4, 3, count));
  EXPECT_EQ(uniform[1], 5);
  EXPECT_EQ(literal, (std::vector<std::uint8_t>{0x80, 2, 3, 4}));
}

TEST(LutApplierLUT, TwelveBitPixelsAboveTheScaleTakeTheLastEntry) {
  std::vector<std::uint16_t> table(4096);
  // Halved entries make the last one 2047, the result expected for 4095 and for anything above it.
  // Indexing with 0xFFFF directly would read far past the 4096 entries.
  for (unsigned i = 0; i < 4096; ++i) table[i] = static_cast<std::uint16_t>(i / 2);
  for (int type : {3, 4}) {
    auto lut = engine<ILutApplierLUT>(CLSID_LutApplierLUT, {type});
    auto line = lineOf(std::vector<std::uint16_t>{4095, 4096, 0xFFFF, 0xFFFF, 10}, type == 3);
    char damaged = 0;
    ASSERT_EQ(lut->Do(line.Get(), 0, 5, table.data(), OptimizeMode_None, &damaged), S_OK);
    EXPECT_EQ(pixelsOf<std::uint16_t>(line.Get()), (std::vector<std::uint16_t>{2047, 2047, 2047, 2047, 5}));
  }
}

TEST(LutApplierLUT, RefusesMissingArgumentsRangesAndDamagedLines) {
  // Filled with 1, a value that px does not hold, so a single mapped pixel would break the
  // comparison with px.
  std::vector<std::uint8_t> table(256, 1);
  const std::vector<std::uint8_t> px = {5, 5, 5, 6, 7, 8, 9, 9};
  for (int type : {1, 2}) {
    auto lut = engine<ILutApplierLUT>(CLSID_LutApplierLUT, {type});
    char flag = 0;
    // The three bools say which arguments are passed and which are null; bytes is the line's pixel
    // width.
    struct Case {
      int start, count;
      bool line, table, flag;
      int bytes, error;
    };
    // {-1, 2} ends inside the line, so a test of the end alone would let it through. {7, 2} ends
    // at 9 of 8 pixels. INT_MAX twice overflows an int sum, so the bound has to be tested without
    // adding in int. The last case has a good range but the wrong pixel width.
    const Case cases[] = {{0, 8, false, true, true, 1, 3},
                          {0, 8, true, false, true, 1, 3},
                          {0, 8, true, true, false, 1, 3},
                          {-1, 2, true, true, true, 1, 3},
                          {7, 2, true, true, true, 1, 3},
                          {0, -1, true, true, true, 1, 3},
                          {INT_MAX, INT_MAX, true, true, true, 1, 3},
                          {0, 8, true, true, true, 2, 4245}};
    for (const Case& c : cases) {
      auto line = c.bytes == 1 ? lineOf(px, true) : lineOf(std::vector<std::uint16_t>(8, 1), true);
      EXPECT_EQ(lut->Do(c.line ? line.Get() : nullptr, c.start, c.count, c.table ? table.data() : nullptr,
                        OptimizeMode_None, c.flag ? &flag : nullptr),
                E_FAIL);
      EXPECT_EQ(lastError(lut.Get()), c.error) << c.start << " " << c.count;
      // A refused call leaves the pixels as they were.
      if (c.bytes == 1) {
        EXPECT_EQ(pixelsOf<std::uint8_t>(line.Get()), px);
      }
    }
    // A run of three, then a literal that announces two values and has one. The length of 5 agrees
    // with the counts, so only the walk over the elements finds the damage.
    auto damaged = rawLine<std::uint8_t>({3, 5, 0x82, 1}, 5);
    EXPECT_EQ(lut->Do(damaged.Get(), 0, 5, table.data(), OptimizeMode_None, &flag), E_FAIL);
    EXPECT_EQ(lastError(lut.Get()), 3);
    // Curves without samples or without a full scale make no table; the old one stays.
    unsigned short graph[2] = {1, 2};
    // A real allocation, because the successful call below releases it.
    void* kept = CoTaskMemAlloc(256);
    void* t = kept;
    EXPECT_EQ(lut->PrepareGraph(graph, 0, 255, &t), E_FAIL);
    EXPECT_EQ(lut->PrepareGraph(graph, 2, 0, &t), E_FAIL);
    EXPECT_EQ(lut->PrepareGraph(graph, -3, 255, &t), E_FAIL);
    EXPECT_EQ(lut->PrepareGraph(nullptr, 2, 255, &t), E_FAIL);
    EXPECT_EQ(lut->PrepareGraph(graph, 2, 255, nullptr), E_FAIL);
    EXPECT_EQ(lastError(lut.Get()), 3);
    EXPECT_EQ(t, kept);
    EXPECT_EQ(lut->PrepareGraph(graph, 2, 255, &t), S_OK);  // frees the one it replaces
    // Compares with null and not with kept: the allocator may hand out the freed address again.
    EXPECT_NE(t, nullptr);
    CoTaskMemFree(t);
  }
  // The table appliers exist for types 1 to 4 only; others fail at creation.
  for (int type : {0, 5, 6}) {
    HRESULT hr = S_OK;
    created(CLSID_LutApplierLUT, {type}, &hr);
    EXPECT_EQ(hr, E_FAIL);
  }
}

TEST(LutApplierTrcToLUT, ThirtyTwoBitPixelsIndexTheTableIntoExpandedDensities) {
  std::vector<std::uint16_t> table(1024);
  // The lowest entry is 4095 - 1023 = 3072, so the filler 3 in the destination can never be
  // mistaken for a looked-up value.
  for (unsigned i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint16_t>(4095 - i);
  std::vector<std::uint32_t> src(300);
  // 37 is odd, so the 300 values differ modulo 1024 and a wrong source offset gives wrong pixels.
  // The modulo keeps the indices inside the table.
  for (unsigned i = 0; i < src.size(); ++i) src[i] = (i * 37) % 1024;
  for (const CLSID& clsid : {CLSID_LutApplierTrcToLUT, CLSID_LutApplierLUTToLUT}) {
    HRESULT hr = S_OK;
    auto create = created(clsid, {4}, &hr);
    ASSERT_EQ(hr, S_OK);
    // Both classes take the same arguments through different interfaces, so one lambda lets the
    // checks below serve the two.
    auto run = [&](ILineData* s, int ss, ILineData* d, int ds, int n, void* t) {
      if (clsid == CLSID_LutApplierTrcToLUT)
        return create.As<ILutApplierTrcToLUT>()->Do(s, ss, d, ds, n, t, OptimizeMode_None);
      return create.As<ILutApplierLUTToLUT>()->Do(s, ss, d, ds, n, t, OptimizeMode_None);
    };
    auto sl = lineOf(src, true);
    auto dl = lineOf(std::vector<std::uint16_t>(100, 3), true);
    // Unequal offsets, 200 and 10, reveal a mix-up of the source and destination starts.
    ASSERT_EQ(run(sl.Get(), 200, dl.Get(), 10, 80, table.data()), S_OK);
    std::vector<std::uint16_t> want(100, 3);
    for (int i = 0; i < 80; ++i) want[std::size_t(10 + i)] = table[src[std::size_t(200 + i)]];
    EXPECT_EQ(pixelsOf<std::uint16_t>(dl.Get()), want);
    // The destination came in compressed and is left expanded, the form of type 4.
    EXPECT_FALSE(compressedOf(dl.Get()));
    // 250 + 51 = 301 is one past the source's 300 pixels, while the destination range fits.
    EXPECT_EQ(run(sl.Get(), 250, dl.Get(), 0, 51, table.data()), E_FAIL);
    EXPECT_EQ(lastError(create.Get()), 3);
    // A 16-bit line as the source is refused for its width; the next call does the same with a
    // byte line as the destination.
    EXPECT_EQ(run(dl.Get(), 0, dl.Get(), 0, 1, table.data()), E_FAIL);
    EXPECT_EQ(lastError(create.Get()), 4245);
    EXPECT_EQ(run(sl.Get(), 0, lineOf(std::vector<std::uint8_t>(9, 0), false).Get(), 0, 1, table.data()), E_FAIL);
    EXPECT_EQ(lastError(create.Get()), 4245);
    EXPECT_EQ(run(sl.Get(), 0, dl.Get(), 0, 1, nullptr), E_FAIL);
  }
}

TEST(LutApplierTrcToLUT, ACompressedDestinationTypeIsNotImplementedAndTouchesNothing) {
  for (const CLSID& clsid : {CLSID_LutApplierTrcToLUT, CLSID_LutApplierLUTToLUT}) {
    HRESULT hr = S_OK;
    auto create = created(clsid, {1}, &hr);
    ASSERT_EQ(hr, S_OK);
    // Entries of 1 differ from the destination's 9, so a write would be seen.
    std::vector<std::uint8_t> table(16, 1);
    auto sl = lineOf(std::vector<std::uint32_t>{1, 2, 3}, true);
    auto dl = lineOf(std::vector<std::uint8_t>{9, 9, 9}, true);
    const HRESULT got =
        clsid == CLSID_LutApplierTrcToLUT
            ? create.As<ILutApplierTrcToLUT>()->Do(sl.Get(), 0, dl.Get(), 0, 3, table.data(), OptimizeMode_None)
            : create.As<ILutApplierLUTToLUT>()->Do(sl.Get(), 0, dl.Get(), 0, 3, table.data(), OptimizeMode_None);
    EXPECT_EQ(got, E_NOTIMPL);
    EXPECT_TRUE(compressedOf(sl.Get()));
    EXPECT_EQ(pixelsOf<std::uint8_t>(dl.Get()), (std::vector<std::uint8_t>{9, 9, 9}));
    // -1 stands for no recorded error, which sets this result apart from the E_FAIL refusals with
    // their numbers.
    EXPECT_EQ(lastError(create.Get()), -1) << "no error record";
    created(clsid, {6}, &hr);
    EXPECT_EQ(hr, E_FAIL);
  }
}
