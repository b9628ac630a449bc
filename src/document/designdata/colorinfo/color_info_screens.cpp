// Screens and masks of the colour information: each change keeps the screen and mask
// information, every colorway and the image models of the packages in step.
#include <cstring>
#include <memory>

#include "document/designdata/colorinfo/color_info.h"
#include "document/designdata/error_numbers.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/output_param.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::designdata {

namespace {

// Adds, duplicates and removes screens and masks by changing several stores together: image models
// in the package containers, the screen or mask header, the colorways and the counters screens_
// and masks_. Screen arguments are checked first, then the design hears that a change is coming,
// and models are created before the header records their positions. A new entry takes the old
// counter value as its number, so the counter rises only once the entry is in place. Removal
// deletes models before the header entries that locate them, and observers receive the numbers
// involved.
constexpr unsigned short kNoModel = 0xFFFF;

// Without a settings object the answer is yes, because the flag starts at 1 and is then never
// overwritten.
bool useCompression() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  char use = 1;
  if (settings) VEYRA_CHECK(settings->GetUseCompression(&use), settings.Get());
  return use != 0;
}

template <class T>
using TaskPtr = std::unique_ptr<T, void (*)(void*)>;

// Takes ownership of an array allocated with CoTaskMemAlloc and frees it at the end of the scope,
// also when a later check throws. A null pointer is fine, since unique_ptr does not call its
// deleter for it.
template <class T>
TaskPtr<T> held(T* p) {
  return TaskPtr<T>(p, &CoTaskMemFree);
}

}  // namespace

// Chooses the pixel format: 4096 shades need the L12 type, while 2 and 256 shades share L08.
// HalftoneMode_2 with CompressMode_Compressed gives L08Compressed, for example, and
// CompressMode_Default leaves the choice to the general settings.
_EPixmapType CColorInfo::pixmapTypeFor(int halftone, _ECompressMode compress) const {
  if (halftone != HalftoneMode_2 && halftone != HalftoneMode_256 && halftone != HalftoneMode_4096)
    VEYRA_THROW(err::PixelTypeNotValid);
  const bool compressed = compress == CompressMode_Default ? useCompression() : compress == CompressMode_Compressed;
  if (halftone == HalftoneMode_4096) return compressed ? PixmapType_L12Compressed : PixmapType_L12Expanded;
  return compressed ? PixmapType_L08Compressed : PixmapType_L08Expanded;
}

// Same as the call below, with the compression left to the general settings.
HRESULT CColorInfo::AddScreen(_EHalftoneMode u_eHalftoneMode, IBaseColor* u_pIBaseColor, unsigned int u_uiFillColor,
                              unsigned short u_usPackageNr, char u_boIntoColorInfo, unsigned short u_usScreenNr,
                              int u_inPosition, char u_boImageModel, char u_boBackground,
                              _ECMYKProperty u_eCMYKProperty, char boVirtual) {
  return AddScreenAndForceCompressMode(u_eHalftoneMode, u_pIBaseColor, u_uiFillColor, u_usPackageNr, u_boIntoColorInfo,
                                       u_usScreenNr, u_inPosition, u_boImageModel, u_boBackground, CompressMode_Default,
                                       u_eCMYKProperty, boVirtual);
}

HRESULT CColorInfo::AddScreenAndForceCompressMode(_EHalftoneMode u_eHalftoneMode, IBaseColor* u_pIBaseColor,
                                                  unsigned int u_uiFillColor, unsigned short u_usPackageNr,
                                                  char u_boIntoColorInfo, unsigned short u_usScreenNr, int u_inPosition,
                                                  char u_boImageModel, char u_boBackground,
                                                  _ECompressMode u_eCompressMode, _ECMYKProperty u_eCMYKProperty,
                                                  char boVirtual) {
  VEYRA_COM_TRY
  addScreen({u_eHalftoneMode, u_pIBaseColor, u_uiFillColor, u_usPackageNr, u_boIntoColorInfo != 0, u_usScreenNr,
             u_inPosition, u_boImageModel != 0, u_boBackground != 0, u_eCompressMode, u_eCMYKProperty, boVirtual != 0});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CColorInfo::addScreen(const ScreenArgs& a) {
  if (a.package == 0 && screens_ >= kMaxScreens) VEYRA_THROW(err::TooManyScreens);
  // Outside package 0 a screen exists only through its image model, so adding one without a model
  // is refused.
  if (a.package != 0 && !a.imageModel) VEYRA_THROW(err::ModelNotRemovable);
  // Without intoColorInfo the number names an existing screen, so it must lie below screens_.
  if (!a.intoColorInfo && a.screen != 0 && a.screen >= screens_) VEYRA_THROW(err::ModelNotRemovable);
  if (a.package >= packageCount()) VEYRA_THROW(err::PackageOutOfRange);
  // Comes after the argument checks, so a rejected call announces no change.
  informDesign(ObserverEvent_BeforeDocChanged);

  // A screen can have a model in package 0 and another in the target package, at different
  // positions. The marker 0xFFFF stands for a model that was not created.
  unsigned short modelIn0 = kNoModel, modelInPackage = kNoModel;
  if (a.imageModel) {
    _EPixmapType type = PixmapType_L08Compressed;
    if (a.intoColorInfo) {
      type = pixmapTypeFor(a.halftone, a.compress);
    } else {
      // The screen exists already, so its new model copies the pixmap type of the model in package
      // 0; halftone and compression arguments play no part here.
      short position = -1;
      VEYRA_CHECK(screenInfo()->GetImageModelPosition(a.screen, 0, &position), &screenHeader());
      const auto c0 = container(0);
      ComPtr<IImageModel> model;
      VEYRA_CHECK(c0->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)), c0.Get());
      if (!model) VEYRA_THROW(err::ModelNotRemovable);
      VEYRA_CHECK(model->GetPixmapType(&type), model.Get());
    }
    // A new screen that belongs to another package also gets a model in package 0, because the
    // header entry made below records the position there.
    if (a.package != 0 && a.intoColorInfo) {
      const auto c0 = container(0);
      VEYRA_CHECK(c0->AddModel(type, ModelType_Screen, a.fill, &modelIn0, 1), c0.Get());
    }
    const auto c = container(a.package);
    VEYRA_CHECK(c->AddModel(type, ModelType_Screen, a.fill, &modelInPackage, a.isVirtual ? 1 : 0), c.Get());
    // For package 0 both positions mean the same model.
    if (a.package == 0) modelIn0 = modelInPackage;
  }

  unsigned short screen = a.screen;
  bool cmykIndexSet = false;
  if (a.package == 0 || a.intoColorInfo) {
    // The header and every colorway must grow together, as they are all addressed by the same
    // screen number.
    VEYRA_CHECK(screenHeader().AddScreen(a.halftone, modelIn0), &screenHeader());
    for (unsigned short c = 0; c < colorways_; ++c) {
      IColorwayHeader& cw = colorway(c);
      VEYRA_CHECK(cw.AddScreen(a.color), &cw);
      // Position -1 leaves the new entry where the colorway appended it.
      if (a.position != -1) moveNewScreen(cw, a.position);
    }
    cmykIndexSet = a.cmyk != CMYKProperty_None;
    // The number of the new screen is the old count: with screens_ at 4 it becomes screen 4 and
    // the count rises to 5. moveNewScreen above also relies on the count not having been raised
    // yet.
    screen = screens_;
    applyColor(screen);
    ++screens_;
  }
  // Package 0 needs no such link, since the header received its model position directly.
  if (a.package != 0) VEYRA_CHECK(screenInfo()->AddScreenToPackage(screen, a.package, modelInPackage), &screenHeader());
  overlayInitialize();

  // Record for the observers: package, screen and position as two bytes each, the intoColorInfo
  // flag in byte 6, then the model positions in the target package and in package 0. A position of
  // -1 arrives as 0xFFFF.
  unsigned char data[12] = {};
  const auto position = static_cast<unsigned short>(a.position & 0xFFFF);
  std::memcpy(data, &a.package, 2);
  std::memcpy(data + 2, &screen, 2);
  std::memcpy(data + 4, &position, 2);
  data[6] = a.intoColorInfo ? 1 : 0;
  std::memcpy(data + 8, &modelInPackage, 2);
  std::memcpy(data + 10, &modelIn0, 2);
  informOwn(ObserverEvent_AddScreen, data, sizeof data);
  if (!a.background) setModified();
  // Selection follows the AddScreen notification, so observers know the screen before they hear
  // about its state.
  selectNewScreen(a, screen);
  if (cmykIndexSet) VEYRA_CHECK(screenInfo()->SetCMYKProperty(screen, a.cmyk, 1, 0), &screenHeader());
}

// The new entry was appended behind the screens (or behind the background with blotch).
void CColorInfo::moveNewScreen(IColorwayHeader& cw, int position) {
  // With screens_ at 4 the new entry is taken from place 4, or from place 5 if there is a blotch
  // and the last entry of the inverse sequence is not in its natural place.
  unsigned short from = screens_;
  char blotch = 0;
  VEYRA_CHECK(cw.GetBlotch(&blotch), &cw);
  if (blotch) {
    unsigned short count = 0;
    unsigned short* inverse = nullptr;
    VEYRA_CHECK(cw.GetSequenceInverse(0, &count, &inverse, 1), &cw);
    const auto hold = held(inverse);
    if (count > 0 && inverse && inverse[count - 1] != count - 1) from = static_cast<unsigned short>(screens_ + 1);
  }
  VEYRA_CHECK(cw.ChangeSequence(from, static_cast<unsigned short>(position), 0), &cw);
}

// Applies to one new screen what a mode change applies to existing ones. The steps run in sequence
// and a later one overrides an earlier one, so a virtual screen ends in Ignore even after being
// set to Off.
void CColorInfo::selectNewScreen(const ScreenArgs& a, unsigned short screen) {
  // A new screen created through another package also exists in package 0, so both places get the
  // same state.
  const bool both = a.package != 0 && a.intoColorInfo;
  auto both_ = [&](_ESelectStatus s) {
    if (both) selectScreen(0, screen, s, true);
    selectScreen(a.package, screen, s, true);
  };
  if (mode_ & (ColorInfoMode_PluginDst | ColorInfoMode_PluginNoScreens)) both_(SelectStatus_Ignore);
  if ((mode_ & ColorInfoMode_PluginNoFulltone) && a.halftone == HalftoneMode_2) both_(SelectStatus_Ignore);
  if ((mode_ & ColorInfoMode_PluginNoHalftone) && a.halftone == HalftoneMode_256) both_(SelectStatus_Ignore);
  // A picture selected in any package is enough to make the new screen start as Off.
  if ((mode_ & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge)) && anyPictureSelected())
    selectScreen(a.package, screen, SelectStatus_Off, true);
  if ((mode_ & ColorInfoMode_DeactivateVectorScreens) && a.isVirtual)
    selectScreen(a.package, screen, SelectStatus_Ignore, true);
}

// For package 0 the screen disappears from the whole colour information; for another package only
// that package's image model goes, and the screen keeps its number and its colours.
HRESULT CColorInfo::RemoveScreen(unsigned short u_usPackageNr, unsigned short u_usScreenNr) {
  VEYRA_COM_TRY
  if (u_usScreenNr == 0 || u_usScreenNr >= screens_) VEYRA_THROW(err::ModelNotRemovable);
  if (u_usPackageNr >= packageCount()) VEYRA_THROW(err::PackageOutOfRange);
  informDesign(ObserverEvent_BeforeDocChanged);
  if (u_usPackageNr != 0) {
    short model = -1;
    VEYRA_CHECK(screenInfo()->GetImageModelPosition(u_usScreenNr, u_usPackageNr, &model), &screenHeader());
    // A negative position means the package has no model for this screen, so there is nothing to
    // remove.
    if (model >= 0) {
      const auto c = container(u_usPackageNr);
      VEYRA_CHECK(c->RemoveModel(static_cast<unsigned short>(model)), c.Get());
    }
  } else {
    removeScreenOfColorInfo(u_usScreenNr);
  }
  unsigned short cmyks = 0;
  VEYRA_CHECK(screenHeader().GetNrOfCMYKs(&cmyks), &screenHeader());
  // Once no CMYK entries are left, the embedded CMYK profile is deleted too. A design that yields
  // no profile object is passed over.
  if (cmyks == 0) {
    ComPtr<IZizEmbeddedProfile> profile;
    const HRESULT hr = design().GetProfile(profile.ReleaseAndGetAddressOf());
    if (patternCarries(hr)) VEYRA_CHECK(hr, &design());
    if (profile) VEYRA_CHECK(profile->DeleteCMYKProfile(), profile.Get());
  }
  applyColors();
  unsigned short data[2] = {u_usPackageNr, u_usScreenNr};
  informOwn(ObserverEvent_RemoveScreen, data, sizeof data);
  overlayInitialize();
  setModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CColorInfo::removeScreenOfColorInfo(unsigned short screen) {
  unsigned short packages = packageCount();
  // The index advances only when the package stays. If package 1 of 3 is removed, the former
  // package 2 becomes 1 and is examined next at the same index.
  for (unsigned short p = 0; p < packages;) {
    short model = -1;
    VEYRA_CHECK(screenInfo()->GetImageModelPosition(screen, p, &model), &screenHeader());
    // Package 0 is never a candidate for removal, even if this screen is its only content.
    if (p > 0 && model >= 0) {
      unsigned short pictures = 0, screensInP = 0;
      const auto c = container(p);
      VEYRA_CHECK(c->GetNrOfPictures(&pictures, 0), c.Get());
      VEYRA_CHECK(screenHeader().GetNrOfScreens(p, &screensInP), &screenHeader());
      if (pictures == 0 && screensInP == 1) {
        // The package holds nothing else: it goes, and the packages behind it move down.
        const HRESULT hr = design().RemovePackage(p);
        // If this test fails, the package is kept and the code falls through to removing just the
        // model.
        if (patternCarries(hr)) {
          VEYRA_CHECK(hr, &design());
          --packages;
          continue;
        }
      }
    }
    if (model >= 0) {
      const auto c = container(p);
      VEYRA_CHECK(c->RemoveModel(static_cast<unsigned short>(model)), c.Get());
    }
    ++p;
  }
  // The header entry goes after the models, because the loop above needs it to find their
  // positions. The count is lowered last, when the header and every colorway have dropped the
  // screen.
  VEYRA_CHECK(screenHeader().RemoveScreen(screen), &screenHeader());
  for (unsigned short c = 0; c < colorways_; ++c) VEYRA_CHECK(colorway(c).RemoveScreen(screen), &colorway(c));
  --screens_;
}

// Creates a fresh screen through addScreen and then copies colours, states and screen information
// over. Screen 0 cannot be duplicated.
HRESULT CColorInfo::DuplicateScreen(unsigned short u_usSrcScreenNr, short u_shPosition, unsigned short u_usPackageNr) {
  VEYRA_COM_TRY
  if (u_usSrcScreenNr == 0 || u_usSrcScreenNr >= screens_) VEYRA_THROW(err::ModelNotRemovable);
  informDesign(ObserverEvent_BeforeDocChanged);
  unsigned short shades = 0;
  VEYRA_CHECK(screenInfo()->GetNrOfShades(u_usSrcScreenNr, &shades), &screenHeader());
  const ComPtr<IBaseColor> color = colorOf(current_, u_usSrcScreenNr);
  addScreen({static_cast<_EHalftoneMode>(shades), color.Get(), 0, u_usPackageNr, true, 0, u_shPosition, true, false,
             CompressMode_Default, CMYKProperty_None, false});
  // addScreen has just raised the count, so the copy is the last number: with 5 screens before the
  // call it is screen 5.
  const auto copy = static_cast<unsigned short>(screens_ - 1);
  // addScreen gave the copy the colour of the current colorway everywhere, so each colorway now
  // copies its own colour from the source.
  for (unsigned short c = 0; c < colorways_; ++c) {
    const auto colors = colorsOf(c);
    ComPtr<IBaseColor> source;
    VEYRA_CHECK(colors->GetColor(u_usSrcScreenNr, source.ReleaseAndGetAddressOf()), colors.Get());
    VEYRA_CHECK(colors->CopyColorFrom(copy, source.Get()), colors.Get());
    unsigned short count = 0;
    _UIModelProperties* props = nullptr;
    VEYRA_CHECK(colors->GetScreenProperties(u_usSrcScreenNr, &count, &props), colors.Get());
    const auto hold = held(props);
    for (unsigned short i = 0; props && i < count; ++i)
      if (props[i].eSelectedStatus == SelectStatus_Ignore) props[i].eSelectedStatus = SelectStatus_On;
    VEYRA_CHECK(colors->SetScreenProperties(copy, count, props), colors.Get());
  }
  // Follows the colour copy and works by number, so it needs the copy to exist in the screen
  // header already.
  takeOverScreenInfo(u_usSrcScreenNr, copy);
  overlayInitialize();
  informOwn(ObserverEvent_CopyScreen, &u_usSrcScreenNr, 2);
  setModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The copy's screen information takes over the source's, in the order the setters expect.
void CColorInfo::takeOverScreenInfo(unsigned short s, unsigned short d) {
  const auto info = screenInfo();
  IScreenInfo* i = info.Get();
  auto check = [&](HRESULT hr) { VEYRA_CHECK(hr, i); };
  QString customer, name;
  _ETypeOfOutputDevice device{};
  check(i->GetProductionName(s, &customer, &name));
  check(i->GetTypeOfDevice(s, &device));
  check(i->SetProductionNameAndDevice(d, device, customer, name));
  char flag = 0;
  check(i->IsSelectedForPrinting(s, &flag));
  check(i->SelectForPrinting(d, flag));
  check(i->GetPPApproved(s, &flag));
  check(i->SetPPApproved(d, flag));
  _EScreenType type{};
  unsigned int mesh = 0;
  check(i->GetScreenType(s, &type));
  check(i->GetMesh(s, &mesh));
  check(i->SetScreen(d, type, mesh));
  double open = 0;
  check(i->GetMeshlow(s, &open));
  check(i->SetMeshlow(d, open));
  // Protect and mark tables exist once per transparency value, so both are copied for 0 and for 1.
  for (const char transparency : {char(0), char(1)}) {
    int size = 0;
    char* table = nullptr;
    check(i->GetProtect(s, transparency, &size, &table));
    const auto protect = held(table);
    check(i->SetProtect(d, transparency, size, table));
    // The pointer is cleared because the protect table already has an owner; if the next getter
    // left it untouched, two owners would free the same memory.
    table = nullptr;
    check(i->GetMark(s, transparency, &size, &table));
    const auto mark = held(table);
    check(i->SetMark(d, transparency, size, table, 0));
  }
  // Both output parameter sets are copied by content, so source and copy keep separate objects.
  for (const bool endless : {true, false}) {
    ComPtr<IOutputParam> from, to;
    const HRESULT hf = endless ? i->GetEndless(s, &from) : i->GetNoneEndless(s, &from);
    const HRESULT ht = endless ? i->GetEndless(d, &to) : i->GetNoneEndless(d, &to);
    // Screens that do not hold their sets as components yet have nothing to copy.
    if (hf == E_NOTIMPL || ht == E_NOTIMPL) continue;
    check(hf);
    check(ht);
    if (from && to) VEYRA_CHECK(from->CopyTo(to.Get()), from.Get());
  }
  check(i->GetShowProtect(s, &flag));
  check(i->SetShowProtect(d, flag));
  check(i->GetShowMark(s, &flag));
  check(i->SetShowMark(d, flag, 0));
  check(i->GetSimulationStatus(s, &flag));
  check(i->SetSimulationStatus(d, flag));
  check(i->GetSimulationName(s, &customer, &name));
  check(i->SetSimulationName(d, customer, name));
  char rasterStatus = 0;
  double angle = 0, size = 0, level = 0;
  _ERasterMode rasterMode{};
  int low = 0, high = 0;
  check(i->GetRasterSimulationParameter(s, &rasterStatus, &angle, &size, &rasterMode, &level, &low, &high));
  check(i->SetRasterSimulationParameter(d, rasterStatus, angle, size, rasterMode, level, low, high));
  _ERasterGraphMode graphMode{};
  check(i->GetSimRasterGraphMode(s, &graphMode));
  check(i->SetSimRasterGraphMode(d, graphMode));
  int graphSize = 0;
  unsigned short* graph = nullptr;
  check(i->GetSimRasterGraph(s, &graphSize, &graph));
  const auto graphHeld = held(graph);
  // A source without a raster graph leaves the setter uncalled, so the copy keeps what it has.
  if (graph) check(i->SetSimRasterGraph(d, graphSize, graph));
  unsigned short points = 0;
  unsigned short* spline = nullptr;
  check(i->GetSimSplinePointsForRaster(s, &points, &spline));
  const auto splineHeld = held(spline);
  check(i->SetSimSplinePointsForRaster(d, points, spline));
  char contour = 0;
  double widening = 0;
  check(i->GetContourSimulationParameter(s, &contour, &widening));
  check(i->SetContourSimulationParameter(d, contour, widening));
  _EProductionPreProcessing pre{};
  check(i->GetProductionPreProcessing(s, &pre));
  check(i->SetProductionPreProcessing(d, pre));
}

HRESULT CColorInfo::AddMask(_EModelType u_eMaskType, unsigned int u_uiFillColor, short u_shPackageNrForAlphaMask,
                            char boVirtual) {
  VEYRA_COM_TRY
  informDesign(ObserverEvent_BeforeDocChanged);
  // Package -1 means that the mask belongs to no particular package; its model is then placed in
  // the container of package 0.
  const auto package = static_cast<unsigned short>(u_shPackageNrForAlphaMask == -1 ? 0 : u_shPackageNrForAlphaMask);
  // Masks get the 256-shade format, with compression as set in the general settings.
  const _EPixmapType type = pixmapTypeFor(HalftoneMode_256, CompressMode_Default);
  unsigned short model = 0;
  const auto c = container(package);
  VEYRA_CHECK(c->AddModel(type, u_eMaskType, u_uiFillColor, &model, boVirtual), c.Get());
  VEYRA_CHECK(maskHeader().AddMask(model), &maskHeader());
  const unsigned short mask = masks_;
  // The package number is stored as passed in, including -1, so removeMask can later find the
  // right container. A quick mask becomes the current ordinary mask instead.
  if (u_eMaskType == ModelType_AlphaMask)
    VEYRA_CHECK(maskInfo()->SetPackageNrForAlphaMask(mask, u_shPackageNrForAlphaMask), &maskHeader());
  else if (u_eMaskType == ModelType_QuickMask)
    VEYRA_CHECK(maskHeader().SetCurrentOrdinaryMask(mask), &maskHeader());
  ++masks_;
  // Record for the observers: package, mask and model position as two bytes each, then the mask
  // type from byte 8. The package is the resolved one, so -1 appears here as 0.
  unsigned char data[12] = {};
  const int type32 = u_eMaskType;
  std::memcpy(data, &package, 2);
  std::memcpy(data + 2, &mask, 2);
  std::memcpy(data + 4, &model, 2);
  std::memcpy(data + 8, &type32, 4);
  informOwn(ObserverEvent_AddMask, data, sizeof data);
  VEYRA_CHECK(design().UpdateStructForOverlayCalc(1), &design());
  setModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::RemoveMask(unsigned short u_usMaskNr) {
  VEYRA_COM_TRY
  removeMask(u_usMaskNr, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Drops the mask entry while its image model stays in the container.
HRESULT CColorInfo::RemoveAlphaMaskButNotModel(unsigned short u_usMaskNr) {
  VEYRA_COM_TRY
  removeMask(u_usMaskNr, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CColorInfo::removeMask(unsigned short mask, bool withModel) {
  if (mask >= masks_) VEYRA_THROW(err::MaskOutOfRange);
  // When the model stays, this announcement is left out and the overlay update below gets 0
  // instead of 1.
  if (withModel) informDesign(ObserverEvent_BeforeDocChanged);
  const auto info = maskInfo();
  short model = -1, package = -1;
  // Position and package have to be read before the header entry goes, because they are looked up
  // by the mask number.
  VEYRA_CHECK(info->GetImageModelPosition(mask, &model), info.Get());
  VEYRA_CHECK(info->GetPackageNrForAlphaMask(mask, &package), info.Get());
  if (withModel && model >= 0) {
    // Mirrors AddMask: a mask stored with a negative package number has its model in package 0.
    const auto c = container(static_cast<unsigned short>(package < 0 ? 0 : package));
    VEYRA_CHECK(c->RemoveModel(static_cast<unsigned short>(model)), c.Get());
  }
  VEYRA_CHECK(maskHeader().RemoveMask(mask), &maskHeader());
  --masks_;
  VEYRA_CHECK(design().UpdateStructForOverlayCalc(withModel ? 1 : 0), &design());
  unsigned char data[4];
  std::memcpy(data, &mask, 2);
  // The package is passed on as stored, so a mask without a package is reported with -1, unlike in
  // the AddMask record.
  std::memcpy(data + 2, &package, 2);
  informOwn(ObserverEvent_RemoveMask, data, sizeof data);
  setModified();
}

}  // namespace veyra::designdata
