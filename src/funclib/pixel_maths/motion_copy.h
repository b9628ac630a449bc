#pragma once
// Blended block copies in the traversal order that an overlapping move needs.
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::pixel_maths {

// _EMotionCopyMode: 0 rows down, columns right; 1 rows up, columns right; 2 rows down,
// columns left; 3 rows up, columns left. Other values copy nothing.
void MotionCopyL08ToL08(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                        unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L08* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, bool twoLevel, unsigned w,
                        unsigned h, int mode, bool unused);
void MotionCopyL12ToL12(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                        unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L12* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, bool twoLevel, unsigned w,
                        unsigned h, int mode, bool unused);
void MotionCopyTRCWithAlphaBufferToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                                       const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX,
                                       unsigned alphaY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, int mode,
                                       bool unused);

}  // namespace veyra::pixel_maths
