/*
 * Declares void functions that paint tone into a rectangle of an L08, L12 or TRC plane, and
 * defines one inline luminance helper. Each painter takes a mask or alpha plane with its size and
 * start, a destination with its size and start, and one opacity, width and height for the whole
 * call. As they return nothing, a caller gets no report of how much was painted.
 */
#pragma once
// Paint modes that move or copy tone between separations, darken or lighten within tone
// ranges, and recolour a colour buffer. The from and to planes share the destination
// geometry; the mask or alpha plane has its own.
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::pixel_maths {

// Here and in the next two functions from is a writable plane, so a caller must allow for the
// source changing as well as to.
void TransferToneL08ToL08(const L08* mask, int erase, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY,
                          L08* from, L08* to, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                          unsigned char opacity, bool copy, bool full, bool binary, unsigned w, unsigned h,
                          const unsigned char* protect);
void MoveToneL08ToL08Prot(const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY, L08* from,
                          L08* to, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                          bool binary, unsigned w, unsigned h, const unsigned char* protect);
void TransferToneL08ToTRC(const L08* mask, int unused, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY,
                          L08* from, TRC* to, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                          unsigned char opacity, bool copy, TRC colour, unsigned w, unsigned h);
// With from const, to is the only plane this call can write through its parameters.
void TransferToneTRCToL08(const L08* mask, int unused, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY,
                          const TRC* from, L08* to, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                          unsigned char opacity, bool binary, unsigned w, unsigned h);

// ranges: light, middle, dark.
#define NUMBREL_TONE_RANGE_KERNEL(name, P)                                                                             \
  void name(const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, P* dst,              \
            unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w, unsigned h, \
            const bool* ranges)
// The six declarations differ only in name and in the pixel type of dst. The array behind ranges
// needs three elements, in the order given above.
NUMBREL_TONE_RANGE_KERNEL(DarkerL08WithAlpha, L08);
NUMBREL_TONE_RANGE_KERNEL(LighterL08WithAlpha, L08);
NUMBREL_TONE_RANGE_KERNEL(DarkerL12WithAlpha, L12);
NUMBREL_TONE_RANGE_KERNEL(LighterL12WithAlpha, L12);
NUMBREL_TONE_RANGE_KERNEL(DarkerTRCWithAlpha, TRC);
NUMBREL_TONE_RANGE_KERNEL(LighterTRCWithAlpha, TRC);
#undef NUMBREL_TONE_RANGE_KERNEL

void ChangeColorOfTRCWithAlpha(TRC colour, const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX,
                               unsigned alphaY, const TRC* from, TRC* to, unsigned dstW, unsigned dstH, unsigned dstX,
                               unsigned dstY, unsigned char opacity, unsigned w, unsigned h, int brightness,
                               int contrast);

// Luminance of a TRC pixel.
inline int LumOfTRC(TRC p) {
  // The weights add up to 100, so the result stays in 0..255 and white gives exactly 255. The
  // division truncates and the top byte is ignored: 0xFF804020 gives (59 * 64 + 11 * 32 + 30 *
  // 128) / 100 = 7968 / 100 = 79.
  return (59 * int((p >> 8) & 0xFF) + 11 * int(p & 0xFF) + 30 * int((p >> 16) & 0xFF)) / 100;
}

}  // namespace veyra::pixel_maths
