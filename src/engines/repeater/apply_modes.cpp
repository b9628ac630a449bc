// The kernels of the blend family, tone transfer and colour change on one segment: n
// pixels of a model line in place, with the brush of the segment as an n x 1 mask (the
// source pixels in Blend and 2Level), every kernel exact.
#include "engines/repeater/apply_p.h"
#include "funclib/pixel_maths/grey_convert.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/tone.h"

namespace veyra::repeater {

namespace nb = veyra::pixel_maths;

// Tells whether the switches below hold a kernel for the mode and the pixel sizes. The painting
// functions report nothing when they find no case: they return and the line keeps its pixels, so a
// kernel added or dropped there has to be matched here.
bool modePaints(const ApplyWork& a) {
  const int t = a.target.bytes, s = a.source.bytes;
  switch (a.mode) {
    // blend8 and blend12 have a 2Level case; in blendColour the mode falls to the default and
    // paints nothing.
    case BufferApplyMode_2Level: return t != 4;
    // The three pairs transferTone can serve: 1 from 1, 1 from 4 and 4 from 1. It tests no further
    // than that, so a 2-byte line let through here would be read there as TRC pixels.
    case BufferApplyMode_TransferTone: return (t == 1 && (s == 1 || s == 4)) || (t == 4 && s == 1);
    case BufferApplyMode_ChangeColor: return t == 4;
    case BufferApplyMode_None: return false;
    default: return true;  // the blend family has a kernel for every pixel size
  }
}

namespace {

// Every kernel below takes one row of n pixels at (0, 0) of planes n wide.
struct Row {
  unsigned n;
  // One byte per pixel. In Blend and 2Level on wider pixels this is the same address as the pixel
  // pointer, and those cases read that pointer instead.
  const L08* mask;
  unsigned char alpha;
};

// The value is cut to its low byte, so 0x1FF paints as 255.
void blend8(const ApplyWork& a, const _BufferApplyPara& p, const Row& r, L08* d) {
  const auto v = static_cast<unsigned char>(p.value);
  const unsigned n = r.n;
  // Read by Darker and Lighter alone. Other modes give the same parameters another meaning, such
  // as param3 as the background switch in transferTone.
  const bool tones[3] = {p.param1 != 0, p.param2 != 0, p.param3 != 0};
  switch (a.mode) {
    case BufferApplyMode_Blend:
      return nb::AlphaBlendL08ToL08(r.mask, nullptr, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, 1, false, n, 1, true);
    case BufferApplyMode_BlendDensity:
      return nb::AlphaBlendDensityToL08(v, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_BlendDensityFlat:
      // The flat kernel takes no alpha, so p.alpha has no effect here or in the 12-bit case, while
      // the colour one does receive it.
      return nb::AlphaBlendDensityToL08Flat(v, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, n, 1);
    case BufferApplyMode_Darker: return nb::DarkerL08WithAlpha(r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, tones);
    case BufferApplyMode_Lighter:
      return nb::LighterL08WithAlpha(r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, tones);
    case BufferApplyMode_2Level: return nb::ConvertL08To2LevelL08(r.mask, n, 1, 0, 0, d, n, 1, 0, 0, n, 1);
    case BufferApplyMode_Rubber:
      // A two-shade target goes to the flat kernel, which leaves p.alpha out; AlphaRubber below
      // applies alpha whatever the shades.
      if (a.twoShade) return nb::AlphaBlendDensityToL08Flat(0, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, n, 1);
      return nb::AlphaBlendDensityToL08(0, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_AlphaRubber:
      return nb::AlphaBlendDensityToL08(0, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_RubberInverted:
      // Inverted means the brush protects: a byte of 255 leaves the pixel alone, and a byte of 0
      // takes it to 0, fully so in the second call when alpha is 255.
      if (a.twoShade) return nb::AlphaBlendDensityToL08FlatInverted(0, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, n, 1);
      return nb::AlphaBlendDensityToL08Inverted(0, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    default: return;
  }
}

// `pixels` and r.mask both point at the segment's brush. Blend and 2Level read it as L12 source
// pixels, the other modes as one byte per pixel, which matches the step the column painter uses to
// advance the brush.
void blend12(const ApplyWork& a, const _BufferApplyPara& p, const Row& r, const void* pixels, L12* d) {
  const auto v = static_cast<unsigned short>(p.value);
  const unsigned n = r.n;
  const bool tones[3] = {p.param1 != 0, p.param2 != 0, p.param3 != 0};
  const auto* src = static_cast<const L12*>(pixels);
  switch (a.mode) {
    case BufferApplyMode_Blend:
      return nb::AlphaBlendL12ToL12(src, nullptr, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, 1, false, n, 1, true);
    case BufferApplyMode_BlendDensity:
      return nb::AlphaBlendDensityToL12(v, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_BlendDensityFlat:
      return nb::AlphaBlendDensityToL12Flat(v, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, n, 1);
    case BufferApplyMode_Darker: return nb::DarkerL12WithAlpha(r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, tones);
    case BufferApplyMode_Lighter:
      return nb::LighterL12WithAlpha(r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, tones);
    case BufferApplyMode_2Level: return nb::ConvertL12To2LevelL12(src, n, 1, 0, 0, d, n, 1, 0, 0, n, 1);
    // Both rubbers share one kernel here, as twoShade is not consulted for 12-bit pixels.
    case BufferApplyMode_Rubber:
    case BufferApplyMode_AlphaRubber:
      return nb::AlphaBlendDensityToL12(0, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_RubberInverted:
      return nb::AlphaBlendDensityToL12Inverted(0, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    default: return;
  }
}

void blendColour(const ApplyWork& a, const _BufferApplyPara& p, const Row& r, const void* pixels, TRC* d) {
  const TRC v = p.value;
  const unsigned n = r.n;
  const bool tones[3] = {p.param1 != 0, p.param2 != 0, p.param3 != 0};
  switch (a.mode) {
    case BufferApplyMode_Blend:
      return nb::AlphaBlendTRCToTRC(static_cast<const TRC*>(pixels), n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_BlendDensity:
      return nb::AlphaBlendColorToTRC(v, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_BlendDensityFlat:
      return nb::AlphaBlendColorToTRCFlat(v, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_Darker: return nb::DarkerTRCWithAlpha(r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, tones);
    case BufferApplyMode_Lighter:
      return nb::LighterTRCWithAlpha(r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, tones);
    case BufferApplyMode_Rubber:
      // Colour is rubbed to the background colour rather than to 0.
      return nb::AlphaBlendColorToTRC(a.background, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_AlphaRubber:
      // This rubber works on the alpha with 0 as its goal, where Rubber blends in a colour.
      return nb::AlphaBlendAlphaToTRC(0, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    case BufferApplyMode_RubberInverted:
      return nb::AlphaBlendColorToTRCInverted(a.background, r.mask, n, 1, 0, 0, d, n, 1, 0, 0, r.alpha, n, 1, true);
    default: return;
  }
}

// `source` is not const because the kernels with an L08 source are handed a.keep: without it the
// tone is moved, and the column painter then writes the source line back.
void transferTone(const ApplyWork& a, const _BufferApplyPara& p, const Row& r, void* target, void* source) {
  const unsigned n = r.n;
  const int useBackground = p.param3 != 0 ? 1 : 0;
  if (a.target.bytes == 1 && a.source.bytes == 1) {
    // The table belongs to the source model's index and is passed for the 8-bit pair alone; with
    // protection off the kernel gets null.
    const unsigned char* table = a.protection.active ? a.protection.tableOf(a.source.index) : nullptr;
    return nb::TransferToneL08ToL08(r.mask, useBackground, n, 1, 0, 0, static_cast<L08*>(source),
                                    static_cast<L08*>(target), n, 1, 0, 0, r.alpha, a.keep, a.source.shades == 2,
                                    a.twoShade, n, 1, table);
  }
  // The colour source is read through a const pointer, so this pair has no a.keep to pass.
  if (a.target.bytes == 1)
    return nb::TransferToneTRCToL08(r.mask, useBackground, n, 1, 0, 0, static_cast<const TRC*>(source),
                                    static_cast<L08*>(target), n, 1, 0, 0, r.alpha, a.twoShade, n, 1);
  // What remains is taken to be an L08 source and a TRC target, the last pair modePaints admits.
  // It is the one transfer that uses p.value.
  nb::TransferToneL08ToTRC(r.mask, useBackground, n, 1, 0, 0, static_cast<L08*>(source), static_cast<TRC*>(target), n,
                           1, 0, 0, r.alpha, a.keep, p.value, n, 1);
}

}  // namespace

// Pointers arrive already moved to the segment's first row, and `source` is null when the apply
// has no source model. n never exceeds the line's length, itself read as an unsigned, so the
// narrowing below loses nothing.
void paintSegment(const ApplyWork& a, const _BufferApplyPara& p, const unsigned char* brush, void* target, void* source,
                  std::int64_t n) {
  const Row r{static_cast<unsigned>(n), brush, p.alpha};
  // Modes that need the source line are settled first, since the choice by pixel size below does
  // not pass it on.
  switch (a.mode) {
    case BufferApplyMode_TransferTone: return transferTone(a, p, r, target, source);
    case BufferApplyMode_ChangeColor:
      return nb::ChangeColorOfTRCWithAlpha(p.value, brush, r.n, 1, 0, 0, static_cast<const TRC*>(source),
                                           static_cast<TRC*>(target), r.n, 1, 0, 0, p.alpha, r.n, 1, p.param2,
                                           p.param3);
    default: break;
  }
  // The brush goes in twice for wider pixels, as the mask inside r and as the pixel pointer; the
  // mode decides which one is read.
  switch (a.target.bytes) {
    case 1: return blend8(a, p, r, static_cast<L08*>(target));
    case 2: return blend12(a, p, r, brush, static_cast<L12*>(target));
    case 4: return blendColour(a, p, r, brush, static_cast<TRC*>(target));
    default: return;
  }
}

}  // namespace veyra::repeater
