#pragma once
// Expansion of a stretch of a compressed line: one pass over the headers, each segment
// checked against the line's used elements before its pixels are written, runs filled
// and literals copied in wide stores.
#include <cstdint>
#include <cstring>

#include "element_copy_p.h"
#include "line_scan_p.h"
#include "segment_walk.h"

namespace veyra::lines {

// Header facts of the segment at h: pixel count and elements taken.
template <class T>
struct SegmentHead {
  std::uint64_t count, length;
  bool run;
};
template <class T>
inline SegmentHead<T> headAt(const T* h) {
  using F = CompressedForm<T>;
  const T v = *h;
  if (v < F::literalFlag) return {v, 2, true};
  const std::uint64_t c = v & F::countMask;
  return {c, c + 1, false};
}

// n pixels of the segment at h from its pixel skip on, to d, where room pixels may be
// written over.
template <class T, unsigned B>
[[gnu::always_inline]] inline void writeSegment(T* d, const T* h, bool run, std::uint64_t skip, std::uint64_t n,
                                                std::uint64_t room) {
  if (run)
    fillRunWithin<T, B>(d, h[1], n, room);
  else
    copyElements<T, B>(d, h + 1 + skip, n);
}

// Writes the pixels [first, first + count) of a line of `used` readable elements and
// `width` pixels to target. False when the line is damaged (the same tests as
// walkPiecesWithin); the sound segments before the damage may have been written.
// A segment list is walked from `seek.from` when that lies at or before first (the headers
// before it are taken as sound), and the segments that held the first and the last pixel
// are left in `seek`: a reader going down a line in stretches, or reading one stretch
// again, steps over each header once.
// Inlined, so that the AVX2 form's body is built for AVX2 as a whole.
template <class T, unsigned B = 16>
[[gnu::always_inline]] inline bool expandRangeWith(const T* line, std::uint64_t used, std::uint64_t width,
                                                   std::uint64_t first, T* target, std::uint64_t count,
                                                   SegmentSeek& seek) {
  if (count == 0) return true;
  const std::uint64_t last = first + count;
  if (!line || used == 0 || last > width) return false;
  if (line[0] == 0) {
    if (used < 2) return false;
    fillRun<T, B>(target, line[1], count);
    return true;
  }
  if (line[0] == CompressedForm<T>::literalFlag) {
    if (used - 1 < last) return false;
    std::memcpy(target, line + 1 + first, count * sizeof(T));
    return true;
  }
  std::uint64_t off = 0, pos = 0;
  if (seek.from.pos <= first && seek.from.off < used) off = seek.from.off, pos = seek.from.pos;
  bool zero = false;
  // Segments wholly before the stretch: headers only.
  SegmentHead<T> s;
  for (;;) {
    s = headAt(line + off);
    if (off + s.length > used) return false;
    zero |= s.count == 0;
    if (pos + s.count > first) break;
    pos += s.count;
    off += s.length;
    if (off == used) return false;
  }
  // The first segment written may start before first; after it the target pointer
  // simply follows the pixels, which keeps the loop's state in registers.
  T* d = target;
  std::uint64_t end = pos + s.count;
  seek.first = {off, pos};
  {
    const std::uint64_t n = (end < last ? end : last) - first;
    writeSegment<T, B>(d, line + off, s.run, first - pos, n, count);
    if (end >= last) {
      seek.last = {off, pos};
      return !zero && end <= width;
    }
    d += n;
  }
  for (;;) {
    pos = end;
    off += s.length;
    if (off == used) return false;
    s = headAt(line + off);
    if (off + s.length > used) return false;
    zero |= s.count == 0;
    end = pos + s.count;
    const std::uint64_t room = last - pos;
    if (end >= last) {
      writeSegment<T, B>(d, line + off, s.run, 0, room, room);
      seek.last = {off, pos};
      return !zero && end <= width;
    }
    writeSegment<T, B>(d, line + off, s.run, 0, s.count, room);
    d += s.count;
  }
}

#if defined(VEYRA_SCAN_AVX2)
// The same built for AVX2: runs and literals move thirty-two bytes a store.
template <class T>
[[gnu::target("avx2")]] bool expandRangeAvx2(const T* line, std::uint64_t used, std::uint64_t width,
                                             std::uint64_t first, T* target, std::uint64_t count, SegmentSeek& seek) {
  return expandRangeWith<T, 32>(line, used, width, first, target, count, seek);
}
#endif

#if defined(VEYRA_SCAN_AVX512)
// And for AVX-512: sixty-four bytes a store.
template <class T>
[[gnu::target("avx512f,avx512bw")]] bool expandRangeAvx512(const T* line, std::uint64_t used, std::uint64_t width,
                                                           std::uint64_t first, T* target, std::uint64_t count,
                                                           SegmentSeek& seek) {
  return expandRangeWith<T, 64>(line, used, width, first, target, count, seek);
}
#endif

template <class T>
bool expandRange(const T* line, std::uint64_t used, std::uint64_t width, std::uint64_t first, T* target,
                 std::uint64_t count, SegmentSeek& seek) {
#if defined(VEYRA_SCAN_AVX512)
  if (scan::haveAvx512bw()) return expandRangeAvx512(line, used, width, first, target, count, seek);
#endif
#if defined(VEYRA_SCAN_AVX2)
  if (scan::haveAvx2()) return expandRangeAvx2(line, used, width, first, target, count, seek);
#endif
  return expandRangeWith<T, 16>(line, used, width, first, target, count, seek);
}

}  // namespace veyra::lines
