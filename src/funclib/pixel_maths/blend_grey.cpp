// Blends into grey planes (8-bit and 12-bit).
#include <cstring>

#include "funclib/pixel_maths/grey_rows_p.h"
#include "funclib/pixel_maths/packed_path_p.h"
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::pixel_maths {

namespace {

using grey::Alpha;
using grey::Plane;
using grey::Row;

// A value painted into a grey plane through a mask, the mask's bytes (or their
// inverse) as coverage.
template <typename D>
void paintValue(unsigned value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY, D* dst,
                unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                unsigned h, bool plain, bool inverted) {
  // The mask stands in for the source in the clipping, so c bounds both the mask reads and the
  // destination writes.
  const Clip c = clip(maskW, maskH, maskX, maskY, dstW, dstH, dstX, dstY, w, h);
  Row r;
  r.alpha = Alpha::Scaled;
  r.opacity = opacity;
  // The value travels in the row settings, which is why the source plane handed to blendRect below
  // is a null one.
  r.value = value;
  r.invert = inverted;
  const auto run = [&](auto mix) {
    grey::blendRect<decltype(mix), D>(c, {dst, dstW, dstX, dstY}, {nullptr, 0, 0, 0}, {mask, maskW, maskX, maskY}, r);
  };
  // Single-byte planes let withMix pick the arithmetic from `plain`; wider ones use PlainMix
  // whatever the caller passed. As this is an if constexpr in a template, the packed form is not
  // even instantiated for the wider type here.
  if constexpr (sizeof(D) == 1)
    withMix(plain, run);
  else
    run(PlainMix{});
}

// Sets the value where the mask is nonzero (or zero, inverted): full coverage or none.
template <typename D>
void setValue(unsigned value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY, D* dst,
              unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h, bool inverted) {
  const Clip c = clip(maskW, maskH, maskX, maskY, dstW, dstH, dstX, dstY, w, h);
  Row r;
  // No opacity is set, unlike in paintValue: the mask byte decides alone, through Coverage with
  // flat on. A partial mask value such as 1 therefore counts the same as 255.
  r.alpha = Alpha::Coverage;
  r.value = value;
  r.flat = true;
  r.invert = inverted;
  grey::blendRect<PlainMix, D>(c, {dst, dstW, dstX, dstY}, {nullptr, 0, 0, 0}, {mask, maskW, maskX, maskY}, r);
}

// Grey to grey with the options of the design's plane blends; the alpha plane, when
// there is one, at its own corner.
template <typename P>
void greyToGrey(const Clip& c, Plane<const P> src, Plane<P> dst, Plane<const L08> alpha, unsigned char opacity,
                unsigned char includeZero, bool twoLevel, bool flatAlpha, unsigned full) {
  // Fields not assigned here keep the defaults of Row, so without an alpha plane the alpha mode,
  // flat, twoLevel and full all stay at those defaults. twoLevel and flatAlpha thus have no effect
  // when alpha.data is null.
  Row r;
  r.opacity = opacity;
  // The caller's flag is the opposite of the row's: any nonzero includeZero turns the skipping of
  // zeros off.
  r.skipZero = !includeZero;
  if (alpha.data) {
    r.alpha = Alpha::Scaled;
    r.flat = flatAlpha;
    r.twoLevel = twoLevel;
    // The top of the pixel type's range, 255 for L08 and 4095 for L12 in the calls below. It has
    // to match P, since P alone does not tell blendRect how many bits of a wider type are in use.
    r.full = full;
  }
  grey::blendRect<PlainMix, P>(c, dst, src, alpha, r);
}

// The alpha plane has the source's width, height and corner, so one clip bounds both. A null alpha
// is allowed: it reaches greyToGrey as a plane with null data, which leaves out the alpha
// settings.
template <typename P>
void greyToGreySameGeometry(const P* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                            P* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                            unsigned char includeZero, bool twoLevel, unsigned w, unsigned h, bool flatAlpha,
                            unsigned full) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  greyToGrey<P>(c, {src, srcW, srcX, srcY}, {dst, dstW, dstX, dstY}, {alpha, srcW, srcX, srcY}, opacity, includeZero,
                twoLevel, flatAlpha, full);
}

// For an alpha plane with a size and corner of its own. Flat alpha is not offered on this path:
// greyToGrey gets false for it.
template <typename P>
void greyToGreyOwnAlpha(const P* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                        unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, P* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned char includeZero,
                        bool twoLevel, unsigned w, unsigned h, unsigned full) {
  Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  // The rectangle shrinks further to what the alpha plane covers. With a null alpha its size and
  // corner are ignored, so callers may pass zeros for them without emptying the rectangle.
  if (alpha) c = clipAlso(c, alphaW, alphaH, alphaX, alphaY);
  greyToGrey<P>(c, {src, srcW, srcX, srcY}, {dst, dstW, dstX, dstY}, {alpha, alphaW, alphaX, alphaY}, opacity,
                includeZero, twoLevel, false, full);
}

}  // namespace

// Needs an alpha plane with the source's geometry: Scaled is set without a test for null, unlike
// in greyToGrey. The trailing bool is unnamed and has no effect, as PlainMix is fixed below.
void AlphaBlendL08WithAlphaBufferToL08(const L08* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                       unsigned srcY, L08* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  Row r;
  r.alpha = Alpha::Scaled;
  r.opacity = opacity;
  grey::blendRect<PlainMix, L08>(c, {dst, dstW, dstX, dstY}, {src, srcW, srcX, srcY}, {alpha, srcW, srcX, srcY}, r);
}

// Here `plain` does matter: the plane has one byte per pixel, so paintValue passes the flag on to
// withMix.
void AlphaBlendDensityToL08(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                            unsigned maskY, L08* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                            unsigned char opacity, unsigned w, unsigned h, bool plain) {
  paintValue(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, opacity, w, h, plain, false);
}

// Differs from the form above in the last argument alone, which makes paintValue use the inverse
// of the mask as coverage.
void AlphaBlendDensityToL08Inverted(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH,
                                    unsigned maskX, unsigned maskY, L08* dst, unsigned dstW, unsigned dstH,
                                    unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w, unsigned h,
                                    bool plain) {
  paintValue(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, opacity, w, h, plain, true);
}

// The value is on the 12-bit scale while the mask and opacity stay on the 8-bit one. The trailing
// bool is ignored; the `true` passed on for plain has no influence either, because paintValue
// fixes PlainMix for wider pixels.
void AlphaBlendDensityToL12(unsigned short value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                            unsigned maskY, L12* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                            unsigned char opacity, unsigned w, unsigned h, bool) {
  paintValue(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, opacity, w, h, true, false);
}

// As for the 12-bit form above, but with the mask inverted, and the trailing bool is ignored here
// too.
void AlphaBlendDensityToL12Inverted(unsigned short value, const L08* mask, unsigned maskW, unsigned maskH,
                                    unsigned maskX, unsigned maskY, L12* dst, unsigned dstW, unsigned dstH,
                                    unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool) {
  paintValue(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, opacity, w, h, true, true);
}

// There is no opacity to pass: the value either replaces a pixel or leaves it, depending on
// whether the mask byte is nonzero.
void AlphaBlendDensityToL08Flat(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                                unsigned maskY, L08* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                unsigned w, unsigned h) {
  setValue<L08>(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, w, h, false);
}

// The inverted flag swaps the two cases of the form above, so the value lands where the mask byte
// is zero.
void AlphaBlendDensityToL08FlatInverted(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH,
                                        unsigned maskX, unsigned maskY, L08* dst, unsigned dstW, unsigned dstH,
                                        unsigned dstX, unsigned dstY, unsigned w, unsigned h) {
  setValue<L08>(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, w, h, true);
}

// The template argument is spelled out so that the value is handled as a 12-bit one and the row
// kernel is built for L12.
void AlphaBlendDensityToL12Flat(unsigned short value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                                unsigned maskY, L12* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                unsigned w, unsigned h) {
  setValue<L12>(value, mask, maskW, maskH, maskX, maskY, dst, dstW, dstH, dstX, dstY, w, h, false);
}

// The alpha plane shares the source's geometry and may be null. This overload and the next differ
// in where the alpha pointer stands and in whether it brings its own size and corner.
void AlphaBlendL08ToL08(const L08* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                        L08* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned char includeZero, bool twoLevel, unsigned w, unsigned h, bool) {
  greyToGreySameGeometry(src, alpha, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, opacity, includeZero,
                         twoLevel, w, h, false, 255);
}

// The alpha's own rectangle limits the blend as well: if it ends before the source does, the
// destination beyond it is left alone.
void AlphaBlendL08ToL08(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                        unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L08* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned char includeZero,
                        bool twoLevel, unsigned w, unsigned h, bool) {
  greyToGreyOwnAlpha(src, srcW, srcH, srcX, srcY, alpha, alphaW, alphaH, alphaX, alphaY, dst, dstW, dstH, dstX, dstY,
                     opacity, includeZero, twoLevel, w, h, 255);
}

// Same path as the 8-bit form, with 4095 as full scale. The alpha plane stays 8-bit.
void AlphaBlendL12ToL12(const L12* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                        L12* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned char includeZero, bool twoLevel, unsigned w, unsigned h, bool) {
  greyToGreySameGeometry(src, alpha, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, opacity, includeZero,
                         twoLevel, w, h, false, 4095);
}

// The 12-bit counterpart of the overload with a separate alpha rectangle; 4095 replaces 255 as the
// full value.
void AlphaBlendL12ToL12(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                        unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L12* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned char includeZero,
                        bool twoLevel, unsigned w, unsigned h, bool) {
  greyToGreyOwnAlpha(src, srcW, srcH, srcX, srcY, alpha, alphaW, alphaH, alphaX, alphaY, dst, dstW, dstH, dstX, dstY,
                     opacity, includeZero, twoLevel, w, h, 4095);
}

// The `true` before the full value is flatAlpha, which sets the row's flat flag. It takes effect
// with a non-null alpha; with a null one the call does the same as AlphaBlendL08ToL08.
void AlphaBlendL08ToL08FlatAlpha(const L08* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                 unsigned srcY, L08* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                 unsigned char opacity, unsigned char includeZero, bool twoLevel, unsigned w,
                                 unsigned h, bool) {
  greyToGreySameGeometry(src, alpha, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, opacity, includeZero,
                         twoLevel, w, h, true, 255);
}

// As the 8-bit flat form, with the full value of a 12-bit pixel. The last bool is ignored here as
// well.
void AlphaBlendL12ToL12FlatAlpha(const L12* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                 unsigned srcY, L12* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                 unsigned char opacity, unsigned char includeZero, bool twoLevel, unsigned w,
                                 unsigned h, bool) {
  greyToGreySameGeometry(src, alpha, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, opacity, includeZero,
                         twoLevel, w, h, true, 4095);
}

}  // namespace veyra::pixel_maths
