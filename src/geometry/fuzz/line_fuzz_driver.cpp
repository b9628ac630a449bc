// Line records from bytes and the two fuzz drivers over them.
#include "line_fuzz_driver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/veyra_create.h"
#include "geometry/lines/line_heap.h"
#include "platform/class_table.h"

namespace veyra::lines::fuzz {
namespace {

// Both drivers parse the block, create a line set of the record's pixel width and load the
// elements as they are, so a line's sizes and its buffer may contradict each other.
// CheckLineRecord then runs the check twice, first without and then with repair, and reads the
// pixels if the repair succeeded. RunLineOperations seeds Params from the whole block, applies up
// to twelve drawn operations to the line and to a plain vector of its pixels, and compares the two
// after each step. A second line in its set receives the copied parts.
struct Record {
  std::uint8_t flags;
  std::uint32_t uncompressed;
  int bytesPerPixel;
  // Points into the caller's block, which must outlive the record.
  const std::uint8_t* elements;
  std::size_t bytes;
};

bool parse(const std::uint8_t* data, std::size_t size, Record* r) {
  if (size < 3) return false;
  static const int widths[3] = {1, 2, 4};
  r->flags = data[0];
  // The result lies between 1 and 4096, so a line is never declared empty and memory stays
  // bounded: bytes FF 1F give 8191, which leaves 4095 and becomes 4096.
  r->uncompressed = 1u + (std::uint32_t{data[1]} | std::uint32_t{data[2]} << 8) % 4096;
  r->bytesPerPixel = widths[(r->flags >> 4) % 3];
  r->elements = data + 3;
  r->bytes = size - 3;
  return true;
}

ComPtr<IQueryLine> makeSet(int bytesPerPixel, int lines) {
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_LineData);
  _LineDataCreateInfo info{bytesPerPixel, lines};
  if (!create || FAILED(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info))) return {};
  return create.As<IQueryLine>();
}

// Puts the record's elements into the line as its buffer and sizes.
template <class T>
void load(ILineData* line, const Record& r) {
  // Bytes that do not fill an element are dropped: 7 bytes at width 2 give 3 elements.
  const std::size_t count = r.bytes / sizeof(T);
  line->InitLine(0, 0);
  // At least one element is requested, so there is a buffer even when the record has no elements.
  line->Expand(static_cast<unsigned>(count ? count : 1), 0, 1);
  void* b = nullptr;
  line->GetLine(&b);
  std::memcpy(b, r.elements, count * sizeof(T));
  line->SetUsedSize(static_cast<unsigned>(count));
  line->SetUncompressedSize(r.uncompressed);
  line->SetCompressed(r.flags & 1);
  // The buffer's true size: the alloc size may only claim less.
  if (r.flags & 2) line->SetAllocSize(static_cast<unsigned>(count / 2));
}

// Check adds to these counts and does not reset them, so they must start at zero.
struct Counters {
  unsigned mem = 0, size = 0, rle = 0;
  std::uint64_t illegal = 0;
};

template <class T>
void checkRecord(ILineData* line, const Record& r) {
  load<T>(line, r);
  Counters c;
  // One entry for each 16-bit value, so no pixel indexes past the end; with all entries set, even
  // values above 4095 count as legal.
  static std::vector<char> table(65536, 1);
  // The result is ignored, since a damaged line is expected to fail here.
  line->Check((r.flags >> 2) & 1, 0, &c.mem, &c.size, &c.rle, &c.illegal, (r.flags & 8) ? table.data() : nullptr);
  // Repair still fails for a line with no used elements but a nonzero uncompressed size; its
  // pixels are then not read.
  if (SUCCEEDED(line->Check(1, 1, &c.mem, &c.size, &c.rle, &c.illegal, nullptr))) {
    unsigned u = 0;
    line->GetUncompressedSize(&u);
    std::vector<T> px(u);
    line->GetUncompressedPart(0, px.data(), 0, u);
    char empty = 0;
    line->IsEmptyLine(&empty);
  }
}

// A small deterministic source of operation parameters, seeded by the record.
struct Params {
  std::uint64_t s;
  explicit Params(const std::uint8_t* data, std::size_t size) : s(0x9E3779B97F4A7C15ull ^ size) {
    for (std::size_t i = 0; i < size; ++i) s = (s ^ data[i]) * 0x100000001B3ull;
  }
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<std::uint32_t>(s >> 16);
  }
  // Gives 0 to n - 1, and 0 for n = 0 without dividing.
  std::uint32_t below(std::uint32_t n) { return n ? next() % n : 0; }
};

// Only ever clears ok, so an earlier failure is kept.
template <class T>
std::vector<T> pixels(ILineData* line, bool* ok) {
  unsigned n = 0;
  line->GetUncompressedSize(&n);
  std::vector<T> px(n);
  if (FAILED(line->GetUncompressedPart(0, px.data(), 0, n))) *ok = false;
  return px;
}

template <class T>
bool holds(ILineData* line, const std::vector<T>& expect) {
  bool ok = true;
  const std::vector<T> px = pixels<T>(line, &ok);
  return ok && px == expect;
}

// Without core mode or repair a fault ends the check with an error, and without a table 16-bit
// pixels above 4095 fail too.
bool passes(ILineData* line) {
  Counters c;
  return line->Check(0, 0, &c.mem, &c.size, &c.rle, &c.illegal, nullptr) == S_OK;
}

template <class T>
bool operations(ILineData* line, ILineData* other, Params& p) {
  if (!passes(line)) {
    Counters c;
    line->Check(1, 1, &c.mem, &c.size, &c.rle, &c.illegal, nullptr);
    if (!passes(line)) return true;  // a line the check does not pass is not for this driver
  }
  bool ok = true;
  std::vector<T> ref = pixels<T>(line, &ok);
  const auto n = static_cast<std::uint32_t>(ref.size());
  if (!ok || n == 0) return ok;
  const _EOptimizeMode modes[4] = {OptimizeMode_None, OptimizeMode_Joinings, OptimizeMode_Complete,
                                   OptimizeMode_UniColored};
  // Keeps 16-bit values within 4095, the limit Check applies without a table; otherwise a written
  // pixel could make the line unsound.
  auto legal = [](std::uint32_t v) {
    return static_cast<T>(sizeof(T) == 4 ? v & 0xFFFFFFu : sizeof(T) == 2 ? v & 0xFFFu : v);
  };
  for (int step = 0; step < 12 && ok; ++step) {
    // The range may run past the end: with n = 10, at = 7 and len = 5 only pixels 7, 8 and 9
    // exist, and the expected results below are clipped to them.
    const std::uint32_t at = p.below(n), len = 1 + p.below(n);
    switch (p.below(7)) {
      case 0: {
        T v{};
        ok = line->GetPixel(at, &v) == S_OK && v == ref[at];
        break;
      }
      case 1: {
        const T v = legal(p.next() % 8);
        ok = line->SetPixel(at, v) == S_OK;
        ref[at] = v;
        break;
      }
      case 2: ok = line->Optimize(modes[p.below(4)], at, p.below(2) ? 0 : len) == S_OK; break;
      case 3: {
        std::vector<T> src(len);
        // With three values, about one neighbour in three is equal, so the source mixes short runs
        // and single pixels.
        for (auto& v : src) v = legal(p.below(3));
        ok = line->InsertUncompressedPart(at, src.data(), 0, len, modes[p.below(4)]) == S_OK;
        for (std::uint32_t i = 0; i < len && at + i < n; ++i) ref[at + i] = src[i];
        break;
      }
      case 4: {
        // Into a uniform compressed line of the same width.
        const std::uint32_t to = p.below(n);
        ok = other->InitLine(n, 1) == S_OK && line->CopyPart(at, other, to, len, modes[p.below(4)]) == S_OK;
        // Pixels outside the copied part must keep the all-ones value that InitLine gave them.
        std::vector<T> expect(n, static_cast<T>(~T{0}));
        // Clipped at both ends: n = 10, at = 6, to = 8 and len = 5 copy just two pixels.
        for (std::uint32_t i = 0; i < len && at + i < n && to + i < n; ++i) expect[to + i] = ref[at + i];
        ok = ok && holds(other, expect);
        break;
      }
      case 5: {
        void* part = nullptr;
        unsigned used = 0, alloc = 0;
        ok = line->GetCompressedPart(at, &part, &used, &alloc, len) == S_OK && part;
        if (!ok) break;
        // The old elements are freed first, since SetLine puts another buffer in their place.
        void* old = nullptr;
        other->GetLine(&old);
        veyra::lines::freeElements(old);
        other->SetLine(part);  // the other line takes the part over
        const std::uint32_t m = std::min(len, n - at);
        // The sizes and the compressed flag must describe the new buffer before holds decodes it.
        other->SetAllocSize(alloc);
        other->SetUsedSize(used);
        other->SetUncompressedSize(m);
        other->SetCompressed(1);
        ok = holds(other, std::vector<T>(ref.begin() + at, ref.begin() + at + m));
        break;
      }
      // Switches between the compressed and the plain form, which must leave the pixels as they
      // were.
      default: {
        char c = 0;
        line->IsCompressed(&c);
        ok = (c ? line->Uncompress() : line->Compress()) == S_OK;
        break;
      }
    }
    // Compares the whole line even after steps that only read or copy from it, so a change outside
    // the addressed range is noticed too.
    ok = ok && holds(line, ref);
  }
  return ok;
}

}  // namespace

void CheckLineRecord(const std::uint8_t* data, std::size_t size) {
  Record r{};
  if (!parse(data, size, &r)) return;
  ComPtr<IQueryLine> set = makeSet(r.bytesPerPixel, 1);
  if (!set) return;
  ComPtr<ILineData> line;
  if (FAILED(set->QueryLine(&line, 0))) return;
  if (r.bytesPerPixel == 1) checkRecord<std::uint8_t>(line.Get(), r);
  if (r.bytesPerPixel == 2) checkRecord<std::uint16_t>(line.Get(), r);
  if (r.bytesPerPixel == 4) checkRecord<std::uint32_t>(line.Get(), r);
}

bool RunLineOperations(const std::uint8_t* data, std::size_t size) {
  Record r{};
  // A block too short for a record counts as passed, whereas failing to create the lines below
  // returns false.
  if (!parse(data, size, &r)) return true;
  ComPtr<IQueryLine> set = makeSet(r.bytesPerPixel, 2);
  if (!set) return false;
  ComPtr<ILineData> line, other;
  if (FAILED(set->QueryLine(&line, 0)) || FAILED(set->QueryLine(&other, 1))) return false;
  Params p(data, size);
  if (r.bytesPerPixel == 1) {
    load<std::uint8_t>(line.Get(), r);
    return operations<std::uint8_t>(line.Get(), other.Get(), p);
  }
  if (r.bytesPerPixel == 2) {
    load<std::uint16_t>(line.Get(), r);
    return operations<std::uint16_t>(line.Get(), other.Get(), p);
  }
  load<std::uint32_t>(line.Get(), r);
  return operations<std::uint32_t>(line.Get(), other.Get(), p);
}

}  // namespace veyra::lines::fuzz
