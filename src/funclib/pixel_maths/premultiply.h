#pragma once
// Multiplying grey planes by an alpha plane and undoing it.
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::pixel_maths {

// buf x alpha (same geometry); flat counts the alpha as 255 or 0.
void ApplyAlphaToL08(L08* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x, unsigned y,
                     unsigned char opacity, bool flat, unsigned w, unsigned h, bool plain);
void ApplyAlphaToL12(L12* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x, unsigned y,
                     unsigned char opacity, unsigned w, unsigned h, bool ignored);
// Divides by the alpha again; flat turns pixels of alpha 0 into 255.
void InvertAlphaL08(L08* buf, const L08* alpha, unsigned bufW, unsigned bufH, unsigned x, unsigned y, bool flat,
                    unsigned w, unsigned h);
// buf[i] x alpha[i] / 255 for n values; a null alpha changes nothing.
void PostApplyAlpha(const L08* alpha, L08* buf, int n);
void PostApplyAlpha(const L08* alpha, L12* buf, int n);

}  // namespace veyra::pixel_maths
