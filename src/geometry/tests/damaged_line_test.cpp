// Damaged compressed lines under every operation that walks their segments: each answers
// the line error or a result from the sound part, never reads past the buffer (the
// buffers are exactly as large as the damaged record, so the sanitizer sees any overrun),
// and a failed operation leaves the line as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "geometry/lines/line_heap.h"
#include "geometry/tests/line_fixture.h"

using namespace veyra::test::lines;

namespace {

struct DamagedCase {
  const char* name;
  int bytesPerPixel;
  std::vector<std::uint32_t> elems;
  unsigned uncompressed;
  unsigned alloc;  // 0: as many as the elements
};

const DamagedCase kCases[] = {
    {"run header is the last element", 1, {0x03, 0x05, 0x04}, 10, 0},
    {"literal longer than the buffer", 1, {0x02, 0x05, 0x85, 0x01, 0x02}, 9, 0},
    {"zero-count literal header", 1, {0x03, 0x05, 0x80, 0x80, 0x03, 0x07}, 6, 0},
    {"zero-count run header", 2, {0x0003, 0x0005, 0x0000, 0x0009, 0x0003, 0x0007}, 9, 0},
    {"segments end short of the width", 1, {0x03, 0x05, 0x82, 0x07, 0x09}, 40, 0},
    {"segments run past the width", 1, {0x7F, 0x01, 0x7F, 0x02}, 10, 0},
    {"huge 32-bit run", 4, {0x00000002, 0x00000005, 0x7FFFFFFF, 0x00000009}, 12, 0},
    {"huge 16-bit literal", 2, {0x0002, 0x0005, 0xFFFF, 0x0001, 0x0002}, 4000, 0},
    {"whole literal shorter than the width", 1, {0x80, 0x01, 0x02, 0x03}, 100, 0},
    {"uniform form without its value", 2, {0x0000}, 50, 0},
    {"used beyond the allocation", 1, {0x03, 0x05, 0x03, 0x06, 0x03, 0x07, 0x03, 0x08}, 12, 4},
};

// The line holds exactly the case's elements in a buffer of their size.
template <class T>
void putExact(ILineData* line, const DamagedCase& c) {
  const unsigned alloc = c.alloc ? c.alloc : static_cast<unsigned>(c.elems.size());
  T* b = veyra::lines::allocElements<T>(alloc);
  for (unsigned i = 0; i < alloc; ++i) b[i] = static_cast<T>(c.elems[i]);
  void* old = nullptr;
  line->GetLine(&old);
  veyra::lines::freeElements(old);
  line->SetLine(b);
  line->SetAllocSize(alloc);
  line->SetUsedSize(static_cast<unsigned>(c.elems.size()));
  line->SetUncompressedSize(c.uncompressed);
  line->SetCompressed(1);
}

struct Operation {
  const char* name;
  bool wholeLine;  // needs every segment: must fail on any damage
  std::function<HRESULT(ILineData* line, ILineData* other, unsigned n)> run;
  bool errorOnOther = false;  // the operation runs on the sound line
};

std::vector<Operation> operations() {
  std::vector<std::uint32_t> buffer(8192);
  auto scratch = [buffer]() mutable { return static_cast<void*>(buffer.data()); };
  return {
      {"Uncompress", true, [](ILineData* l, ILineData*, unsigned) { return l->Uncompress(); }},
      {"UnCompressTo", true, [](ILineData* l, ILineData* o, unsigned) { return l->UnCompressTo(o); }},
      {"GetUncompressedPart of all", true,
       [scratch](ILineData* l, ILineData*, unsigned n) mutable { return l->GetUncompressedPart(0, scratch(), 0, n); }},
      {"GetPixel of the last", true,
       [scratch](ILineData* l, ILineData*, unsigned n) mutable { return l->GetPixel(n - 1, scratch()); }},
      {"GetPixel of the first", false,
       [scratch](ILineData* l, ILineData*, unsigned) mutable { return l->GetPixel(0, scratch()); }},
      {"SetPixel of the last", true, [](ILineData* l, ILineData*, unsigned n) { return l->SetPixel(n - 1, 1); }},
      {"SetPixel in the middle", false, [](ILineData* l, ILineData*, unsigned n) { return l->SetPixel(n / 2, 1); }},
      {"Optimize joinings", false,
       [](ILineData* l, ILineData*, unsigned) { return l->Optimize(OptimizeMode_Joinings, 0, 0); }},
      {"Optimize complete", false,
       [](ILineData* l, ILineData*, unsigned) { return l->Optimize(OptimizeMode_Complete, 0, 0); }},
      {"Optimize a stretch", false,
       [](ILineData* l, ILineData*, unsigned n) { return l->Optimize(OptimizeMode_Complete, n / 2, 3); }},
      {"Optimize uni-coloured", false,
       [](ILineData* l, ILineData*, unsigned) { return l->Optimize(OptimizeMode_UniColored, 0, 0); }},
      {"GetCompressedPart of all", true,
       [](ILineData* l, ILineData*, unsigned n) {
         void* part = nullptr;
         unsigned used = 0, alloc = 0;
         const HRESULT hr = l->GetCompressedPart(0, &part, &used, &alloc, n);
         veyra::lines::freeElements(part);
         return hr;
       }},
      {"CopyPart of all into a compressed line", true,
       [](ILineData* l, ILineData* o, unsigned n) {
         o->InitLine(n, 1);
         return l->CopyPart(0, o, 0, n, OptimizeMode_Complete);
       }},
      {"CopyPart of the end into a compressed line", true,
       [](ILineData* l, ILineData* o, unsigned n) {
         o->InitLine(n, 1);
         return l->CopyPart(n / 2, o, 1, n - n / 2 - 1, OptimizeMode_Joinings);
       }},
      {"CopyPart into this line's stretch", true,
       [](ILineData* l, ILineData* o, unsigned n) {
         o->InitLine(n, 1);
         return o->CopyPart(0, l, n - 2, 2, OptimizeMode_Complete);
       },
       true},
      {"InsertUncompressedPart at the end", true,
       [scratch](ILineData* l, ILineData*, unsigned n) mutable {
         return l->InsertUncompressedPart(n - 2, scratch(), 0, 2, OptimizeMode_Complete);
       }},
      {"InsertUncompressedPart at the start", false,
       [scratch](ILineData* l, ILineData*, unsigned) mutable {
         return l->InsertUncompressedPart(0, scratch(), 0, 1, OptimizeMode_UniColored);
       }},
  };
}

template <class T>
void runAll(const DamagedCase& c) {
  auto set = makeSet(c.bytesPerPixel, 2);
  auto line = lineOf(set.Get(), 0);
  auto other = lineOf(set.Get(), 1);
  for (const Operation& op : operations()) {
    SCOPED_TRACE(std::string(c.name) + " / " + op.name);
    putExact<T>(line.Get(), c);
    const HRESULT hr = op.run(line.Get(), other.Get(), c.uncompressed);
    if (op.wholeLine) {
      EXPECT_EQ(hr, E_FAIL);
    }
    if (hr == S_OK) continue;
    ASSERT_EQ(hr, E_FAIL);
    const int err = lastError(op.errorOnOther ? other.Get() : line.Get());
    EXPECT_TRUE(err == 4242 || err == 4241) << "error " << err;
    char compressed = 0;
    unsigned used = 0, size = 0;
    line->IsCompressed(&compressed);
    line->GetUsedSize(&used);
    line->GetUncompressedSize(&size);
    EXPECT_EQ(compressed, 1);
    EXPECT_EQ(used, c.elems.size());
    EXPECT_EQ(size, c.uncompressed);
  }
}

}  // namespace

class DamagedLine : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedLine, EveryWalkStaysInsideTheBufferAndAnswersTheLineError) {
  const DamagedCase& c = GetParam();
  if (c.bytesPerPixel == 1) runAll<std::uint8_t>(c);
  if (c.bytesPerPixel == 2) runAll<std::uint16_t>(c);
  if (c.bytesPerPixel == 4) runAll<std::uint32_t>(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamagedCase>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });
