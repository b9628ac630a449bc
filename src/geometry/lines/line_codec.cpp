// The line codec. Results are built in per-thread scratch buffers and then stored into
// the caller's buffer, which is reused when large enough, so a compressed line's buffer
// is never much larger than its content.
#include "line_codec.h"

#include <algorithm>
#include <cstring>

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "line_expand_p.h"
#include "line_heap.h"
#include "segment_writer_p.h"

namespace veyra::lines {
namespace {

template <class T>
Scratch<T>& encodeScratch() {
  thread_local Scratch<T> s;
  return s;
}
template <class T>
Scratch<T>& pixelScratch() {
  thread_local Scratch<T> s;
  return s;
}

[[noreturn]] void damaged() { VEYRA_THROW(err::RunLength); }

// A line that claims more elements than its buffer holds cannot be walked or spliced.
void requireRoom(unsigned int used, unsigned int alloc) {
  if (used > alloc) VEYRA_THROW(err::Memory);
}

// *out made to hold at least n elements: reused when it does, else replaced with a new
// buffer of n plus `extra` elements rounded up to 256. The used size becomes n.
template <class T>
T* reserveOut(T** out, unsigned int* used, unsigned int* alloc, std::uint64_t n, std::uint64_t extra = 0) {
  if (n > UINT32_MAX) throw std::bad_alloc();
  if (!*out || *alloc < n) {
    const std::uint32_t c = allocSizeFor(std::min<std::uint64_t>(n + extra, UINT32_MAX));
    T* fresh = allocElements<T>(c);
    freeElements(*out);
    *out = fresh;
    *alloc = c;
  }
  *used = static_cast<unsigned int>(n);
  return *out;
}

// Copies n elements into *out (see reserveOut).
template <class T>
void storeInto(T** out, unsigned int* used, unsigned int* alloc, const T* data, std::uint64_t n,
               std::uint64_t extra = 0) {
  T* d = reserveOut(out, used, alloc, n, extra);
  if (n) std::memmove(d, data, n * sizeof(T));
}

// Replaces the elements [from, to) of the line by n elements.
template <class T>
void splice(T** line, unsigned int* used, unsigned int* alloc, std::uint64_t from, std::uint64_t to, const T* repl,
            std::uint64_t n) {
  const std::uint64_t tail = *used - to;
  const std::uint64_t newUsed = from + n + tail;
  if (newUsed > UINT32_MAX) throw std::bad_alloc();
  if (newUsed > *alloc) {
    const std::uint32_t c = allocSizeFor(
        std::min<std::uint64_t>(newUsed + static_cast<std::uint64_t>(CompressedLineAllocOversize(
                                              static_cast<int>(std::min<std::uint64_t>(newUsed, INT32_MAX)), 0)),
                                UINT32_MAX));
    T* fresh = allocElements<T>(c);
    std::memcpy(fresh, *line, from * sizeof(T));
    std::memcpy(fresh + from, repl, n * sizeof(T));
    std::memcpy(fresh + from + n, *line + to, tail * sizeof(T));
    freeElements(*line);
    *line = fresh;
    *alloc = c;
  } else {
    std::memmove(*line + from + n, *line + to, tail * sizeof(T));
    std::memcpy(*line + from, repl, n * sizeof(T));
  }
  *used = static_cast<unsigned int>(newUsed);
}

// Whether the elements [a, a + na) and [b, b + nb) share memory.
template <class T>
bool overlaps(const T* a, std::uint64_t na, const T* b, std::uint64_t nb) {
  const auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
  return a && b && x < y + nb * sizeof(T) && y < x + na * sizeof(T);
}

// A compressed form of count pixels; whichever of segment list and whole literal is shorter.
template <class T>
void encodePixels(const T* pixels, std::uint64_t count, T** out, unsigned int* used, unsigned int* alloc) {
  if (count == 0) {
    storeInto<T>(out, used, alloc, nullptr, 0);
    return;
  }
  // The list is built with empty literals: most noisy lines end as a whole literal, and
  // a chosen list gets its literal pixels on the way into *out.
  Scratch<T>& s = encodeScratch<T>();
  SegmentWriter<T> w(s);
  w.template pixels<scan::Scan, false>(pixels, count);
  w.finishUniform();
  // *out is written only where the pixels do not live.
  const bool apart = !overlaps(pixels, count, *out, *alloc);
  if (w.size() <= count + 1) {
    if (apart) {
      copyLiteralPixels(s.data(), s.size_, pixels, reserveOut(out, used, alloc, s.size_));
    } else {
      copyLiteralPixels(s.data(), s.size_, pixels, s.data());
      storeInto(out, used, alloc, s.data(), s.size_);
    }
    return;
  }
  T* d = apart ? reserveOut(out, used, alloc, count + 1) : s.ensure(count + 1);
  d[0] = CompressedForm<T>::literalFlag;
  std::memcpy(d + 1, pixels, count * sizeof(T));
  if (!apart) storeInto(out, used, alloc, d, count + 1);
}

// A line of `used` readable elements and `width` pixels (kUnbounded where the caller
// vouches for the line).
template <class T>
struct LineRef {
  const T* data;
  std::uint64_t used;
  std::uint64_t width;
};

template <class T>
void decodeRange(LineRef<T> line, std::uint64_t first, T* target, std::uint64_t count) {
  SegmentSeek from;
  if (!expandRange(line.data, line.used, line.width, first, target, count, from)) damaged();
}

// Feeds the pixels [from, to) of the line into the writer as pieces.
template <class T>
void copyPieces(SegmentWriter<T>& w, LineRef<T> line, std::uint64_t from, std::uint64_t to) {
  if (to <= from) return;
  const bool sound = walkPiecesWithin(line.data, line.used, line.width, to, [&w, from, to](const Piece<T>& p) {
    if (p.end() > from) w.piece(p, std::max(p.first, from), std::min(p.end(), to));
    return p.end() < to;
  });
  if (!sound) damaged();
}

// The segment at element `off` holding pixels from `pos`, checked against the line's
// bounds; the walks below step with it.
template <class T>
Piece<T> soundPieceAt(LineRef<T> line, std::uint64_t off, std::uint64_t pos) {
  if (off >= line.used) damaged();
  const Piece<T> p = pieceAt(line.data + off, pos);
  if (p.count == 0 || p.length() > line.used - off || p.end() > line.width) damaged();
  return p;
}

// Header offset, first pixel, end pixel and length of the segment holding `pixel` in a
// segment list, and offset and first pixel of the segment before it (equal to it for
// the first segment).
struct SegmentPos {
  std::uint64_t offset, first, prevOffset, prevFirst, end, length;
};
template <class T>
SegmentPos findSegment(LineRef<T> line, std::uint64_t pixel) {
  SegmentPos r{0, 0, 0, 0, 0, 0};
  if (pixel >= line.width) damaged();
  std::uint64_t off = 0, pos = 0;
  for (;;) {
    const Piece<T> p = soundPieceAt(line, off, pos);
    if (pixel < p.end()) {
      r.offset = off;
      r.first = pos;
      r.end = p.end();
      r.length = p.length();
      return r;
    }
    r.prevOffset = off;
    r.prevFirst = pos;
    off += p.length();
    pos = p.end();
  }
}

// Elements [from, to) of a segment list and the pixels they hold.
struct Stretch {
  std::uint64_t from, to, firstPixel, endPixel;
};
template <class T>
Stretch stretchOf(LineRef<T> line, const T* fromSeg, const T* toSeg) {
  Stretch s{0, line.used, 0, 0};
  std::uint64_t off = 0, pos = 0;
  const std::uint64_t fromOff = static_cast<std::uint64_t>(fromSeg - line.data);
  const std::uint64_t toOff = static_cast<std::uint64_t>(toSeg - line.data);
  while (off < line.used) {
    const Piece<T> p = soundPieceAt(line, off, pos);
    if (off == fromOff || (off < fromOff && off + p.length() > fromOff)) {
      s.from = off;
      s.firstPixel = pos;
    }
    off += p.length();
    pos = p.end();
    if (off > toOff) {
      s.to = off;
      s.endPixel = pos;
      return s;
    }
  }
  s.to = line.used;
  s.endPixel = pos;
  return s;
}

template <class T>
void rewriteStretch(T** line, unsigned int uncompressedSize, unsigned int* used, unsigned int* alloc, T* from, T* to,
                    bool reencode) {
  requireRoom(*used, *alloc);
  const LineForm form = formOf(*line, *used);
  if (form == LineForm::Empty || form == LineForm::Uniform) return;
  if (form == LineForm::WholeLiteral) {
    if (!reencode) return;
    if (*used - 1 < uncompressedSize) damaged();
    Scratch<T>& px = pixelScratch<T>();
    T* d = px.ensure(uncompressedSize);
    std::memcpy(d, *line + 1, std::uint64_t{uncompressedSize} * sizeof(T));
    encodePixels<T>(d, uncompressedSize, line, used, alloc);
    return;
  }
  const LineRef<T> ref{*line, *used, uncompressedSize};
  const Stretch st = stretchOf<T>(ref, from, to);
  if (st.to <= st.from) return;
  Scratch<T>& s = encodeScratch<T>();
  SegmentWriter<T> w(s);
  if (reencode) {
    Scratch<T>& px = pixelScratch<T>();
    const std::uint64_t n = st.endPixel - st.firstPixel;
    T* d = px.ensure(n);
    decodeRange(ref, st.firstPixel, d, n);
    w.pixels(d, n);
  } else {
    copyPieces(w, ref, st.firstPixel, st.endPixel);
  }
  if (st.from == 0 && st.to == *used) w.finishUniform();
  if (w.size() <= st.to - st.from) splice(line, used, alloc, st.from, st.to, w.data(), w.size());
}

// The uniform form for a line of one colour; false, leaving the line alone, when the
// line is damaged before its first other colour.
template <class T>
bool uniColored(T* line, unsigned int uncompressedSize, unsigned int* lineUsed) {
  const LineForm form = formOf(line, *lineUsed);
  if (form == LineForm::Empty || form == LineForm::Uniform || uncompressedSize == 0) return true;
  bool one = true;
  T value{};
  bool haveValue = false;
  const bool sound = walkPiecesWithin<T>(line, *lineUsed, uncompressedSize, uncompressedSize, [&](const Piece<T>& p) {
    if (!haveValue) {
      value = *p.data;
      haveValue = true;
    }
    if (p.run) {
      one = *p.data == value;
    } else {
      for (std::uint64_t i = 0; i < p.count && one; ++i) one = p.data[i] == value;
    }
    return one;
  });
  if (!sound) return false;
  if (!one) return true;
  line[0] = 0;
  line[1] = value;
  *lineUsed = 2;
  return true;
}

}  // namespace
}  // namespace veyra::lines

using namespace veyra::lines;

template <class T>
void CompressLine(const T* pixels, unsigned int count, T** out, unsigned int* outUsed, unsigned int* outAlloc) {
  encodePixels(pixels, count, out, outUsed, outAlloc);
}

template <class T>
void CompressPart(const T* pixels, unsigned int count, T** out, unsigned int* outUsed, unsigned int* outAlloc) {
  encodePixels(pixels, count, out, outUsed, outAlloc);
}

template <class T>
void UncompressLine(const T* compressed, T* target, unsigned int uncompressedSize) {
  decodeRange<T>({compressed, kUnbounded, kUnbounded}, 0, target, uncompressedSize);
}

template <class T>
void UncompressLine(const T* compressed, T* target, unsigned int uncompressedSize, unsigned int usedSize) {
  decodeRange<T>({compressed, usedSize, uncompressedSize}, 0, target, uncompressedSize);
}

template <class T>
void UncompressPart(const T* compressed, unsigned int first, T* target, unsigned int targetStart, unsigned int count) {
  decodeRange<T>({compressed, kUnbounded, kUnbounded}, first, target + targetStart, count);
}

template <class T>
void UncompressPart(const T* compressed, unsigned int first, T* target, unsigned int targetStart, unsigned int count,
                    unsigned int usedSize, unsigned int uncompressedSize) {
  decodeRange<T>({compressed, usedSize, uncompressedSize}, first, target + targetStart, count);
}

template <class T>
void UncompressPartFrom(const T* compressed, unsigned int first, T* target, unsigned int count, unsigned int usedSize,
                        unsigned int uncompressedSize, SegmentSeek& seek) {
  if (!expandRange(compressed, usedSize, uncompressedSize, first, target, count, seek)) damaged();
}

template <class T>
void GetCompressedPart(const T* compressed, unsigned int uncompressedSize, unsigned int usedSize, unsigned int first,
                       unsigned int count, T** out, unsigned int* outUsed, unsigned int* outAlloc) {
  if (usedSize == 0 || first >= uncompressedSize) {
    storeInto<T>(out, outUsed, outAlloc, nullptr, 0);
    return;
  }
  const std::uint64_t last = std::min<std::uint64_t>(std::uint64_t{first} + count, uncompressedSize);
  Scratch<T>& s = encodeScratch<T>();
  SegmentWriter<T> w(s);
  copyPieces<T>(w, {compressed, usedSize, uncompressedSize}, first, last);
  w.finishUniform();
  storeInto(out, outUsed, outAlloc, s.data(), s.size_);
}

template <class T>
void PutCompressedPart(const T* part, unsigned int partUsed, T** line, unsigned int uncompressedSize,
                       unsigned int* lineUsed, unsigned int* lineAlloc, unsigned int start, unsigned int count,
                       _EOptimizeMode mode) {
  if (start >= uncompressedSize || count == 0 || partUsed == 0) return;
  requireRoom(*lineUsed, *lineAlloc);
  const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{start} + count, uncompressedSize);
  const std::uint64_t n = end - start;
  const LineRef<T> ref{*line, *lineUsed, uncompressedSize};
  const LineRef<T> partRef{part, partUsed, count};
  Scratch<T>& s = encodeScratch<T>();
  // The elements [from, to) of the line holding the pixels [firstPixel, endPixel) are
  // rebuilt; a segment list keeps everything outside the touched segments and their
  // neighbours, the two whole forms are rebuilt entirely.
  std::uint64_t from = 0, to = *lineUsed, firstPixel = 0, endPixel = uncompressedSize;
  if (formOf(*line, *lineUsed) == LineForm::Segments) {
    const SegmentPos a = findSegment(ref, start);
    const SegmentPos b =
        findSegment<T>({ref.data + a.offset, ref.used - a.offset, ref.width - a.first}, end - 1 - a.first);
    from = a.prevOffset;
    firstPixel = a.prevFirst;
    to = a.offset + b.offset + b.length;
    endPixel = a.first + b.end;
    if (to < *lineUsed) {
      const Piece<T> next = soundPieceAt(ref, to, endPixel);
      to += next.length();
      endPixel = next.end();
    }
  } else if (*lineUsed == 0) {
    return;
  }
  SegmentWriter<T> w(s);
  if (mode == OptimizeMode_Complete) {
    Scratch<T>& px = pixelScratch<T>();
    T* d = px.ensure(endPixel - firstPixel);
    decodeRange(ref, firstPixel, d, start - firstPixel);
    decodeRange(partRef, 0, d + (start - firstPixel), n);
    decodeRange(ref, end, d + (end - firstPixel), endPixel - end);
    w.pixels(d, endPixel - firstPixel);
  } else {
    copyPieces(w, ref, firstPixel, start);
    copyPieces(w, partRef, 0, n);
    copyPieces(w, ref, end, endPixel);
  }
  if (from == 0 && to == *lineUsed) w.finishUniform();
  splice(line, lineUsed, lineAlloc, from, to, w.data(), w.size());
  // The part is in; a damage elsewhere in the line only keeps it from becoming uniform.
  if (mode == OptimizeMode_UniColored) uniColored(*line, uncompressedSize, lineUsed);
}

template <class T>
void OptimizeCompressedLine(T** line, T* from, T* to, unsigned int uncompressedSize, unsigned int* lineUsed,
                            unsigned int* lineAlloc) {
  rewriteStretch(line, uncompressedSize, lineUsed, lineAlloc, from, to, false);
}

template <class T>
void OptimizeCompressionSegments(T** line, T* from, T* to, unsigned int uncompressedSize, unsigned int* lineUsed,
                                 unsigned int* lineAlloc) {
  rewriteStretch(line, uncompressedSize, lineUsed, lineAlloc, from, to, true);
}

template <class T>
void OptimizeUniColored(T* line, unsigned int uncompressedSize, unsigned int* lineUsed) {
  if (!uniColored(line, uncompressedSize, lineUsed)) damaged();
}

namespace {
template <class T>
void segmentOffsets(LineRef<T> line, unsigned int pixel, T** segment, unsigned int* firstPixel,
                    unsigned int* valueOffset) {
  T* base = const_cast<T*>(line.data);
  const LineForm form = formOf(line.data, line.width ? 1 : 0);
  if (form != LineForm::Segments) {
    if (form == LineForm::WholeLiteral ? std::uint64_t{pixel} + 1 >= line.used : line.used < 2) damaged();
    *segment = base;
    *firstPixel = 0;
    *valueOffset = form == LineForm::WholeLiteral ? pixel + 1 : 1;
    return;
  }
  const SegmentPos p = findSegment(line, pixel);
  *segment = base + p.offset;
  const Piece<T> seg = pieceAt(line.data + p.offset, p.first);
  *firstPixel = static_cast<unsigned int>(p.first);
  *valueOffset = seg.run ? 1u : static_cast<unsigned int>(pixel - p.first + 1);
}
}  // namespace

template <class T>
void GetCompressionSegmentOffsets(T* line, unsigned int uncompressedSize, unsigned int pixel, T** segment,
                                  unsigned int* firstPixel, unsigned int* valueOffset) {
  segmentOffsets<T>({line, kUnbounded, uncompressedSize}, pixel, segment, firstPixel, valueOffset);
}

template <class T>
void GetCompressionSegmentOffsets(T* line, unsigned int uncompressedSize, unsigned int pixel, T** segment,
                                  unsigned int* firstPixel, unsigned int* valueOffset, unsigned int usedSize) {
  if (usedSize == 0) damaged();
  segmentOffsets<T>({line, usedSize, uncompressedSize}, pixel, segment, firstPixel, valueOffset);
}

int CompressedLineAllocOversize(int neededElements, int /*uncompressedSize*/) {
  // A quarter more, at least one allocation step: repeated appends stay amortised linear.
  return std::max(256, neededElements / 4);
}

#define VEYRA_LINE_CODEC_INSTANTIATE(T)                                                                                \
  template void CompressLine<T>(const T*, unsigned int, T**, unsigned int*, unsigned int*);                            \
  template void CompressPart<T>(const T*, unsigned int, T**, unsigned int*, unsigned int*);                            \
  template void UncompressLine<T>(const T*, T*, unsigned int);                                                         \
  template void UncompressLine<T>(const T*, T*, unsigned int, unsigned int);                                           \
  template void UncompressPart<T>(const T*, unsigned int, T*, unsigned int, unsigned int);                             \
  template void UncompressPart<T>(const T*, unsigned int, T*, unsigned int, unsigned int, unsigned int, unsigned int); \
  template void UncompressPartFrom<T>(const T*, unsigned int, T*, unsigned int, unsigned int, unsigned int,            \
                                      SegmentSeek&);                                                                   \
  template void GetCompressedPart<T>(const T*, unsigned int, unsigned int, unsigned int, unsigned int, T**,            \
                                     unsigned int*, unsigned int*);                                                    \
  template void PutCompressedPart<T>(const T*, unsigned int, T**, unsigned int, unsigned int*, unsigned int*,          \
                                     unsigned int, unsigned int, _EOptimizeMode);                                      \
  template void OptimizeCompressedLine<T>(T**, T*, T*, unsigned int, unsigned int*, unsigned int*);                    \
  template void OptimizeCompressionSegments<T>(T**, T*, T*, unsigned int, unsigned int*, unsigned int*);               \
  template void OptimizeUniColored<T>(T*, unsigned int, unsigned int*);                                                \
  template void GetCompressionSegmentOffsets<T>(T*, unsigned int, unsigned int, T**, unsigned int*, unsigned int*);    \
  template void GetCompressionSegmentOffsets<T>(T*, unsigned int, unsigned int, T**, unsigned int*, unsigned int*,     \
                                                unsigned int);

VEYRA_LINE_CODEC_INSTANTIATE(std::uint8_t)
VEYRA_LINE_CODEC_INSTANTIATE(std::uint16_t)
VEYRA_LINE_CODEC_INSTANTIATE(std::uint32_t)
