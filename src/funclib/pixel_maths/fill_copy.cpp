/*
 * Fills, copies and packs 32-bit pixels. The rectangle functions first take row and column counts
 * from clipOne or clip, then work one row at a time at addresses given by at, so a rectangle
 * clipped to no rows does nothing. The keyed copy also picks a row routine to suit the processor.
 */
#include "funclib/pixel_maths/fill_copy.h"

#include <algorithm>
#include <cstring>

#include "funclib/pixel_maths/blend_rows_p.h"
#include "funclib/pixel_maths/pack24_p.h"
#include "funclib/pixel_maths/packed_path_p.h"
#include "funclib/pixel_maths/repeat_math_p.h"
#include "funclib/pixel_maths/simd_ops_p.h"

namespace veyra::pixel_maths {

void FillTRCBuffer(TRC* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h, TRC colour) {
  const Clip c = clipOne(bufW, bufH, x, y, w, h);
  for (unsigned r = 0; r < c.rows; ++r) std::fill_n(at(buf, bufW, x, y, r), c.cols, colour);
}

void ChessboardFillTRCBuffer(TRC* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h,
                             int originX, int originY, TRC colour1, TRC colour2, unsigned cell) {
  // A cell size of 0 would become the divisor in floordiv.
  if (cell == 0) return;
  const Clip c = clipOne(bufW, bufH, x, y, w, h);
  const int size = static_cast<int>(cell);
  // Rows whose cell rows have the same parity are equal: each is filled once, by one fill
  // per cell it crosses, and copied from then on.
  const TRC* filled[2] = {nullptr, nullptr};
  const int left = int(x) + originX;
  for (unsigned r = 0; r < c.rows; ++r) {
    TRC* d = at(buf, bufW, x, y, r);
    const int rowCell = floordiv(int(y + r) + originY, size);
    // A reference to the slot for this parity, so that setting same after the fill records the row
    // for later copies. The & 1 also gives the right parity for negative cell rows.
    const TRC*& same = filled[rowCell & 1];
    if (same) {
      std::memcpy(d, same, std::size_t(c.cols) * sizeof(TRC));
      continue;
    }
    for (unsigned i = 0; i < c.cols;) {
      const int colCell = floordiv(left + int(i), size);
      // First column past the current cell, relative to the rectangle: with size 8 and left 5 the
      // first run ends at 3 and the next at 11. The sum is done in long long because cell times
      // size may exceed int near the limits.
      const long long cellEnd = (static_cast<long long>(colCell) + 1) * size - left;
      const unsigned end = static_cast<unsigned>(std::min<long long>(cellEnd, c.cols));
      std::fill(d + i, d + end, ((rowCell + colCell) & 1) == 0 ? colour1 : colour2);
      i = end;
    }
    same = d;
  }
}

void Copy2DTRCBufferToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                          unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  for (unsigned r = 0; r < c.rows; ++r) {
    // memmove, unlike memcpy, permits the source and destination spans of a row to overlap.
    std::memmove(at(dst, dstW, dstX, dstY, r), at(src, srcW, srcX, srcY, r), std::size_t(c.cols) * sizeof(TRC));
  }
}

namespace {

using KeyRowFn = void (*)(const TRC*, TRC*, unsigned, TRC);

// A key pixel in the source leaves the destination as it was. Also finishes the tail of the AVX2
// version.
void keyRowPortable(const TRC* s, TRC* d, unsigned n, TRC key) {
  for (unsigned i = 0; i < n; ++i) d[i] = s[i] != key ? s[i] : d[i];
}

#if defined(VEYRA_NUMBREL_SIMD)
// Eight pixels at a time: stored whole where none is the key, else blended with the
// destination's (the compiler left the plain select a pixel at a time, twice a copy's time).
[[gnu::target("avx2")]] void keyRowAvx2(const TRC* s, TRC* d, unsigned n, TRC key) {
  const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
  unsigned i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i keyed = _mm256_cmpeq_epi32(v, k);
    __m256i* out = reinterpret_cast<__m256i*>(d + i);
    // testz is true when no lane matched the key, and the destination is then not read. Otherwise
    // the all-ones lanes of keyed select the destination pixel and the rest take the source.
    _mm256_storeu_si256(out,
                        _mm256_testz_si256(keyed, keyed) ? v : _mm256_blendv_epi8(v, _mm256_loadu_si256(out), keyed));
  }
  // The 0 to 7 pixels left over: for n = 19 the loop handles 16 and this call 3.
  keyRowPortable(s + i, d + i, n - i, key);
}
#endif

KeyRowFn bestKeyRow() {
#if defined(VEYRA_NUMBREL_SIMD)
  // keyRowAvx2 is compiled for AVX2 whatever the build's baseline, so it may be chosen only after
  // this run-time check; elsewhere it would raise an illegal instruction.
  if (simd::haveAvx2()) return &keyRowAvx2;
#endif
  return &keyRowPortable;
}

}  // namespace

void CopyTRCToTRCIfNotKeyColor(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                               unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h,
                               TRC key) {
  // Chosen on the first call and kept; initialising a local static is thread-safe.
  static const KeyRowFn row = bestKeyRow();
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  for (unsigned r = 0; r < c.rows; ++r) row(at(src, srcW, srcX, srcY, r), at(dst, dstW, dstX, dstY, r), c.cols, key);
}

void ConvertBufferFrom32To24Bits(const TRC* src, unsigned char* dst, unsigned n) { pack24(src, dst, n); }

}  // namespace veyra::pixel_maths
