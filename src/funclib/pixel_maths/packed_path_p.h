#pragma once
// Choice between the plain and the packed blend arithmetic.
#include "funclib/pixel_maths/pixel_rect_p.h"

namespace veyra::pixel_maths {

// Read once when the library is loaded, read-only afterwards.
bool packedPathEnabled();

// Runs f with the arithmetic the call asks for.
template <typename F>
inline void withMix(bool plain, F&& f) {
  if (!plain && packedPathEnabled())
    f(PackedMix{});
  else
    f(PlainMix{});
}

// Visits every pixel of a clipped rectangle of a source plane and a destination plane:
// f(const S& s, D& d, unsigned column, unsigned row).
template <typename S, typename D, typename F>
inline void forEachPixel(const Clip& c, const S* src, unsigned srcW, unsigned srcX, unsigned srcY, D* dst,
                         unsigned dstW, unsigned dstX, unsigned dstY, F&& f) {
  for (unsigned r = 0; r < c.rows; ++r) {
    const S* s = at(src, srcW, srcX, srcY, r);
    D* d = at(dst, dstW, dstX, dstY, r);
    for (unsigned i = 0; i < c.cols; ++i) f(s[i], d[i], i, r);
  }
}

}  // namespace veyra::pixel_maths
