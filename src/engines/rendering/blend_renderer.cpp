// The blend stage's operations: what the pipeline binds and updates on it.
#include "engines/rendering/blend_renderer_p.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engines/rendering/overlay_fetch_p.h"
#include "engines/rendering/render_settings_p.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/raw_data.h"
#include "framework/out_param.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::rendering {

namespace {
constexpr unsigned short kNoBlend = 0xFFFF;  // a blend opacity: the pictures beneath the screens
}  // namespace

std::uint32_t rgbToPackedLab(std::uint32_t rgb) {
  const float in[3] = {static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
                       static_cast<float>(rgb & 0xFF)};
  float lab[3] = {0, 0, 0};
  RGBToLab(in, lab);
  // The clamp comes before the cast, which cuts off the fraction. Lab 100, 0, 0 gives 0xFF7F7F,
  // the same white that prepare uses as a constant.
  const auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
  return byte(lab[0] * 2.55 + 0.5) << 16 | byte(lab[1] + 127.5) << 8 | byte(lab[2] + 127.5);
}

// Sets only the lengths; colours, tables and groups still belong to the former records until
// prepare runs. Screen 4, picture 1 and mask 2 give maskStart 5 and a total of 7. The last drawn
// mask is then 6, or 5 when a quick mask takes one place.
void BlendPlan::setLengths(const OverlayCalcCopy& r, int quickMaskIndex) {
  entire = r.entire;
  screen = r.screen;
  picture = r.picture;
  mask = r.mask;
  maskStart = screen + picture;
  screensPicturesMasks = screen + picture + mask;
  quickMask = quickMaskIndex;
  lastDrawnMask = screensPicturesMasks - 1 - (quickMask != 0 ? 1 : 0);
}

CBlendRenderer::~CBlendRenderer() = default;

HRESULT CBlendRenderer::ReleaseAll() {
  // An empty copy takes the place of the records instead of null, because Render and prepare read
  // through the pointer without testing it.
  records_ = std::make_unique<OverlayCalcCopy>();
  plan_.setLengths(*records_, 0);
  plan_.tables.clear();
  pattern_ = nullptr;
  {
    // Render reads the blend preprocessor under the same lock.
    std::lock_guard g(preprocessorLock_);
    blendPreprocessor_ = nullptr;
    preview_.reset();
  }
  simulation_ = nullptr;
  output_ = nullptr;
  simulationScreen_ = outputScreen_ = -1;
  return S_OK;
}

HRESULT CBlendRenderer::SetUse(_ERenderUse Use) {
  plan_.use = Use;
  return S_OK;
}

HRESULT CBlendRenderer::GetType(_ERenderType* pType) { return putOut(*this, pType, RenderType_Blend); }

// Binds a design, reads its geometry and prepares the plan. With model positions given, the
// design's alternative settings then replace its own; without them, the ordinary settings are
// read.
HRESULT CBlendRenderer::SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                                   _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  records_ = std::make_unique<OverlayCalcCopy>();
  // With the lengths at 0 first, a failure further down leaves no records of the former design,
  // and Render returns without drawing.
  plan_.setLengths(*records_, 0);
  pattern_ = Pattern;
  nrOfModels_ = u_usNrOfModels;
  geometry_ = {};
  if (pattern_) {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
    VEYRA_REQUIRE_IN(raw);
    VEYRA_CHECK(raw->GetWidthPixel(&geometry_.widthPixels), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&geometry_.heightPixels), raw.Get());
    VEYRA_CHECK(raw->GetWidthmm(&geometry_.widthMm), raw.Get());
    VEYRA_CHECK(raw->GetHeightmm(&geometry_.heightMm), raw.Get());
    VEYRA_CHECK(raw->GetDropKind(&geometry_.dropKind), raw.Get());
    VEYRA_CHECK(raw->GetDropmm(&geometry_.dropMm), raw.Get());
    VEYRA_CHECK(raw->GetResX(&geometry_.resX), raw.Get());
    VEYRA_CHECK(raw->GetResY(&geometry_.resY), raw.Get());
  }
  updateOverlay(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
  if (!pattern_) return S_OK;
  if (u_usNrOfModels != 0) {
    unsigned short v = 0;
    VEYRA_CHECK(pattern_->GetAlternativeBlendOpacity(&v), pattern_.Get());
    // No blend, as the design's own 0xFFFF: the pictures beneath the screens, both whole.
    plan_.blendActive = v != kNoBlend;
    // This opacity is already on the 0 to 255 scale, unlike the tenths of updateBlendOpacity: 200
    // leaves a picture factor of 55. The value 0xFFFF is cut to 255 here.
    plan_.blendOpacity = std::min<unsigned>(v, 255);
    plan_.pictureFactor = plan_.blendActive ? 255 - plan_.blendOpacity : 255;
    VEYRA_CHECK(pattern_->GetAlternativeDisplayMode(&plan_.displayMode), pattern_.Get());
    VEYRA_CHECK(pattern_->GetAlternativeOverlayCalcMethod(&plan_.method), pattern_.Get());
    // updateOverlay has prepared with the design's own display mode, so the plan is built again
    // for the alternative one.
    prepare();
    updateMarkColor();
  } else {
    // The opacity precedes the display mode, whose prepare tests it before creating the CMYK
    // transform. The mark colour comes last because it is converted to the colour space read with
    // the display mode.
    updateBlendOpacity();
    updateDisplayMode();
    updateMarkColor();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CBlendRenderer::updateOverlay(short colorway, unsigned short nrOfModels, _ModelPosition* models) {
  colorway_ = colorway;
  if (!pattern_) return;
  // The fetch fills a separate copy, so if it throws, the present records and their lengths stay
  // as they are.
  auto fresh = std::make_unique<OverlayCalcCopy>();
  fetchOverlay(pattern_.Get(), colorway, nrOfModels, models, *fresh);
  records_ = std::move(fresh);
  plan_.setLengths(*records_, quickMaskIndexOf(*records_));
  VEYRA_CHECK(pattern_->GetDisplayMode(&plan_.displayMode), pattern_.Get());
  VEYRA_CHECK(pattern_->GetOverlayCalcMethod(&plan_.method), pattern_.Get());
  readGroundShown();
  prepare();
}

void CBlendRenderer::readGroundShown() {
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(pattern_->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern_.Get());
  // The ground counts as shown unless the colorway's toggle for screen 0 says otherwise, so a
  // design without colour information or colorway colours still shows it.
  plan_.groundShown = true;
  if (!info) return;
  unsigned short colorway = static_cast<unsigned short>(colorway_);
  // Colorway -1 stands for the one currently selected.
  if (colorway_ == -1) VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), info.Get());
  ComPtr<IColorwayColor> colours = header ? header.As<IColorwayColor>() : ComPtr<IColorwayColor>();
  if (!colours) return;
  _ESelectStatus status = SelectStatus_On;
  char found = 0;
  VEYRA_CHECK(colours->GetToggleStatusForScreen(0, 0, &status, &found), colours.Get());
  plan_.groundShown = status == SelectStatus_On;
}

HRESULT CBlendRenderer::UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                                            _ModelPosition* u_pstructModelPos) {
  VEYRA_COM_TRY
  nrOfModels_ = u_usNrOfModels;
  updateOverlay(u_shColorwayNr, u_usNrOfModels, u_pstructModelPos);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The design gives its opacity in tenths: 5 becomes 127 and leaves the pictures 128, so the two
// always add up to 255 while blending is on. With 0xFFFF both are 255, and the pictures go beneath
// the screens.
void CBlendRenderer::updateBlendOpacity() {
  if (!pattern_) return;
  unsigned short v = 0;
  VEYRA_CHECK(pattern_->GetBlendOpacity(&v), pattern_.Get());
  if (v == kNoBlend) {
    plan_.blendActive = false;
    plan_.blendOpacity = 255;
    plan_.pictureFactor = 255;
    return;
  }
  // Tenths above 10 would wrap the picture factor.
  plan_.blendOpacity = std::min<unsigned>(v, 10) * 255 / 10;
  plan_.blendActive = true;
  plan_.pictureFactor = 255 - plan_.blendOpacity;
}

HRESULT CBlendRenderer::UpdateBlendOpacity() {
  VEYRA_COM_TRY
  updateBlendOpacity();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CBlendRenderer::updateMarkColor() {
  if (!pattern_) return;
  unsigned int colour = 0;
  VEYRA_CHECK(pattern_->GetMarkColor(&colour), pattern_.Get());
  // The top byte is the opacity and the rest the RGB colour: 0x80FF0000 is red at 128. Only the
  // colour part depends on the colour space.
  plan_.markOpacity = colour >> 24;
  plan_.markColour = plan_.lab() ? rgbToPackedLab(colour & 0xFFFFFFu) : colour & 0xFFFFFFu;
}

HRESULT CBlendRenderer::UpdateMarkColor() {
  VEYRA_COM_TRY
  updateMarkColor();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CBlendRenderer::updateDisplayMode() {
  const _ERenderingColorSpace space = readColourSpace();
  const bool changed = space != plan_.space;
  // The space is stored before prepare packs the colours in it. An existing CMYK transform is
  // pointed at the new space even when no design is bound.
  plan_.space = space;
  if (cmyk_ && changed) setCmykDestination();
  if (!pattern_) return;
  VEYRA_CHECK(pattern_->GetDisplayMode(&plan_.displayMode), pattern_.Get());
  VEYRA_CHECK(pattern_->GetQuickMaskDisplayMode(&plan_.quickMaskMode), pattern_.Get());
  VEYRA_CHECK(pattern_->GetOverlayCalcMethod(&plan_.method), pattern_.Get());
  prepare();
}

HRESULT CBlendRenderer::UpdateDisplayMode() {
  VEYRA_COM_TRY
  updateDisplayMode();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Changed simulation parameters alter the raster graphs, so the whole plan is rebuilt; a new CMYK
// profile only reloads the transform's source. Other events succeed without effect.
HRESULT CBlendRenderer::UpdateForEvent(_EObserverEvent u_eEvent) {
  VEYRA_COM_TRY
  if (u_eEvent == ObserverEvent_SimulationParameterChanged) {
    prepare();
  } else if (u_eEvent == ObserverEvent_CMYKProfileChanged && pattern_) {
    if (!cmyk_) createCmykTransform();
    loadCmykSource();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBlendRenderer::SetBlendPreprocessor(short shPackageNr, int inModelNr, IBlendPreprocessor* pPreprocessor) {
  const ComPtr<IBlendPreprocessor> held(pPreprocessor);
  // Declared before the guard, so it is destroyed after the lock is released: if this was the last
  // reference to the old preprocessor, its destruction does not run under the lock.
  ComPtr<IBlendPreprocessor> previous;
  std::lock_guard g(preprocessorLock_);
  blendPackage_ = shPackageNr;
  blendScreen_ = inModelNr;
  previous = std::exchange(blendPreprocessor_, held);
  return S_OK;
}

// One line of values of the preprocessor's own screen through it; any other screen, or values
// of another size than 8 or 12 bits, stay as they are.
HRESULT CBlendRenderer::ApplyPreprocessor(void* pvValues, unsigned char* u_pl08QuickMaskValues,
                                          unsigned int u_uiNrOfValues, short shPackageNr, int inScreenNr,
                                          int iBytesPerPixels) {
  VEYRA_COM_TRY
  ComPtr<IBlendPreprocessor> preprocessor;
  {
    // The lock covers only the comparison and the taking of a reference; the call to Do runs
    // outside it, so a long run does not hold up the setters or other tiles.
    std::lock_guard g(preprocessorLock_);
    if (shPackageNr != blendPackage_ || inScreenNr != blendScreen_) return S_OK;
    preprocessor = blendPreprocessor_;
  }
  if (!preprocessor || (iBytesPerPixels != 1 && iBytesPerPixels != 2)) return S_OK;
  const int n = static_cast<int>(u_uiNrOfValues);
  VEYRA_CHECK(preprocessor->Do(pvValues, n, n, 1, iBytesPerPixels, u_pl08QuickMaskValues, n, 0, 0), preprocessor.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The values are stored as they come. checkBlendBuffers refuses negative ones, or an offset larger
// than its extension, once a tile with a quick mask is drawn.
HRESULT CBlendRenderer::SetQuickMaskInfo(int inOffsetX, int inOffsetY, int u_inExtendX, int u_inExtendY) {
  plan_.quickOffsetX = inOffsetX;
  plan_.quickOffsetY = inOffsetY;
  plan_.quickExtendX = u_inExtendX;
  plan_.quickExtendY = u_inExtendY;
  return S_OK;
}

HRESULT CBlendRenderer::SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor* pProcessor) {
  VEYRA_COM_TRY
  simulation_ = pProcessor;
  readPreview();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBlendRenderer::GetRasterSimulationPreprocessor(IRasterSimulationPreprocessor** pProcessor) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pProcessor);
  *pProcessor = simulation_.Get();
  // The caller receives a reference of its own and has to release it; without a bound preprocessor
  // it gets null.
  if (*pProcessor) (*pProcessor)->AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBlendRenderer::SetRasterSimulationScreen(unsigned short u_usScreenNr) {
  VEYRA_COM_TRY
  simulationScreen_ = static_cast<short>(u_usScreenNr);
  readPreview();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBlendRenderer::SetFlashDisplayMode(char u_boMode) {
  VEYRA_COM_TRY
  plan_.flashDisplay = u_boMode != 0;
  // The flash limits are computed only while the flag is set, so switching it on needs a new
  // preparation.
  prepare();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBlendRenderer::SetBrevannicPreprocessor(IBrevannicPreprocessor* pProcessor) {
  // Binding alone changes no table: the graph of this preprocessor is read in prepare, for the
  // density tables and the flash limits of its screen. The same holds for the screen number set
  // below.
  output_ = pProcessor;
  return S_OK;
}

HRESULT CBlendRenderer::GetBrevannicPreprocessor(IBrevannicPreprocessor** pProcessor) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(pProcessor);
  *pProcessor = output_.Get();
  if (*pProcessor) (*pProcessor)->AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBlendRenderer::SetBrevannicScreen(unsigned short u_usScreenNr) {
  outputScreen_ = static_cast<short>(u_usScreenNr);
  return S_OK;
}

HRESULT CBlendRenderer::GetBrevannicScreen(unsigned short* u_pusScreenNr) {
  VEYRA_COM_TRY
  put(u_pusScreenNr, static_cast<unsigned short>(outputScreen_));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering

using veyra::rendering::CBlendRenderer;
VEYRA_REGISTER_CLASS(CBlendRenderer, "{3919D440-87A5-4130-8006-56D880BBF518}", "Rendering.BlendRenderer.1",
                     "Rendering.BlendRenderer", "")
