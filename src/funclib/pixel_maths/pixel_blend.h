#pragma once
// Alpha blends between grey planes (L08: one byte, L12: 16-bit words 0..4095), 32-bit
// colour buffers (TRC: bytes blue, green, red, alpha) and masks. Each buffer comes with
// its width (its row length), height and the rectangle's corner in it; the rectangle
// size w, h follows, clipped to both buffers. With `plain` false the faster packed
// arithmetic may be used, which may differ from the plain one by a level or two.
#include <cstdint>

using L08 = unsigned char;
using L12 = unsigned short;
using TRC = std::uint32_t;

namespace veyra::pixel_maths {

// Whether the packed paths are available (decided when the library is built).
bool IsMMX();

void AlphaBlendTRCToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                        unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                        unsigned h, bool plain);
void AlphaBlendTRCToTRCNoAlpha(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                               unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                               unsigned w, unsigned h, bool plain);
void AlphaBlendTRCNoAlphaToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                               unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                               unsigned w, unsigned h, bool plain);
// Alpha plane in the source's geometry.
void AlphaBlendTRCWithAlphaBufferToTRC(const TRC* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                       unsigned srcY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain);
// Alpha plane with its own geometry.
void AlphaBlendTRCWithAlphaBufferToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                                       const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX,
                                       unsigned alphaY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain);

// Grey sources as coverage of a colour; lut (256 bytes or null) maps the source first.
void AlphaBlendL08ToTRC(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                        TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned w, unsigned h, bool plain, const unsigned char* lut);
// As AlphaBlendL08ToTRC without a lut, each value with a coverage of its own for each of the
// three colour bytes (coverage: 256 entries packed as the colour is, the fourth byte unused): a
// screen whose tints are not its colour spread evenly over paper.
void AlphaBlendL08ToTRCByChannel(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                                 const std::uint32_t* coverage, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                 unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain);
// One grey source of a group painted by AlphaBlendL08LayersToTRC.
struct L08Layer {
  const L08* src;
  TRC colour;
  unsigned char opacity;
};
// Grey sources of one geometry painted one after another, each as AlphaBlendL08ToTRC without
// a lut paints it (the same bytes), with one pass over the destination for up to sixteen.
// With a ground the rectangle is first taken as filled with it (and not read).
void AlphaBlendL08LayersToTRC(const L08Layer* layers, unsigned count, unsigned srcW, unsigned srcH, unsigned srcX,
                              unsigned srcY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                              unsigned w, unsigned h, bool plain, const TRC* ground = nullptr);
// As AlphaBlendL08ToTRC; where the (mapped) source is non-zero the destination's alpha byte becomes 0.
void AlphaBlendL08ToTRCAndEraseA(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                                 TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                 unsigned char opacity, unsigned w, unsigned h, const unsigned char* lut);
void AlphaBlendL08ToTRCInverted(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                                TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                unsigned char opacity, unsigned w, unsigned h, bool plain);
// The coverage of a 12-bit value is its upper 8 bits (4095 gives 255).
void AlphaBlendL12ToTRC(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                        TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned w, unsigned h, bool plain);
void AlphaBlendL08WithAlphaBufferToTRC(const L08* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                       unsigned srcY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain);
void AlphaBlendL08WithAlphaBufferToL08(const L08* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                       unsigned srcY, L08* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain);

// Colour painted with its own alpha byte as opacity.
void AlphaBlendColorWithConstAlphaToTRC(TRC colour, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                        unsigned dstY, unsigned w, unsigned h, bool plain);

// Colour or value painted through a mask.
void AlphaBlendColorToTRC(TRC colour, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY,
                          TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                          unsigned w, unsigned h, bool plain);
void AlphaBlendColorToTRCInverted(TRC colour, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                                  unsigned maskY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                  unsigned char opacity, unsigned w, unsigned h, bool plain);
void AlphaBlendColorToTRCFlat(TRC colour, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                              unsigned maskY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                              unsigned char opacity, unsigned w, unsigned h, bool plain);
// Blends only the destination's alpha byte toward value.
void AlphaBlendAlphaToTRC(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                          unsigned maskY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                          unsigned char opacity, unsigned w, unsigned h, bool plain);
void AlphaBlendDensityToL08(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                            unsigned maskY, L08* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                            unsigned char opacity, unsigned w, unsigned h, bool plain);
void AlphaBlendDensityToL08Inverted(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH,
                                    unsigned maskX, unsigned maskY, L08* dst, unsigned dstW, unsigned dstH,
                                    unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w, unsigned h,
                                    bool plain);
void AlphaBlendDensityToL12(unsigned short value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                            unsigned maskY, L12* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                            unsigned char opacity, unsigned w, unsigned h, bool plain);
void AlphaBlendDensityToL12Inverted(unsigned short value, const L08* mask, unsigned maskW, unsigned maskH,
                                    unsigned maskX, unsigned maskY, L12* dst, unsigned dstW, unsigned dstH,
                                    unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w, unsigned h,
                                    bool plain);
// Value set where the mask is non-zero (Inverted: where it is zero).
void AlphaBlendDensityToL08Flat(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                                unsigned maskY, L08* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                unsigned w, unsigned h);
void AlphaBlendDensityToL08FlatInverted(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH,
                                        unsigned maskX, unsigned maskY, L08* dst, unsigned dstW, unsigned dstH,
                                        unsigned dstX, unsigned dstY, unsigned w, unsigned h);
void AlphaBlendDensityToL12Flat(unsigned short value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                                unsigned maskY, L12* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                unsigned w, unsigned h);

// Coverage from the blue byte of a TRC source.
void AlphaBlendColorWithAlphaBlueOfTrcToTrc(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                                            TRC colour, TRC* dst, unsigned char opacity, unsigned dstW, unsigned dstH,
                                            unsigned dstX, unsigned dstY, unsigned w, unsigned h, bool flat);
void AlphaBlendDensityWithAlphaBlueOfTrcToL08(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX,
                                              unsigned srcY, unsigned char value, L08* dst, unsigned char opacity,
                                              unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w,
                                              unsigned h, bool flat);
// The same with the coverage in the green byte, where one drawing holds two coverages.
void AlphaBlendColorWithAlphaGreenOfTrcToTrc(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                                             TRC colour, TRC* dst, unsigned char opacity, unsigned dstW, unsigned dstH,
                                             unsigned dstX, unsigned dstY, unsigned w, unsigned h, bool flat);
void AlphaBlendDensityWithAlphaGreenOfTrcToL08(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX,
                                               unsigned srcY, unsigned char value, L08* dst, unsigned char opacity,
                                               unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w,
                                               unsigned h, bool flat);
// One blend through a coverage byte: a colour into a TRC plane, or (grey) the density in the
// low byte of value into an L08 plane, as the kernels above take them.
struct CoverageBlend {
  void* dst;
  bool grey;
  TRC value;
  unsigned char opacity;
  bool flat;
};
// Two such blends in one pass over the rectangle, each pixel through the green byte into its
// plane and then through the blue byte into the other's: as the two kernels run one after the
// other. Source and planes at the same (x, y); both planes dstW x dstH.
void AlphaBlendThroughGreenThenBlueOfTrc(const TRC* src, unsigned srcW, unsigned srcH, unsigned x, unsigned y,
                                         unsigned w, unsigned h, const CoverageBlend& green, const CoverageBlend& blue,
                                         unsigned dstW, unsigned dstH);

// Grey to grey. alpha may be null (A = opacity). includeZero 0 blends only where the
// source is non-zero; twoLevel (with an alpha plane) sets non-zero results to full.
void AlphaBlendL08ToL08(const L08* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                        L08* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned char includeZero, bool twoLevel, unsigned w, unsigned h, bool ignored);
void AlphaBlendL08ToL08(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                        unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L08* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned char includeZero,
                        bool twoLevel, unsigned w, unsigned h, bool ignored);
void AlphaBlendL12ToL12(const L12* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                        L12* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned char includeZero, bool twoLevel, unsigned w, unsigned h, bool ignored);
void AlphaBlendL12ToL12(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, const L08* alpha,
                        unsigned alphaW, unsigned alphaH, unsigned alphaX, unsigned alphaY, L12* dst, unsigned dstW,
                        unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned char includeZero,
                        bool twoLevel, unsigned w, unsigned h, bool ignored);
void AlphaBlendL08ToL08FlatAlpha(const L08* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                 unsigned srcY, L08* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                 unsigned char opacity, unsigned char includeZero, bool twoLevel, unsigned w,
                                 unsigned h, bool ignored);
void AlphaBlendL12ToL12FlatAlpha(const L12* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                 unsigned srcY, L12* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                 unsigned char opacity, unsigned char includeZero, bool twoLevel, unsigned w,
                                 unsigned h, bool ignored);

// A colour painted over a whole BGR image through a scaled alpha image (nearest pixel,
// its first byte). 24-bit rows of both images are padded to multiples of 4 bytes.
void AlphaBlendBGR24AlphaToBGR24(const unsigned char* alphaImage, unsigned alphaW, unsigned alphaH, TRC colour,
                                 unsigned char* dst, unsigned dstW, unsigned dstH, double scaleX, double scaleY);
void AlphaBlendBGR32AlphaToBGR32(const unsigned char* alphaImage, unsigned alphaW, unsigned alphaH, TRC colour,
                                 unsigned char* dst, unsigned dstW, unsigned dstH, double scaleX, double scaleY);

}  // namespace veyra::pixel_maths
