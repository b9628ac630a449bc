/*
 * Scales grey values in place by their coverage and reverses that scaling. The rectangle forms
 * clip against the plane first; multiplying then goes through the shared grey blend kernel, while
 * inverting walks the rows itself. PostApplyAlpha does no clipping and treats its buffers as one
 * run of n values.
 */
#include "funclib/pixel_maths/premultiply.h"

#include "funclib/pixel_maths/grey_rows_p.h"
#include "funclib/pixel_maths/invert_alpha_p.h"
#include "funclib/pixel_maths/packed_path_p.h"

namespace veyra::pixel_maths {

namespace {

using grey::Alpha;
using grey::Row;

// buf x alpha in place: the blend of zero toward buf with the alpha's bytes.
template <typename Mix, typename P>
void multiply(P* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h,
              Alpha mode, unsigned opacity, bool flat) {
  // The clip knows only the size of buf, and alpha is addressed with the same row length and
  // start, so alpha must cover the same area.
  const Clip c = clipOne(bufW, bufH, x, y, w, h);
  Row r;
  r.alpha = mode;
  r.opacity = opacity;
  r.flat = flat;
  r.fromZero = true;
  grey::blendRect<Mix, P>(c, {buf, bufW, x, y}, {buf, bufW, x, y}, {alpha, bufW, x, y}, r);
}

template <typename P>
void postApply(const L08* alpha, P* buf, int n) {
  // floor(alpha x buf / 255), the same as the product taken in doubles for every pair.
  if (!alpha || n <= 0) return;
  Row r;
  r.alpha = Alpha::Coverage;
  r.fromZero = true;
  // Needs the check above: a negative n would turn into a huge unsigned count here.
  grey::bestRow<PlainMix, P>()(buf, buf, alpha, unsigned(n), r);
}

}  // namespace

void ApplyAlphaToL08(L08* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x, unsigned y,
                     unsigned char opacity, bool flat, unsigned w, unsigned h, bool plain) {
  // Opacity 255 takes the alpha as it is; the packed product of 255 and a is not a.
  const Alpha mode = opacity == 255 ? Alpha::Coverage : Alpha::Scaled;
  // The two paths round differently: mixing 0 toward 200 with alpha 255 gives 200 in PlainMix but
  // 199 in PackedMix. Flat alpha stays on the plain path.
  if (!flat && !plain && packedPathEnabled())
    multiply<PackedMix>(buf, alpha, bufW, bufH, x, y, w, h, mode, opacity, false);
  else
    multiply<PlainMix>(buf, alpha, bufW, bufH, x, y, w, h, mode, opacity, flat);
}

void ApplyAlphaToL12(L12* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x, unsigned y,
                     unsigned char opacity, unsigned w, unsigned h, bool) {
  multiply<PlainMix>(buf, alpha, bufW, bufH, x, y, w, h, opacity == 255 ? Alpha::Coverage : Alpha::Scaled, opacity,
                     false);
}

void InvertAlphaL08(L08* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x, unsigned y, bool flat,
                    unsigned w, unsigned h) {
  const Clip c = clipOne(bufW, bufH, x, y, w, h);
  const invert::RowFn row = invert::bestRow();
  // A start outside the plane gives a clip of 0 rows, so no row address is formed for it.
  for (unsigned r = 0; r < c.rows; ++r) {
    L08* v = at(buf, bufW, x, y, r);
    const L08* a = at(alpha, bufW, x, y, r);
    if (flat) {
      for (unsigned i = 0; i < c.cols; ++i) v[i] = a[i] == 0 ? 255 : v[i];
    } else {
      row(v, a, c.cols);
    }
  }
}

void PostApplyAlpha(const L08* alpha, L08* buf, int n) { postApply(alpha, buf, n); }
void PostApplyAlpha(const L08* alpha, L12* buf, int n) { postApply(alpha, buf, n); }

}  // namespace veyra::pixel_maths
