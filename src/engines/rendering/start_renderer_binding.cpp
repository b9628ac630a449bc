// The start stage's binding: the design's repeat, the records of the colorway, the
// background structure, the quick mask and the contour widening of every screen.
#include <cmath>

#include "engines/rendering/overlay_fetch_p.h"
#include "engines/rendering/start_renderer_p.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"

namespace veyra::rendering {

// The records are replaced, not set to null, because Render reads their count as soon as a
// repeater is set again.
HRESULT CStartRenderer::ReleaseAll() {
  records_ = std::make_unique<OverlayCalcCopy>();
  repeater_ = nullptr;
  concurrentReads_ = nullptr;
  share_ = nullptr;
  pattern_ = nullptr;
  return S_OK;
}

// Needs pattern_ to be set. The resolutions read here feed the frame widths and the background
// scaling, so this has to run before either is computed.
void CStartRenderer::readDesign() {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
  VEYRA_REQUIRE_IN(raw);
  VEYRA_CHECK(raw->GetWidthPixel(&repeatWidth_), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&repeatHeight_), raw.Get());
  VEYRA_CHECK(raw->GetDropKind(&dropKind_), raw.Get());
  VEYRA_CHECK(raw->GetDropmm(&dropMm_), raw.Get());
  VEYRA_CHECK(raw->GetResX(&resX_), raw.Get());
  VEYRA_CHECK(raw->GetResY(&resY_), raw.Get());
}

// Binds in a fixed order: design data and display mode first, then the overlay, whose frame widths
// depend on both. A list of models selects the alternative display mode. A null pattern unbinds
// the stage and puts neutral values back, with resolutions of 1.0 rather than 0. The old records
// go at the start, so a failure on the way does not leave the previous design's records behind.
HRESULT CStartRenderer::SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                   _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  records_ = std::make_unique<OverlayCalcCopy>();
  pattern_ = Pattern;
  if (pattern_) {
    readDesign();
    if (u_usNrOfModels != 0)
      VEYRA_CHECK(pattern_->GetAlternativeDisplayMode(&displayMode_), pattern_.Get());
    else
      VEYRA_CHECK(pattern_->GetDisplayMode(&displayMode_), pattern_.Get());
  } else {
    repeatWidth_ = repeatHeight_ = 0;
    dropMm_ = 0;
    dropKind_ = DropKind_None;
    resX_ = resY_ = 1.0;
    simulationScreen_ = 0xFFFF;
    simulation_ = nullptr;
  }
  updateOverlay(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
  if (pattern_) computeFrameSizes();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The drop kind passed in is ignored; the one in the design's raw data applies, as in SetPattern.
HRESULT CStartRenderer::SetPatternAndUseSpecialRepeater(IPattern* Pattern, short u_shColorwayNr,
                                                        unsigned short u_usNrOfModels,
                                                        _ModelPosition* u_pstructModelPos, _EDropKind) {
  return SetPattern(Pattern, u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
}

void CStartRenderer::updateOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* models) {
  if (!pattern_) return;
  // Filled on the side and swapped in only when complete: if fetchOverlay throws, records_ is
  // still the set from before this call.
  auto fresh = std::make_unique<OverlayCalcCopy>();
  fetchOverlay(pattern_.Get(), colorway, nrOfModels, models, *fresh);
  // The stage uses only the records; the overlay object goes at once.
  fresh->overlay = nullptr;
  records_ = std::move(fresh);
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(pattern_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), pattern_.Get());
  char shown = 0;
  bkgPackage_ = -1;
  if (header) {
    VEYRA_CHECK(header->GetPackageNrForBkgStructure(&bkgPackage_), header.Get());
    VEYRA_CHECK(header->GetBkgStructureToggleStatus(&shown), header.Get());
  }
  // A preview leaves the background out. The package number must not be negative, since the fetch
  // casts it to unsigned short and -1 would become 65535.
  bkgShown_ = shown != 0 && use_ != RenderUse_Preview && bkgPackage_ >= 0;
  bkgResX_ = bkgResY_ = 1.0;
  if (bkgShown_) {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(header->GetBkgStructRawData(raw.ReleaseAndGetAddressOf()), header.Get());
    VEYRA_REQUIRE_IN(raw);
    VEYRA_CHECK(raw->GetResX(&bkgResX_), raw.Get());
    VEYRA_CHECK(raw->GetResY(&bkgResY_), raw.Get());
  }
  // This and the quick mask index are derived from records_, so they follow the swap above.
  computeFrameSizes();
  quickMask_ = quickMaskIndexOf(*records_);
}

HRESULT CStartRenderer::UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                                            _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  updateOverlay(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CStartRenderer::computeFrameSizes() {
  if (!pattern_) return;
  // Starts from zero for every record, so leaving a simulation mode also clears the old widths and
  // the records are read unframed again.
  frameSizes_.assign(static_cast<std::size_t>(records_->entire), 0);
  if (displayMode_ != DisplayMode_NormalSimulation && displayMode_ != DisplayMode_OverlaySimulation) return;
  ComPtr<IScreenInfo> screens;
  ComPtr<IScreenInfoHeader> screensHeader;
  VEYRA_CHECK(pattern_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), pattern_.Get());
  VEYRA_CHECK(pattern_->GetScreenInfoHeader(screensHeader.ReleaseAndGetAddressOf()), pattern_.Get());
  VEYRA_REQUIRE_IN(screens);
  // With picture 2, screen 5 and entire 10 the loop visits records 3 to 6. The bounds are clamped
  // so that it stays inside the records.
  const int first = records_->picture + 1, end = std::min(records_->picture + records_->screen, records_->entire);
  for (int i = std::max(first, 0); i < end; ++i) {
    const _structOverlayCalc& e = records_->entries[i];
    // As a short, positions from 0x8000 up are negative; this covers 0xFFFF and 0xFFFE, which the
    // fetch skips as well.
    if (static_cast<short>(e.usModelPos) < 0) continue;
    char status = 0;
    double widening = 0;
    // The preprocessor overrides the parameters of one screen only; the others use those stored
    // with the pattern.
    if (simulation_ && simulationScreen_ == e.usScreenNr)
      VEYRA_CHECK(simulation_->GetContourSimulationParameter(&status, &widening), simulation_.Get());
    else
      VEYRA_CHECK(screens->GetContourSimulationParameter(e.usScreenNr, &status, &widening), screens.Get());
    if (!status) continue;
    // The widening becomes whole pixels, cut towards zero: 0.25 at resolution 10 is 2.5, stored as
    // 2, or as 0x80000002 in HalftoneMode_2. A widening below one pixel gives 0 and so a plain
    // read, except in HalftoneMode_2, where the top bit alone keeps the read framed.
    auto frame = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::trunc(widening * resX_))) & 0x7FFFFFFFu;
    if (e.eHalftoneMode == HalftoneMode_2) frame |= 0x80000000u;
    frameSizes_[static_cast<std::size_t>(i)] = frame;
  }
}

// The mode decides whether frames apply at all, so the widths are computed again with it; without
// a pattern the call succeeds and does nothing.
HRESULT CStartRenderer::UpdateDisplayMode() {
  VEYRA_COM_TRY
  if (!pattern_) return S_OK;
  VEYRA_CHECK(pattern_->GetDisplayMode(&displayMode_), pattern_.Get());
  computeFrameSizes();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Only the frame widths depend on the simulation parameters, so the records stay as they are;
// other events are accepted and ignored.
HRESULT CStartRenderer::UpdateForEvent(_EObserverEvent u_eEvent) {
  VEYRA_COM_TRY
  if (u_eEvent == ObserverEvent_SimulationParameterChanged && pattern_) computeFrameSizes();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
