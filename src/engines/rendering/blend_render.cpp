// The blend stage's Render: one tile of the colorway composed into the result buffer.
#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "engines/rendering/blend_renderer_p.h"
#include "engines/rendering/blend_tile_p.h"
#include "engines/rendering/tile_buffers_p.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pixmap.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/fill_copy.h"

namespace veyra::rendering {

namespace {

// A type outside the known range counts 0 bytes, which makes the buffer check pass over the
// record.
int bytesOf(int type) {
  return type >= PixmapType_L08Compressed && type <= PixmapType_TrCExpanded
             ? bytesPerPixelOf(static_cast<_EPixmapType>(type))
             : 0;
}

[[noreturn]] void refuse(int line) { throw CVeyraException(CVeyraException::NullPointer, VEYRA_SOURCE_FILE, line); }

}  // namespace

// Compares the plan, the records and the tile with the buffers actually allocated, and throws at
// the first mismatch. Render calls it before compose, so nothing has been drawn when it refuses.
void checkBlendBuffers(const BlendPlan& p, const _structOverlayCalc* r, const TileBufferStore& store, int nrOfBuffers,
                       const BlendTile& t) {
  // The colours are sized in prepare, so a different count means the lengths changed without a
  // completed preparation.
  if (p.entire > kModelSlots || nrOfBuffers < p.entire || static_cast<int>(p.colours.size()) != p.entire)
    refuse(__LINE__);
  if (t.w < 0 || t.h < 0 || t.w > t.tileWidth || t.h > t.tileHeight || !t.result) refuse(__LINE__);
  // Multiplied in 64 bits, since the product of two large tile sides could overflow an int.
  const std::int64_t pixels = std::int64_t{t.tileWidth} * t.tileHeight;
  if (store.result() != t.result || store.resultInfo().capacity() < pixels) refuse(__LINE__);
  void* const* table = const_cast<TileBufferStore&>(store).table();
  const auto need = [&](int i, int bytes, std::int64_t capacity) {
    if (i < 0 || i >= p.entire || !table[i] || store.slot(i).pixelBytes != bytes || store.slot(i).capacity() < capacity)
      refuse(__LINE__);
  };
  for (int i = 1; i < p.entire; ++i) {
    const _structOverlayCalc& e = r[i];
    // An alpha mask is named by the index of another record, so that record's slot is the one
    // tested.
    if (e.shAlphaMask >= 0) need(e.shAlphaMask, 1, pixels);
    if (i == p.quickMask && p.quickMask != 0) {
      if (p.quickExtendX < 0 || p.quickExtendY < 0 || p.quickOffsetX < 0 || p.quickOffsetY < 0 ||
          p.quickOffsetX > p.quickExtendX || p.quickOffsetY > p.quickExtendY)
        refuse(__LINE__);
      // The quick mask reaches beyond the tile: a 256 x 256 tile with an extension of 64 both ways
      // needs 320 x 320 bytes.
      need(i, 1, (std::int64_t{t.tileWidth} + p.quickExtendX) * (std::int64_t{t.tileHeight} + p.quickExtendY));
      continue;
    }
    const int bytes = bytesOf(e.ePixmapType);
    if (e.usModelPos == kFlatColourModel || e.usModelPos == kNotDrawn || bytes == 0) continue;
    need(i, bytes, pixels);
  }
  // The loop above starts at 1, so the ground's alpha mask is tested here.
  if (r[0].shAlphaMask >= 0) need(r[0].shAlphaMask, 1, pixels);
  for (int i = p.screensPicturesMasks; i < p.entire; ++i) need(i, 1, pixels);
}

HRESULT CBlendRenderer::Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w,
                               int h, int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int, int, int,
                               int, int, int, unsigned int, double ZoomX, double, int) {
  VEYRA_COM_TRY
  BlendTile t;
  t.buffers = BlendBuffers;
  t.result = static_cast<std::uint32_t*>(ResultBuffer);
  t.w = w;
  t.h = h;
  t.tileWidth = TileWidth;
  t.tileHeight = TileHeight;
  t.viewX = ViewStartX + posx;
  t.viewY = u_inViewStartY + posy;
  t.zoomX = ZoomX;
  if (records_->entire == 0 || !pattern_) return S_OK;
  ComPtr<IBlendPreprocessor> preprocessor;
  {
    // The reference taken under the lock keeps the preprocessor alive for the whole tile even if
    // SetBlendPreprocessor replaces it meanwhile, and its package and screen are read as one
    // matching set.
    std::lock_guard g(preprocessorLock_);
    preprocessor = blendPreprocessor_;
    t.preprocessorPackage = blendPackage_;
    t.preprocessorScreen = blendScreen_;
  }
  t.preprocessor = preprocessor.Get();
  const TileBufferStore* store = TileBufferStore::owning(BlendBuffers);
  if (!store) refuse(__LINE__);
  checkBlendBuffers(plan_, records_->entries, *store, NrOfBuffers, t);
  compose(t);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Both CMYK tests are needed: a design can have CMYK sets while lastCmyk stays -1, as in flat
// display, where no separations are collected.
bool CBlendRenderer::rendersTilesConcurrently() const {
  const BlendPlan& p = plan_;
  return p.displayMode != DisplayMode_OverlaySimulation && p.method != OverlayCalcMethod_XYZ_Remission &&
         p.nrOfCmyks == 0 && p.lastCmyk < 0 && p.quickMask == 0;
}

// The order is the stacking: ground, pictures beneath when blending is off, screens, pictures over
// them at their factor, then masks and marks. An opacity of 255 leaves a factor of 0 and the upper
// pictures are skipped.
void CBlendRenderer::compose(const BlendTile& t) {
  const BlendPlan& p = plan_;
  const _structOverlayCalc* r = records_->entries;
  // A plain ground is left to the screens' first paint when nothing else is drawn before
  // them: one pass over the result less.
  const bool alphaBlend = p.blendOpacity != 0 && p.method != OverlayCalcMethod_XYZ_Remission;
  std::optional<std::uint32_t> ground;
  // The ground may wait only if the screens are the first to draw on it. CMYK groups, or pictures
  // laid beneath the screens, need it in the result already.
  if (alphaBlend && p.lastCmyk < 0 && p.displayMode != DisplayMode_NormalSimulation && (p.blendActive || p.picture < 1))
    ground = plainGround(p, r);
  if (!ground) blendBackground(p, r, t);
  if (!p.blendActive) blendPictures(p, r, t, 255);
  if (p.blendOpacity != 0) {
    if (p.method == OverlayCalcMethod_XYZ_Remission)
      composeSpectral(t);
    else
      composeAlphaBlend(t, ground);
  }
  if (p.blendActive && p.pictureFactor != 0) blendPictures(p, r, t, p.pictureFactor);
  blendMasksAndMarks(p, r, t);
}

// Draws the CMYK groups first, then the remaining screen groups from the end of the record list
// towards its start, so earlier records lie on top.
void CBlendRenderer::composeAlphaBlend(const BlendTile& t, std::optional<std::uint32_t> ground) {
  const BlendPlan& p = plan_;
  const _structOverlayCalc* r = records_->entries;
  const bool simulating = p.displayMode == DisplayMode_NormalSimulation;
  const bool density = p.displayMode == DisplayMode_Density || p.displayMode == DisplayMode_Dotsize;
  const bool cmykDesign = p.nrOfCmyks != 0 && (p.displayMode == DisplayMode_Normal || simulating);
  // Held until the function returns, because the scale computed here serves every simulate call
  // below.
  std::optional<SimulationLease> simulation;
  if (simulating) {
    simulation.emplace(*this);
    computeSimulationScale(t, **simulation);
  }
  if (p.lastCmyk >= 0) {
    for (const CmykGroup& g : p.cmykGroups) {
      if (g[kCmykFirst] < 0) continue;
      for (int c = 0; c < 4; ++c) {
        if (g[c] < 0) continue;
        preprocessRecord(p, r, g[c], t);
        if (simulating && static_cast<short>(r[g[c]].usModelPos) >= 0) simulate(r[g[c]], g[c], t, **simulation);
      }
      if (!cmyk_) VEYRA_THROW(CVeyraException::Unexpected);
      drawCmykGroup(p, r, g, cmyk_.Get(), t);
    }
  }
  // Consecutive screens painted plainly are drawn together, one pass over the result for all:
  // preparing a group (its alpha mask, its members) touches only its own buffers, so the
  // screens before it may still wait to be drawn.
  std::vector<pixel_maths::L08Layer> pending;
  pending.reserve(p.groups.size());
  // The ground left to the first drawing: the waiting screens paint over it, anything else
  // finds it filled.
  const auto fillGround = [&] {
    // The sizes are checked not to be negative before the composition.
    const auto u = [](int v) { return static_cast<unsigned>(v); };
    if (ground) pixel_maths::FillTRCBuffer(t.result, u(t.tileWidth), u(t.tileHeight), 0, 0, u(t.w), u(t.h), *ground);
    ground.reset();
  };
  // Hands over the ground together with the waiting layers and clears it, so a later fillGround
  // does not wipe what they painted.
  const auto drawPending = [&] {
    if (pending.empty()) return;
    drawScreenLayers(p, pending, t, ground ? &*ground : nullptr);
    ground.reset();
    pending.clear();
  };
  pixel_maths::L08Layer layer{};
  for (auto it = p.groups.rbegin(); it != p.groups.rend(); ++it) {
    const ScreenGroup& g = *it;
    // Groups are in record order, so once one ends at or before lastCmyk, all that remain do too.
    // With lastCmyk 6, a group of records 5 and 6 stops the loop.
    if (g.first + g.count - 1 <= p.lastCmyk) break;
    const _structOverlayCalc& e = r[g.first];
    if (e.usModelPos == kFlatColourModel) {
      if (density || cmykDesign) continue;
      // The opacity goes into the top byte: colour 0x112233 at 128 becomes 0x80112233.
      const std::uint32_t colour = (p.colours[static_cast<std::size_t>(g.first)] & 0xFFFFFFu) |
                                   std::uint32_t{std::min<unsigned>(e.usModelOpacity, 255)} << 24;
      // The waiting layers come first, since they lie beneath this colour and use up the ground;
      // fillGround then acts only if none were waiting.
      drawPending();
      fillGround();
      drawFlatColour(colour, t);
      continue;
    }
    // This ends the loop, so the groups earlier in the record list are not drawn either.
    if (e.usRepeat == kNotDrawn) break;
    if (e.shAlphaMask >= 0) applyGroupAlpha(p, e, g.first, 255, t);
    // A member's values go through the preprocessor before it merges into the first record's
    // buffer; each call touches its own record's buffer only.
    for (int k = g.first; k < g.first + g.count; ++k) preprocessRecord(p, r, k, t);
    // From here on the first record's buffer stands for the whole group, so the simulation and the
    // drawing run once per group.
    mergeGroup(r, g, t);
    if (simulating && static_cast<short>(e.usModelPos) >= 0) simulate(e, g.first, t, **simulation);
    if (!simulating && screenLayer(p, e, g.first, t, layer)) {
      pending.push_back(layer);
      continue;
    }
    drawPending();
    fillGround();
    drawScreen(p, e, g.first, t);
  }
  drawPending();
  // Reached with the ground still set when no group was drawn, for example with an empty group
  // list.
  fillGround();
}

}  // namespace veyra::rendering
