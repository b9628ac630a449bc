// CTextureRenderer: the design's background structure, an 8-bit texture that the start stage
// fetched into the ground's tile buffer, darkens the composed tile: each pixel moves toward
// black by texture x ground opacity / 255.
#include <algorithm>
#include <cstdint>

#include "engines/rendering/over_stage_p.h"
#include "engines/rendering/overlay_fetch_p.h"
#include "engines/rendering/render_settings_p.h"
#include "engines/rendering/tile_buffers_p.h"
#include "framework/interfaces/image_model_container_header.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace veyra::rendering {

namespace {

// Black in the two rendering colour spaces: packed Lab is L 0 with a and b at 0.
constexpr std::uint32_t kBlackRgb = 0, kBlackLab = 0x7F7F;

}  // namespace

// Reads only its tile's buffers: renders tiles on the tile threads.
class CTextureRenderer : public ComObject<CTextureRenderer, OverStage> {
 public:
  CTextureRenderer() : ComObject(RenderType_Texture) {}
  HRESULT ReleaseAll() override;
  HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                     _ModelPosition* u_pstructModelPos) override;
  HRESULT UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                              _ModelPosition* u_pstructModelPos) override;
  HRESULT UpdateDisplayMode() override;
  HRESULT UpdateForEvent(_EObserverEvent u_eEvent) override;
  bool rendersTilesConcurrently() const override { return true; }

 private:
  void drawTile(const OverTile& t) override;
  void readOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* models);
  void readShown();

  bool toggle_ = false;  // the design's background-structure toggle
  unsigned char opacity_ = 255;
  _ERenderingColorSpace space_ = RenderingColorSpace_RGB;
};

HRESULT CTextureRenderer::ReleaseAll() {
  pattern_ = nullptr;
  toggle_ = false;
  return S_OK;
}

HRESULT CTextureRenderer::SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                     _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  pattern_ = Pattern;
  // Without a design nothing is shown.
  toggle_ = false;
  if (pattern_) readOverlay(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
  space_ = readColourSpace();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextureRenderer::UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                                              _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  if (pattern_) readOverlay(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CTextureRenderer::readOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* models) {
  OverlayCalcCopy records;
  fetchOverlay(pattern_.Get(), colorway, nrOfModels, models, records);
  // A colorway without records has no ground to take the opacity from: nothing is drawn.
  opacity_ = records.entire > 0
                 ? static_cast<unsigned char>(std::min<unsigned short>(records.entries[0].usModelOpacity, 255))
                 : 0;
  readShown();
}

HRESULT CTextureRenderer::UpdateDisplayMode() {
  VEYRA_COM_TRY
  space_ = readColourSpace();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextureRenderer::UpdateForEvent(_EObserverEvent u_eEvent) {
  VEYRA_COM_TRY
  switch (u_eEvent) {
    case ObserverEvent_AddPackage:
    case ObserverEvent_RemovePackage:
    case ObserverEvent_AddPackageForBkgStructure:
    case ObserverEvent_RemovePackageForBkgStructure:
    case ObserverEvent_SimulationParameterChanged:
      if (pattern_) readShown();
      break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CTextureRenderer::readShown() {
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(pattern_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), pattern_.Get());
  char toggle = 0;
  if (header) VEYRA_CHECK(header->GetBkgStructureToggleStatus(&toggle), header.Get());
  toggle_ = toggle != 0;
}

void CTextureRenderer::drawTile(const OverTile& t) {
  // A preview never shows the structure (the start stage does not fetch it), nor does a pipette.
  if (!toggle_ || opacity_ == 0 || use_ == RenderUse_Pipette || use_ == RenderUse_Preview) return;
  if (!t.buffers || t.nrOfBuffers < 1 || !t.buffers[0]) return;
  const TileBufferStore* store = TileBufferStore::owning(t.buffers);
  if (!store) VEYRA_THROW(CVeyraException::NullPointer);
  // A ground that is no 8-bit buffer (the structure was switched on after the buffers were
  // made) holds no structure yet.
  const TileSlotInfo& ground = store->slot(0);
  if (ground.pixelBytes != 1 || ground.capacity() < std::int64_t{t.tileWidth} * t.tileHeight) return;
  const auto tw = static_cast<unsigned>(t.tileWidth), th = static_cast<unsigned>(t.tileHeight);
  pixel_maths::AlphaBlendL08ToTRC(static_cast<const L08*>(t.buffers[0]), tw, th, 0, 0,
                                  space_ == RenderingColorSpace_LAB ? kBlackLab : kBlackRgb,
                                  static_cast<TRC*>(t.result), tw, th, 0, 0, opacity_, static_cast<unsigned>(t.w),
                                  static_cast<unsigned>(t.h), false, nullptr);
}

}  // namespace veyra::rendering

using veyra::rendering::CTextureRenderer;
VEYRA_REGISTER_CLASS(CTextureRenderer, "{9674FCD1-9051-11D4-9580-00902788D7C1}", "Rendering.TextureRenderer.1",
                     "Rendering.TextureRenderer", "")
