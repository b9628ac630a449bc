// The fast encoder and expander against the pixel-by-pixel reference over a seeded table
// of lines: flat, noisy, runs and literals at every length around the count limits and
// the search widths, short lines and odd tails, for every pixel width and every search
// form this processor runs; damaged lines must fail exactly where the reference does.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "framework/veyra_exception.h"
#include "geometry/lines/error_numbers.h"
#include "geometry/lines/line_expand_p.h"
#include "geometry/lines/segment_writer_p.h"
#include "geometry/tests/codec_reference.h"
#include "geometry/tests/line_reference.h"

namespace codec_reference_test {

using namespace veyra::lines;
using veyra::test::lines::Buffer;
using veyra::test::lines::referenceCompress;
using veyra::test::lines::referenceExpand;

namespace {

struct Line {
  std::string name;
  std::function<void(std::vector<std::uint32_t>&, std::mt19937&)> make;
};

void appendRun(std::vector<std::uint32_t>& px, std::uint64_t n, std::uint32_t v) { px.insert(px.end(), n, v); }
void appendNoise(std::vector<std::uint32_t>& px, std::mt19937& rng, std::uint64_t n) {
  // Neighbours differ, so the noise holds no run of two.
  for (std::uint64_t i = 0; i < n; ++i) {
    std::uint32_t v;
    do v = rng();
    while (!px.empty() && (v & 0xFF) == (px.back() & 0xFF));
    px.push_back(v);
  }
}

// Lengths around the count limit m of the width and the search steps.
template <class T>
std::vector<std::uint64_t> limitLengths() {
  const std::uint64_t m = CompressedForm<T>::largestCount;
  std::vector<std::uint64_t> n = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 66, 67, 130};
  if (m < 100000)
    for (std::uint64_t d : {m - 1, m, m + 1, m + 2, m + 3, 2 * m - 1, 2 * m, 2 * m + 1, 2 * m + 2, 2 * m + 3})
      n.push_back(d);
  return n;
}

template <class T>
std::vector<Line> lineTable() {
  std::vector<Line> t;
  for (std::uint64_t n : {0, 1, 2, 3, 5, 33, 67, 1001})
    t.push_back({"flat of " + std::to_string(n), [n](auto& px, auto&) { appendRun(px, n, 7); }});
  for (std::uint64_t n : {1, 2, 3, 4, 31, 127, 128, 129, 255, 1003})
    t.push_back({"noise of " + std::to_string(n), [n](auto& px, auto& rng) { appendNoise(px, rng, n); }});
  for (std::uint64_t n : limitLengths<T>()) {
    t.push_back({"run of " + std::to_string(n) + " in noise", [n](auto& px, auto& rng) {
                   appendNoise(px, rng, 5);
                   appendRun(px, n, 0x80808080u);
                   appendNoise(px, rng, 3);
                 }});
    t.push_back({"literal of " + std::to_string(n) + " between runs", [n](auto& px, auto& rng) {
                   appendRun(px, 4, 1);
                   appendNoise(px, rng, n);
                   appendRun(px, 3, 2);
                 }});
    t.push_back({"run of " + std::to_string(n) + " at the end", [n](auto& px, auto& rng) {
                   appendNoise(px, rng, 2);
                   appendRun(px, n, 0xFFFFFFFFu);
                 }});
  }
  // Three equal pixels at every place of a window wider than every search step.
  for (std::uint64_t at = 0; at < 70; ++at)
    t.push_back({"triple at " + std::to_string(at), [at](auto& px, auto& rng) {
                   appendNoise(px, rng, at);
                   appendRun(px, 3, 0x00FF00FFu);
                   appendNoise(px, rng, 72 - at);
                 }});
  // Few values that differ by one bit or borrow into their neighbours: pairs, triples and
  // near-equal words everywhere.
  for (unsigned seed = 0; seed < 24; ++seed)
    t.push_back({"near-equal values " + std::to_string(seed), [seed](auto& px, auto& rng) {
                   static const std::uint32_t kValues[] = {0, 1, 0x80, 0xFF, 0x7F, 0x0100, 0x8000, 0xFFFF, 0x80000000u};
                   const std::uint64_t n = 1 + rng() % 700 + seed;
                   for (std::uint64_t i = 0; i < n; ++i) px.push_back(kValues[rng() % (3 + seed % 7)]);
                 }});
  for (unsigned seed = 0; seed < 12; ++seed)
    t.push_back({"design line " + std::to_string(seed), [seed](auto& px, auto& rng) {
                   const auto p = veyra::test::lines::randomPixels<std::uint32_t>(rng, 500 + seed * 97, 2 + seed % 5);
                   px.insert(px.end(), p.begin(), p.end());
                 }});
  return t;
}

template <class T>
std::vector<T> build(const Line& l, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> wide;
  l.make(wide, rng);
  return std::vector<T>(wide.begin(), wide.end());
}

template <class T>
std::vector<T> compressed(const std::vector<T>& px) {
  Buffer<T> b;
  CompressLine(px.data(), static_cast<unsigned>(px.size()), &b.p, &b.used, &b.alloc);
  return std::vector<T>(b.p, b.p + b.used);
}

// The segment writer fed with expanded pixels through one search form.
template <class T, class Scan>
std::vector<T> written(const std::vector<T>& px) {
  Scratch<T> s;
  SegmentWriter<T> w(s);
  w.template pixels<Scan>(px.data(), px.size());
  return std::vector<T>(w.data(), w.data() + w.size());
}
template <class T>
std::vector<T> referenceWritten(const std::vector<T>& px) {
  veyra::test::lines::ReferenceWriter<T> w;
  w.pixels(px.data(), px.size());
  return w.out;
}

template <class T>
class CodecAgainstReference : public ::testing::Test {};
using Widths = ::testing::Types<std::uint8_t, std::uint16_t, std::uint32_t>;
TYPED_TEST_SUITE(CodecAgainstReference, Widths);

TYPED_TEST(CodecAgainstReference, CompressedElementsEqualTheReferenceForEverySearchForm) {
  using T = TypeParam;
  for (const Line& l : lineTable<T>()) {
    const std::vector<T> px = build<T>(l, 11);
    SCOPED_TRACE(l.name);
    EXPECT_EQ(compressed(px), referenceCompress(px));
    const std::vector<T> ref = referenceWritten(px);
    EXPECT_EQ((written<T, scan::Portable>(px)), ref);
#if defined(__SSE2__)
    EXPECT_EQ((written<T, scan::Sse2>(px)), ref);
#endif
#if defined(VEYRA_SCAN_AVX2)
    if (scan::haveAvx2()) {
      EXPECT_EQ((written<T, scan::Avx2>(px)), ref);
    }
#endif
#if defined(VEYRA_SCAN_AVX512)
    if (scan::haveAvx512bw()) {
      EXPECT_EQ((written<T, scan::Avx512>(px)), ref);
    }
#endif
  }
}

TYPED_TEST(CodecAgainstReference, CompressingIntoAReusedOrOverlappingBufferGivesTheSameElements) {
  using T = TypeParam;
  std::mt19937 rng(3);
  for (const bool noisy : {false, true}) {
    std::vector<std::uint32_t> wide;
    noisy ? appendNoise(wide, rng, 600) : appendRun(wide, 600, 9);
    appendRun(wide, 10, 4);
    const std::vector<T> px(wide.begin(), wide.end());
    const std::vector<T> ref = referenceCompress(px);
    // A buffer large enough is reused.
    Buffer<T> b;
    b.alloc = 4096;
    b.p = allocElements<T>(b.alloc);
    T* const before = b.p;
    CompressLine(px.data(), static_cast<unsigned>(px.size()), &b.p, &b.used, &b.alloc);
    EXPECT_EQ(b.p, before);
    EXPECT_EQ(std::vector<T>(b.p, b.p + b.used), ref);
    // The pixels live in the output buffer itself.
    std::copy(px.begin(), px.end(), b.p);
    CompressLine(b.p, static_cast<unsigned>(px.size()), &b.p, &b.used, &b.alloc);
    EXPECT_EQ(std::vector<T>(b.p, b.p + b.used), ref) << (noisy ? "noisy" : "flat");
  }
}

// Every stretch of interest of the line, bounded and trusted, in every store width.
template <class T>
void expectSameExpansion(const std::vector<T>& line, std::uint64_t width, const std::vector<std::uint64_t>& cuts) {
  for (std::uint64_t first : cuts)
    for (std::uint64_t last : cuts) {
      if (last < first || last > width) continue;
      const std::uint64_t count = last - first;
      const auto ref = referenceExpand(line.data(), line.size(), width, first, count);
      std::vector<T> got(count + 2, T{0x5A});
      bool threw = false;
      try {
        UncompressPart(line.data(), unsigned(first), got.data(), 1u, unsigned(count), unsigned(line.size()),
                       unsigned(width));
      } catch (const CVeyraException& e) {
        threw = true;
        EXPECT_EQ(e.errNumber(), err::RunLength);
      }
      ASSERT_EQ(threw, !ref.has_value()) << "pixels " << first << " to " << last;
      // The baseline stores, whatever form the processor picked above.
      std::vector<T> narrow(count + 2, T{0x5A});
      SegmentSeek seek;
      ASSERT_EQ((expandRangeWith<T, 16>(line.data(), line.size(), width, first, narrow.data() + 1, count, seek)),
                ref.has_value());
      if (ref) {
        EXPECT_EQ(narrow, got);
        // A reader going on from where this one ended, one reading the stretch again and one
        // going back to the start, each beginning at a place this one left.
        const std::tuple<std::uint64_t, std::uint64_t, SegmentPlace> after[] = {
            {last, width - last, seek.last}, {first, count, seek.first}, {0, first, seek.first}};
        for (const auto& [from, n, place] : after) {
          const auto rest = referenceExpand(line.data(), line.size(), width, from, n);
          std::vector<T> next(n);
          SegmentSeek left;
          left.from = place;
          ASSERT_EQ((expandRangeWith<T, 16>(line.data(), line.size(), width, from, next.data(), n, left)),
                    rest.has_value());
          if (rest) {
            EXPECT_EQ(next, *rest) << "pixels " << from << " after " << first << " to " << last;
          }
        }
      }
#if defined(VEYRA_SCAN_AVX2)
      // The AVX2 stores where the processor picked a wider form above.
      if (scan::haveAvx2()) {
        std::vector<T> mid(count + 2, T{0x5A});
        SegmentSeek start;
        ASSERT_EQ(expandRangeAvx2<T>(line.data(), line.size(), width, first, mid.data() + 1, count, start),
                  ref.has_value());
        if (ref) {
          EXPECT_EQ(mid, got);
        }
      }
#endif
      if (!ref) continue;
      EXPECT_EQ(got.front(), T{0x5A});
      EXPECT_EQ(got.back(), T{0x5A}) << "written past pixel " << last;
      EXPECT_EQ(std::vector<T>(got.begin() + 1, got.end() - 1), *ref) << "pixels " << first << " to " << last;
      std::vector<T> trusted(count);
      UncompressPart(line.data(), unsigned(first), trusted.data(), 0u, unsigned(count));
      EXPECT_EQ(trusted, *ref);
    }
}

// Stretch ends at the segment bounds of the line and one pixel to either side.
template <class T>
std::vector<std::uint64_t> cutsOf(const std::vector<T>& line, std::uint64_t width) {
  std::vector<std::uint64_t> c = {0, 1, width / 2, width > 0 ? width - 1 : 0, width};
  if (line.size() > 1 && line[0] != 0 && line[0] != CompressedForm<T>::literalFlag) {
    std::uint64_t pos = 0;
    for (std::uint64_t off = 0; off < line.size();) {
      const T h = line[off];
      const bool run = h < CompressedForm<T>::literalFlag;
      const std::uint64_t n = run ? h : (h & CompressedForm<T>::countMask);
      pos += n;
      off += run ? 2 : n + 1;
      for (std::uint64_t d : {pos - 1, pos, pos + 1})
        if (d <= width) c.push_back(d);
      if (c.size() > 24) break;
    }
  }
  return c;
}

TYPED_TEST(CodecAgainstReference, ExpandedStretchesEqualTheReference) {
  using T = TypeParam;
  for (const Line& l : lineTable<T>()) {
    const std::vector<T> px = build<T>(l, 12);
    SCOPED_TRACE(l.name);
    const std::vector<T> line = referenceCompress(px);
    expectSameExpansion(line, px.size(), cutsOf(line, px.size()));
    std::vector<T> whole(px.size());
    UncompressLine(line.data(), whole.data(), unsigned(px.size()), unsigned(line.size()));
    EXPECT_EQ(whole, px);
  }
}

TYPED_TEST(CodecAgainstReference, DamagedLinesFailWhereTheReferenceFails) {
  using T = TypeParam;
  using F = CompressedForm<T>;
  std::mt19937 rng(5);
  for (const Line& l : lineTable<T>()) {
    const std::vector<T> px = build<T>(l, 13);
    if (px.size() < 3) continue;
    SCOPED_TRACE(l.name);
    const std::vector<T> line = referenceCompress(px);
    const std::uint64_t width = px.size();
    const auto cuts = cutsOf(line, width);
    // Cut short, claimed wider or narrower, a header turned to a zero count or grown.
    for (std::uint64_t used : {line.size() - 1, line.size() / 2, std::uint64_t{1}})
      expectSameExpansion(std::vector<T>(line.begin(), line.begin() + used), width, cuts);
    expectSameExpansion(line, width + 1, cuts);
    expectSameExpansion(line, width - 1, cuts);
    if (line[0] == 0 || line[0] == F::literalFlag) continue;
    std::vector<T> zero = line, grown = line;
    const std::uint64_t at = line.size() > 4 ? 2 : 0;
    if (zero[at] < F::literalFlag)
      zero[at] = 0;
    else
      zero[at] = F::literalFlag;
    grown[0] = static_cast<T>(grown[0] < F::literalFlag ? F::largestCount : F::largestCount | F::literalFlag);
    expectSameExpansion(zero, width, cuts);
    expectSameExpansion(grown, width, cuts);
  }
}

}  // namespace

}  // namespace codec_reference_test
