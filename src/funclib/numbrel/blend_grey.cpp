// Blends into grey planes (8-bit and 12-bit).
#include <cstring>

#include "funclib/numbrel/blend_rows_p.h"
#include "funclib/numbrel/packed_path_p.h"
#include "funclib/numbrel/pixel_blend.h"

using namespace veyra::numbrel;

namespace {

// A value painted into a grey plane through a mask, with coverage cov(mask value).
template <typename D, typename Cov>
void paintValueWide(int value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                unsigned maskY, D* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain,
                Cov cov) {
  // Mask and destination are clipped together, so one size in columns and rows serves both planes,
  // each from its own offset.
  const Clip c = clip(maskW, maskH, maskX, maskY, dstW, dstH, dstX, dstY, w, h);
  // The mix is chosen once for the whole rectangle. It arrives as an object whose type alone
  // matters: the generic lambda is compiled for each mix type and calls its static functions,
  // which keeps the test of plain out of the pixel loop.
  withMix(plain, [&](auto mix) {
    using M = decltype(mix);
    forEachPixel(c, mask, maskW, maskX, maskY, dst, dstW, dstX, dstY,
                 [&](const L08& m, D& d, unsigned, unsigned) {
                   // The mask value becomes a coverage, coverage and opacity give one alpha, and
                   // this alpha mixes the value into the old pixel. The mix works on int, hence
                   // the cast back to the plane's type.
                   d = D(M::mix(d, value, M::alpha(opacity, cov(m))));
                 });
  });
}

// Sets the value where keep(mask value) holds.
template <typename D, typename Keep>
void setValue(D value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
              unsigned maskY, D* dst, unsigned dstW, unsigned dstH, unsigned dstX,
              unsigned dstY, unsigned w, unsigned h, Keep where) {
  const Clip c = clip(maskW, maskH, maskX, maskY, dstW, dstH, dstX, dstY, w, h);
  forEachPixel(c, mask, maskW, maskX, maskY, dst, dstW, dstX, dstY,
               [&](const L08& m, D& d, unsigned, unsigned) {
                 // A plain store without opacity or mixing; pixels that the test turns down keep
                 // their old value.
                 if (where(m)) d = value;
               });
}

// Grey to grey with the options of the design's plane blends. alphaAt(i, r) gives the
// alpha of a pixel of the rectangle, or is never called without a plane.
template <typename P, typename AlphaAt>
void greyToGrey(const Clip& c, const P* src, unsigned srcW, unsigned srcX, unsigned srcY,
                P* dst, unsigned dstW, unsigned dstX, unsigned dstY, bool hasAlpha,
                AlphaAt alphaAt, bool flatAlpha, unsigned char opacity,
                unsigned char includeZero, bool twoLevel, int full) {
  forEachPixel(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY,
               [&](const P& s, P& d, unsigned i, unsigned r) {
                 // Without includeZero a source value of 0 counts as transparent. The pixel is
                 // left before alpha and twoLevel are looked at, so not even the two-level step
                 // changes it.
                 if (!includeZero && s == 0) return;
                 // Without an alpha plane the opacity alone is the alpha.
                 int a = opacity;
                 if (hasAlpha) {
                   int cov = alphaAt(i, r);
                   // Flat alpha knows only covered or not: a plane value of 1 weighs as much as
                   // 255, and the opacity is then applied to the full 255.
                   if (flatAlpha) cov = cov ? 255 : 0;
                   a = alphaPlain(opacity, cov);
                 }
                 int v = mixPlain(d, s, a);
                 // The test is on the mixed value, not on the source: a result of 7 becomes 255 in
                 // an 8-bit plane and 4095 in a 12-bit one, while 0 stays 0. Without an alpha
                 // plane twoLevel has no effect.
                 if (hasAlpha && twoLevel && v != 0) v = full;
                 d = P(v);
               });
}

// For an alpha plane laid out exactly like the source. It has no size or offset of its own, so the
// clip of the source covers it too, and a null alpha means opacity only.
template <typename P>
void greyToGreySameGeometry(const P* src, const L08* alpha, unsigned srcW, unsigned srcH,
                            unsigned srcX, unsigned srcY, P* dst, unsigned dstW,
                            unsigned dstH, unsigned dstX, unsigned dstY,
                            unsigned char opacity, unsigned char includeZero, bool twoLevel,
                            unsigned w, unsigned h, bool flatAlpha, int full) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  // The alpha is read with the source's width and offset; a plane of another width would be read
  // from the wrong rows.
  greyToGrey(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY, alpha != nullptr,
             [&](unsigned i, unsigned r) { return int(*at(alpha, srcW, srcX + i, srcY, r)); },
             flatAlpha, opacity, includeZero, twoLevel, full);
}

// For an alpha plane with its own size and offset, so that a small source can be blended through
// any part of a larger plane or the other way round.
template <typename P>
void greyToGreyOwnAlpha(const P* src, unsigned srcW, unsigned srcH, unsigned srcX,
                        unsigned srcY, const L08* alpha, unsigned alphaW, unsigned alphaH,
                        unsigned alphaX, unsigned alphaY, P* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned char includeZero, bool twoLevel, unsigned w, unsigned h,
                        int full) {
  Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  // The rectangle must also fit the alpha plane, which is indexed from alphaX and alphaY and may
  // end before the source does. With a null plane its size and offset are ignored.
  if (alpha) c = clipAlso(c, alphaW, alphaH, alphaX, alphaY);
  // The false below is flatAlpha: this form takes the coverage in its full gradation.
  greyToGrey(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY, alpha != nullptr,
             [&](unsigned i, unsigned r) {
               return int(*at(alpha, alphaW, alphaX + i, alphaY, r));
             },
             false, opacity, includeZero, twoLevel, full);
}

// The 8-bit form runs on the byte row kernels, with the same results.
template <typename Cov>
void paintValue(int value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                unsigned maskY, L08* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain,
                Cov cov) {
  const Clip c = clip(maskW, maskH, maskX, maskY, dstW, dstH, dstX, dstY, w, h);
  // Nothing to paint, so the constant row need not be filled.
  if (c.empty()) return;
  // One row of the constant value stands in as the source for the row kernel, which expects source
  // pixels and not a single value.
  alignas(16) std::uint8_t row[kRowChunk];
  // memset stores the low byte of value, which is enough because the callers for 8-bit planes pass
  // an unsigned char.
  std::memset(row, value, sizeof row);
  withMix(plain, [&](auto mix) {
    using M = decltype(mix);
    for (unsigned r = 0; r < c.rows; ++r) {
      const L08* m = at(mask, maskW, maskX, maskY, r);
      // The source function ignores its offset and hands out the same row for each chunk. This
      // holds only as long as a chunk is no longer than kRowChunk pixels, the length of that row.
      blendGreyChunks<M>(at(dst, dstW, dstX, dstY, r), c.cols, [&row](unsigned) { return row; },
                         [m, opacity, &cov](unsigned i) {
                           // The index i counts from the start of the clipped row, like m, and not
                           // from the start of the chunk buffer.
                           return alphaWide<M>(opacity, std::uint32_t(cov(m[i])));
                         });
    }
  });
}

// Chosen by the type of dst. A 12-bit value does not fit the byte row of the 8-bit form, so this
// one goes pixel by pixel through paintValueWide.
template <typename Cov>
void paintValue(int value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                unsigned maskY, L12* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain,
                Cov cov) {
  paintValueWide(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, opacity,
                 w, h, plain, cov);
}

// Function objects, not functions, so that the row kernels inline them.
constexpr auto direct = [](L08 m) { return int(m); };
// Turns the mask round: 0 covers fully, 255 not at all, and 200 leaves a coverage of 55.
constexpr auto inverted = [](L08 m) { return 255 - int(m); };

}  // namespace

// Source and alpha share one geometry, and both are read at srcX, srcY with the width srcW. The
// mix is PlainMix in every call; the unnamed last bool is ignored.
void AlphaBlendL08WithAlphaBufferToL08(const L08* src, const L08* alpha, unsigned srcW,
                                       unsigned srcH, unsigned srcX, unsigned srcY, L08* dst,
                                       unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w,
                                       unsigned h, bool) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  for (unsigned r = 0; r < c.rows; ++r) {
    const L08* s = at(src, srcW, srcX, srcY, r);
    const L08* a = at(alpha, srcW, srcX, srcY, r);
    // Unlike in paintValue, the source moves along with the chunk offset, since each pixel has its
    // own grey value.
    blendGreyChunks<PlainMix>(at(dst, dstW, dstX, dstY, r), c.cols,
                              [s](unsigned off) { return s + off; },
                              [a, opacity](unsigned i) { return alphaWide<PlainMix>(opacity, a[i]); });
  }
}

// The mask value is the coverage as it stands, so 0 is uncovered and 255 fully covered; plain
// selects the mix.
void AlphaBlendDensityToL08(unsigned char value, const L08* mask, unsigned maskW,
                            unsigned maskH, unsigned maskX, unsigned maskY, L08* dst,
                            unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                            unsigned char opacity, unsigned w, unsigned h, bool plain) {
  paintValue(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, opacity, w,
             h, plain, direct);
}

// Same path as the form above with 255 minus the mask value as coverage, so the value lands around
// the masked shape and not in it.
void AlphaBlendDensityToL08Inverted(unsigned char value, const L08* mask, unsigned maskW,
                                    unsigned maskH, unsigned maskX, unsigned maskY, L08* dst,
                                    unsigned dstW, unsigned dstH, unsigned dstX,
                                    unsigned dstY, unsigned char opacity, unsigned w,
                                    unsigned h, bool plain) {
  paintValue(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, opacity, w,
             h, plain, inverted);
}

// The unnamed last bool is ignored: 12-bit planes pass true for plain in every call, whatever the
// caller asked for.
void AlphaBlendDensityToL12(unsigned short value, const L08* mask, unsigned maskW,
                            unsigned maskH, unsigned maskX, unsigned maskY, L12* dst,
                            unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                            unsigned char opacity, unsigned w, unsigned h, bool) {
  paintValue(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, opacity, w,
             h, true, direct);
}

// As with the other 12-bit form, the plain mix is fixed and the caller's bool has no influence.
void AlphaBlendDensityToL12Inverted(unsigned short value, const L08* mask, unsigned maskW,
                                    unsigned maskH, unsigned maskX, unsigned maskY, L12* dst,
                                    unsigned dstW, unsigned dstH, unsigned dstX,
                                    unsigned dstY, unsigned char opacity, unsigned w,
                                    unsigned h, bool) {
  paintValue(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, opacity, w,
             h, true, inverted);
}

// Takes no opacity: any mask value but 0 sets the pixel to the value outright, so soft edges of
// the mask become hard and a mask value of 1 counts like 255.
void AlphaBlendDensityToL08Flat(unsigned char value, const L08* mask, unsigned maskW,
                                unsigned maskH, unsigned maskX, unsigned maskY, L08* dst,
                                unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                unsigned w, unsigned h) {
  // L08 is named outright because the template would otherwise deduce D from both value and dst;
  // now the value is converted to the plane's type.
  setValue<L08>(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, w, h,
                [](L08 m) { return m != 0; });
}

// Sets the pixel only where the mask is exactly 0. A soft edge with a mask value of 1 already
// keeps its old grey, so together with the form above each pixel is set by exactly one of the two.
void AlphaBlendDensityToL08FlatInverted(unsigned char value, const L08* mask, unsigned maskW,
                                        unsigned maskH, unsigned maskX, unsigned maskY,
                                        L08* dst, unsigned dstW, unsigned dstH,
                                        unsigned dstX, unsigned dstY, unsigned w,
                                        unsigned h) {
  setValue<L08>(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, w, h,
                [](L08 m) { return m == 0; });
}

// The 12-bit counterpart of the flat form: the mask stays 8-bit and is tested only for 0, so it
// needs no scaling to the 12-bit range.
void AlphaBlendDensityToL12Flat(unsigned short value, const L08* mask, unsigned maskW,
                                unsigned maskH, unsigned maskX, unsigned maskY, L12* dst,
                                unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                unsigned w, unsigned h) {
  setValue<L12>(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, w, h,
                [](L08 m) { return m != 0; });
}

// The mask is a 32-bit plane of which only the lowest byte counts as coverage; the other three
// bytes are ignored. The value is painted into the grey plane through it.
void AlphaBlendDensityWithAlphaBlueOfTrcToL08(const TRC* src, unsigned srcW, unsigned srcH,
                                              unsigned srcX, unsigned srcY,
                                              unsigned char value, L08* dst,
                                              unsigned char opacity, unsigned dstW,
                                              unsigned dstH, unsigned dstX, unsigned dstY,
                                              unsigned w, unsigned h, bool flat) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  forEachPixel(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY,
               [&](const TRC& s, L08& d, unsigned, unsigned) {
                 const int cov = int(s & 0xFF);
                 // Flat stores the value wherever there is any coverage and ignores the opacity,
                 // even an opacity of 0.
                 if (flat) {
                   if (cov) d = value;
                   return;
                 }
                 // At full opacity the coverage itself is the alpha, which saves the scaling for
                 // each pixel.
                 const int a = opacity == 255 ? cov : alphaPlain(opacity, cov);
                 d = L08(mixPlain(d, value, a));
               });
}

// This overload takes alpha right after src and reads it with the source's geometry. The last two
// constants are flatAlpha off and 255 as the full value for twoLevel; the unnamed bool is ignored.
void AlphaBlendL08ToL08(const L08* src, const L08* alpha, unsigned srcW, unsigned srcH,
                        unsigned srcX, unsigned srcY, L08* dst, unsigned dstW, unsigned dstH,
                        unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned char includeZero, bool twoLevel, unsigned w, unsigned h,
                        bool) {
  greyToGreySameGeometry(src, alpha, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY,
                         opacity, includeZero, twoLevel, w, h, false, 255);
}

// This overload takes alpha after the source's geometry, followed by its own size and offset. The
// argument order alone tells the two overloads apart.
void AlphaBlendL08ToL08(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX,
                        unsigned srcY, const L08* alpha, unsigned alphaW, unsigned alphaH,
                        unsigned alphaX, unsigned alphaY, L08* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned char includeZero, bool twoLevel, unsigned w, unsigned h,
                        bool) {
  greyToGreyOwnAlpha(src, srcW, srcH, srcX, srcY, alpha, alphaW, alphaH, alphaX, alphaY, dst,
                     dstW, dstH, dstX, dstY, opacity, includeZero, twoLevel, w, h, 255);
}

// Here twoLevel lifts to 4095, the largest 12-bit value, while the alpha plane and the opacity
// stay 8-bit.
void AlphaBlendL12ToL12(const L12* src, const L08* alpha, unsigned srcW, unsigned srcH,
                        unsigned srcX, unsigned srcY, L12* dst, unsigned dstW, unsigned dstH,
                        unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned char includeZero, bool twoLevel, unsigned w, unsigned h,
                        bool) {
  greyToGreySameGeometry(src, alpha, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY,
                         opacity, includeZero, twoLevel, w, h, false, 4095);
}

void AlphaBlendL12ToL12(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX,
                        unsigned srcY, const L08* alpha, unsigned alphaW, unsigned alphaH,
                        unsigned alphaX, unsigned alphaY, L12* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned char includeZero, bool twoLevel, unsigned w, unsigned h,
                        bool) {
  // The full value has to match the plane's depth: 255 here would leave a two-level result at
  // about a sixteenth of full scale.
  greyToGreyOwnAlpha(src, srcW, srcH, srcX, srcY, alpha, alphaW, alphaH, alphaX, alphaY, dst,
                     dstW, dstH, dstX, dstY, opacity, includeZero, twoLevel, w, h, 4095);
}

// With flat alpha the opacity alone sets the strength in the covered pixels: alpha values of 3 and
// 255 blend alike.
void AlphaBlendL08ToL08FlatAlpha(const L08* src, const L08* alpha, unsigned srcW,
                                 unsigned srcH, unsigned srcX, unsigned srcY, L08* dst,
                                 unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                 unsigned char opacity, unsigned char includeZero,
                                 bool twoLevel, unsigned w, unsigned h, bool) {
  greyToGreySameGeometry(src, alpha, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY,
                         opacity, includeZero, twoLevel, w, h, true, 255);
}

// Differs from the 8-bit flat form only in the pixel type and in the full value of 4095.
void AlphaBlendL12ToL12FlatAlpha(const L12* src, const L08* alpha, unsigned srcW,
                                 unsigned srcH, unsigned srcX, unsigned srcY, L12* dst,
                                 unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                 unsigned char opacity, unsigned char includeZero,
                                 bool twoLevel, unsigned w, unsigned h, bool) {
  greyToGreySameGeometry(src, alpha, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY,
                         opacity, includeZero, twoLevel, w, h, true, 4095);
}
