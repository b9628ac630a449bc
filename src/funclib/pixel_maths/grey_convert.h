#pragma once
// Look-up tables and conversions between grey depths and two-level images.
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::pixel_maths {

void ApplyLUTToL08(L08* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h,
                   const unsigned char* lut);
// lut has an entry for every 16-bit value.
void ApplyLUTToL12(L12* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h,
                   const unsigned short* lut);

// Non-zero becomes 255 (L08) or 4095 (L12); in place and copying.
void ConvertL08To2LevelL08(L08* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h);
void ConvertL12To2LevelL12(L12* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h);
void ConvertL08To2LevelL08(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, L08* dst,
                           unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h);
void ConvertL12To2LevelL12(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, L12* dst,
                           unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h);
// v >> 4 of each 12-bit value.
void ConvertL012ToL08(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, L08* dst,
                      unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h);
void ConvertL12To2LevelL08(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, L08* dst,
                           unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h);

}  // namespace veyra::pixel_maths
