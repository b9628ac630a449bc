/*
 * Paints or tags pixels of a colour buffer according to the grey planes lying over them. The
 * rectangle is first clipped to the source and destination, then walked pixel by pixel, and pixels
 * that fail the test keep their colour.
 */
#include "funclib/pixel_maths/marking.h"

#include "funclib/pixel_maths/packed_path_p.h"

namespace veyra::pixel_maths {

void MarkL08ToTRC(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const bool* select,
                  TRC colour, unsigned char opacity, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                  unsigned dstY, unsigned w, unsigned h) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  forEachPixel(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY, [&](const L08& s, TRC& d, unsigned, unsigned) {
    // The grey value itself is the index, so select needs an entry for each of the 256 byte
    // values.
    if (select[s]) d = mixTRC<PlainMix>(d, colour, opacity);
  });
}

void MarkBG(const L08* const* planes, const int* indices, int count, unsigned planeW, unsigned planeH, unsigned planeX,
            unsigned planeY, TRC colour, unsigned char opacity, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
            unsigned dstY, unsigned w, unsigned h) {
  const Clip c = clip(planeW, planeH, planeX, planeY, dstW, dstH, dstX, dstY, w, h);
  for (unsigned r = 0; r < c.rows; ++r) {
    TRC* d = at(dst, dstW, dstX, dstY, r);
    for (unsigned i = 0; i < c.cols; ++i) {
      bool background = true;
      // Stops at the first non-zero plane. With count 0 the loop never runs and the whole clipped
      // rectangle is painted.
      for (int k = 0; k < count && background; ++k) {
        background = *at(planes[indices[k]], planeW, planeX + i, planeY, r) == 0;
      }
      if (background) d[i] = mixTRC<PlainMix>(d[i], colour, opacity);
    }
  }
}

void MarkL08LimitsToTRCHighBit(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                               unsigned char low, unsigned char high, TRC* dst, unsigned dstW, unsigned dstH,
                               unsigned dstX, unsigned dstY, unsigned w, unsigned h) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  forEachPixel(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY, [&](const L08& s, TRC& d, unsigned, unsigned) {
    if (s == 0) return;
    // With low 10 and high 200, 9 gets top byte 0x80 and 201 gets 0x40, while 10 to 200 leave d as
    // it is, an earlier mark included.
    if (s < low)
      d = (d & 0x00FFFFFFu) | 0x80000000u;
    else if (s > high)
      d = (d & 0x00FFFFFFu) | 0x40000000u;
  });
}

void DrawContourOfL08toTRC(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                           unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h,
                           TRC colour) {
  const Clip outer = clipOne(srcW, srcH, srcX, srcY, w, h);
  // The subtractions below are unsigned: without this exit a rectangle narrower than its margin or
  // a corner outside the destination would wrap to a huge count.
  if (outer.cols < 3 || outer.rows < 3 || dstX >= dstW || dstY >= dstH) return;
  const unsigned cols = std::min(outer.cols - 2, dstW - dstX);
  const unsigned rows = std::min(outer.rows - 2, dstH - dstY);
  // A run's first and last pixels and every pixel open to the row above or below are
  // exactly the object pixels with a zero four-neighbour (the margin counts).
  for (unsigned r = 0; r < rows; ++r) {
    const L08* above = at(src, srcW, srcX + 1, srcY, r);
    const L08* row = above + srcW;
    const L08* below = row + srcW;
    TRC* d = at(dst, dstW, dstX, dstY, r);
    for (unsigned i = 0; i < cols; ++i) {
      if (row[i] == 0) continue;
      // At i = 0 an unsigned i - 1 would wrap to 4294967295; the cast makes it -1, the margin
      // pixel. Diagonals are not tested, so a solid 3 x 3 block keeps its centre unpainted.
      if (row[int(i) - 1] == 0 || row[i + 1] == 0 || above[i] == 0 || below[i] == 0) d[i] = colour;
    }
  }
}

}  // namespace veyra::pixel_maths
