/*
 * Fills and copies rectangles of 32-bit pixel buffers. Apart from the conversion to 24 bits, the
 * functions first clip the rectangle to the buffers involved and then work row by row on what is
 * left, so a rectangle that reaches past an edge is cut and not refused. They share no state and
 * can be called in any order.
 */
#include "funclib/numbrel/fill_copy.h"

#include <algorithm>
#include <cstring>

#include "funclib/numbrel/packed_path_p.h"
#include "funclib/numbrel/repeat_math_p.h"

using namespace veyra::numbrel;

void FillTRCBuffer(TRC* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w,
                   unsigned h, TRC colour) {
  const Clip c = clipOne(bufW, bufH, x, y, w, h);
  for (unsigned r = 0; r < c.rows; ++r) std::fill_n(at(buf, bufW, x, y, r), c.cols, colour);
}

void ChessboardFillTRCBuffer(TRC* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y,
                             unsigned w, unsigned h, int originX, int originY, TRC colour1,
                             TRC colour2, unsigned cell) {
  // A cell size of 0 would be a division by zero below; the buffer stays as it was.
  if (cell == 0) return;
  const Clip c = clipOne(bufW, bufH, x, y, w, h);
  const int size = static_cast<int>(cell);
  for (unsigned r = 0; r < c.rows; ++r) {
    TRC* d = at(buf, bufW, x, y, r);
    // The sum can be negative through originY, so the division has to round down. Cutting towards
    // zero would put -7 to 7 into one cell of size 8 and make it almost twice as wide.
    const int rowCell = floordiv(int(y + r) + originY, size);
    for (unsigned i = 0; i < c.cols; ++i) {
      const int colCell = floordiv(int(x + i) + originX, size);
      // An even sum takes colour1. With cells of 8 and no origin, pixel (8, 0) has the sum 1 and
      // takes colour2, and (8, 8) has 2 and takes colour1.
      d[i] = ((rowCell + colCell) & 1) == 0 ? colour1 : colour2;
    }
  }
}

void Copy2DTRCBufferToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX,
                          unsigned srcY, TRC* dst, unsigned dstW, unsigned dstH,
                          unsigned dstX, unsigned dstY, unsigned w, unsigned h) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  for (unsigned r = 0; r < c.rows; ++r) {
    // memmove, unlike memcpy, allows source and destination of a row to overlap.
    std::memmove(at(dst, dstW, dstX, dstY, r), at(src, srcW, srcX, srcY, r),
                 std::size_t(c.cols) * sizeof(TRC));
  }
}

void CopyTRCToTRCIfNotKeyColor(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX,
                               unsigned srcY, TRC* dst, unsigned dstW, unsigned dstH,
                               unsigned dstX, unsigned dstY, unsigned w, unsigned h, TRC key) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  forEachPixel(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY,
               [key](const TRC& s, TRC& d, unsigned, unsigned) {
                 // The key is compared over the whole pixel, so a different top byte alone makes
                 // the pixel count as not the key.
                 if (s != key) d = s;
               });
}

// Writes the three low bytes, lowest first, and drops the top one: 0x11223344 becomes 44 33 22.
// Nothing is clipped, so dst needs room for 3 * n bytes.
void ConvertBufferFrom32To24Bits(const TRC* src, unsigned char* dst, unsigned n) {
  for (unsigned i = 0; i < n; ++i, dst += 3) {
    dst[0] = static_cast<unsigned char>(src[i]);
    dst[1] = static_cast<unsigned char>(src[i] >> 8);
    dst[2] = static_cast<unsigned char>(src[i] >> 16);
  }
}
