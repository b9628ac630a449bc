// The overlay of a design: its calculation method, the simulation's overlay and halftone
// objects, the stored structure and its rebuild, and the removal of a package, which
// rebuilds it; also the second display set.
#include "pattern_p.h"

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_packages_p.h"
#include "services/service_registry/service_registry.h"

namespace veyra::pattern {

// Keeps the design's overlay, halftones and stored overlay structure in step with its current
// colorway. OverlayInitialize picks the simulation for the method, makes the overlay when asked
// and goes on to HalftoneInitialize, which ends in UpdateStructForOverlayCalc, where the structure
// is rebuilt and the observers are told. Overlay and halftones are given back through simulation_,
// so both have to go before that pointer is cleared. A method that holds the Call lock can call
// another that takes it, because the mutex behind it is recursive.
HRESULT CPattern::GetOverlayCalcMethod(_EOverlayCalcMethod* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  *out = overlayMethod_;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetAlternativeOverlayCalcMethod(_EOverlayCalcMethod* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  *out = alternativeOverlayMethod_;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The simulation published for the method makes the overlay and the halftones; without one
// (alpha blending) only the structure is rebuilt.
HRESULT CPattern::OverlayInitialize(char create) {
  VEYRA_COM_TRY
  Call call(*this);
  // Tested before anything changes: a refresh (create is 0) needs the overlay of an earlier
  // creating call.
  if (!create && !overlay_ && overlayMethod_ == OverlayCalcMethod_XYZ_Remission && simulation_)
    VEYRA_THROW(err::NoOverlayObject);
  // Has to come before simulation_ is replaced, since the old objects are given back through the
  // old pointer.
  if (create) VEYRA_CHECK(OverlayDestroy(), static_cast<IPattern*>(this));
  simulation_ = DllGetSimulation(overlayMethod_);
  if (create && simulation_) {
    ICOMOverlay* made = nullptr;
    VEYRA_CHECK(simulation_->createOverlay(&made), simulation_);
    // Attach takes over the reference that createOverlay handed out, without adding one.
    overlay_.Attach(made);
  }
  // Comes after the overlay is in place, because each new halftone is set on it.
  VEYRA_CHECK(HalftoneInitialize(), static_cast<IPattern*>(this));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CPattern::destroyHalftones() {
  std::vector<ComPtr<ICOMHalftone>> gone;
  // The member is emptied before the first call that can fail, so a failure halfway cannot lead to
  // a halftone being given back twice. Slots filled without a simulation are null and are skipped.
  gone.swap(halftones_);
  if (!simulation_) return;
  for (const ComPtr<ICOMHalftone>& h : gone)
    if (h) VEYRA_CHECK(simulation_->destroyHalftone(h.Get()), simulation_);
}

HRESULT CPattern::OverlayDestroy() {
  VEYRA_COM_TRY
  Call call(*this);
  // A repeated call ends here, since the first one cleared simulation_.
  if (!simulation_) return S_OK;
  // Halftones go while simulation_ is still set; without it destroyHalftones would only drop the
  // references.
  destroyHalftones();
  if (overlay_) {
    // Moved into a local first, so that overlay_ is already empty if destroyOverlay fails.
    const ComPtr<ICOMOverlay> overlay = std::move(overlay_);
    VEYRA_CHECK(simulation_->destroyOverlay(overlay.Get()), simulation_);
  }
  simulation_ = nullptr;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// One halftone per screen of the current colorway (the background among them without
// blotch), with the screen's colour and property, on the overlay's layer of that screen.
HRESULT CPattern::HalftoneInitialize() {
  VEYRA_COM_TRY
  Call call(*this);
  destroyHalftones();
  if (const ComPtr<IColorwayHeader> cw = currentColorwayHeaderIfAny()) {
    unsigned short screens = 0;
    char blotch = 0;
    VEYRA_CHECK(cw->GetNrOfScreens(&screens, &blotch), cw.Get());
    // With 5 screens reported and no blotch there are 6 slots, 0 to 5; with a blotch there are 5.
    const std::size_t count = checkedCount(static_cast<std::size_t>(screens) + (blotch ? 0 : 1), kMaxSequence);
    const ComPtr<IColorwayColor> colours = simulation_ ? currentColorwayColor() : ComPtr<IColorwayColor>();
    for (std::size_t i = 0; i < count; ++i) {
      ComPtr<ICOMHalftone> halftone;
      if (simulation_) {
        const auto screen = static_cast<unsigned short>(i);
        float xyz[3] = {};
        VEYRA_CHECK(colours->GetXYZColor(screen, &xyz[0], &xyz[1], &xyz[2]), colours.Get());
        ComPtr<IBaseColor> colour;
        VEYRA_CHECK(colours->GetColor(screen, colour.ReleaseAndGetAddressOf()), colours.Get());
        // A screen without a colour object keeps BCP_None.
        _EBaseColorProperties property = BCP_None;
        if (colour) VEYRA_CHECK(colour->GetProperty(&property), colour.Get());
        ICOMHalftone* made = nullptr;
        VEYRA_CHECK(simulation_->createHalftone(&made), simulation_);
        halftone.Attach(made);
        halftones_.push_back(halftone);  // given back by destroyHalftones from here on
        VEYRA_CHECK(halftone->setXYZ(xyz), halftone.Get());
        VEYRA_CHECK(halftone->setProperty(property), halftone.Get());
        if (overlay_) VEYRA_CHECK(overlay_->setHalftoneCalculator(static_cast<int>(i), halftone.Get()), overlay_.Get());
      } else {
        // An empty slot keeps halftones_ as long as the screen count, so GetHalftoneCalc answers a
        // valid screen with null and S_OK under alpha blending instead of an error.
        halftones_.push_back(halftone);
      }
    }
  }
  // Runs without a colorway too, which leaves the stored structure empty and still tells the
  // observers.
  VEYRA_CHECK(UpdateStructForOverlayCalc(1), static_cast<IPattern*>(this));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A screen past the halftone slots is error 8.
HRESULT CPattern::GetHalftoneCalc(unsigned short screen, IUnknown** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  Call call(*this);
  currentColorwayColor();
  if (screen >= halftones_.size()) VEYRA_THROW(err::ValueOutOfKind);
  *out = halftones_[screen].Get();
  // The caller gets a reference of its own.
  if (*out) (*out)->AddRef();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetOverlayCalc(IUnknown** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  *out = overlay_.Get();
  if (*out) (*out)->AddRef();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::UpdateStructForOverlayCalc(char sendEvent) {
  VEYRA_COM_TRY
  Call call(*this);
  // Emptied first: if the build throws, no layers of the former state remain.
  overlayLayers_ = OverlayLayers{};
  if (header_ && currentColorwayHeaderIfAny()) overlayLayers_ = buildOverlay(currentColorway(), false);
  // While the view update is off the structure is still rebuilt, but silently; EnableUpdateView
  // sends the two events later.
  if (sendEvent && updateView_) {
    inform(ObserverEvent_AddItemsToOverlayStruct, nullptr, 0);
    inform(ObserverEvent_OverlayStructChanged, nullptr, 0);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The counts must describe the given array: groups within the whole, none negative.
HRESULT CPattern::SetStructForOverlayCalc(int entire, int screen, int picture, int mask, _structOverlayCalc* entries) {
  VEYRA_COM_TRY
  Call call(*this);
  // The sum is made in long long, as three large ints could overflow. It may stay below entire,
  // the rest being alpha masks: 7 entries with 4 screens, 1 picture and 1 mask leave 1.
  if (entire < 0 || screen < 0 || picture < 0 || mask < 0 || static_cast<long long>(screen) + picture + mask > entire ||
      (entire > 0 && !entries))
    VEYRA_THROW(CVeyraException::NullPointer);
  // Filled aside and moved in at the end, so a failed allocation leaves the stored structure as it
  // was.
  OverlayLayers given;
  given.entries.assign(entries, entries + entire);
  given.screen = screen;
  given.picture = picture;
  given.mask = mask;
  overlayLayers_ = std::move(given);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetLengthsOfStructForOverlay(int* entire, int* screen, int* picture, int* mask) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(entire);
  VEYRA_REQUIRE_OUT(screen);
  VEYRA_REQUIRE_OUT(picture);
  VEYRA_REQUIRE_OUT(mask);
  Call call(*this);
  *entire = static_cast<int>(overlayLayers_.entries.size());
  *screen = overlayLayers_.screen;
  *picture = overlayLayers_.picture;
  *mask = overlayLayers_.mask;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetLengthOfStructForOverlay(int* entire) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(entire);
  Call call(*this);
  *entire = static_cast<int>(overlayLayers_.entries.size());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::PutAlphaMasksInStructForOverlay(char put) {
  Call call(*this);
  // Only stored here; layAlphaMasks reads it at the next build.
  alphaMasksInOverlay_ = put;
  return S_OK;
}

HRESULT CPattern::EnableUpdateView(char enable) {
  VEYRA_COM_TRY
  Call call(*this);
  // Only the change from off to on sends the events, once, however many rebuilds went by in
  // between.
  if (!updateView_ && enable) {
    inform(ObserverEvent_AddItemsToOverlayStruct, nullptr, 0);
    inform(ObserverEvent_OverlayStructChanged, nullptr, 0);
  }
  updateView_ = enable;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::IsUpdateViewEnabled(char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  *out = updateView_;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::RemovePackage(unsigned short package) {
  VEYRA_COM_TRY
  Call call(*this);
  // Package 0, the main package, cannot be removed. With packages_ at 3, only 1 and 2 pass.
  if (package == 0 || package >= packages_) VEYRA_THROW(err::PackageOutOfRange);
  if (!header_) VEYRA_THROW(CVeyraException::Unexpected);
  inform(ObserverEvent_BeforeDocChanged, nullptr, 0);
  VEYRA_CHECK(header_->RemoveImageModelContainer(package), header_.get());
  // The argument 0 keeps the existing overlay and renews the halftones and the structure.
  VEYRA_CHECK(OverlayInitialize(0), static_cast<IPattern*>(this));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetAlternativeBlendOpacity(unsigned short opacity) {
  alternativeOpacity_ = opacity;
  return S_OK;
}

HRESULT CPattern::SetAlternativeDisplayMode(_EDisplayMode mode) {
  alternativeMode_ = mode;
  // Both overlay modes share one method and every other mode blends. Nothing is rebuilt and no
  // event is sent.
  alternativeOverlayMethod_ = (mode == DisplayMode_Overlay || mode == DisplayMode_OverlaySimulation)
                                  ? OverlayCalcMethod_XYZ_Remission
                                  : OverlayCalcMethod_AlphaBlend;
  return S_OK;
}

}  // namespace veyra::pattern
