#pragma once
// Internal helpers of the pixel kernels: the clipped rectangle, row addressing and the
// blend arithmetic of the plain and the packed path.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace veyra::pixel_maths {

// The rectangle that lies inside both buffers. A start beyond either buffer gives an
// empty rectangle (the unsigned formula would wrap around instead).
struct Clip {
  unsigned cols = 0;
  unsigned rows = 0;
  bool empty() const { return cols == 0 || rows == 0; }
};

inline unsigned clipAxis(unsigned srcLen, unsigned srcPos, unsigned dstLen, unsigned dstPos, unsigned len) {
  if (srcPos >= srcLen || dstPos >= dstLen) return 0;
  return std::min({len, srcLen - srcPos, dstLen - dstPos});
}

inline Clip clip(unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, unsigned dstW, unsigned dstH,
                 unsigned dstX, unsigned dstY, unsigned w, unsigned h) {
  Clip c{clipAxis(srcW, srcX, dstW, dstX, w), clipAxis(srcH, srcY, dstH, dstY, h)};
  if (c.cols == 0) c.rows = 0;
  return c;
}

// A rectangle of one buffer only.
inline Clip clipOne(unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h) {
  return clip(bufW, bufH, x, y, bufW, bufH, x, y, w, h);
}

// Shrinks a clip to a third plane (a separate alpha plane).
inline Clip clipAlso(Clip c, unsigned planeW, unsigned planeH, unsigned planeX, unsigned planeY) {
  Clip d = clip(planeW, planeH, planeX, planeY, planeW, planeH, planeX, planeY, c.cols, c.rows);
  if (d.cols == 0) d.rows = 0;
  return d;
}

// Start of row r of a rectangle at (x, y) in a buffer of row length w.
template <typename T>
inline T* at(T* buf, unsigned w, unsigned x, unsigned y, unsigned r = 0) {
  return buf + (std::size_t(y) + r) * w + x;
}

// Plain path: A = opacity x coverage / 255 and d + (s - d) x A / 255, truncating.
inline int alphaPlain(int opacity, int coverage) { return opacity * coverage / 255; }
inline int mixPlain(int d, int s, int a) { return d + (s - d) * a / 255; }

// Packed path: shifts instead of divisions (rounding toward minus infinity).
inline int alphaPacked(int opacity, int coverage) { return (opacity * coverage) >> 8; }
inline int mixPacked(int d, int s, int a) { return d + (((s - d) * a) >> 8); }

// The arithmetic a kernel runs with.
struct PlainMix {
  static int alpha(int opacity, int coverage) { return alphaPlain(opacity, coverage); }
  static int mix(int d, int s, int a) { return mixPlain(d, s, a); }
};
struct PackedMix {
  static int alpha(int opacity, int coverage) { return alphaPacked(opacity, coverage); }
  static int mix(int d, int s, int a) { return mixPacked(d, s, a); }
};

// Blends blue, green and red of a TRC pixel toward those of colour; alpha byte kept.
template <typename Mix>
inline std::uint32_t mixTRC(std::uint32_t d, std::uint32_t s, int a) {
  std::uint32_t out = d & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int dc = (d >> shift) & 0xFF;
    const int sc = (s >> shift) & 0xFF;
    out |= std::uint32_t(Mix::mix(dc, sc, a) & 0xFF) << shift;
  }
  return out;
}

inline std::uint32_t greyTRC(int v) { return std::uint32_t(v) * 0x010101u; }

}  // namespace veyra::pixel_maths
