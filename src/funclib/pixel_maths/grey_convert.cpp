/*
 * Maps grey pixels one by one through a lookup table, a two-level threshold or a shift from 12 to
 * 8 bits. Each public function just pairs a per-pixel function with one of two walkers: inPlace
 * rewrites a rectangle of a single buffer, and copying reads one buffer and writes another. Both
 * walkers clip first, so the per-pixel functions need no knowledge of position or bounds.
 */
#include "funclib/pixel_maths/grey_convert.h"

#include "funclib/pixel_maths/packed_path_p.h"

namespace veyra::pixel_maths {

namespace {

// f receives the old value and its result replaces it, so it must depend on that pixel alone.
template <typename P, typename F>
void inPlace(P* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h, F f) {
  const Clip c = clipOne(bufW, bufH, x, y, w, h);
  for (unsigned r = 0; r < c.rows; ++r) {
    P* p = at(buf, bufW, x, y, r);
    for (unsigned i = 0; i < c.cols; ++i) p[i] = f(p[i]);
  }
}

// S and D may differ, which is how the 12-bit to 8-bit conversions use it; the result of f is
// converted to D on assignment.
template <typename S, typename D, typename F>
void copying(const S* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, D* dst, unsigned dstW,
             unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h, F f) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  forEachPixel(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY,
               [&](const S& s, D& d, unsigned, unsigned) { d = f(s); });
}

// Takes unsigned so that it serves 8-bit and 12-bit sources alike without losing high bits before
// the test.
L08 twoLevel8(unsigned v) { return v ? 255 : 0; }
// 4095 is the largest 12-bit value, the counterpart of 255 above.
L12 twoLevel12(unsigned v) { return v ? 4095 : 0; }

}  // namespace

void ApplyLUTToL08(L08* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h,
                   const unsigned char* lut) {
  // The pixel is used as the index with no range check, so lut needs an entry for every value that
  // can occur: 256 for full 8-bit data.
  inPlace(buf, bufW, bufH, x, y, w, h, [lut](L08 v) { return lut[v]; });
}

void ApplyLUTToL12(L12* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h,
                   const unsigned short* lut) {
  // Needs 4096 entries for data in 0 to 4095; a larger stored value would index further, as
  // nothing masks it.
  inPlace(buf, bufW, bufH, x, y, w, h, [lut](L12 v) { return lut[v]; });
}

void ConvertL08To2LevelL08(L08* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h) {
  inPlace(buf, bufW, bufH, x, y, w, h, twoLevel8);
}

void ConvertL12To2LevelL12(L12* buf, unsigned bufW, unsigned bufH, unsigned x, unsigned y, unsigned w, unsigned h) {
  inPlace(buf, bufW, bufH, x, y, w, h, twoLevel12);
}

void ConvertL08To2LevelL08(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, L08* dst,
                           unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h) {
  copying(src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, twoLevel8);
}

void ConvertL12To2LevelL12(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, L12* dst,
                           unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h) {
  copying(src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, twoLevel12);
}

void ConvertL012ToL08(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, L08* dst,
                      unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h) {
  // Dropping the low four bits maps 4095 to 255, 2048 to 128 and anything below 16 to 0.
  copying(src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, [](L12 v) { return L08(v >> 4); });
}

void ConvertL12To2LevelL08(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, L08* dst,
                           unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h) {
  // Any non-zero value becomes 255, so a 12-bit 5 shows up here although ConvertL012ToL08 would
  // turn it into 0.
  copying(src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, twoLevel8);
}

}  // namespace veyra::pixel_maths
