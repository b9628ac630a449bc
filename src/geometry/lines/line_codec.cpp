// The line codec. Results are built in per-thread scratch buffers and then stored into
// the caller's buffer, which is reused when large enough, so a compressed line's buffer
// is never much larger than its content.
#include "line_codec.h"

#include <algorithm>
#include <cstring>

#include "line_heap.h"
#include "segment_writer.h"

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

// Copies n elements into *out, reusing it when it holds at least n, else replacing it
// with a new buffer of n plus `extra` elements rounded up to 256.
template <class T>
void storeInto(T** out, unsigned int* used, unsigned int* alloc, const T* data, std::uint64_t n,
               std::uint64_t extra = 0) {
  if (!*out || *alloc < n) {
    const std::uint64_t c = roundUp256(n + extra);
    T* fresh = allocElements<T>(c);
    freeElements(*out);
    *out = fresh;
    *alloc = static_cast<unsigned int>(c);
  }
  if (n) std::memmove(*out, data, n * sizeof(T));
  *used = static_cast<unsigned int>(n);
}

// Replaces the elements [from, to) of the line by n elements.
template <class T>
void splice(T** line, unsigned int* used, unsigned int* alloc, std::uint64_t from, std::uint64_t to,
            const T* repl, std::uint64_t n) {
  const std::uint64_t tail = *used - to;
  const std::uint64_t newUsed = from + n + tail;
  if (newUsed > *alloc) {
    const std::uint64_t c =
        roundUp256(newUsed + static_cast<std::uint64_t>(CompressedLineAllocOversize(
                                 static_cast<int>(std::min<std::uint64_t>(newUsed, INT32_MAX)), 0)));
    T* fresh = allocElements<T>(c);
    std::memcpy(fresh, *line, from * sizeof(T));
    std::memcpy(fresh + from, repl, n * sizeof(T));
    std::memcpy(fresh + from + n, *line + to, tail * sizeof(T));
    freeElements(*line);
    *line = fresh;
    *alloc = static_cast<unsigned int>(c);
  } else {
    std::memmove(*line + from + n, *line + to, tail * sizeof(T));
    std::memcpy(*line + from, repl, n * sizeof(T));
  }
  *used = static_cast<unsigned int>(newUsed);
}

// A compressed form of count pixels; whichever of segment list and whole literal is shorter.
template <class T>
void encodePixels(const T* pixels, std::uint64_t count, T** out, unsigned int* used,
                  unsigned int* alloc) {
  if (count == 0) {
    storeInto<T>(out, used, alloc, nullptr, 0);
    return;
  }
  Scratch<T>& s = encodeScratch<T>();
  SegmentWriter<T> w(s);
  w.pixels(pixels, count);
  w.finishUniform();
  if (w.size() > count + 1) {
    T* d = s.ensure(count + 1);
    d[0] = CompressedForm<T>::literalFlag;
    std::memcpy(d + 1, pixels, count * sizeof(T));
    s.size_ = count + 1;
  }
  storeInto(out, used, alloc, s.data(), s.size_);
}

template <class T>
void decodeRange(const T* line, std::uint64_t first, T* target, std::uint64_t count) {
  if (count == 0) return;
  const std::uint64_t last = first + count;
  walkPieces(line, last, [&](const Piece<T>& p) {
    if (p.end() <= first) return true;
    const std::uint64_t a = std::max(p.first, first);
    const std::uint64_t b = std::min(p.end(), last);
    if (p.run)
      std::fill_n(target + (a - first), b - a, *p.data);
    else
      std::memcpy(target + (a - first), p.data + (a - p.first), (b - a) * sizeof(T));
    return b < last;
  });
}

// Feeds the pixels [from, to) of a valid line into the writer as pieces.
template <class T>
void copyPieces(SegmentWriter<T>& w, const T* line, std::uint64_t from, std::uint64_t to) {
  if (to <= from) return;
  walkPieces(line, to, [&](const Piece<T>& p) {
    if (p.end() > from) w.piece(p, std::max(p.first, from), std::min(p.end(), to));
    return p.end() < to;
  });
}

// Header offset and first pixel of the segment holding `pixel` in a segment list, and
// of the segment before it (equal to it for the first segment).
struct SegmentPos {
  std::uint64_t offset, first, prevOffset, prevFirst, end;
};
template <class T>
SegmentPos findSegment(const T* line, std::uint64_t pixel) {
  SegmentPos r{0, 0, 0, 0, 0};
  std::uint64_t off = 0, pos = 0;
  for (;;) {
    const Piece<T> p = pieceAt(line + off, pos);
    if (pixel < p.end()) {
      r.offset = off;
      r.first = pos;
      r.end = p.end();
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
Stretch stretchOf(const T* line, std::uint64_t used, const T* fromSeg, const T* toSeg) {
  Stretch s{0, used, 0, 0};
  std::uint64_t off = 0, pos = 0;
  const std::uint64_t fromOff = static_cast<std::uint64_t>(fromSeg - line);
  const std::uint64_t toOff = static_cast<std::uint64_t>(toSeg - line);
  while (off < used) {
    const Piece<T> p = pieceAt(line + off, pos);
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
  s.to = used;
  s.endPixel = pos;
  return s;
}

template <class T>
void rewriteStretch(T** line, unsigned int uncompressedSize, unsigned int* used, unsigned int* alloc,
                    T* from, T* to, bool reencode) {
  const LineForm form = formOf(*line, *used);
  if (form == LineForm::Empty || form == LineForm::Uniform) return;
  if (form == LineForm::WholeLiteral) {
    if (!reencode) return;
    Scratch<T>& px = pixelScratch<T>();
    T* d = px.ensure(uncompressedSize);
    std::memcpy(d, *line + 1, std::uint64_t{uncompressedSize} * sizeof(T));
    encodePixels<T>(d, uncompressedSize, line, used, alloc);
    return;
  }
  const Stretch st = stretchOf<T>(*line, *used, from, to);
  if (st.to <= st.from) return;
  Scratch<T>& s = encodeScratch<T>();
  SegmentWriter<T> w(s);
  if (reencode) {
    Scratch<T>& px = pixelScratch<T>();
    const std::uint64_t n = st.endPixel - st.firstPixel;
    T* d = px.ensure(n);
    decodeRange(*line, st.firstPixel, d, n);
    w.pixels(d, n);
  } else {
    copyPieces(w, *line, st.firstPixel, st.endPixel);
  }
  if (st.from == 0 && st.to == *used) w.finishUniform();
  if (w.size() <= st.to - st.from) splice(line, used, alloc, st.from, st.to, w.data(), w.size());
}

}  // namespace
}  // namespace veyra::lines

using namespace veyra::lines;

template <class T>
void CompressLine(const T* pixels, unsigned int count, T** out, unsigned int* outUsed,
                  unsigned int* outAlloc) {
  encodePixels(pixels, count, out, outUsed, outAlloc);
}

template <class T>
void CompressPart(const T* pixels, unsigned int count, T** out, unsigned int* outUsed,
                  unsigned int* outAlloc) {
  encodePixels(pixels, count, out, outUsed, outAlloc);
}

template <class T>
void UncompressLine(const T* compressed, T* target, unsigned int uncompressedSize) {
  decodeRange(compressed, 0, target, uncompressedSize);
}

template <class T>
void UncompressPart(const T* compressed, unsigned int first, T* target, unsigned int targetStart,
                    unsigned int count) {
  decodeRange(compressed, first, target + targetStart, count);
}

template <class T>
void GetCompressedPart(const T* compressed, unsigned int uncompressedSize, unsigned int usedSize,
                       unsigned int first, unsigned int count, T** out, unsigned int* outUsed,
                       unsigned int* outAlloc) {
  if (usedSize == 0 || first >= uncompressedSize) {
    storeInto<T>(out, outUsed, outAlloc, nullptr, 0);
    return;
  }
  const std::uint64_t last = std::min<std::uint64_t>(std::uint64_t{first} + count, uncompressedSize);
  Scratch<T>& s = encodeScratch<T>();
  SegmentWriter<T> w(s);
  copyPieces(w, compressed, first, last);
  w.finishUniform();
  storeInto(out, outUsed, outAlloc, s.data(), s.size_);
}

template <class T>
void PutCompressedPart(const T* part, unsigned int partUsed, T** line, unsigned int uncompressedSize,
                       unsigned int* lineUsed, unsigned int* lineAlloc, unsigned int start,
                       unsigned int count, _EOptimizeMode mode) {
  if (start >= uncompressedSize || count == 0 || partUsed == 0) return;
  const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{start} + count, uncompressedSize);
  const std::uint64_t n = end - start;
  Scratch<T>& s = encodeScratch<T>();
  // The elements [from, to) of the line holding the pixels [firstPixel, endPixel) are
  // rebuilt; a segment list keeps everything outside the touched segments and their
  // neighbours, the two whole forms are rebuilt entirely.
  std::uint64_t from = 0, to = *lineUsed, firstPixel = 0, endPixel = uncompressedSize;
  if (formOf(*line, *lineUsed) == LineForm::Segments) {
    const SegmentPos a = findSegment(*line, start);
    const SegmentPos b = findSegment(*line + a.offset, end - 1 - a.first);
    from = a.prevOffset;
    firstPixel = a.prevFirst;
    to = a.offset + b.offset + pieceAt(*line + a.offset + b.offset, 0).length();
    endPixel = a.first + b.end;
    if (to < *lineUsed) {
      const Piece<T> next = pieceAt(*line + to, endPixel);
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
    decodeRange(*line, firstPixel, d, start - firstPixel);
    decodeRange(part, 0, d + (start - firstPixel), n);
    decodeRange(*line, end, d + (end - firstPixel), endPixel - end);
    w.pixels(d, endPixel - firstPixel);
  } else {
    copyPieces(w, *line, firstPixel, start);
    copyPieces(w, part, 0, n);
    copyPieces(w, *line, end, endPixel);
  }
  if (from == 0 && to == *lineUsed) w.finishUniform();
  splice(line, lineUsed, lineAlloc, from, to, w.data(), w.size());
  if (mode == OptimizeMode_UniColored) OptimizeUniColored(*line, uncompressedSize, lineUsed);
}

template <class T>
void OptimizeCompressedLine(T** line, T* from, T* to, unsigned int uncompressedSize,
                            unsigned int* lineUsed, unsigned int* lineAlloc) {
  rewriteStretch(line, uncompressedSize, lineUsed, lineAlloc, from, to, false);
}

template <class T>
void OptimizeCompressionSegments(T** line, T* from, T* to, unsigned int uncompressedSize,
                                 unsigned int* lineUsed, unsigned int* lineAlloc) {
  rewriteStretch(line, uncompressedSize, lineUsed, lineAlloc, from, to, true);
}

template <class T>
void OptimizeUniColored(T* line, unsigned int uncompressedSize, unsigned int* lineUsed) {
  const LineForm form = formOf(line, *lineUsed);
  if (form == LineForm::Empty || form == LineForm::Uniform || uncompressedSize == 0) return;
  bool one = true;
  T value{};
  bool haveValue = false;
  walkPieces<T>(line, uncompressedSize, [&](const Piece<T>& p) {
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
  if (!one) return;
  line[0] = 0;
  line[1] = value;
  *lineUsed = 2;
}

template <class T>
void GetCompressionSegmentOffsets(T* line, unsigned int uncompressedSize, unsigned int pixel,
                                  T** segment, unsigned int* firstPixel, unsigned int* valueOffset) {
  const LineForm form = formOf(line, uncompressedSize ? 1 : 0);
  if (form != LineForm::Segments) {
    *segment = line;
    *firstPixel = 0;
    *valueOffset = form == LineForm::WholeLiteral ? pixel + 1 : 1;
    return;
  }
  const SegmentPos p = findSegment(line, pixel);
  *segment = line + p.offset;
  const Piece<T> seg = pieceAt(line + p.offset, p.first);
  *firstPixel = static_cast<unsigned int>(p.first);
  *valueOffset = seg.run ? 1u : static_cast<unsigned int>(pixel - p.first + 1);
}

int CompressedLineAllocOversize(int neededElements, int /*uncompressedSize*/) {
  // A quarter more, at least one allocation step: repeated appends stay amortised linear.
  return std::max(256, neededElements / 4);
}

#define VEYRA_LINE_CODEC_INSTANTIATE(T)                                                          \
  template void CompressLine<T>(const T*, unsigned int, T**, unsigned int*, unsigned int*);     \
  template void CompressPart<T>(const T*, unsigned int, T**, unsigned int*, unsigned int*);     \
  template void UncompressLine<T>(const T*, T*, unsigned int);                                  \
  template void UncompressPart<T>(const T*, unsigned int, T*, unsigned int, unsigned int);      \
  template void GetCompressedPart<T>(const T*, unsigned int, unsigned int, unsigned int,        \
                                     unsigned int, T**, unsigned int*, unsigned int*);          \
  template void PutCompressedPart<T>(const T*, unsigned int, T**, unsigned int, unsigned int*,  \
                                     unsigned int*, unsigned int, unsigned int, _EOptimizeMode); \
  template void OptimizeCompressedLine<T>(T**, T*, T*, unsigned int, unsigned int*,             \
                                          unsigned int*);                                       \
  template void OptimizeCompressionSegments<T>(T**, T*, T*, unsigned int, unsigned int*,        \
                                               unsigned int*);                                  \
  template void OptimizeUniColored<T>(T*, unsigned int, unsigned int*);                         \
  template void GetCompressionSegmentOffsets<T>(T*, unsigned int, unsigned int, T**,            \
                                                unsigned int*, unsigned int*);

VEYRA_LINE_CODEC_INSTANTIATE(std::uint8_t)
VEYRA_LINE_CODEC_INSTANTIATE(std::uint16_t)
VEYRA_LINE_CODEC_INSTANTIATE(std::uint32_t)
