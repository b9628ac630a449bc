/*
 * Blends a rectangle of pixels into another, walking it in one of four orders so that source and
 * destination may overlap in one buffer. The entry points differ in pixel type and mixing step and
 * share a single traversal, which clips, picks the order and hands over source, destination and
 * coverage. Nothing is buffered: each pixel is read just before its result is written, so the
 * caller must choose the mode that suits the direction of the move.
 */
#include "funclib/pixel_maths/motion_copy.h"

#include "funclib/pixel_maths/packed_path_p.h"

namespace veyra::pixel_maths {

namespace {

// Visits the clipped rectangle in the order of the mode: f(src, dst, alpha coverage).
template <typename P, typename F>
void traverse(const P* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
              unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, P* dst, unsigned dstW, unsigned dstH,
              unsigned dstX, unsigned dstY, unsigned w, unsigned h, int mode, F f) {
  if (mode < 0 || mode > 3) return;
  Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  // The alpha plane has its own size and corner, so it can shrink the rectangle further; this
  // keeps the coverage reads inside it.
  if (alpha) c = clipAlso(c, alphaW, alphaH, alphaX, alphaY);
  const bool upward = mode == 1 || mode == 3;
  const bool leftward = mode == 2 || mode == 3;
  for (unsigned k = 0; k < c.rows; ++k) {
    // Moving a block down by one row within a buffer needs the last row first: with 4 rows, k = 0
    // gives r = 3, whose source is read before row 2 is written over it. Going down instead would
    // smear row 0 through the block.
    const unsigned r = upward ? c.rows - 1 - k : k;
    const P* s = at(src, srcW, srcX, srcY, r);
    P* d = at(dst, dstW, dstX, dstY, r);
    const L08* a = alpha ? at(alpha, alphaW, alphaX, alphaY, r) : nullptr;
    for (unsigned n = 0; n < c.cols; ++n) {
      // The same reversal within a row, for a block that moves right along its own rows.
      const unsigned i = leftward ? c.cols - 1 - n : n;
      f(s[i], d[i], a ? int(a[i]) : 255);
    }
  }
}

template <typename P>
void greyMotion(const P* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, P* dst, unsigned dstW,
                unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, bool twoLevel, unsigned w,
                unsigned h, int mode, int full) {
  traverse(src, srcW, srcH, srcX, srcY, alpha, alphaW, alphaH, alphaX, alphaY, dst, dstW, dstH, dstX, dstY, w, h, mode,
           [&](P s, P& d, int cov) {
             int v = mixPlain(d, s, alphaPlain(opacity, cov));
             // Tested after the mix, so even a faint result of 1 becomes full, while a mix that
             // ends at 0 stays 0.
             if (twoLevel && v != 0) v = full;
             d = P(v);
           });
}

}  // namespace

void MotionCopyL08ToL08(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                        unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L08* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, bool twoLevel, unsigned w,
                        unsigned h, int mode, bool) {
  greyMotion(src, srcW, srcH, srcX, srcY, alpha, alphaW, alphaH, alphaX, alphaY, dst, dstW, dstH, dstX, dstY, opacity,
             twoLevel, w, h, mode, 255);
}

void MotionCopyL12ToL12(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                        unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L12* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, bool twoLevel, unsigned w,
                        unsigned h, int mode, bool) {
  // The pixels are 16-bit here but the alpha plane is still bytes, and the two-level result is
  // 4095, the largest 12-bit value.
  greyMotion(src, srcW, srcH, srcX, srcY, alpha, alphaW, alphaH, alphaX, alphaY, dst, dstW, dstH, dstX, dstY, opacity,
             twoLevel, w, h, mode, 4095);
}

void MotionCopyTRCWithAlphaBufferToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                                       const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX,
                                       unsigned alphaY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, int mode, bool) {
  traverse(src, srcW, srcH, srcX, srcY, alpha, alphaW, alphaH, alphaX, alphaY, dst, dstW, dstH, dstX, dstY, w, h, mode,
           [&](TRC s, TRC& d, int cov) { d = mixTRC<PlainMix>(d, s, alphaPlain(opacity, cov)); });
}

}  // namespace veyra::pixel_maths
