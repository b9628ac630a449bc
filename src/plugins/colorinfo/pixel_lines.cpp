// The line work of the pixel jobs: one model line at a time, on any sub-thread.
#include <cstring>
#include <vector>

#include "design_parts_p.h"
#include "funclib/pixel_maths/grey_convert.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/premultiply.h"
#include "pixel_pass_p.h"
#include "plugins/base/filter/auto_released_line.h"

namespace veyra::colorinfo::pixels {
namespace {

using parts::pixelsOf;

// Job 45: the source screen's line n into the quick mask line, by the mask mode.
void screenIntoQuickMask(const PixelPass& pass, int n, ILineData* mask, unsigned int L) {
  CAutoReleasedLine source(n, false, pass.source.Get());
  L08* q = pixelsOf<L08>(mask);
  // A two-byte source holds L12 pixels and must be narrowed, as the mask is L08. With a pixel size
  // other than 1 or 2 the source leaves the mask as it was.
  const bool wide = pass.sourceBytes == 2;
  if (pass.sourceBytes == 1 || wide) {
    // Mode 0 replaces the mask line. Only an 8-bit source that is not flat can be copied byte for
    // byte; a flat one is brought to two levels, a wide one converted.
    if (pass.maskMode == 0) {
      if (!wide && pass.flat) {
        pixel_maths::ConvertL08To2LevelL08(pixelsOf<L08>(source.Line()), L, 1, 0, 0, q, L, 1, 0, 0, L, 1);
      } else if (!wide) {
        std::memcpy(q, pixelsOf<L08>(source.Line()), L);
      } else if (pass.flat) {
        pixel_maths::ConvertL12To2LevelL08(pixelsOf<L12>(source.Line()), L, 1, 0, 0, q, L, 1, 0, 0, L, 1);
      } else {
        pixel_maths::ConvertL012ToL08(pixelsOf<L12>(source.Line()), L, 1, 0, 0, q, L, 1, 0, 0, L, 1);
      }
    } else if (pass.maskMode == 1 || pass.maskMode == 2) {
      // Modes 1 and 2 keep the mask and blend one density into it, 255 or 0, with the source line
      // as the weight.
      const unsigned char density = pass.maskMode == 1 ? 255 : 0;
      // Declared outside the branch because alpha points into it until the blend below is done.
      std::vector<L08> narrowed;
      const L08* alpha = nullptr;
      if (wide) {
        narrowed.resize(L);
        if (pass.flat)
          pixel_maths::ConvertL12To2LevelL08(pixelsOf<L12>(source.Line()), L, 1, 0, 0, narrowed.data(), L, 1, 0, 0, L,
                                             1);
        else
          pixel_maths::ConvertL012ToL08(pixelsOf<L12>(source.Line()), L, 1, 0, 0, narrowed.data(), L, 1, 0, 0, L, 1);
        alpha = narrowed.data();
      } else {
        alpha = pixelsOf<L08>(source.Line());
      }
      // A wide flat source was already made two-level while it was narrowed, so the flat blend is
      // needed for 8-bit sources only.
      if (pass.flat && !wide)
        pixel_maths::AlphaBlendDensityToL08Flat(density, alpha, L, 1, 0, 0, q, L, 1, 0, 0, L, 1);
      else
        pixel_maths::AlphaBlendDensityToL08(density, alpha, L, 1, 0, 0, q, L, 1, 0, 0, 255, L, 1, true);
    }
  }
  source.Finish();
  // Null when the job names no source package or that package has no alpha mask.
  if (!pass.alphaMask) return;
  CAutoReleasedLine alpha(n, false, pass.alphaMask.Get());
  const L08* a = pixelsOf<L08>(alpha.Line());
  // Only a mask value of 0 cuts: with q at 200, a = 0 gives 0 and a = 1 leaves 200. This also
  // clears what the quick mask held there before.
  for (unsigned int k = 0; k < L; ++k)
    if (a[k] == 0) q[k] = 0;
  alpha.Finish();
}

// Job 39: the line through package 0's alpha mask: grey values towards 0, colours towards the
// ground colour, where the mask is below 255.
void throughAlphaMask(const PixelPass& pass, int n, ILineData* line, unsigned int L, short model) {
  CAutoReleasedLine alpha(n, false, pass.alphaMask.Get());
  const L08* a = pixelsOf<L08>(alpha.Line());
  short bytes = 0;
  VEYRA_CHECK(line->GetBytesPerPixel(&bytes), line);
  if (bytes == 1) {
    // A model number outside the table counts as not two-level, so the index is never out of
    // range.
    const bool twoLevel = model >= 0 && static_cast<std::size_t>(model) < pass.twoLevel.size() && pass.twoLevel[model];
    pixel_maths::ApplyAlphaToL08(pixelsOf<L08>(line), a, L, 1, 0, 0, 255, twoLevel, L, 1, true);
  } else if (bytes == 2) {
    pixel_maths::ApplyAlphaToL12(pixelsOf<L12>(line), a, L, 1, 0, 0, 255, L, 1, true);
  } else if (bytes == 4) {
    // The colour covers where the mask does not.
    pixel_maths::AlphaBlendColorToTRCInverted(pass.groundTrc, a, L, 1, 0, 0, pixelsOf<TRC>(line), L, 1, 0, 0, 255, L, 1,
                                              true);
  }
  alpha.Finish();
}

}  // namespace

// Changes line n alone and only reads the pass, so lines do not depend on each other's order. The
// sources and masks used here must have been put into the pass by the job's prepare step. A code
// without a case leaves the line untouched.
void FilterPassLine(const PixelPass& pass, int n, ILineData* line, unsigned int L, short model) {
  switch (pass.code) {
    case 33:
    case 49: {
      CAutoReleasedLine source(n, false, pass.source.Get());
      VEYRA_CHECK(line->CopyFrom(source.Line()), line);
      source.Finish();
      break;
    }
    // L is a pixel count and serves as a byte count because an L08 pixel is one byte. Job 44 with
    // a polygon does not get here, as its line pass is switched off.
    case 44: std::memset(pixelsOf<L08>(line), 0, L); break;
    case 45: screenIntoQuickMask(pass, n, line, L); break;
    case 39: throughAlphaMask(pass, n, line, L, model); break;
    case 35:
    case 36: {
      short bytes = 0;
      VEYRA_CHECK(line->GetBytesPerPixel(&bytes), line);
      // Only 8-bit lines are made two-level: 0 stays 0, while 1 and 128 both become 255.
      if (bytes != 1) break;
      L08* p = pixelsOf<L08>(line);
      for (unsigned int k = 0; k < L; ++k)
        if (p[k] != 0) p[k] = 255;
      break;
    }
    case 47: {
      L08* q = pixelsOf<L08>(line);
      // The complement is computed as an int and the cast keeps its low byte, which is 255 minus
      // the value: 0 becomes 255 and 200 becomes 55.
      for (unsigned int k = 0; k < L; ++k) q[k] = static_cast<L08>(~q[k]);
      break;
    }
    default: break;
  }
}

}  // namespace veyra::colorinfo::pixels
