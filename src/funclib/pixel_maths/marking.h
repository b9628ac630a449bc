#pragma once
// Marking pixels of grey planes in a colour buffer for display.
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::pixel_maths {

// Paints the colour where select[src] is true.
void MarkL08ToTRC(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const bool* select,
                  TRC colour, unsigned char opacity, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                  unsigned dstY, unsigned w, unsigned h);
// Paints the colour where none of the listed planes is non-zero (the background).
void MarkBG(const L08* const* planes, const int* indices, int count, unsigned planeW, unsigned planeH, unsigned planeX,
            unsigned planeY, TRC colour, unsigned char opacity, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
            unsigned dstY, unsigned w, unsigned h);
// Alpha byte 128 below low, 64 above high, for non-zero source pixels.
void MarkL08LimitsToTRCHighBit(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                               unsigned char low, unsigned char high, TRC* dst, unsigned dstW, unsigned dstH,
                               unsigned dstX, unsigned dstY, unsigned w, unsigned h);
// The source rectangle carries a margin of one pixel; the outline of the objects of its
// inner part is drawn in the colour, the inner corner landing on (dstX, dstY).
void DrawContourOfL08toTRC(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                           unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h,
                           TRC colour);

}  // namespace veyra::pixel_maths
