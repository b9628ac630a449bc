#pragma once
// One tile as the blend stage composes it, and the steps of its composition.
#include <cstdint>
#include <optional>
#include <vector>

#include "engines/rendering/blend_plan_p.h"
#include "framework/interfaces/blend_preprocessor.h"
#include "framework/interfaces/icc.h"
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::rendering {

class TileBufferStore;

struct BlendTile {
  void** buffers = nullptr;
  std::uint32_t* result = nullptr;
  int w = 0, h = 0, tileWidth = 0, tileHeight = 0;
  int viewX = 0, viewY = 0;  // view position of pixel (0, 0)
  double zoomX = 1;
  // The value table tried on one screen, taken once for the whole tile.
  IBlendPreprocessor* preprocessor = nullptr;
  short preprocessorPackage = -1;
  int preprocessorScreen = -1;
};

// Every buffer the composition of this plan reads must be the one of its record, of its
// pixel size and with room for the tile (the quick mask with its margins); every alpha-mask
// index must name an 8-bit buffer. Otherwise error 7, before anything is written.
void checkBlendBuffers(const BlendPlan& plan, const _structOverlayCalc* records, const TileBufferStore& store,
                       int nrOfBuffers, const BlendTile& t);

// The result filled with the ground, the checkerboard or the use's plain colour, then
// painted with the ground colour through every alpha mask.
void blendBackground(const BlendPlan& plan, const _structOverlayCalc* records, const BlendTile& t);
// Every picture under (factor 255) or over the screens (factor < 255).
void blendPictures(const BlendPlan& plan, const _structOverlayCalc* records, const BlendTile& t, unsigned factor);
// The masks, the marks and the quick mask.
void blendMasksAndMarks(const BlendPlan& plan, const _structOverlayCalc* records, const BlendTile& t);

// Record index's pixel values through the tile's preprocessor when the record is its screen,
// weighted by the record's alpha mask and the quick mask.
void preprocessRecord(const BlendPlan& plan, const _structOverlayCalc* records, int index, const BlendTile& t);
// The members of a group merged into its first record's buffer, by that record's pixel type.
void mergeGroup(const _structOverlayCalc* records, const ScreenGroup& g, const BlendTile& t);
// A screen's own alpha mask multiplied into its buffer at the given opacity.
void applyGroupAlpha(const BlendPlan& plan, const _structOverlayCalc& e, int index, unsigned char opacity,
                     const BlendTile& t);
// A flat colour with its opacity in bits 24-31 laid over the whole tile.
void drawFlatColour(std::uint32_t colour, const BlendTile& t);
// One screen buffer drawn in its display colour.
void drawScreen(const BlendPlan& plan, const _structOverlayCalc& e, int index, const BlendTile& t);
// The screen's drawing as drawScreen draws it, when that is a plain paint of its 8-bit buffer
// (no density table, no magic selection), for drawScreenLayers; false otherwise.
bool screenLayer(const BlendPlan& plan, const _structOverlayCalc& e, int index, const BlendTile& t,
                 pixel_maths::L08Layer& layer);
// Screens taken by screenLayer drawn in their order with one pass over the result; with a
// ground the result is first taken as filled with it (none or several screens alike).
void drawScreenLayers(const BlendPlan& plan, const std::vector<pixel_maths::L08Layer>& layers, const BlendTile& t,
                      const std::uint32_t* ground);
// The colour blendBackground fills the whole result with and nothing more (no checkerboard,
// no alpha mask of the ground, no plain colour of a use), or nothing.
std::optional<std::uint32_t> plainGround(const BlendPlan& plan, const _structOverlayCalc* records);
// A CMYK group line by line through the transform, laid over the result.
void drawCmykGroup(const BlendPlan& plan, const _structOverlayCalc* records, const CmykGroup& g, IICC* transform,
                   const BlendTile& t);

}  // namespace veyra::rendering
