// The vector renderer: its pattern, overlay copy and switches, and the per-tile render.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/pattern/vector_renderer_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/overlay_calc_copy.h"
#include "framework/veyra_exception.h"
#include "platform/com_creation.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::pattern {

namespace {

// Feeds a design's vector objects, and those of an optional second list, to renderVectorObjList
// for one tile at a time. SetPattern comes first: it takes the object list, drop kind, resolution,
// overlay array and multiply flag from the design and starts observing it. Render then builds its
// own overlay arrays from that state, asks the cull index which objects the tile can show, and
// passes both on. The cull index is shared between render threads under cullLock_ and is rebuilt
// when the observer's generation or the object count has moved on.
constexpr const char* kSource = "VectorRenderer";
constexpr unsigned short kSwitchOff = 65535;
constexpr unsigned short kNotFilled = 0xFFFF;
constexpr unsigned short kBackground = 0xFFFF;
constexpr unsigned short kBlotch = 0xFFFE;

void check(HRESULT hr, IUnknown* callee, int line) { checkRenderCall(hr, callee, line); }

HRESULT createVectorRenderer(REFIID riid, void** ppv) { return createComObject<CVectorRenderer>(riid, ppv); }

// Initialised for its side effect: the class is registered when the module's statics are
// constructed, and nothing reads the value.
const bool registeredVectorRenderer = RegisterServerClass<&createVectorRenderer, ClassObjectKind::Apartment>(
    CLSID_VectorRenderer, "Rendering.VectorRenderer.1", "Rendering.VectorRenderer");

}  // namespace

// Success codes other than S_OK, such as S_FALSE, pass through without an exception.
void checkRenderCall(HRESULT hr, IUnknown* callee, int line) {
  if (FAILED(hr)) MakeException(hr, callee, kSource, line);
}

OverlayCopy::OverlayCopy(int entire, int screen, int picture, int mask, _structOverlayCalc* entries)
    : entire_(entire), screen_(screen), picture_(picture), mask_(mask), entries_(entries) {}

// Also runs for default and moved-from copies, which hand over a null array with a count of 0.
OverlayCopy::~OverlayCopy() { releaseOverlayCalcCopy(entries_, entire_); }

// Both move operations rest on this. The count must travel with the pointer because the destructor
// releases them as a pair, and a moved-from copy ends up with the empty defaults, so one object
// owns the array.
void OverlayCopy::swap(OverlayCopy& other) noexcept {
  std::swap(entire_, other.entire_);
  std::swap(screen_, other.screen_);
  std::swap(picture_, other.picture_);
  std::swap(mask_, other.mask_);
  std::swap(entries_, other.entries_);
}

// The record holds raw pointers into the three vectors beside it, so the vectors must not be
// resized after construction, and a copied RenderData would still point at the arrays of its
// source.
struct CVectorRenderer::RenderData {
  explicit RenderData(std::size_t n) : models(n, kNotFilled), packages(n, kNotFilled), twoLevel(n, 0) {
    record.pusModelNrs = models.empty() ? nullptr : models.data();
    record.pusPackageNrs = packages.empty() ? nullptr : packages.data();
    record.pbo2LevelFlags = twoLevel.empty() ? nullptr : twoLevel.data();
  }
  std::vector<unsigned short> models, packages;
  std::vector<unsigned char> twoLevel;
  _VectorRenderData record{};
};

void CVectorRenderer::fillRenderData(RenderData& data) const {
  data.record.eColorSpace = colourSpace_;
  // Two uses force multiplying whatever the display switch says; for the others multiply_ decides.
  data.record.boMultiply =
      multiply_ || use_ == RenderUse_WithoutAnnotations || use_ == RenderUse_FlattenVectorObjs ? 1 : 0;
  const _structOverlayCalc* entries = overlay_.entries();
  // With no overlay array the models and packages keep 0xFFFF and the two-level flags keep 0.
  if (!entries) return;
  // Entries 1 .. screen + picture - 1, within the copy.
  const long long end =
      std::min<long long>(static_cast<long long>(overlay_.screen()) + overlay_.picture(), overlay_.entire());
  // Entry 0 is never copied. With screen 5, picture 3 and entire 10 the end is 8, so entries 1 to
  // 7 are read; with entire 6 the end is 6 and the loop stops at 5. The sum is formed in 64 bits
  // so that two large ints cannot overflow.
  for (long long k = 1; k < end; ++k) {
    const _structOverlayCalc& e = entries[k];
    // Background and blotch positions name no model, so their slots stay at the not-filled value.
    if (e.usModelPos == kBackground || e.usModelPos == kBlotch) continue;
    data.models[k] = e.usModelPos;
    data.packages[k] = e.usPackageNr;
    data.twoLevel[k] = e.eHalftoneMode == HalftoneMode_2 ? 1 : 0;
  }
}

HRESULT CVectorRenderer::Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w,
                                int h, int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth,
                                int ViewHeight, int FileStartX, int FileStartY, int FileWidth, int FileHeight,
                                unsigned int FileDrop, double ZoomX, double ZoomY, int DibNr) {
  return comGuard(*this, kSource, __LINE__, [&] {
    RenderData data(static_cast<std::size_t>(overlay_.entire()));
    fillRenderData(data);
    // The arguments stay with the call: tiles render on several threads at once.
    const RenderArgs args{BlendBuffers, NrOfBuffers, ResultBuffer, posx,           posy,      w,          h,
                          TileWidth,    TileHeight,  ViewStartX,   u_inViewStartY, ViewWidth, ViewHeight, FileStartX,
                          FileStartY,   FileWidth,   FileHeight,   FileDrop,       ZoomX,     ZoomY,      DibNr};
    if (list_) {
      std::vector<char> shown;
      // The local shared pointer keeps this index alive for the whole call, even if another tile's
      // thread replaces cull_ meanwhile.
      const std::shared_ptr<const CullIndex> cull = currentCull();
      // When mark returns false, for example for too many repeat copies, shown may be only partly
      // filled. It is then not passed on, and every object is asked.
      const bool culled = cull && cull->mark(args, dropKind_, shown);
      renderVectorObjList(list_.Get(), args, dropKind_, &data.record, culled ? &shown : nullptr);
    }
    // The switch picks no position: the additional objects come after all of the design's.
    if (additionalSwitch_ != kSwitchOff && additional_)
      renderVectorObjList(additional_.Get(), args, dropKind_, &data.record);
  });
}

CVectorRenderer::~CVectorRenderer() { unwatch(); }

// Both members are set only after AddObserver has succeeded, so unwatch removes only a sink that
// was registered. On failure they stay null, and currentCull then returns no index.
void CVectorRenderer::watch(IPattern* pattern) {
  ComPtr<IObserving> observing;
  if (FAILED(queryInterface(pattern, observing.ReleaseAndGetAddressOf())) || !observing) return;
  auto sink = makeComObject<CullSink>();
  if (FAILED(observing->AddObserver(sink.Get()))) return;
  observed_ = std::move(observing);
  sink_ = std::move(sink);
}

void CVectorRenderer::unwatch() {
  if (observed_ && sink_) observed_->RemoveObserver(sink_.Get());
  observed_ = nullptr;
  sink_ = nullptr;
  // The index must go with its sink: each new sink starts at generation 1, so an old index of
  // generation 1 with 12 objects would pass as current for another design that also has 12.
  std::lock_guard lock(cullLock_);
  cull_ = nullptr;
}

// Without the design's announcements a moved object could not be told: no cull then.
std::shared_ptr<const CullIndex> CVectorRenderer::currentCull() {
  if (!sink_ || !list_) return nullptr;
  unsigned int count = 0;
  if (FAILED(list_->GetNrOfObjects(&count))) return nullptr;
  // Read before the index is built: an announcement arriving during the build raises the sink's
  // number above the stored one, so the next call rebuilds.
  const std::uint64_t generation = sink_->generation();
  std::lock_guard lock(cullLock_);
  if (!cull_ || cull_->generation() != generation || cull_->count() != count)
    cull_ = std::make_shared<const CullIndex>(list_.Get(), resX_, resY_, generation);
  return cull_;
}

// The overlay copy, the use and the switches survive; with pattern_ null, a later
// UpdateOverlayStruct returns without doing anything.
HRESULT CVectorRenderer::ReleaseAll() {
  unwatch();
  pattern_ = nullptr;
  list_ = nullptr;
  additional_ = nullptr;
  return S_OK;
}

HRESULT CVectorRenderer::SetUse(_ERenderUse Use) {
  use_ = Use;
  return S_OK;
}

HRESULT CVectorRenderer::GetType(_ERenderType* pType) {
  return comGuard(*this, kSource, __LINE__, [&] {
    VEYRA_REQUIRE_OUT(pType);
    *pType = RenderType_EditVector;
  });
}

HRESULT CVectorRenderer::SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                    _ModelPosition* u_pstructModelPos) {
  return comGuard(*this, kSource, __LINE__, [&] {
    // Must precede the new pattern, while observed_ still refers to the old design. A null Pattern
    // therefore ends as a plain detach, after which Render draws at most the additional list.
    unwatch();
    pattern_ = nullptr;
    list_ = nullptr;
    if (!Pattern) return;
    pattern_ = Pattern;
    check(Pattern->GetVectorObjList(list_.ReleaseAndGetAddressOf()), Pattern, __LINE__);
    ComPtr<IRawData> rawData;
    check(Pattern->GetRawData(rawData.ReleaseAndGetAddressOf()), Pattern, __LINE__);
    if (!rawData) VEYRA_THROW(CVeyraException::Unexpected);
    check(rawData->GetDropKind(&dropKind_), rawData.Get(), __LINE__);
    readResolution(rawData.Get());
    watch(Pattern);
    updateOverlay(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
    char multiply = 0;
    if (const HRESULT hr = Pattern->GetMultiplyVectorObjs(&multiply); patternCarries(hr)) {
      check(hr, Pattern, __LINE__);
      multiply_ = multiply != 0;
    }
  });
}

// The drop kind argument is not used; SetPattern reads the drop kind from the design's raw data.
HRESULT CVectorRenderer::SetPatternAndUseSpecialRepeater(IPattern* Pattern, short u_shColorwayNr,
                                                         unsigned short u_usNrOfModels,
                                                         _ModelPosition* u_pstructModelPos, _EDropKind) {
  return SetPattern(Pattern, u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
}

HRESULT CVectorRenderer::UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                                             _ModelPosition* u_pstructModelPos) {
  return comGuard(*this, kSource, __LINE__, [&] { updateOverlay(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos); });
}

void CVectorRenderer::updateOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* positions) {
  if (!pattern_) return;
  // A design that keeps no overlay structure leaves the per-render arrays empty.
  IPattern* const source = pattern_.Get();
  int entire = 0, screen = 0, picture = 0, mask = 0;
  _structOverlayCalc* entries = nullptr;
  ComPtr<IUnknown> overlay;
  HRESULT hr = S_OK;
  // Models take precedence over the colourway: (-1, 0) asks for the current colourway, (3, 2) for
  // an alternative structure with those two models, and (3, 0) for colourway 3 as it stands.
  if (colorway < 0 && nrOfModels == 0)
    hr = source->GetOverlayStructForCurrentColorway(&entire, &screen, &picture, &mask, &entries,
                                                    overlay.ReleaseAndGetAddressOf());
  else if (nrOfModels > 0)
    hr = source->GetAlternativeOverlayStructForColorway(static_cast<unsigned short>(colorway), nrOfModels, positions,
                                                        &entire, &screen, &picture, &mask, &entries,
                                                        overlay.ReleaseAndGetAddressOf());
  else
    hr = source->GetOverlayStructForColorway(static_cast<unsigned short>(colorway), &entire, &screen, &picture, &mask,
                                             &entries, overlay.ReleaseAndGetAddressOf());
  if (patternCarries(hr)) {
    check(hr, source, __LINE__);
    // Take the array over before checking it, so that a bad one is freed too.
    OverlayCopy copy(std::max(entire, 0), screen, picture, mask, entries);
    // An empty structure with a null array is accepted. On a throw the local copy frees the new
    // array, and overlay_ keeps its previous one.
    if (entire < 0 || screen < 0 || picture < 0 || mask < 0 || (entire > 0 && !entries))
      VEYRA_THROW(CVeyraException::Unexpected);
    // The move assignment frees the array held until now.
    overlay_ = std::move(copy);
  }
  readColourSpace();
}

// Design pixels per millimetre, for the objects' pens in the cull; a design without them
// keeps 1, which only makes the cull's bounds wider.
void CVectorRenderer::readResolution(IRawData* rawData) {
  double x = 0, y = 0;
  // NaN fails the x > 0 test and infinity fails isfinite, so both fall back to 1, as zero and
  // negative values do.
  resX_ = SUCCEEDED(rawData->GetResX(&x)) && x > 0 && std::isfinite(x) ? x : 1;
  resY_ = SUCCEEDED(rawData->GetResY(&y)) && y > 0 && std::isfinite(y) ? y : 1;
}

void CVectorRenderer::readColourSpace() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  if (!settings) return;
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  // Read into a local first, so that a failed call leaves colourSpace_ unchanged.
  check(settings->GetRenderingColorSpace(&space), settings.Get(), __LINE__);
  colourSpace_ = space;
}

HRESULT CVectorRenderer::SetVectorMultiplyDisplayMode(char u_boMode) {
  multiply_ = u_boMode != 0;
  return S_OK;
}

// Passing 65535 as the group switches the additional objects off even when a list is given, since
// Render needs both the switch and the list.
HRESULT CVectorRenderer::SetAdditionalVectorObjList(unsigned short u_usAfterTopLevelGroup,
                                                    IVectorObjList* u_pVectorObjList) {
  additionalSwitch_ = u_usAfterTopLevelGroup;
  additional_ = u_pVectorObjList;
  return S_OK;
}

}  // namespace veyra::pattern
