// Damaged compressed lines under every operation that reads their form, at every pixel
// width: each answers the line error (4242, or 4241 for a line that uses more than it
// allocates), never reads past the buffer (the buffers are exactly as large as the damaged
// record, so the sanitizer sees any overrun), leaves the line as it was, and hands no
// damage on to another line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "geometry/lines/line_codec.h"
#include "geometry/lines/line_heap.h"
#include "geometry/lines/line_read_state.h"
#include "geometry/tests/line_fixture.h"

namespace damaged_line_test {

using namespace veyra::test::lines;

namespace {

// Elements of a damaged record, written for any width: a header is a count, with kLit
// for a literal's flag and kMax for the width's largest count.
constexpr std::int64_t kLit = -1;  // the literal flag alone (a zero-count literal)
constexpr std::int64_t kMax = -2;  // the largest count
constexpr std::int64_t kLitMax = -3;
constexpr std::int64_t kLitOf = 1000;  // kLitOf + n: a literal header of n pixels

struct DamagedCase {
  const char* name;
  std::vector<std::int64_t> elems;
  unsigned uncompressed;
  unsigned alloc;  // 0: as many as the elements
};

const DamagedCase kCases[] = {
    {"a run header is the last element", {3, 5, 4}, 10, 0},
    {"a literal longer than the buffer", {2, 5, kLitOf + 5, 1, 2}, 9, 0},
    {"a zero-count literal header", {3, 5, kLit, kLit, 3, 7}, 6, 0},
    {"a zero-count run header", {3, 5, 0, 9, 3, 7}, 9, 0},
    {"runs that sum below the width", {3, 5, 4, 6}, 40, 0},
    {"segments that end short of the width", {3, 5, kLitOf + 2, 7, 9}, 40, 0},
    {"segments that run past the width", {7, 1, 7, 2}, 10, 0},
    {"a run of the largest count", {2, 5, kMax, 9}, 12, 0},
    {"a literal of the largest count", {2, 5, kLitMax, 1, 2}, 4000, 0},
    {"elements left over behind the segments", {3, 5, 3, 6, 2, 7}, 6, 0},
    {"a whole literal shorter than the width", {kLit, 1, 2, 3}, 100, 0},
    {"a whole literal longer than the width", {kLit, 1, 2, 3, 4}, 3, 0},
    {"a uniform form without its value", {0}, 50, 0},
    {"a uniform form with elements left over", {0, 7, 7}, 5, 0},
    {"used 0 with width 5", {}, 5, 0},
    {"used beyond the allocation", {3, 5, 3, 6, 3, 7, 3, 8}, 12, 4},
};

template <class T>
std::vector<T> elementsOf(const DamagedCase& c) {
  using F = veyra::lines::CompressedForm<T>;
  std::vector<T> out;
  for (std::int64_t e : c.elems) {
    if (e == kLit)
      out.push_back(F::literalFlag);
    else if (e == kMax)
      out.push_back(F::largestCount);
    else if (e == kLitMax)
      out.push_back(static_cast<T>(F::literalFlag | F::largestCount));
    else if (e >= kLitOf)
      out.push_back(static_cast<T>(F::literalFlag | (e - kLitOf)));
    else
      out.push_back(static_cast<T>(e));
  }
  return out;
}

// The line holds exactly the case's elements in a buffer of their size.
template <class T>
void putExact(ILineData* line, const std::vector<T>& elems, const DamagedCase& c) {
  const unsigned alloc = c.alloc ? c.alloc : static_cast<unsigned>(elems.size());
  T* b = veyra::lines::allocElements<T>(alloc);
  for (unsigned i = 0; i < alloc; ++i) b[i] = elems[i];
  void* old = nullptr;
  line->GetLine(&old);
  veyra::lines::freeElements(old);
  line->SetLine(b);
  line->SetAllocSize(alloc);
  line->SetUsedSize(static_cast<unsigned>(elems.size()));
  line->SetUncompressedSize(c.uncompressed);
  line->SetCompressed(1);
}

// What a line holds: its record and the elements its allocation keeps.
template <class T>
struct Record {
  char compressed = 0;
  unsigned used = 0, size = 0, alloc = 0;
  std::vector<T> elems;
  bool operator==(const Record&) const = default;
};
template <class T>
Record<T> recordOf(ILineData* line) {
  Record<T> r;
  line->IsCompressed(&r.compressed);
  line->GetUsedSize(&r.used);
  line->GetUncompressedSize(&r.size);
  line->GetAllocSize(&r.alloc);
  void* b = nullptr;
  line->GetLine(&b);
  const T* p = static_cast<const T*>(b);
  if (p) r.elems.assign(p, p + std::min(r.used, r.alloc));
  return r;
}

struct Operation {
  const char* name;
  // Runs the operation; `line` is damaged, `other` a sound line of n pixels.
  std::function<HRESULT(ILineData* line, ILineData* other, unsigned n)> run;
  bool onOther = false;        // the operation is asked of the sound line and reads the damaged one
  bool expandedOther = false;  // the sound line is expanded
};

std::vector<Operation> operations() {
  std::vector<std::uint32_t> buffer(8192, 1);
  auto scratch = [buffer]() mutable { return static_cast<void*>(buffer.data()); };
  return {
      {"Uncompress", [](ILineData* l, ILineData*, unsigned) { return l->Uncompress(); }},
      {"UnCompressTo", [](ILineData* l, ILineData* o, unsigned) { return l->UnCompressTo(o); }},
      {"CompressTo", [](ILineData* l, ILineData* o, unsigned) { return l->CompressTo(o); }},
      {"GetUncompressedPart of all",
       [scratch](ILineData* l, ILineData*, unsigned n) mutable { return l->GetUncompressedPart(0, scratch(), 0, n); }},
      {"GetUncompressedPart of the first pixel",
       [scratch](ILineData* l, ILineData*, unsigned) mutable { return l->GetUncompressedPart(0, scratch(), 0, 1); }},
      {"IsEmptyLine",
       [](ILineData* l, ILineData*, unsigned) {
         char empty = 0;
         return l->IsEmptyLine(&empty);
       }},
      {"GetPixel of the first",
       [scratch](ILineData* l, ILineData*, unsigned) mutable { return l->GetPixel(0, scratch()); }},
      {"GetPixel of the last",
       [scratch](ILineData* l, ILineData*, unsigned n) mutable { return l->GetPixel(n - 1, scratch()); }},
      {"GetPixelPart of the first",
       [scratch](ILineData* l, ILineData*, unsigned) mutable { return l->GetPixelPart(0, scratch(), 3); }},
      {"SetPixel of the first", [](ILineData* l, ILineData*, unsigned) { return l->SetPixel(0, 1); }},
      {"SetPixel in the middle", [](ILineData* l, ILineData*, unsigned n) { return l->SetPixel(n / 2, 1); }},
      {"SetPixel of the last", [](ILineData* l, ILineData*, unsigned n) { return l->SetPixel(n - 1, 1); }},
      {"Optimize joinings",
       [](ILineData* l, ILineData*, unsigned) { return l->Optimize(OptimizeMode_Joinings, 0, 0); }},
      {"Optimize complete",
       [](ILineData* l, ILineData*, unsigned) { return l->Optimize(OptimizeMode_Complete, 0, 0); }},
      {"Optimize uni-coloured",
       [](ILineData* l, ILineData*, unsigned) { return l->Optimize(OptimizeMode_UniColored, 0, 0); }},
      {"Optimize a stretch",
       [](ILineData* l, ILineData*, unsigned n) { return l->Optimize(OptimizeMode_Complete, n / 2, 3); }},
      {"GetCompressedPart of all",
       [](ILineData* l, ILineData*, unsigned n) {
         void* part = nullptr;
         unsigned used = 0, alloc = 0;
         const HRESULT hr = l->GetCompressedPart(0, &part, &used, &alloc, n);
         veyra::lines::freeElements(part);
         return hr;
       }},
      {"GetCompressedPart of the first pixel",
       [](ILineData* l, ILineData*, unsigned) {
         void* part = nullptr;
         unsigned used = 0, alloc = 0;
         const HRESULT hr = l->GetCompressedPart(0, &part, &used, &alloc, 1);
         veyra::lines::freeElements(part);
         return hr;
       }},
      {"CopyPart of all into a compressed line",
       [](ILineData* l, ILineData* o, unsigned n) { return l->CopyPart(0, o, 0, n, OptimizeMode_Complete); }},
      {"CopyPart of the end into a compressed line",
       [](ILineData* l, ILineData* o, unsigned n) {
         return l->CopyPart(n / 2, o, 1, n - n / 2 - 1, OptimizeMode_Joinings);
       }},
      {"CopyPart of the first pixel into an expanded line",
       [](ILineData* l, ILineData* o, unsigned) { return l->CopyPart(0, o, 0, 1, OptimizeMode_None); }, false, true},
      {"CopyPart into the damaged line's stretch",
       [](ILineData* l, ILineData* o, unsigned n) { return o->CopyPart(0, l, n - 2, 2, OptimizeMode_Complete); }, true},
      {"InsertUncompressedPart at the start",
       [scratch](ILineData* l, ILineData*, unsigned) mutable {
         return l->InsertUncompressedPart(0, scratch(), 0, 1, OptimizeMode_UniColored);
       }},
      {"InsertUncompressedPart at the end",
       [scratch](ILineData* l, ILineData*, unsigned n) mutable {
         return l->InsertUncompressedPart(n - 2, scratch(), 0, 2, OptimizeMode_Complete);
       }},
      {"AppendPixels as runs",
       [scratch](ILineData* l, ILineData*, unsigned) mutable { return l->AppendPixels(scratch(), 3, 1); }},
      {"AppendPixels as literals",
       [scratch](ILineData* l, ILineData*, unsigned) mutable { return l->AppendPixels(scratch(), 3, 0); }},
  };
}

template <class T>
void runAll(int bytesPerPixel) {
  auto set = makeSet(bytesPerPixel, 2);
  auto line = lineOf(set.Get(), 0);
  auto other = lineOf(set.Get(), 1);
  for (const DamagedCase& c : kCases) {
    const std::vector<T> elems = elementsOf<T>(c);
    for (const Operation& op : operations()) {
      SCOPED_TRACE(std::to_string(bytesPerPixel * 8) + "-bit, " + c.name + " / " + op.name);
      putExact<T>(line.Get(), elems, c);
      const Record<T> damaged = recordOf<T>(line.Get());
      ASSERT_EQ(other->InitLine(c.uncompressed, op.expandedOther ? 0 : 1), S_OK);
      ASSERT_EQ(other->FillLine(6), S_OK);
      const Record<T> sound = recordOf<T>(other.Get());
      const HRESULT hr = op.run(line.Get(), other.Get(), c.uncompressed);
      ASSERT_EQ(hr, E_FAIL);
      const int err = lastError(op.onOther ? other.Get() : line.Get());
      EXPECT_EQ(err, c.alloc ? 4241 : 4242);
      EXPECT_EQ(recordOf<T>(line.Get()), damaged);
      // The sound partner keeps what it held: the damage never reaches it.
      EXPECT_EQ(recordOf<T>(other.Get()), sound);
    }
  }
}

}  // namespace

TEST(DamagedLine, EveryOperationReadingTheFormAnswersTheLineErrorAtEveryWidth) {
  runAll<std::uint8_t>(1);
  runAll<std::uint16_t>(2);
  runAll<std::uint32_t>(4);
}

TEST(DamagedLine, ALineDamagedThroughItsRawRecordIsLookedAtAgain) {
  // A line found sound keeps that answer only while it changes through its own
  // operations: a buffer handed out, or a size set from outside, makes it look again.
  auto set = makeSet(1, 1);
  auto line = lineOf(set.Get(), 0);
  const std::vector<std::uint8_t> px{1, 1, 1, 2, 3, 4, 4, 4, 4, 5};
  ASSERT_EQ(line->InitLine(10, 0), S_OK);
  ASSERT_EQ(line->InsertUncompressedPart(0, const_cast<std::uint8_t*>(px.data()), 0, 10, OptimizeMode_None), S_OK);
  ASSERT_EQ(line->Compress(), S_OK);
  std::uint8_t v = 0;
  ASSERT_EQ(line->GetPixel(9, &v), S_OK);
  EXPECT_EQ(v, 5);
  const std::vector<std::uint8_t> good = bytesOf<std::uint8_t>(line.Get());
  ASSERT_GE(good.size(), 4u);

  void* b = nullptr;
  line->GetLine(&b);
  static_cast<std::uint8_t*>(b)[0] = 0x70;  // the first run now reaches past the width
  EXPECT_EQ(line->GetPixel(0, &v), E_FAIL);
  EXPECT_EQ(lastError(line.Get()), 4242);
  static_cast<std::uint8_t*>(b)[0] = good[0];
  ASSERT_EQ(line->GetPixel(0, &v), S_OK);

  line->SetUncompressedSize(11);
  EXPECT_EQ(line->SetPixel(0, 9), E_FAIL);
  EXPECT_EQ(lastError(line.Get()), 4242);
  line->SetUncompressedSize(10);
  ASSERT_EQ(line->SetPixel(0, 9), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(line.Get()), (std::vector<std::uint8_t>{9, 1, 1, 2, 3, 4, 4, 4, 4, 5}));
}

TEST(DamagedLine, AReadOnlyStateKeepsTheCheckOnlyWhileTheRecordIsTheLines) {
  auto set = makeSet(1, 1);
  auto line = lineOf(set.Get(), 0);
  const std::vector<std::uint8_t> px{1, 1, 1, 2, 3, 4, 4, 4, 4, 5};
  ASSERT_EQ(line->InitLine(10, 0), S_OK);
  ASSERT_EQ(line->InsertUncompressedPart(0, const_cast<std::uint8_t*>(px.data()), 0, 10, OptimizeMode_None), S_OK);
  veyra::lines::LineReadState s;
  ASSERT_TRUE(veyra::lines::readLineState(line.Get(), s));
  EXPECT_FALSE(s.formSound);  // an expanded line has no compressed form to check
  EXPECT_EQ(s.length, 10u);
  ASSERT_EQ(line->Compress(), S_OK);
  ASSERT_TRUE(veyra::lines::readLineState(line.Get(), s));
  EXPECT_TRUE(s.formSound);
  EXPECT_TRUE(s.compressed);
  EXPECT_EQ(s.bytesPerPixel, 1);
  const std::vector<std::uint8_t> good = bytesOf<std::uint8_t>(line.Get());
  EXPECT_EQ(s.used, good.size());

  void* b = nullptr;
  line->GetLine(&b);
  static_cast<std::uint8_t*>(b)[0] = 0x70;
  ASSERT_TRUE(veyra::lines::readLineState(line.Get(), s));
  EXPECT_FALSE(s.formSound);
  ASSERT_TRUE(veyra::lines::readLineState(line.Get(), s));
  EXPECT_FALSE(s.formSound);  // a damaged form is not remembered as sound
  std::uint8_t v = 0;
  EXPECT_EQ(line->GetPixel(0, &v), E_FAIL);
  EXPECT_EQ(lastError(line.Get()), 4242);
  static_cast<std::uint8_t*>(b)[0] = good[0];
  ASSERT_TRUE(veyra::lines::readLineState(line.Get(), s));
  EXPECT_TRUE(s.formSound);
  line->SetUsedSize(static_cast<unsigned>(good.size() - 1));
  ASSERT_TRUE(veyra::lines::readLineState(line.Get(), s));
  EXPECT_FALSE(s.formSound);
}

}  // namespace damaged_line_test
