#include "funclib/pixel_maths/fill_copy.h"

#include <algorithm>
#include <cstring>

#include "funclib/pixel_maths/blend_rows_p.h"
#include "funclib/pixel_maths/pack24_p.h"
#include "funclib/pixel_maths/packed_path_p.h"
#include "funclib/pixel_maths/repeat_math_p.h"

namespace veyra::pixel_maths {

void FillTRCBuffer(TRC* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h, TRC colour) {
  const Clip c = clipOne(bufW, bufH, x, y, w, h);
  for (unsigned r = 0; r < c.rows; ++r) std::fill_n(at(buf, bufW, x, y, r), c.cols, colour);
}

void ChessboardFillTRCBuffer(TRC* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h,
                             int originX, int originY, TRC colour1, TRC colour2, unsigned cell) {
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
    const TRC*& same = filled[rowCell & 1];
    if (same) {
      std::memcpy(d, same, std::size_t(c.cols) * sizeof(TRC));
      continue;
    }
    for (unsigned i = 0; i < c.cols;) {
      const int colCell = floordiv(left + int(i), size);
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
    std::memmove(at(dst, dstW, dstX, dstY, r), at(src, srcW, srcX, srcY, r), std::size_t(c.cols) * sizeof(TRC));
  }
}

void CopyTRCToTRCIfNotKeyColor(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                               unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h,
                               TRC key) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  for (unsigned r = 0; r < c.rows; ++r) {
    const TRC* s = at(src, srcW, srcX, srcY, r);
    TRC* d = at(dst, dstW, dstX, dstY, r);
    // Chunks of a known length, a select rather than a branch: the compiler vectorises it.
    inChunks(c.cols, [&](unsigned off, auto count) {
      for (unsigned i = off; i < off + count; ++i) d[i] = s[i] != key ? s[i] : d[i];
    });
  }
}

void ConvertBufferFrom32To24Bits(const TRC* src, unsigned char* dst, unsigned n) { pack24(src, dst, n); }

}  // namespace veyra::pixel_maths
