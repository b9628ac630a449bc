/*
 * Scales grey planes by an 8-bit alpha plane and, for 8-bit planes, undoes such a scaling. The
 * rectangle functions pass a small formula to eachWithAlpha, which clips and rewrites the buffer
 * in place; the PostApplyAlpha pair runs over a plain run of n pixels.
 */
#include "funclib/numbrel/premultiply.h"

#include <algorithm>

#include "funclib/numbrel/packed_path_p.h"

using namespace veyra::numbrel;

namespace {

// The alpha plane must have the buffer's width, as both are read at the same x and y.
template <typename P, typename F>
void eachWithAlpha(P* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x,
                   unsigned y, unsigned w, unsigned h, F f) {
  const Clip c = clipOne(bufW, bufH, x, y, w, h);
  forEachPixel(c, alpha, bufW, x, y, buf, bufW, x, y,
               [&](const L08& a, P& v, unsigned, unsigned) { v = P(f(int(v), int(a))); });
}

template <typename P>
void postApply(const L08* alpha, P* buf, int n) {
  if (!alpha) return;
  // The cast cuts the fraction off: 200 at alpha 128 gives 100.39 and is stored as 100.
  for (int i = 0; i < n; ++i) buf[i] = P(int(alpha[i] * double(buf[i]) * (1.0 / 255)));
}

}  // namespace

void ApplyAlphaToL08(L08* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x,
                     unsigned y, unsigned char opacity, bool flat, unsigned w, unsigned h,
                     bool plain) {
  const int o = opacity;
  // The packed form shifts by 8 where the plain one divides by 255, so results can be lower: 255
  // at alpha 255 gives 254 here and 255 below.
  if (!flat && !plain && packedPathEnabled()) {
    eachWithAlpha(buf, alpha, bufW, bufH, x, y, w, h, [o](int v, int a) {
      return o == 255 ? (v * a) >> 8 : (v * ((a * o) >> 8)) >> 8;
    });
    return;
  }
  eachWithAlpha(buf, alpha, bufW, bufH, x, y, w, h, [o, flat](int v, int a) {
    if (flat) a = a ? 255 : 0;
    // The inner division cuts first, so its place matters for the result.
    return o == 255 ? v * a / 255 : v * (o * a / 255) / 255;
  });
}

void ApplyAlphaToL12(L12* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x,
                     unsigned y, unsigned char opacity, unsigned w, unsigned h, bool) {
  const int o = opacity;
  eachWithAlpha(buf, alpha, bufW, bufH, x, y, w, h, [o](int v, int a) {
    return o == 255 ? v * a / 255 : v * (o * a / 255) / 255;
  });
}

void InvertAlphaL08(L08* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x,
                    unsigned y, bool flat, unsigned w, unsigned h) {
  eachWithAlpha(buf, alpha, bufW, bufH, x, y, w, h, [flat](int v, int a) {
    if (flat) return a == 0 ? 255 : v;
    // Alpha 0 would divide by zero, and alpha 255 would be raised by the step of 1 below.
    if (a == 0 || a == 255) return v;
    double r = v * (255.0 / a);
    // A gain of less than 1 is raised by 1: 100 at alpha 254 gives 100.39, then 101.39, stored as
    // 101.
    if (r - v < 1) r += 1;
    return int(std::clamp(r, 0.0, 255.0));
  });
}

void PostApplyAlpha(const L08* alpha, L08* buf, int n) { postApply(alpha, buf, n); }
void PostApplyAlpha(const L08* alpha, L12* buf, int n) { postApply(alpha, buf, n); }
