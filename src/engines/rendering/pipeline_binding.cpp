// Binding a design: the overlay structure, the model buffers, the model sequence, the job
// size and the stages' own binding.
#include <QString>
#include <algorithm>
#include <cstring>
#include <limits>

#include "document/models/final_destroy_ptr.h"
#include "engines/rendering/overlay_fetch_p.h"
#include "engines/rendering/pipeline_stages_p.h"
#include "engines/rendering/render_settings_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "framework/scope_exit.h"
#include "platform/log_hook.h"
#include "platform/memory.h"

namespace veyra::rendering {

namespace {

// A border beyond this is no zoom any view shows; it would only overflow the buffer sizes.
constexpr unsigned int kLargestBorder = 1u << 16;

}  // namespace

// The border is added to both sides of the tile, so this has to run again whenever border_
// changes, as SetMaxZoom does.
void CRenderPipeline::allocateResultBuffer() {
  const TileSize tile = readTileSize();
  tileWidth_ = tile.width;
  tileHeight_ = tile.height;
  store_->allocate(kResultIndex, 4, std::int64_t{tileWidth_} + border_, std::int64_t{tileHeight_} + border_, 0);
}

// Gives each overlay entry a buffer at the index of that entry. It reads quickMask_, bkgToggle_,
// fill_ and border_, which must be up to date by then.
void CRenderPipeline::allocateModelBuffers(const OverlayCalcCopy& overlay) {
  const TileSize tile = readTileSize();
  tileWidth_ = tile.width;
  tileHeight_ = tile.height;
  // Runs on any exit before the dismiss, so a failure halfway frees the model buffers instead of
  // leaving part of a set.
  ScopeExit undo([this] { store_->freeModels(); });
  for (int i = 0; i < overlay.entire; ++i) {
    int type = overlay.entries[i].ePixmapType;
    // The quick mask's buffer is larger by one more border and a pixel: a tile width of 256 with a
    // border of 32 gives 256 + 32 + 33 = 321. Index 0 stands for no quick mask, hence the first
    // test.
    int extra = i != 0 && i == quickMask_ ? border_ + 1 : 0;
    if (i == 0 && bkgToggle_) type = PixmapType_L08Expanded, extra = 0;
    // The type is an int from the structure; it is cast to the enum only inside the known range,
    // and anything else counts as 0 bytes per pixel.
    const int bytes = type >= PixmapType_L08Compressed && type <= PixmapType_TrCExpanded
                          ? bytesPerPixelOf(static_cast<_EPixmapType>(type))
                          : 0;
    if (!store_->allocate(i, bytes, std::int64_t{tileWidth_} + border_ + extra,
                          std::int64_t{tileHeight_} + border_ + extra, fill_))
      VEYRA_THROW(CVeyraException::OutOfMemory);
  }
  undo.dismiss();
  // Slots past the last entry are set to size zero, so an overlay with fewer entries does not keep
  // the planes of a longer one before it.
  for (int i = std::max(overlay.entire, 0); i < kModelSlots; ++i) store_->allocate(i, 0, 0, 0, 0);
}

// Appends the models in the order of the overlay's entries, not in that of the caller's list:
// models A, B against entries B, A give B, A. Index 0 is left out of both lists. Nothing is
// cleared here; bind empties the sequence first.
void CRenderPipeline::fillModelSequence(const OverlayCalcCopy& overlay, unsigned short nrOfModels,
                                        const _ModelPosition* models) {
  if (!models) return;
  for (int i = 1; i < overlay.entire; ++i) {
    const _structOverlayCalc& e = overlay.entries[i];
    for (int j = 1; j < nrOfModels; ++j) {
      // Package and position must both match, since a position alone can occur in several
      // packages.
      if (models[j].usPackageNr != e.usPackageNr || models[j].usModelPosition != e.usModelPos) continue;
      const int type = e.ePixmapType;
      const int bytes = type >= PixmapType_L08Compressed && type <= PixmapType_TrCExpanded
                            ? bytesPerPixelOf(static_cast<_EPixmapType>(type))
                            : 0;
      modelSequence_.push_back({bytes, e.usModelPos});
    }
  }
}

void CRenderPipeline::readBackgroundStructureToggle() {
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(pattern_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), pattern_.Get());
  char shown = 0;
  // Without a header shown stays 0, so the toggle counts as off.
  if (header) VEYRA_CHECK(header->GetBkgStructureToggleStatus(&shown), header.Get());
  bkgToggle_ = shown != 0;
}

// Steps shared by every binding and by the overlay update: the structure, its quick mask,
// the fill colour, the background-structure toggle and the model buffers.
void CRenderPipeline::readOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* models,
                                  bool alternativeModes, OverlayCalcCopy& overlay) {
  fetchOverlay(pattern_.Get(), colorway, nrOfModels, models, overlay);
  bufferCount_ = overlay.entire;
  // These replace the design's normal modes, which bind has read before for a binding with the
  // design's own repeater. The overlay update passes false and keeps the display mode as it is.
  if (alternativeModes && nrOfModels > 0) {
    VEYRA_CHECK(pattern_->GetAlternativeDisplayMode(&displayMode_), pattern_.Get());
    VEYRA_CHECK(pattern_->GetAlternativeOverlayCalcMethod(&overlayCalc_), pattern_.Get());
  }
}

// The order matters: the quick mask, the fill colour and the toggle decide the size, the content
// and the type of the buffers, so the allocation comes last.
void CRenderPipeline::takeOverlay(const OverlayCalcCopy& overlay) {
  quickMask_ = quickMaskIndexOf(overlay);
  if (overlay.entire > 0 && overlay.entries[0].pIBaseColor) {
    // Read into a local that starts from the present colour, so a failed call leaves fill_ as it
    // was. An overlay without a base colour in entry 0 also keeps the earlier fill.
    unsigned int trc = fill_;
    VEYRA_CHECK(overlay.entries[0].pIBaseColor->GetTrcColor(&trc), overlay.entries[0].pIBaseColor);
    fill_ = trc;
  }
  readBackgroundStructureToggle();
  allocateModelBuffers(overlay);
}

void CRenderPipeline::readJobSize() {
  // Cleared first, so that each early return below leaves no job size of an earlier design.
  job_ = {};
  jobSizeMode_ = JobSizeMode_None;
  if (!pattern_) return;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
  if (!raw) return;
  VEYRA_CHECK(raw->GetJobSizeMode(&jobSizeMode_), raw.Get());
  if (jobSizeMode_ == JobSizeMode_None) return;
  double resX = 0, resY = 0, x = 0, y = 0, w = 0, h = 0;
  VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
  VEYRA_CHECK(raw->GetJobSize(&x, &y, &w, &h), raw.Get());
  // x and width are scaled by resX, y and height by resY: a width of 100 at a resX of 12 becomes
  // 1200.
  job_ = {x * resX, y * resY, w * resX, h * resY};
}

// The repeater the stages read the bound design through. The design's own repeater reads a
// design without a drop as its tile alone, all bits set beyond it, so every copy but the
// first showed as full ink: such a design is read as a side drop of 0, the plain grid of
// repeat widths and heights, by a repeater of its own. That one follows no design event;
// the view binds again on a new drop or repeat, and the pipeline makes it anew on a package
// event.
ComPtr<IRepeater> CRenderPipeline::designRepeater() {
  ComPtr<IRepeater> repeater;
  if (!pattern_) return repeater;
  if (boundDropKind() == DropKind_None) {
    ComPtr<IRawData> raw, clone;
    VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
    VEYRA_REQUIRE_IN(raw.Get());
    // A design that cannot make one (E_NOTIMPL) is read by its own repeater.
    HRESULT hr = raw->Clone(clone.ReleaseAndGetAddressOf());
    if (hr != E_NOTIMPL) {
      VEYRA_CHECK(hr, raw.Get());
      VEYRA_REQUIRE_IN(clone.Get());
      // A clone holds itself until it is ended. The repeater reads the grid's repeat when it is
      // made and keeps nothing of it, so the clone ends here (it was left at every bind).
      const CFinalDestroyPtr<IRawData> grid(std::move(clone));
      // The side drop of 0 is set on the clone, not on the raw data the design handed out.
      VEYRA_CHECK(grid->SetDropKind(DropKind_Side), grid.get());
      VEYRA_CHECK(grid->SetDropmm(0), grid.get());
      hr = pattern_->CreateAdditionalRepeaterWithSpecialRawData(repeater.ReleaseAndGetAddressOf(), grid.get(), 1);
      // Only E_NOTIMPL falls through to the design's own repeater; any other failure raises.
      if (hr != E_NOTIMPL) {
        VEYRA_CHECK(hr, pattern_.Get());
        return repeater;
      }
    }
  }
  VEYRA_CHECK(pattern_->GetRepeater(repeater.ReleaseAndGetAddressOf()), pattern_.Get());
  return repeater;
}

// Without a design the result is a null repeater, which bindStages still passes on, so the stages
// are unbound as well.
ComPtr<IRepeater> CRenderPipeline::repeaterFor(const Binding& b) {
  ComPtr<IRepeater> repeater;
  if (!pattern_) return repeater;
  switch (b.source) {
    case RepeaterSource::Pattern: repeater = designRepeater(); break;
    case RepeaterSource::SpecialDropKind: {
      VEYRA_CHECK(pattern_->CreateAdditionalRepeaterWithSpecialDropKind(repeater.ReleaseAndGetAddressOf(), b.dropKind),
                  pattern_.Get());
      // The pipeline's own repeater follows no design event.
      ComPtr<IObserving> observing = pattern_.As<IObserving>();
      ComPtr<IObserverSink> sink = repeater.As<IObserverSink>();
      // The design or the repeater may lack the observer interface; then there is nothing to
      // detach.
      if (observing && sink) VEYRA_CHECK(observing->RemoveObserver(sink.Get()), observing.Get());
      break;
    }
    case RepeaterSource::SpecialRawData:
      VEYRA_CHECK(pattern_->CreateAdditionalRepeaterWithSpecialRawData(repeater.ReleaseAndGetAddressOf(), b.rawData, 1),
                  pattern_.Get());
      break;
  }
  return repeater;
}

// Stages are bound after the overlay and the buffers have been renewed, so that they meet the new
// state of the pipeline.
void CRenderPipeline::bindStages(IRepeater* repeater, const Binding& b) {
  eachStage(
      [&](IStartRenderer* s) {
        // The repeater goes in before the design, and a stage that refuses it is not given the
        // design.
        const HRESULT hr = s->SetRepeater(repeater);
        return FAILED(hr) ? hr : s->SetPattern(pattern_.Get(), b.colorway, b.nrOfModels, b.models);
      },
      [&](IInnerRenderer* n) { return n->SetPattern(pattern_.Get(), b.colorway, b.nrOfModels, b.models); });
  // The end stage is bound to the current colorway without models, whatever colorway and models
  // the binding names.
  if (end_) VEYRA_CHECK(end_->SetPattern(pattern_.Get(), -1, 0, nullptr), end_.Get());
}

// The common path of the three ways to set a design: take the design, renew overlay and buffers,
// make the repeater, then bind the stages. A null design frees the model buffers and resets the
// counts.
void CRenderPipeline::bind(const Binding& b) {
  // Only a binding with the design's own repeater reads the colour space, the normal calculation
  // and display modes and the job size; with a special repeater these keep their earlier values
  // unless models bring alternative modes.
  const bool own = b.source == RepeaterSource::Pattern;
  pattern_ = b.pattern;
  if (own) colourSpace_ = readColourSpace();
  // Each binding names its own models: the sequence of an earlier one would describe
  // planes the buffers no longer hold.
  modelSequence_.clear();
  if (pattern_) {
    if (own) {
      VEYRA_CHECK(pattern_->GetOverlayCalcMethod(&overlayCalc_), pattern_.Get());
      VEYRA_CHECK(pattern_->GetDisplayMode(&displayMode_), pattern_.Get());
    }
    OverlayCalcCopy overlay;
    readOverlay(b.colorway, b.nrOfModels, b.models, true, overlay);
    if (b.nrOfModels > 0) fillModelSequence(overlay, b.nrOfModels, b.models);
    takeOverlay(overlay);
    if (own) readJobSize();
  } else {
    store_->freeModels();
    bufferCount_ = 0;
    quickMask_ = 0;
  }
  // Without stages there is nothing to bind, but the design and its buffers are already taken.
  if (chain_.empty()) return;
  ComPtr<IRepeater> repeater = repeaterFor(b);
  bindStages(repeater.Get(), b);
  // Runs after bindStages because it also tells the end stage whether the job size shows, and that
  // stage should hold the new design by then.
  if (pattern_ && own) refreshJobSize();
}

HRESULT CRenderPipeline::SetPattern(IPattern* u_pPattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                    _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  bind({u_pPattern, u_shColorwayNr, u_usNrOfModels, u_pstructModelPos, RepeaterSource::Pattern});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The drop kind only shapes the repeater made for this binding; the design is not changed.
HRESULT CRenderPipeline::SetPatternAndUseSpecialRepeater(IPattern* u_pPattern, short u_shColorwayNr,
                                                         unsigned short u_usNrOfModels,
                                                         _ModelPosition* u_pstructModelPos, _EDropKind eDropKind) {
  VEYRA_COM_TRY
  bind({u_pPattern, u_shColorwayNr, u_usNrOfModels, u_pstructModelPos, RepeaterSource::SpecialDropKind, eDropKind});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// DropKind_None merely fills its place in the binding: repeaterFor reads the drop kind for
// SpecialDropKind alone.
HRESULT CRenderPipeline::SetPatternAndUseSpecialRepeaterWithRawData(IPattern* u_pPattern, IRawData* u_pRawData,
                                                                    short u_shColorwayNr, unsigned short u_usNrOfModels,
                                                                    _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  bind({u_pPattern, u_shColorwayNr, u_usNrOfModels, u_pstructModelPos, RepeaterSource::SpecialRawData, DropKind_None,
        u_pRawData});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Renews the overlay and the buffers of the bound design without making a new repeater, then lets
// the stages follow. Without a design the model buffers are freed and the end stage is not called.
HRESULT CRenderPipeline::UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                                             _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  bool methodChanged = false;
  if (pattern_) {
    // Kept before the member is overwritten, as the comparison afterwards decides on the mark
    // colour update.
    const _EOverlayCalcMethod before = overlayCalc_;
    VEYRA_CHECK(pattern_->GetOverlayCalcMethod(&overlayCalc_), pattern_.Get());
    methodChanged = before != overlayCalc_;
    OverlayCalcCopy overlay;
    readOverlay(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos, false, overlay);
    takeOverlay(overlay);
  } else {
    store_->freeModels();
  }
  eachStage(
      [&](IStartRenderer* s) { return s->UpdateOverlayStruct(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos); },
      [&](IInnerRenderer* n) { return n->UpdateOverlayStruct(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos); });
  if (end_ && pattern_)
    VEYRA_CHECK(end_->UpdateOverlayStruct(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos), end_.Get());
  // Left until the stages have the new structure.
  if (methodChanged) updateMarkColorOfStages();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Sets the border around the tiles, at least 32: a zoom of 8 gives 32, a zoom of 100 gives 100.
// 65536 is still accepted, 65537 raises before anything is changed. Result and model buffers both
// include the border, so both are made again.
HRESULT CRenderPipeline::SetMaxZoom(unsigned int uiMaxZoom) {
  VEYRA_COM_TRY
  if (uiMaxZoom > kLargestBorder)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The zoom %1 is beyond any view.").arg(uiMaxZoom));
  border_ = static_cast<int>(std::max(uiMaxZoom, 32u));
  // The log names the zoom asked for, which can be smaller than the border in use.
  VEYRA_LOG(
      LogLevel::Info,
      QStringLiteral("Info: max. Zoomfactor for renderpipeline was set to %1 !").arg(static_cast<int>(uiMaxZoom)));
  // The old buffer goes first, so that the old and the new one are not held at the same time.
  store_->freeResult();
  {
    ScopeExit undo([this] { store_->freeResult(); });
    allocateResultBuffer();
    undo.dismiss();
  }
  // The stages learn the new buffer size before they are bound again below.
  for (const ComPtr<IRenderer>& stage : chain_)
    VEYRA_CHECK(stage->TileBufferSizeChanged(tileWidth_ + border_, tileHeight_ + border_), stage.Get());
  // Rebinding renews the model buffers with the new border. It takes the current colorway, no
  // models and the design's own repeater, so a caller that had bound anything else must bind it
  // again.
  return SetPattern(pattern_.Get(), -1, 0, nullptr);
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::SetJobSizeDisplayMode(char u_boJobSizeMode) {
  VEYRA_COM_TRY
  readJobSize();
  // Asking for the job size of a design that has none leaves jobShown_ false; the mode is read
  // just before for this test.
  jobShown_ = u_boJobSizeMode != 0 && jobSizeMode_ != JobSizeMode_None;
  if (end_) VEYRA_CHECK(end_->SetJobSizeDisplayMode(u_boJobSizeMode), end_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Can switch the display off but never on: when a design loses its job size and later regains it,
// the display stays off until SetJobSizeDisplayMode asks for it.
void CRenderPipeline::refreshJobSize() {
  if (!pattern_) return;
  readJobSize();
  if (jobSizeMode_ == JobSizeMode_None) jobShown_ = false;
  if (end_) VEYRA_CHECK(end_->SetJobSizeDisplayMode(jobShown_ ? 1 : 0), end_.Get());
}

HRESULT CRenderPipeline::UpdateJobSizeParameter() {
  VEYRA_COM_TRY
  refreshJobSize();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRenderPipeline::IsJobSizeDisplayed(char* u_pboIsDisplayed) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboIsDisplayed);
  *u_pboIsDisplayed = jobShown_ ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Hands out a copy of the sequence that the caller frees with CoTaskMemFree. An empty sequence
// returns S_OK before the outputs are looked at, so the caller should set its count to 0
// beforehand.
HRESULT CRenderPipeline::GetModelSequence(unsigned short* u_pusNrOfModels, _ModelPosAndPixelType** u_ppStructure) {
  VEYRA_COM_TRY
  if (modelSequence_.empty()) return S_OK;
  VEYRA_REQUIRE_OUT(u_pusNrOfModels);
  VEYRA_REQUIRE_OUT(u_ppStructure);
  // The count is returned as an unsigned short, so at most 65535 entries are copied; cutting n
  // here keeps the allocation, the copy and the count equal.
  const std::size_t n = std::min<std::size_t>(modelSequence_.size(), std::numeric_limits<unsigned short>::max());
  auto* copy = static_cast<_ModelPosAndPixelType*>(CoTaskMemAlloc(n * sizeof(_ModelPosAndPixelType)));
  if (!copy) VEYRA_THROW(CVeyraException::OutOfMemory);
  std::copy_n(modelSequence_.begin(), n, copy);
  *u_pusNrOfModels = static_cast<unsigned short>(n);
  *u_ppStructure = copy;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
