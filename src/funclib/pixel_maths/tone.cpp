/*
 * Transfers, darkens, lightens and recolours tone pixel by pixel under an 8-bit mask. The
 * transfer, move and recolour functions walk mask, source and target through eachToneTriple; the
 * Darker and Lighter functions walk mask and target through eachAlphaDst. L08 and L12 values grow
 * with ink while the luminance of a TRC pixel falls with it, so 255 - lum or 255 - f appears where
 * the two meet. Darker and Lighter turn a value into a range weight, the weight into an amount,
 * and then add or subtract that amount.
 */
#include "funclib/pixel_maths/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "funclib/pixel_maths/packed_path_p.h"

namespace veyra::pixel_maths {

namespace {

// Visits mask, from and to of the clipped rectangle: f(m, from, to).
template <typename F, typename T, typename F2>
void eachToneTriple(const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY, F* from, T* to,
                    unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h, F2 f) {
  // from and to share one size and one offset, so a single clip against the target dimensions
  // bounds both; only the mask has its own geometry.
  const Clip c = clip(maskW, maskH, maskX, maskY, dstW, dstH, dstX, dstY, w, h);
  for (unsigned r = 0; r < c.rows; ++r) {
    const L08* m = at(mask, maskW, maskX, maskY, r);
    F* fr = at(from, dstW, dstX, dstY, r);
    T* t = at(to, dstW, dstX, dstY, r);
    for (unsigned i = 0; i < c.cols; ++i) f(int(m[i]), fr[i], t[i]);
  }
}

// The table is indexed by tone value, not by position, and a null table protects nothing. Callers
// must ask before they change the source pixel, since the answer depends on its old value.
bool isProtected(const unsigned char* protect, int v) { return protect && protect[v]; }

// Tone range weights; the three together give the full scale for every value.
int weight8(int v, const bool* ranges) {
  // The first range fades out towards the middle, the second peaks there and the third grows from
  // it. For v = 100 they give 55, 200 and 0; for v = 200 they give 0, 109 and 146; both sum to
  // 255.
  int wgt = 0;
  if (ranges[0]) wgt += v < 128 ? 255 - 2 * v : 0;
  if (ranges[1]) wgt += v < 128 ? 2 * v : 509 - 2 * v;
  if (ranges[2]) wgt += v >= 127 ? 2 * (v - 127) : 0;
  return wgt;
}

int weight12(int v, const bool* ranges) {
  // Same shape as weight8 on a scale of 4095: v = 1000 gives 2095 + 2000. The callers clamp v to
  // 4095 first, because beyond that the middle term turns increasingly negative.
  int wgt = 0;
  if (ranges[0]) wgt += v <= 2047 ? 4095 - 2 * v : 0;
  if (ranges[1]) wgt += v <= 2047 ? 2 * v : 8189 - 2 * v;
  if (ranges[2]) wgt += v >= 2047 ? 2 * (v - 2047) : 0;
  return wgt;
}

// Weight of a colour pixel by its ink k = 255 - lum.
int weightInk(int k, const bool* ranges) {
  // Unlike weight8, the upper half is twice as steep: the third range is already at 255 from k =
  // 191 on, where the second has dropped to 0. For k = 150 the three give 0, 163 and 92, again 255
  // in total.
  int wgt = 0;
  if (ranges[0]) wgt += 255 - std::min(2 * k, 255);
  if (ranges[1]) wgt += k < 128 ? 2 * k : 255 - std::min(4 * k - 508, 255);
  if (ranges[2]) wgt += k >= 127 ? std::min(255, 4 * (k - 127)) : 0;
  return wgt;
}

bool allRanges(const bool* ranges) { return ranges[0] && ranges[1] && ranges[2]; }

// Amount of an 8-bit (or ink) weighted change.
int amount8(int wgt, int a, int opacity, bool all, bool shiftForm) {
  // With all ranges on, the weight would be the full 255 and cancel out, so it is left out of the
  // product.
  if (all) return opacity == 255 ? a : a * opacity / 255;
  if (opacity == 255) return wgt * a / 255;
  // The shift divides by 65536 instead of 65025 and so can come out one lower: weight 100, alpha
  // 255 and opacity 128 give 49 shifted and 50 divided. Only DarkerL08WithAlpha asks for the
  // shift, so merging the two forms would change pixel values.
  return shiftForm ? (wgt * a * opacity) >> 16 : wgt * a * opacity / 65025;
}

// The 12-bit amount is the 8-bit one on the 12-bit scale: all ranges together at full
// opacity move a value by alpha x 4095 / 255, as the 8-bit kernels move it by alpha.
int amount12(int wgt, int a, int opacity, bool all) {
  // Alpha 128 at full opacity gives 128 * 4095 / 255 = 2055. Multiplying before dividing keeps the
  // steps finer than scaling up an 8-bit result.
  if (all) return opacity == 255 ? a * 4095 / 255 : a * opacity * 4095 / 65025;
  if (opacity == 255) return wgt * a / 255;
  return int(std::int64_t(wgt) * a * opacity / 65025);
}

TRC scaleLum(TRC p, int lum, int K) {
  // The top byte passes through unscaled; only the three colour channels below it change.
  TRC out = p & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ch = (p >> shift) & 0xFF;
    // Scaling each channel by K / lum keeps the colour's proportions: channel 100 at lum 80 with K
    // 120 becomes 150. At lum 0 there is no ratio to keep and a division would fail, so each
    // channel takes K and the pixel turns grey. The cap at 255 lets K exceed 255, at the cost of
    // shifting the proportions once a channel saturates.
    const int v = lum == 0 ? std::min(K, 255) : std::min(255, ch * K / lum);
    out |= TRC(v) << shift;
  }
  return out;
}

template <typename P, typename F>
void eachAlphaDst(const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, P* dst,
                  unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h, F f) {
  const Clip c = clip(alphaW, alphaH, alphaX, alphaY, dstW, dstH, dstX, dstY, w, h);
  forEachPixel(c, alpha, alphaW, alphaX, alphaY, dst, dstW, dstX, dstY,
               [&](const L08& a, P& d, unsigned, unsigned) { f(int(a), d); });
}

}  // namespace

void TransferToneL08ToL08(const L08* mask, int erase, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY,
                          L08* from, L08* to, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                          unsigned char opacity, bool copy, bool full, bool binary, unsigned w, unsigned h,
                          const unsigned char* protect) {
  eachToneTriple(mask, maskW, maskH, maskX, maskY, from, to, dstW, dstH, dstX, dstY, w, h, [&](int m, L08& f, L08& t) {
    const int a = alphaPlain(opacity, m);
    if (binary) {
      // In binary mode the mask acts as a switch: any nonzero a writes full tone, and a zero
      // leaves both pixels alone.
      if (a == 0) return;
      if (erase)
        t = f ? 255 : 0;
      else if (f)
        t = 255;
      if (!copy && f && !isProtected(protect, f)) f = 0;
      return;
    }
    if (f == 0) {
      // An empty source pixel leaves the target as it is, except that erase clears it wherever the
      // mask is nonzero, however low the opacity.
      if (erase && m) t = 0;
      return;
    }
    // The target has to be mixed before the source is reduced, because the mix reads f.
    t = L08(mixPlain(t, f, a));
    if (!copy && !isProtected(protect, f)) {
      // Removal follows the mask alone, not the opacity: f = 200 under mask 128 keeps 200 - 100 =
      // 100 even if little was transferred. With full set, any nonzero mask value empties the
      // source pixel.
      const int c = (full && m) ? 255 : m;
      f = L08(f - f * c / 255);
    }
  });
}

void MoveToneL08ToL08Prot(const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY, L08* from,
                          L08* to, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                          bool binary, unsigned w, unsigned h, const unsigned char* protect) {
  eachToneTriple(mask, maskW, maskH, maskX, maskY, from, to, dstW, dstH, dstX, dstY, w, h, [&](int m, L08& f, L08& t) {
    const int a = alphaPlain(opacity, m);
    if (binary) {
      // The product is tested after rounding down, so faint tone does not count: f = 1 with a =
      // 254 gives 0 and nothing moves.
      if (a != 0 && f * a / 255 != 0) {
        t = 255;
        if (!isProtected(protect, f)) f = 0;
      }
      return;
    }
    // Empty source pixels are mixed in as well, unlike in TransferToneL08ToL08, which skips them
    // unless erase is set.
    t = L08(mixPlain(t, f, a));
    if (!isProtected(protect, f)) f = L08(f - f * m / 255);
  });
}

void TransferToneL08ToTRC(const L08* mask, int, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY,
                          L08* from, TRC* to, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                          unsigned char opacity, bool copy, TRC colour, unsigned w, unsigned h) {
  eachToneTriple(mask, maskW, maskH, maskX, maskY, from, to, dstW, dstH, dstX, dstY, w, h, [&](int m, L08& f, TRC& t) {
    const int a = alphaPlain(opacity, m);
    if (copy) {
      // Copying paints the given colour with the tone as extra alpha, so f = 0 adds no colour, and
      // the source is kept.
      t = mixTRC<PlainMix>(t, colour, a * f / 255);
      return;
    }
    // Moving ignores the colour and mixes in grey: full tone 255 becomes grey 0. The source is
    // then reduced by the mask, so this line has to run first.
    t = mixTRC<PlainMix>(t, greyTRC(255 - f), a);
    f = L08(f - f * m / 255);
  });
}

void TransferToneTRCToL08(const L08* mask, int, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY,
                          const TRC* from, L08* to, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                          unsigned char opacity, bool binary, unsigned w, unsigned h) {
  eachToneTriple(mask, maskW, maskH, maskX, maskY, from, to, dstW, dstH, dstX, dstY, w, h,
                 [&](int m, const TRC& f, L08& t) {
                   const int a = alphaPlain(opacity, m);
                   const int lum = LumOfTRC(f);
                   if (binary) {
                     // Only dark pixels set the target; a light one leaves it unchanged instead of
                     // clearing it.
                     if (a != 0 && lum < 128) t = 255;
                     return;
                   }
                   t = L08(mixPlain(t, 255 - lum, a));
                 });
}

// Expands to the parameter names of the function it is used in, so each Darker and Lighter
// function must spell these names exactly like this.
#define NUMBREL_TONE_PASS alpha, alphaW, alphaH, alphaX, alphaY, dst, dstW, dstH, dstX, dstY, w, h

void DarkerL08WithAlpha(const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L08* dst,
                        unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                        unsigned h, const bool* ranges) {
  const bool all = allRanges(ranges);
  eachAlphaDst(NUMBREL_TONE_PASS, [&](int a, L08& d) {
    if (d == 0) return;  // no ink is added where there is none
    d = L08(std::min(255, d + amount8(weight8(d, ranges), a, opacity, all, true)));
  });
}

void LighterL08WithAlpha(const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L08* dst,
                         unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                         unsigned h, const bool* ranges) {
  const bool all = allRanges(ranges);
  eachAlphaDst(NUMBREL_TONE_PASS,
               [&](int a, L08& d) { d = L08(std::max(0, d - amount8(weight8(d, ranges), a, opacity, all, false))); });
}

void DarkerL12WithAlpha(const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L12* dst,
                        unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                        unsigned h, const bool* ranges) {
  const bool all = allRanges(ranges);
  eachAlphaDst(NUMBREL_TONE_PASS, [&](int a, L12& d) {
    // Stored values above 4095 are pulled into range here, and since the result is written for
    // each visited pixel, this happens even under a mask value of 0.
    const int v = std::min<int>(d, 4095);
    d = L12(std::min(4095, v + amount12(weight12(v, ranges), a, opacity, all)));
  });
}

void LighterL12WithAlpha(const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L12* dst,
                         unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                         unsigned h, const bool* ranges) {
  const bool all = allRanges(ranges);
  eachAlphaDst(NUMBREL_TONE_PASS, [&](int a, L12& d) {
    const int v = std::min<int>(d, 4095);
    d = L12(std::max(0, v - amount12(weight12(v, ranges), a, opacity, all)));
  });
}

void DarkerTRCWithAlpha(const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, TRC* dst,
                        unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                        unsigned h, const bool* ranges) {
  const bool all = allRanges(ranges);
  eachAlphaDst(NUMBREL_TONE_PASS, [&](int a, TRC& d) {
    const int lum = LumOfTRC(d);
    // The weight is taken from the ink, so ranges[0] means little ink here just as it does for the
    // grey formats.
    const int amt = amount8(weightInk(255 - lum, ranges), a, opacity, all, false);
    d = scaleLum(d, lum, std::max(0, lum - amt));
  });
}

void LighterTRCWithAlpha(const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, TRC* dst,
                         unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                         unsigned h, const bool* ranges) {
  const bool all = allRanges(ranges);
  eachAlphaDst(NUMBREL_TONE_PASS, [&](int a, TRC& d) {
    const int lum = LumOfTRC(d);
    const int amt = amount8(weightInk(255 - lum, ranges), a, opacity, all, false);
    // The sum may pass 255; scaleLum caps each channel, so brighter colours run towards white.
    d = scaleLum(d, lum, lum + amt);
  });
}

void ChangeColorOfTRCWithAlpha(TRC colour, const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX,
                               unsigned alphaY, const TRC* from, TRC* to, unsigned dstW, unsigned dstH, unsigned dstX,
                               unsigned dstY, unsigned char opacity, unsigned w, unsigned h, int brightness,
                               int contrast) {
  eachToneTriple(alpha, alphaW, alphaH, alphaX, alphaY, from, to, dstW, dstH, dstX, dstY, w, h,
                 [&](int m, const TRC& f, TRC& t) {
                   // Brightness shifts the level and contrast spreads it around mid-grey 127.5.
                   // Brightness 100 and contrast 100 roughly reproduce the source luminance, while
                   // contrast 0 gives one flat level for the whole area.
                   const double raw = brightness * 1.275 + contrast * 0.01 * (LumOfTRC(f) - 127.5);
                   const int s = std::clamp(int(std::trunc(raw)), 0, 255);
                   TRC target = 0;
                   for (int shift = 0; shift < 24; shift += 8) {
                     const int c = (colour >> shift) & 0xFF;
                     // Blends the colour towards white by s: 0 keeps the colour, 255 gives white,
                     // and channel 55 with s = 102 becomes 55 + 80 = 135. Only the luminance of
                     // the source pixel enters, not its hue.
                     target |= TRC(c + s * (255 - c) / 255) << shift;
                   }
                   t = mixTRC<PlainMix>(t, target, alphaPlain(opacity, m));
                 });
}

}  // namespace veyra::pixel_maths
