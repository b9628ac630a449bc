// The steps of a tile's composition around the screens: background, pictures, masks,
// marks and quick mask; and the merging and drawing of one screen group.
#include <algorithm>
#include <optional>
#include <vector>

#include "engines/rendering/blend_tile_p.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pixmap.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "funclib/pixel_maths/grey_convert.h"
#include "funclib/pixel_maths/marking.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/premultiply.h"

namespace veyra::rendering {

using namespace veyra::pixel_maths;

namespace {

// Negative sizes become 0 here, since a plain cast to unsigned would turn -1 into a huge width or
// height for the pixel loops.
unsigned uw(int v) { return static_cast<unsigned>(std::max(v, 0)); }
// The clamp comes before the narrowing: a stored 256 gives 255, where a bare cast to a byte would
// wrap it to 0 and make the record invisible.
unsigned char opacityOf(const _structOverlayCalc& e) {
  return static_cast<unsigned char>(std::min<unsigned>(e.usModelOpacity, 255));
}
// The three plane accessors only cast the buffer and test nothing, so a caller settles the pixel
// type with is8 or is12 and checks for a null buffer where one can occur.
L08* plane08(const BlendTile& t, int i) { return static_cast<L08*>(t.buffers[i]); }
L12* plane12(const BlendTile& t, int i) { return static_cast<L12*>(t.buffers[i]); }
TRC* planeTrc(const BlendTile& t, int i) { return static_cast<TRC*>(t.buffers[i]); }
// An alpha mask is itself a record of the tile: shAlphaMask indexes the same buffers, and a
// negative value means the record has none.
const L08* alphaOf(const _structOverlayCalc& e, const BlendTile& t) {
  return e.shAlphaMask >= 0 ? plane08(t, e.shAlphaMask) : nullptr;
}
bool is8(const _structOverlayCalc& e) {
  return e.ePixmapType == PixmapType_L08Compressed || e.ePixmapType == PixmapType_L08Expanded;
}
bool is12(const _structOverlayCalc& e) {
  return e.ePixmapType == PixmapType_L12Compressed || e.ePixmapType == PixmapType_L12Expanded;
}

// The mask's own values are the coverage, at full opacity 255. Magic selections take the variant
// that also erases alpha, as drawScreen does for the screens.
void paintThrough(const BlendPlan& p, const L08* mask, TRC colour, const BlendTile& t) {
  const unsigned W = uw(t.tileWidth), H = uw(t.tileHeight);
  if (p.use == RenderUse_MagicSelections)
    AlphaBlendL08ToTRCAndEraseA(mask, W, H, 0, 0, colour, t.result, W, H, 0, 0, 255, uw(t.w), uw(t.h), nullptr);
  else
    AlphaBlendL08ToTRC(mask, W, H, 0, 0, colour, t.result, W, H, 0, 0, 255, uw(t.w), uw(t.h), false, nullptr);
}

}  // namespace

// Lays the lowest layer of the tile, so it has to run before anything else is blended into the
// result. Either the ground colour fills everything, or a base for the use is filled first and the
// ground is painted over it through the masks.
void blendBackground(const BlendPlan& p, const _structOverlayCalc* r, const BlendTile& t) {
  const unsigned W = uw(t.tileWidth), H = uw(t.tileHeight), w = uw(t.w), h = uw(t.h);
  const TRC ground = p.colours[0];
  // A shown ground without an alpha mask covers the whole tile, so neither the base nor the masks
  // are needed. plainGround makes the same test, and the two must change together.
  if (r[0].shAlphaMask < 0 && p.groundShown) {
    FillTRCBuffer(t.result, W, H, 0, 0, w, h, ground);
    return;
  }
  switch (p.use) {
    case RenderUse_Printing:
    case RenderUse_TexMapOverview:
    case RenderUse_Pipette: FillTRCBuffer(t.result, W, H, 0, 0, w, h, p.plainColour); break;
    case RenderUse_MagicSelections: FillTRCBuffer(t.result, W, H, 0, 0, w, h, 0xFFFFFFFFu); break;
    default: ChessboardFillTRCBuffer(t.result, W, H, 0, 0, w, h, t.viewX, t.viewY, ground, p.checkerColour, 10); break;
  }
  // Each mask from screensPicturesMasks on is filled with the ground colour. A hidden ground
  // leaves out its own alpha mask, while the other masks are still painted.
  for (int i = p.screensPicturesMasks; i < p.entire; ++i) {
    if (!p.groundShown && i == r[0].shAlphaMask) continue;
    paintThrough(p, plane08(t, i), ground, t);
  }
}

// Pictures are the records 1 to p.picture, blended in ascending order so that later ones lie on
// top. The factor, 0 to 255, scales every picture's opacity: 128 with a factor of 128 gives 128 *
// 128 / 255 = 64, and 255 changes nothing.
void blendPictures(const BlendPlan& p, const _structOverlayCalc* r, const BlendTile& t, unsigned factor) {
  const unsigned W = uw(t.tileWidth), H = uw(t.tileHeight), w = uw(t.w), h = uw(t.h);
  for (int i = 1; i <= p.picture && i < p.entire; ++i) {
    const _structOverlayCalc& e = r[i];
    TRC* picture = planeTrc(t, i);
    if (!picture) continue;
    // The conversion happens in the picture's own buffer, so a second call on the same buffers
    // would convert values that are already Lab.
    if (p.lab()) Convert2DBufferFrom_BGRA_To_baLX(picture, W, H, 0, 0, w, h);
    const auto opacity = static_cast<unsigned char>(opacityOf(e) * factor / 255);
    // An alpha mask has to be looked at first: even at opacity 255 a picture with one may not
    // simply be copied, as the copy replaces what lies beneath.
    if (const L08* alpha = alphaOf(e, t))
      AlphaBlendTRCWithAlphaBufferToTRC(picture, alpha, W, H, 0, 0, t.result, W, H, 0, 0, opacity, w, h, false);
    else if (opacity == 255)
      Copy2DTRCBufferToTRC(picture, W, H, 0, 0, t.result, W, H, 0, 0, w, h);
    else
      AlphaBlendTRCNoAlphaToTRC(picture, W, H, 0, 0, t.result, W, H, 0, 0, opacity, w, h, false);
  }
}

// Runs the preprocessor on just the record whose package and screen numbers it was set for, and
// only if that has an 8 or 12 bit buffer; any other record is left alone. A failed DoEx is thrown.
void preprocessRecord(const BlendPlan& p, const _structOverlayCalc* r, int i, const BlendTile& t) {
  const _structOverlayCalc& e = r[i];
  if (!t.preprocessor || !t.buffers[i] || e.usPackageNr != t.preprocessorPackage ||
      e.usScreenNr != t.preprocessorScreen || (!is8(e) && !is12(e)))
    return;
  // Record 0 is the ground, so a quick mask index of 0 stands for no quick mask. Its rows are
  // longer than the tile's by quickExtendX, which is why DoEx gets a separate row width and
  // offsets.
  auto* quick = p.quickMask != 0 ? plane08(t, p.quickMask) : nullptr;
  VEYRA_CHECK(
      t.preprocessor->DoEx(const_cast<L08*>(alphaOf(e, t)), t.buffers[i], t.tileWidth, t.tileWidth, t.tileHeight,
                           is8(e) ? 1 : 2, quick, t.tileWidth + p.quickExtendX, p.quickOffsetX, p.quickOffsetY),
      t.preprocessor);
}

// Blends the later records of a group into the buffer of its first, which then stands for the
// whole group. The first record's pixel type decides the depth, and records of the other depth are
// converted into a temporary plane. A group of one stays unchanged, and the first record's own
// alpha is left to applyGroupAlpha.
void mergeGroup(const _structOverlayCalc* r, const ScreenGroup& g, const BlendTile& t) {
  const unsigned W = uw(t.tileWidth), H = uw(t.tileHeight), w = uw(t.w), h = uw(t.h);
  const _structOverlayCalc& first = r[g.first];
  const std::size_t pixels = static_cast<std::size_t>(W) * H;
  for (int k = g.first + 1; k < g.first + g.count; ++k) {
    const _structOverlayCalc& e = r[k];
    if (!t.buffers[k] || (!is8(e) && !is12(e))) continue;
    const bool twoLevel = e.eHalftoneMode == HalftoneMode_2;
    const auto zero = static_cast<unsigned char>(e.boBkgFlag);
    if (is8(first)) {
      const L08* src = plane08(t, k);
      // Declared outside the branch because src may point into it until the blend below is done.
      std::vector<L08> converted;
      if (is12(e)) {
        converted.resize(pixels);
        ConvertL012ToL08(plane12(t, k), W, H, 0, 0, converted.data(), W, H, 0, 0, w, h);
        src = converted.data();
      }
      AlphaBlendL08ToL08(src, alphaOf(e, t), W, H, 0, 0, plane08(t, g.first), W, H, 0, 0, opacityOf(e), zero, twoLevel,
                         w, h, false);
    } else if (is12(first)) {
      const L12* src = plane12(t, k);
      std::vector<L12> converted;
      if (is8(e)) {
        // The plane has the tile's full row width W although only w by h pixels are filled, so
        // that the same row offsets fit source, alpha and target.
        converted.assign(pixels, 0);
        const L08* s = plane08(t, k);
        // Scales the 8 bit range to 12 bit: 255 becomes 4095, and 128 becomes 128 * 4095 / 255 =
        // 2055, rounded down.
        for (std::size_t y = 0; y < h; ++y)
          for (std::size_t x = 0; x < w; ++x) converted[y * W + x] = static_cast<L12>(s[y * W + x] * 4095 / 255);
        src = converted.data();
      }
      AlphaBlendL12ToL12(src, alphaOf(e, t), W, H, 0, 0, plane12(t, g.first), W, H, 0, 0, opacityOf(e), zero, twoLevel,
                         w, h, false);
    }
  }
}

// Changes the record's plane in place. Without an alpha mask it returns at once, and the opacity
// passed in is then not applied either.
void applyGroupAlpha(const BlendPlan& p, const _structOverlayCalc& e, int i, unsigned char opacity,
                     const BlendTile& t) {
  const unsigned W = uw(t.tileWidth), H = uw(t.tileHeight), w = uw(t.w), h = uw(t.h);
  const L08* alpha = alphaOf(e, t);
  if (!alpha) return;
  if (is8(e))
    ApplyAlphaToL08(plane08(t, i), alpha, W, H, 0, 0, opacity, e.eHalftoneMode == HalftoneMode_2, w, h, p.marksPresent);
  else if (is12(e))
    ApplyAlphaToL12(plane12(t, i), alpha, W, H, 0, 0, opacity, w, h, false);
}

void drawFlatColour(std::uint32_t colour, const BlendTile& t) {
  AlphaBlendColorWithConstAlphaToTRC(colour, t.result, uw(t.tileWidth), uw(t.tileHeight), 0, 0, uw(t.w), uw(t.h),
                                     false);
}

// Draws one screen plane in its colour. In 8 bit the density table is handed to the blend as a
// lookup, while in 12 bit it is applied to the plane itself beforehand.
void drawScreen(const BlendPlan& p, const _structOverlayCalc& e, int i, const BlendTile& t) {
  const unsigned W = uw(t.tileWidth), H = uw(t.tileHeight), w = uw(t.w), h = uw(t.h);
  const DensityTable& table = p.tables[static_cast<std::size_t>(i)];
  const TRC colour = p.colours[static_cast<std::size_t>(i)];
  if (is8(e)) {
    const unsigned char* lut = nullptr;
    unsigned char opacity = opacityOf(e);
    if (p.displayMode == DisplayMode_Dotsize && !table.l08.empty()) lut = table.l08.data();
    // Flat display replaces the record's opacity by 127, about half, but only if there is a table;
    // without one the screen is drawn as usual with its own opacity.
    if (p.displayMode == DisplayMode_Flat && !table.l08.empty()) lut = table.l08.data(), opacity = 127;
    if (p.use == RenderUse_MagicSelections)
      AlphaBlendL08ToTRCAndEraseA(plane08(t, i), W, H, 0, 0, colour, t.result, W, H, 0, 0, opacity, w, h, lut);
    else if (!lut && !table.tint.empty())
      AlphaBlendL08ToTRCByChannel(plane08(t, i), W, H, 0, 0, colour, table.tint.data(), t.result, W, H, 0, 0, opacity,
                                  w, h, p.lab());
    else
      AlphaBlendL08ToTRC(plane08(t, i), W, H, 0, 0, colour, t.result, W, H, 0, 0, opacity, w, h, p.lab(), lut);
  } else if (is12(e)) {
    if (p.displayMode == DisplayMode_Dotsize && !table.l12.empty())
      ApplyLUTToL12(plane12(t, i), W, H, 0, 0, w, h, table.l12.data());
    // This overwrites the 12 bit plane, so whatever reads the buffer after drawScreen sees two
    // levels only.
    if (p.displayMode == DisplayMode_Flat) ConvertL12To2LevelL12(plane12(t, i), W, H, 0, 0, w, h);
    AlphaBlendL12ToTRC(plane12(t, i), W, H, 0, 0, colour, t.result, W, H, 0, 0, opacityOf(e), w, h, false);
  }
}

// Tells whether a screen can join others in one drawScreenLayers call. Each refusal matches a case
// that drawScreen handles separately, so a new special case there needs a refusal here. The layer
// is filled only when the result is true.
bool screenLayer(const BlendPlan& p, const _structOverlayCalc& e, int i, const BlendTile& t, L08Layer& layer) {
  if (!is8(e) || p.use == RenderUse_MagicSelections) return false;
  const DensityTable& table = p.tables[static_cast<std::size_t>(i)];
  // Density and flat display map the screen through its table first.
  if ((p.displayMode == DisplayMode_Dotsize || p.displayMode == DisplayMode_Flat) && !table.l08.empty()) return false;
  // A screen with a tint curve is drawn alone, its coverage a table of each colour byte.
  if (!table.tint.empty()) return false;
  layer = {plane08(t, i), p.colours[static_cast<std::size_t>(i)], opacityOf(e)};
  return true;
}

void drawScreenLayers(const BlendPlan& p, const std::vector<L08Layer>& layers, const BlendTile& t,
                      const std::uint32_t* ground) {
  const unsigned W = uw(t.tileWidth), H = uw(t.tileHeight);
  AlphaBlendL08LayersToTRC(layers.data(), static_cast<unsigned>(layers.size()), W, H, 0, 0, t.result, W, H, 0, 0,
                           uw(t.w), uw(t.h), p.lab(), ground);
}

// Gives the background colour when blendBackground fills the tile with that single colour, and
// nothing when a base and masks may make it vary from pixel to pixel.
std::optional<std::uint32_t> plainGround(const BlendPlan& p, const _structOverlayCalc* r) {
  if (r[0].shAlphaMask < 0 && p.groundShown) return p.colours[0];
  return std::nullopt;
}

// Goes over the finished picture in a fixed order: masks, marks of the screens, marks of the
// background, and the quick mask on top. The pipette gets none of them, so that it reads the
// colours beneath.
void blendMasksAndMarks(const BlendPlan& p, const _structOverlayCalc* r, const BlendTile& t) {
  if (p.use == RenderUse_Pipette) return;
  const unsigned W = uw(t.tileWidth), H = uw(t.tileHeight), w = uw(t.w), h = uw(t.h);
  for (int i = p.maskStart; i <= p.lastDrawnMask && i < p.entire; ++i)
    if (is8(r[i]) && t.buffers[i]) paintThrough(p, plane08(t, i), p.colours[static_cast<std::size_t>(i)], t);
  const auto markOpacity = static_cast<unsigned char>(std::min(p.markOpacity, 255u));
  for (std::size_t k = 0; k < p.leaders.size(); ++k) {
    const int i = p.leaders[k];
    const _structOverlayCalc& e = r[i];
    if (!is8(e) || !t.buffers[i]) continue;
    // pboMarked holds a flag for each of the 256 pixel values, so a pixel is marked according to
    // its value in the leader's plane.
    if (e.pboMarked) {
      bool select[256];
      for (int v = 0; v < 256; ++v) select[v] = e.pboMarked[v] != 0;
      MarkL08ToTRC(plane08(t, i), W, H, 0, 0, select, p.markColour, markOpacity, t.result, W, H, 0, 0, w, h);
    }
    // flashLimits runs parallel to the leaders by k, not by record index, and may be shorter.
    // Limits above 255 are clamped: 300 becomes 255 rather than 44.
    if (p.flashDisplay && k < p.flashLimits.size()) {
      const auto byte = [](std::uint32_t v) { return static_cast<unsigned char>(std::min<std::uint32_t>(v, 255)); };
      MarkL08LimitsToTRCHighBit(plane08(t, i), W, H, 0, 0, byte(p.flashLimits[k][0]), byte(p.flashLimits[k][1]),
                                t.result, W, H, 0, 0, w, h);
    }
  }
  if (p.entire > 0 && r[0].pboMarked) {
    // Sized for all records because the leaders are record indices. Entries for records without an
    // 8 bit buffer stay null, and those records are not listed as leaders either.
    std::vector<const L08*> planes(static_cast<std::size_t>(p.entire), nullptr);
    std::vector<int> leaders;
    for (int i : p.leaders)
      if (is8(r[i]) && t.buffers[i]) planes[static_cast<std::size_t>(i)] = plane08(t, i), leaders.push_back(i);
    MarkBG(planes.data(), leaders.data(), static_cast<int>(leaders.size()), W, H, 0, 0, p.markColour, markOpacity,
           t.result, W, H, 0, 0, w, h);
  }
  if (p.quickMask == 0 || !t.buffers[p.quickMask]) return;
  const L08* quick = plane08(t, p.quickMask);
  // The quick mask plane is larger than the tile, and the offsets say where the tile begins in it.
  // With W = 256, an extension of 2 and an offset of 1, it is 258 wide and the tile's column 0 is
  // its column 1.
  const unsigned QW = W + uw(p.quickExtendX), QH = H + uw(p.quickExtendY);
  const TRC colour = p.colours[static_cast<std::size_t>(p.quickMask)];
  if (p.quickMaskMode == QuickMaskDisplayMode_Contour) {
    // One pixel of margin on every side; without it there is no contour to draw.
    if (p.quickOffsetX < 1 || p.quickOffsetY < 1) return;
    // Starts one pixel before the tile and spans two more each way, so edge pixels have
    // neighbours: with offset 1 and w = 100, columns 0 to 101 are covered and the tile's own are 1
    // to 100.
    DrawContourOfL08toTRC(quick, QW, QH, uw(p.quickOffsetX - 1), uw(p.quickOffsetY - 1), t.result, W, H, 0, 0, w + 2,
                          h + 2, colour);
  } else {
    // The opacity is fixed at 85 of 255, one third, so the picture stays visible beneath; the
    // record's own opacity plays no part.
    AlphaBlendL08ToTRCInverted(quick, QW, QH, uw(p.quickOffsetX), uw(p.quickOffsetY), colour, t.result, W, H, 0, 0, 85,
                               w, h, false);
  }
}

}  // namespace veyra::rendering
