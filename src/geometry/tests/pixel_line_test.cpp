// Pixel lines through ILineData: the appends and fills with their exact forms, the
// guarded corner cases, and random edits against an expanded reference copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "geometry/tests/line_fixture.h"
#include "geometry/tests/line_reference.h"

namespace pixel_line_test {

using namespace veyra::test::lines;

TEST(PixelLine, AppendingRunsAndLiteralsGivesTheExactSegments) {
  auto set = makeSet(1, 2);
  auto runs = lineOf(set.Get(), 0), lits = lineOf(set.Get(), 1);
  runs->InitLine(0, 1);
  runs->SetUsedSize(0);
  std::uint8_t one = 9;  // runs read only the first pixel
  ASSERT_EQ(runs->AppendPixels(&one, 300, 1), S_OK);
  EXPECT_EQ(bytesOf<std::uint8_t>(runs.Get()), (std::vector<std::uint8_t>{127, 9, 127, 9, 46, 9}));
  unsigned n = 0;
  runs->GetUncompressedSize(&n);
  EXPECT_EQ(n, 300u);

  lits->InitLine(0, 1);
  lits->SetUsedSize(0);
  std::vector<std::uint8_t> px(300, 9);
  ASSERT_EQ(lits->AppendPixels(px.data(), 300, 0), S_OK);
  auto b = bytesOf<std::uint8_t>(lits.Get());
  ASSERT_EQ(b.size(), 303u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[128], 0xFF);
  EXPECT_EQ(b[256], 0xAE);
  EXPECT_EQ(pixelsOf<std::uint8_t>(lits.Get()), px);

  for (auto [count, headers] :
       {std::pair{127u, std::vector<std::uint8_t>{0xFF}}, std::pair{128u, std::vector<std::uint8_t>{0xFF, 0x81}}}) {
    lits->InitLine(0, 1);
    lits->SetUsedSize(0);
    lits->AppendPixels(px.data(), count, 0);
    auto e = bytesOf<std::uint8_t>(lits.Get());
    EXPECT_EQ(e[0], headers[0]);
    if (headers.size() > 1) {
      EXPECT_EQ(e[128], headers[1]);
    }
  }
}

TEST(PixelLine, InitFillAndEmptiness) {
  auto set = makeSet(1, 1);
  auto line = lineOf(set.Get(), 0);
  ASSERT_EQ(line->InitLine(1000, 1), S_OK);
  EXPECT_EQ(bytesOf<std::uint8_t>(line.Get()), (std::vector<std::uint8_t>{0, 0xFF}));
  char empty = 9;
  line->IsEmptyLine(&empty);
  EXPECT_EQ(empty, 0);
  line->FillLine(0);
  line->IsEmptyLine(&empty);
  EXPECT_EQ(empty, 1);
  unsigned n = 0;
  line->GetUncompressedSize(&n);
  EXPECT_EQ(n, 1000u);

  auto colour = makeSet(4, 1);
  auto c = lineOf(colour.Get(), 0);
  c->InitLine(50, 0);
  for (auto [value, isEmpty] : {std::pair{0x00FFFFFFu, 1}, std::pair{0u, 0}, std::pair{0xFFFFFFFFu, 0}}) {
    c->FillLine(value);
    c->IsEmptyLine(&empty);
    EXPECT_EQ(empty, isEmpty) << std::hex << value;
  }
}

// Expanded lines of every width take the colour in every pixel, whatever the length
// against the fill's blocks (an equal-byte colour goes another way than any other); an empty
// line has no buffer to fill (the sanitizers' preset refuses a fill of no bytes at null).
TEST(PixelLine, FillingAnExpandedLineSetsEveryPixel) {
  for (unsigned n : {0u, 1u, 15u, 16u, 17u, 33u, 1024u, 1025u, 5000u, 20001u}) {
    auto wide = makeSet(4, 1);
    auto w = lineOf(wide.Get(), 0);
    w->InitLine(n, 0);
    for (std::uint32_t colour : {0x12345678u, 0xFFFFFFFFu, 0u}) {
      ASSERT_EQ(w->FillLine(colour), S_OK);
      if (n) {
        EXPECT_EQ(pixelsOf<std::uint32_t>(w.Get()), std::vector<std::uint32_t>(n, colour)) << n << " " << colour;
      }
    }
    auto half = makeSet(2, 1);
    auto h = lineOf(half.Get(), 0);
    h->InitLine(n, 0);
    ASSERT_EQ(h->FillLine(0xA55A), S_OK);
    if (n) {
      EXPECT_EQ(pixelsOf<std::uint16_t>(h.Get()), std::vector<std::uint16_t>(n, 0xA55A)) << n;
    }
  }
}

TEST(PixelLine, ExpandGrowsOnlyAsAsked) {
  auto set = makeSet(2, 1);
  auto line = lineOf(set.Get(), 0);
  line->InitLine(300, 0);  // 512 allocated
  unsigned alloc = 0;
  line->GetAllocSize(&alloc);
  EXPECT_EQ(alloc, 512u);
  void* before = nullptr;
  line->GetLine(&before);
  line->Expand(400, 1, 0);
  line->Expand(512, 1, 1);
  void* after = nullptr;
  line->GetLine(&after);
  EXPECT_EQ(before, after);
  line->Expand(10, 1, 1);  // below the used size: every used element kept
  line->GetAllocSize(&alloc);
  EXPECT_EQ(alloc, 512u);
}

TEST(PixelLine, StretchesPastTheEndAreCutOrIgnored) {
  auto set = makeSet(1, 2);
  auto a = lineOf(set.Get(), 0), b = lineOf(set.Get(), 1);
  a->InitLine(10, 0);
  a->FillLine(4);
  std::vector<std::uint8_t> out(20, 0xEE);
  EXPECT_EQ(a->GetUncompressedPart(10, out.data(), 0, 5), S_OK);
  EXPECT_EQ(out[0], 0xEE);
  EXPECT_EQ(a->GetUncompressedPart(8, out.data(), 0, 5), S_OK);
  EXPECT_EQ(out[1], 4);
  EXPECT_EQ(out[2], 0xEE);
  b->InitLine(10, 1);
  EXPECT_EQ(a->CopyPart(0, b.Get(), 10, 5, OptimizeMode_None), S_OK);
  EXPECT_EQ(bytesOf<std::uint8_t>(b.Get()), (std::vector<std::uint8_t>{0, 0xFF}));
  // Pixel access past the line is refused instead of reading outside the buffer.
  std::uint8_t v = 0;
  EXPECT_EQ(a->GetPixel(10, &v), E_FAIL);
  EXPECT_EQ(lastError(a.Get()), 5);
  EXPECT_EQ(a->SetPixel(10, 1), E_FAIL);
}

TEST(PixelLine, CompareAndWidthChecks) {
  auto grey = makeSet(1, 2);
  auto c = lineOf(grey.Get(), 0), e = lineOf(grey.Get(), 1);
  c->InitLine(2, 1);  // 0 FF
  e->InitLine(2, 0);
  e->FillLine(0xFF);  // FF FF: same bytes' count, other form
  char same = 9;
  EXPECT_EQ(c->Compare(e.Get(), ELineCompareMode_Identical, &same), S_OK);
  EXPECT_EQ(same, 0);
  EXPECT_EQ(c->Compare(e.Get(), ELineCompareMode_ContentIdentical, &same), E_NOTIMPL);
  EXPECT_EQ(c->Compare(e.Get(), static_cast<_ELineCompareMode>(7), &same), E_FAIL);
  EXPECT_EQ(lastError(c.Get()), -1);  // no record for either

  auto wide = makeSet(2, 1);
  auto w = lineOf(wide.Get(), 0);
  w->InitLine(5, 0);
  EXPECT_EQ(e->CompressTo(w.Get()), E_FAIL);
  EXPECT_EQ(lastError(e.Get()), 4331);
  char compressed = 9;
  w->IsCompressed(&compressed);
  EXPECT_EQ(compressed, 0);
  // Exchanging or copying buffers of another width would overrun them later.
  EXPECT_EQ(e->Swap(w.Get()), E_FAIL);
  EXPECT_EQ(e->CopyFrom(w.Get()), E_FAIL);
}

// Edits of the random-edit tests, each mirrored in the expanded reference: one pixel set,
// and n random pixels from `at` put in with a random optimisation.
template <class T>
void setRandomPixel(ILineData* line, std::vector<T>& ref, unsigned at, std::mt19937& rng) {
  const T v = static_cast<T>(rng() % 3);
  ASSERT_EQ(line->SetPixel(at, v), S_OK);
  ref[at] = v;
}

template <class T>
void insertRandomPixels(ILineData* line, std::vector<T>& ref, unsigned at, unsigned n, std::mt19937& rng) {
  std::vector<T> px = randomPixels<T>(rng, n, 2);
  ASSERT_EQ(line->InsertUncompressedPart(at, px.data(), 0, n, static_cast<_EOptimizeMode>(rng() % 4)), S_OK);
  std::copy(px.begin(), px.end(), ref.begin() + at);
}

template <class T>
class PixelLineTyped : public ::testing::Test {};
using Widths = ::testing::Types<std::uint8_t, std::uint16_t, std::uint32_t>;
TYPED_TEST_SUITE(PixelLineTyped, Widths);

TYPED_TEST(PixelLineTyped, RandomEditsMatchTheExpandedReference) {
  using T = TypeParam;
  std::mt19937 rng(7);
  for (unsigned width : {1u, 5u, 127u, 128u, 1000u, 5000u}) {
    auto set = makeSet(sizeof(T), 3);
    auto line = lineOf(set.Get(), 0), src = lineOf(set.Get(), 1), tmp = lineOf(set.Get(), 2);
    std::vector<T> ref = randomPixels<T>(rng, width, 3);
    line->InitLine(width, 0);
    line->InsertUncompressedPart(0, ref.data(), 0, width, OptimizeMode_None);
    ASSERT_EQ(line->Compress(), S_OK);
    for (int step = 0; step < 80; ++step) {
      const unsigned at = rng() % width;
      const unsigned op = rng() % 4;
      const auto before = bytesOf<T>(line.Get());
      switch (op) {
        case 0: setRandomPixel(line.Get(), ref, at, rng); break;
        case 1: insertRandomPixels(line.Get(), ref, at, 1 + unsigned(rng() % (width - at)), rng); break;
        case 2: {
          std::vector<T> other = randomPixels<T>(rng, width, 4);
          src->InitLine(width, 0);
          src->InsertUncompressedPart(0, other.data(), 0, width, OptimizeMode_None);
          if (rng() % 2) src->Compress();
          const unsigned from = rng() % width, n = 1 + rng() % width;
          ASSERT_EQ(src->CopyPart(from, line.Get(), at, n, static_cast<_EOptimizeMode>(rng() % 4)), S_OK);
          const unsigned k = std::min({n, width - from, width - at});
          std::copy(other.begin() + from, other.begin() + from + k, ref.begin() + at);
          break;
        }
        default: ASSERT_EQ(line->Optimize(static_cast<_EOptimizeMode>(rng() % 4), at, rng() % width), S_OK);
      }
      unsigned used = 0;
      line->GetUsedSize(&used);
      ASSERT_TRUE(isValidLine(bytesOf<T>(line.Get()).data(), used, width))
          << width << " " << step << " op " << op << " " << ::testing::PrintToString(before) << " -> "
          << ::testing::PrintToString(bytesOf<T>(line.Get()));
      ASSERT_EQ(pixelsOf<T>(line.Get()), ref) << width << " " << step;
      T v{};
      ASSERT_EQ(line->GetPixel(at, &v), S_OK);
      ASSERT_EQ(v, ref[at]);
    }
    // The copies of the whole line in both forms.
    ASSERT_EQ(line->UnCompressTo(tmp.Get()), S_OK);
    EXPECT_EQ(pixelsOf<T>(tmp.Get()), ref);
    ASSERT_EQ(tmp->CompressTo(src.Get()), S_OK);
    EXPECT_EQ(pixelsOf<T>(src.Get()), ref);
    ASSERT_EQ(src->CopyPart(0, tmp.Get(), 0, width, OptimizeMode_Complete), S_OK);
    EXPECT_EQ(pixelsOf<T>(tmp.Get()), ref);
    ASSERT_EQ(line->Uncompress(), S_OK);
    EXPECT_EQ(pixelsOf<T>(line.Get()), ref);
  }
}

TEST(PixelLine, LineOfTheLargest32BitSizeRecordsItsWholeAllocation) {
  // Rounded up to 256 the size would be 2^32, which a 32-bit alloc size records as 0.
  EXPECT_EQ(veyra::lines::allocSizeFor(0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(veyra::lines::allocSizeFor(0xFFFFFF01u), 0xFFFFFFFFu);
  EXPECT_EQ(veyra::lines::allocSizeFor(0xFFFFFF00u), 0xFFFFFF00u);
  EXPECT_EQ(veyra::lines::allocSizeFor(257), 512u);
  EXPECT_THROW(veyra::lines::allocSizeFor(std::uint64_t{1} << 32), std::bad_alloc);
  // 4 GiB mapped but never touched: the expanded line takes its size without filling.
  auto set = makeSet(1, 1);
  auto line = lineOf(set.Get(), 0);
  ASSERT_EQ(line->InitLine(0xFFFFFFFFu, 0), S_OK);
  unsigned alloc = 0, used = 0;
  line->GetAllocSize(&alloc);
  line->GetUsedSize(&used);
  EXPECT_EQ(alloc, 0xFFFFFFFFu);
  EXPECT_EQ(used, 0xFFFFFFFFu);
  line->InitLine(0, 0);
}

namespace {

// Pixels [from, from + n) of a line read as one stretch.
template <class T>
std::vector<T> stretchOf(ILineData* line, unsigned from, unsigned n) {
  std::vector<T> px(n);
  EXPECT_EQ(line->GetUncompressedPart(from, px.data(), 0, n), S_OK);
  return px;
}

template <class T>
std::vector<T> sliceOf(const std::vector<T>& v, unsigned from, unsigned n) {
  return std::vector<T>(v.begin() + from, v.begin() + from + n);
}

}  // namespace

// A read leaves the line a seek hint deep inside it; every change through the codec must
// send it back, or the next stretch would begin at a header that is no longer one (an
// edit before the hint moves the headers after it).
TYPED_TEST(PixelLineTyped, StretchesReadBetweenEditsMatchTheReference) {
  using T = TypeParam;
  std::mt19937 rng(11);
  constexpr unsigned width = 3000;
  auto set = makeSet(sizeof(T), 2);
  auto line = lineOf(set.Get(), 0), src = lineOf(set.Get(), 1);
  std::vector<T> ref = randomPixels<T>(rng, width, 3);
  line->InitLine(width, 0);
  line->InsertUncompressedPart(0, ref.data(), 0, width, OptimizeMode_None);
  ASSERT_EQ(line->Compress(), S_OK);
  for (int step = 0; step < 150; ++step) {
    // Down the line in stretches, as a view reads a column, and one stretch again.
    const unsigned n = 1 + rng() % 400;
    for (unsigned from = rng() % 64; from < width; from += n)
      ASSERT_EQ(stretchOf<T>(line.Get(), from, std::min(n, width - from)),
                sliceOf(ref, from, std::min(n, width - from)))
          << step << " at " << from;
    // The line keeps places at the stretch [s, s + m); the edit at `at` lies before them.
    const unsigned s = width / 2 + rng() % (width / 2), m = 1 + rng() % (width - s);
    ASSERT_EQ(stretchOf<T>(line.Get(), s, m), sliceOf(ref, s, m)) << step;
    const unsigned at = rng() % s, k = 1 + rng() % (s - at);
    switch (const unsigned op = rng() % 5) {
      case 0: setRandomPixel(line.Get(), ref, at, rng); break;
      case 1: insertRandomPixels(line.Get(), ref, at, k, rng); break;
      case 2: {
        std::vector<T> other = randomPixels<T>(rng, width, 4);
        src->InitLine(width, 0);
        src->InsertUncompressedPart(0, other.data(), 0, width, OptimizeMode_None);
        if (op % 2) src->Compress();
        ASSERT_EQ(src->CopyPart(at, line.Get(), at, k, OptimizeMode_None), S_OK);
        std::copy(other.begin() + at, other.begin() + at + k, ref.begin() + at);
        break;
      }
      case 3: ASSERT_EQ(line->Optimize(static_cast<_EOptimizeMode>(1 + rng() % 3), at, k), S_OK); break;
      default:
        // Out of the compressed form and back: the same pixels in other segments.
        ASSERT_EQ(line->Uncompress(), S_OK);
        ASSERT_EQ(stretchOf<T>(line.Get(), at, k), sliceOf(ref, at, k));
        ASSERT_EQ(line->Compress(), S_OK);
    }
    ASSERT_EQ(stretchOf<T>(line.Get(), s, m), sliceOf(ref, s, m)) << step;
    ASSERT_EQ(stretchOf<T>(line.Get(), s + m - 1, width - s - m + 1), sliceOf(ref, s + m - 1, width - s - m + 1))
        << step;
  }
}

// Readers share a line: each stores its own places in the hint while the others read, and
// every stretch still comes out right, also after the line changed between two rounds.
TEST(PixelLine, StretchesReadByConcurrentReadersMatchTheReference) {
  using T = std::uint8_t;
  std::mt19937 rng(5);
  constexpr unsigned width = 4000;
  auto set = makeSet(1, 1);
  auto line = lineOf(set.Get(), 0);
  std::vector<T> ref = randomPixels<T>(rng, width, 3);
  line->InitLine(width, 0);
  line->InsertUncompressedPart(0, ref.data(), 0, width, OptimizeMode_None);
  ASSERT_EQ(line->Compress(), S_OK);
  for (int round = 0; round < 3; ++round) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (unsigned r = 0; r < 4; ++r)
      readers.emplace_back([&, r] {
        std::mt19937 own(r + 100 * static_cast<unsigned>(round));
        std::vector<T> px(width);
        for (int i = 0; i < 3000; ++i) {
          const unsigned from = own() % width, n = 1 + own() % std::min(width - from, 300u);
          if (line->GetUncompressedPart(from, px.data(), 0, n) != S_OK ||
              !std::equal(px.begin(), px.begin() + n, ref.begin() + from))
            ++wrong;
        }
      });
    for (auto& t : readers) t.join();
    ASSERT_EQ(wrong.load(), 0) << "round " << round;
    // A change while no one reads: the places the readers left are gone with it.
    std::vector<T> px = randomPixels<T>(rng, 500, 2);
    const unsigned at = rng() % (width - 500);
    ASSERT_EQ(line->InsertUncompressedPart(at, px.data(), 0, 500, OptimizeMode_Joinings), S_OK);
    std::copy(px.begin(), px.end(), ref.begin() + at);
  }
}

}  // namespace pixel_line_test
