// Blends through the blue byte of a 32-bit coverage plane, as a vector object's drawing
// leaves it. Most of an object's box is uncovered and a drawing without anti-aliasing covers
// the rest fully, so uncovered stretches are skipped several pixels at a time and full cover
// is a plain store; partly covered pixels mix as the plain path does.
#include <cstdint>
#include <cstring>

#include "funclib/numbrel/packed_path_p.h"
#include "funclib/numbrel/pixel_blend.h"

namespace veyra::numbrel {

namespace {

constexpr std::uint64_t kBluePair = 0x000000FF000000FFull;

inline std::uint64_t pair(const TRC* s) {
  std::uint64_t v;
  std::memcpy(&v, s, sizeof v);
  return v;
}

// The first pixel at or after i (up to n) whose coverage is not zero.
inline unsigned nextCovered(const TRC* s, unsigned i, unsigned n) {
  for (; i + 4 <= n; i += 4)
    if (((pair(s + i) | pair(s + i + 2)) & kBluePair) != 0) break;
  while (i < n && (s[i] & 0xFF) == 0) ++i;
  return i;
}

// put(coverage, d) for every covered pixel of the clipped rectangle.
template <typename D, typename Put>
void coveredPixels(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, D* dst, unsigned dstW,
                   unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h, Put put) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  for (unsigned r = 0; r < c.rows; ++r) {
    const TRC* s = at(src, srcW, srcX, srcY, r);
    D* d = at(dst, dstW, dstX, dstY, r);
    for (unsigned i = nextCovered(s, 0, c.cols); i < c.cols; i = nextCovered(s, i, c.cols))
      for (; i < c.cols && (s[i] & 0xFF) != 0; ++i) put(int(s[i] & 0xFF), d[i]);
  }
}

// The effective alpha of a coverage under the opacity; full cover at full opacity stays 255.
inline int alphaOf(unsigned char opacity, int cov) { return opacity == 255 ? cov : alphaPlain(opacity, cov); }

}  // namespace

void AlphaBlendColorWithAlphaBlueOfTrcToTrc(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                                            TRC colour, TRC* dst, unsigned char opacity, unsigned dstW, unsigned dstH,
                                            unsigned dstX, unsigned dstY, unsigned w, unsigned h, bool flat) {
  const auto blend = [&](auto put) { coveredPixels(src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, put); };
  if (flat) return blend([colour](int, TRC& d) { d = colour; });
  // Full cover takes the colour as the mix would, without its three divisions; the alpha
  // byte is the destination's.
  const TRC rgb = colour & 0x00FFFFFFu;
  if (opacity == 255)
    return blend([colour, rgb](int cov, TRC& d) {
      d = cov == 255 ? (d & 0xFF000000u) | rgb : mixTRC<PlainMix>(d, colour, cov);
    });
  if (opacity == 0) return;  // no alpha: every pixel as it was
  blend([colour, opacity](int cov, TRC& d) { d = mixTRC<PlainMix>(d, colour, alphaPlain(opacity, cov)); });
}

void AlphaBlendDensityWithAlphaBlueOfTrcToL08(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX,
                                              unsigned srcY, unsigned char value, L08* dst, unsigned char opacity,
                                              unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w,
                                              unsigned h, bool flat) {
  coveredPixels(src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, [&](int cov, L08& d) {
    if (flat) {
      d = value;
      return;
    }
    const int a = alphaOf(opacity, cov);
    d = a == 255 ? value : L08(mixPlain(d, value, a));
  });
}

}  // namespace veyra::numbrel
