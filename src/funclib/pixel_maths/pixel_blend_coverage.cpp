// Blends through one byte (blue or green) of a 32-bit coverage plane, as a vector object's
// drawing leaves it. Most of an object's box is uncovered and a drawing without anti-aliasing covers
// the rest fully, so uncovered stretches are skipped eight pixels at a time, and four pixels
// that are each uncovered or fully covered are stored at once where full cover at the
// opacity is a plain store; partly covered pixels mix one by one as the plain path does.
#include <cstdint>
#include <cstring>

#include "funclib/pixel_maths/packed_path_p.h"
#include "funclib/pixel_maths/pixel_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veyra::pixel_maths {

namespace {

inline std::uint64_t pair(const TRC* s) {
  std::uint64_t v;
  std::memcpy(&v, s, sizeof v);
  return v;
}

// The coverage byte of a pixel: blue (shift 0) or green (shift 8).
template <unsigned Shift>
inline int coverageOf(TRC s) {
  return int((s >> Shift) & 0xFF);
}

// Eight pixels' words or-ed and and-ed together: whether all eight are uncovered in a
// coverage byte, or all fully covered.
struct EightCover {
  std::uint64_t any, all;
};

inline EightCover eightCover(const TRC* s) {
  const std::uint64_t a = pair(s), b = pair(s + 2), c = pair(s + 4), d = pair(s + 6);
  return {a | b | c | d, a & b & c & d};
}

template <unsigned Shift>
constexpr std::uint64_t kPairMask = 0x000000FF000000FFull << Shift;

template <unsigned Shift>
inline bool noneOf(const EightCover& e) {
  return (e.any & kPairMask<Shift>) == 0;
}
template <unsigned Shift>
inline bool fullOf(const EightCover& e) {
  return (e.all & kPairMask<Shift>) == kPairMask<Shift>;
}

// Four pixels' coverage as lane masks: bit k set when pixel k is uncovered (none) or fully
// covered (full).
struct FourCover {
  unsigned none = 0, full = 0;
#if defined(__SSE2__)
  __m128i fullLanes;
#endif
};

template <unsigned Shift>
[[gnu::always_inline]] inline FourCover fourCover(const TRC* s) {
  FourCover f;
#if defined(__SSE2__)
  const __m128i mask = _mm_set1_epi32(0xFF << Shift);
  const __m128i cov = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), mask);
  const __m128i none = _mm_cmpeq_epi32(cov, _mm_setzero_si128());
  f.fullLanes = _mm_cmpeq_epi32(cov, mask);
  f.none = unsigned(_mm_movemask_ps(_mm_castsi128_ps(none)));
  f.full = unsigned(_mm_movemask_ps(_mm_castsi128_ps(f.fullLanes)));
#else
  for (unsigned k = 0; k < 4; ++k) {
    f.none |= unsigned(coverageOf<Shift>(s[k]) == 0) << k;
    f.full |= unsigned(coverageOf<Shift>(s[k]) == 0xFF) << k;
  }
#endif
  return f;
}

// One pixel through k, when covered.
template <unsigned Shift, typename D, typename Kernel>
[[gnu::always_inline]] inline void one(const Kernel& k, TRC s, D& d) {
  if (const int cov = coverageOf<Shift>(s); cov != 0) k.put(cov, d);
}

// Four pixels through k: at once when each is uncovered or fully covered and k.full is set.
template <unsigned Shift, typename D, typename Kernel>
[[gnu::always_inline]] inline void four(const Kernel& k, const TRC* s, D* d) {
  const FourCover f = fourCover<Shift>(s);
  if (k.full && (f.none | f.full) == 0xF) return k.four(d, f);
  for (unsigned j = 0; j < 4; ++j) one<Shift>(k, s[j], d[j]);
}

// Eight pixels with some cover through k: k.eight(d) when all are fully covered, else four
// at a time.
template <unsigned Shift, typename D, typename Kernel>
[[gnu::always_inline]] inline void eight(const Kernel& k, const TRC* s, D* d, const EightCover& e) {
  if (k.full && fullOf<Shift>(e)) return k.eight(d);
  four<Shift>(k, s, d);
  four<Shift>(k, s + 4, d + 4);
}

// The rest of a row after its groups of eight.
template <unsigned Shift, typename D, typename Kernel>
[[gnu::always_inline]] inline void tail(const Kernel& k, const TRC* s, D* d, unsigned n) {
  unsigned i = 0;
  for (; i + 4 <= n; i += 4) four<Shift>(k, s + i, d + i);
  for (; i < n; ++i) one<Shift>(k, s[i], d[i]);
}

// Every covered pixel of the clipped rectangle through k: k.put(coverage, d) one pixel at a
// time, k.four(d, cover) for four pixels each uncovered or fully covered, k.eight(d) for eight
// fully covered ones.
template <unsigned Shift, typename D, typename Kernel>
void coveredPixels(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, D* dst, unsigned dstW,
                   unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h, const Kernel& k) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  const unsigned n = c.cols;
  for (unsigned r = 0; r < c.rows; ++r) {
    const TRC* s = at(src, srcW, srcX, srcY, r);
    D* d = at(dst, dstW, dstX, dstY, r);
    unsigned i = 0;
    for (; i + 8 <= n; i += 8)
      if (const EightCover e = eightCover(s + i); !noneOf<Shift>(e)) eight<Shift>(k, s + i, d + i, e);
    tail<Shift>(k, s + i, d + i, n - i);
  }
}

// Two blends in one pass: each group of pixels through the green byte into one plane, then
// through the blue byte into the other (which may be the same).
template <typename G, typename KG, typename B, typename KB>
void coveredPixelsTwice(const TRC* src, unsigned srcW, unsigned srcH, unsigned x, unsigned y, unsigned w, unsigned h,
                        G* green, const KG& kg, B* blue, const KB& kb, unsigned dstW, unsigned dstH) {
  const Clip c = clip(srcW, srcH, x, y, dstW, dstH, x, y, w, h);
  const unsigned n = c.cols;
  for (unsigned r = 0; r < c.rows; ++r) {
    const TRC* s = at(src, srcW, x, y, r);
    G* g = at(green, dstW, x, y, r);
    B* b = at(blue, dstW, x, y, r);
    unsigned i = 0;
    for (; i + 8 <= n; i += 8) {
      const EightCover e = eightCover(s + i);
      if (!noneOf<8>(e)) eight<8>(kg, s + i, g + i, e);
      if (!noneOf<0>(e)) eight<0>(kb, s + i, b + i, e);
    }
    tail<8>(kg, s + i, g + i, n - i);
    tail<0>(kb, s + i, b + i, n - i);
  }
}

// A colour into TRC. Full cover at full opacity takes the colour as the mix would, without
// its three divisions; the alpha byte stays the destination's. Flat takes the whole colour
// wherever there is cover.
struct ColourKernel {
  TRC colour;
  unsigned char opacity;
  bool flat;
  bool full = flat || opacity == 255;
  TRC keep = flat ? 0u : 0xFF000000u;  // of the destination, where full cover stores
  TRC over = flat ? colour : colour & 0x00FFFFFFu;

  TRC fullOver(TRC d) const { return (d & keep) | over; }
  void put(int cov, TRC& d) const {
    if (flat || (opacity == 255 && cov == 255))
      d = fullOver(d);
    else
      d = mixTRC<PlainMix>(d, colour, opacity == 255 ? cov : alphaPlain(opacity, cov));
  }
  [[gnu::always_inline]] void eight(TRC* d) const {
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi32(int(keep)), o = _mm_set1_epi32(int(over));
    auto* p = reinterpret_cast<__m128i*>(d);
    _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(p), k), o));
    _mm_storeu_si128(p + 1, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(p + 1), k), o));
#else
    for (unsigned j = 0; j < 8; ++j) d[j] = fullOver(d[j]);
#endif
  }
  [[gnu::always_inline]] void four(TRC* d, const FourCover& f) const {
#if defined(__SSE2__)
    auto* p = reinterpret_cast<__m128i*>(d);
    const __m128i old = _mm_loadu_si128(p);
    const __m128i stored = _mm_or_si128(_mm_and_si128(old, _mm_set1_epi32(int(keep))), _mm_set1_epi32(int(over)));
    _mm_storeu_si128(p, _mm_or_si128(_mm_andnot_si128(f.fullLanes, old), _mm_and_si128(f.fullLanes, stored)));
#else
    for (unsigned j = 0; j < 4; ++j)
      if (f.full >> j & 1) d[j] = fullOver(d[j]);
#endif
  }
};

// A density into L08: full cover at full opacity, or any cover flat, sets the value.
struct DensityKernel {
  unsigned char value, opacity;
  bool flat;
  bool full = flat || opacity == 255;

  void put(int cov, L08& d) const {
    const int a = flat ? 255 : opacity == 255 ? cov : alphaPlain(opacity, cov);
    d = a == 255 ? value : L08(mixPlain(d, value, a));
  }
  [[gnu::always_inline]] void eight(L08* d) const { std::memset(d, value, 8); }
  [[gnu::always_inline]] void four(L08* d, const FourCover& f) const {
    for (unsigned j = 0; j < 4; ++j)
      if (f.full >> j & 1) d[j] = value;
  }
};

template <unsigned Shift>
void colourThrough(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour, TRC* dst,
                   unsigned char opacity, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w,
                   unsigned h, bool flat) {
  if (!flat && opacity == 0) return;  // no alpha: every pixel as it was
  coveredPixels<Shift>(src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h,
                       ColourKernel{colour, opacity, flat});
}

template <unsigned Shift>
void densityThrough(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, unsigned char value,
                    L08* dst, unsigned char opacity, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                    unsigned w, unsigned h, bool flat) {
  coveredPixels<Shift>(src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h,
                       DensityKernel{value, opacity, flat});
}

}  // namespace

void AlphaBlendColorWithAlphaBlueOfTrcToTrc(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                                            TRC colour, TRC* dst, unsigned char opacity, unsigned dstW, unsigned dstH,
                                            unsigned dstX, unsigned dstY, unsigned w, unsigned h, bool flat) {
  colourThrough<0>(src, srcW, srcH, srcX, srcY, colour, dst, opacity, dstW, dstH, dstX, dstY, w, h, flat);
}

void AlphaBlendColorWithAlphaGreenOfTrcToTrc(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                                             TRC colour, TRC* dst, unsigned char opacity, unsigned dstW, unsigned dstH,
                                             unsigned dstX, unsigned dstY, unsigned w, unsigned h, bool flat) {
  colourThrough<8>(src, srcW, srcH, srcX, srcY, colour, dst, opacity, dstW, dstH, dstX, dstY, w, h, flat);
}

void AlphaBlendDensityWithAlphaBlueOfTrcToL08(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX,
                                              unsigned srcY, unsigned char value, L08* dst, unsigned char opacity,
                                              unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w,
                                              unsigned h, bool flat) {
  densityThrough<0>(src, srcW, srcH, srcX, srcY, value, dst, opacity, dstW, dstH, dstX, dstY, w, h, flat);
}

void AlphaBlendDensityWithAlphaGreenOfTrcToL08(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX,
                                               unsigned srcY, unsigned char value, L08* dst, unsigned char opacity,
                                               unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w,
                                               unsigned h, bool flat) {
  densityThrough<8>(src, srcW, srcH, srcX, srcY, value, dst, opacity, dstW, dstH, dstX, dstY, w, h, flat);
}

namespace {

// The blend of one coverage byte as its kernel: f(plane, kernel).
template <typename F>
void withKernel(const CoverageBlend& b, F&& f) {
  if (b.grey)
    f(static_cast<L08*>(b.dst), DensityKernel{static_cast<unsigned char>(b.value & 0xFF), b.opacity, b.flat});
  else
    f(static_cast<TRC*>(b.dst), ColourKernel{b.value, b.opacity, b.flat});
}

}  // namespace

void AlphaBlendThroughGreenThenBlueOfTrc(const TRC* src, unsigned srcW, unsigned srcH, unsigned x, unsigned y,
                                         unsigned w, unsigned h, const CoverageBlend& green, const CoverageBlend& blue,
                                         unsigned dstW, unsigned dstH) {
  withKernel(green, [&](auto* g, const auto& kg) {
    withKernel(blue, [&](auto* b, const auto& kb) {
      coveredPixelsTwice(src, srcW, srcH, x, y, w, h, g, kg, b, kb, dstW, dstH);
    });
  });
}

}  // namespace veyra::pixel_maths
