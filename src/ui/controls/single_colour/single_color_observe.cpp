// The single colour field and its design: attaching, the picture requirement, and the
// reactions to the design, its colour information, the cursor manager, the colour model and
// the spectrophotometer.
#include <QToolButton>
#include <cstring>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/spectro_photometer.h"
#include "funclib/colour_conversion/colour_space.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/cursor_manager.h"
#include "single_color_ctrl.h"

namespace veyra::controls::huemark {

using Observer = CObserverImpl<CSingleColorCtrl>;

// The flag mirrors the registration: a repeated request does nothing, so registrations cannot pile
// up. It is passed by reference and written last, after the observer list has been changed.
void CSingleColorCtrl::observe(IUnknown* watched, bool& flag, bool on) {
  if (!watched || on == flag) return;
  if (on)
    AddObserverTo(watched, 1);
  else
    RemoveObserverFrom(watched, 1);
  flag = on;
}

// Unregistering needs the pointers, so both observers are removed before the references are
// dropped. The call may be repeated, as empty pointers are skipped.
void CSingleColorCtrl::releaseDesign() {
  if (info_) observe(info_.Get(), observingInfo_, false);
  if (design_) observe(design_.Get(), observingDesign_, false);
  info_.Reset();
  design_.Reset();
}

HRESULT CSingleColorCtrl::SetPattern(IPattern* design) {
  VEYRA_COM_TRY
  const ComPtr<IPattern> held(design);
  // The same design again changes nothing, and neither does null when none is attached. reactTo
  // can thus pass null for the design and for its colour information without the work being done
  // twice.
  if (design == design_.Get()) return S_OK;
  releaseDesign();
  if (!design) {
    setPipettePicture();
    return S_OK;
  }
  design_ = held;
  observe(design, observingDesign_, true);
  VEYRA_CHECK(design->GetColorInfo(info_.ReleaseAndGetAddressOf()), design);
  if (info_) observe(info_.Get(), observingInfo_, true);
  // observingCursor_ also decides whether the pipette is visible and enabled, so it has to be
  // settled before setPipettePicture runs below.
  observe(GCursorManager::Instance()->identity(), observingCursor_, style_ & SCStyle_Pipette);
  // The button exists only after the first show. Until then this block is skipped, and showEvent
  // evaluates the pictures itself.
  if (pipette_) {
    pipette_->setChecked(pipetteOn_);
    evaluatePictures();
    setPipettePicture();
  }
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// Needs an attached design, since design_ is used without a test. evaluatePictures and
// removedScreen check it before they call.
int CSingleColorCtrl::picturesIn(unsigned short package) const {
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design_->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(container.Get());
  unsigned short count = 0;
  VEYRA_CHECK(container->GetNrOfPictures(&count, 0), container.Get());
  return count;
}

void CSingleColorCtrl::evaluatePictures() {
  // Without a picture requirement the field counts as fulfilled even when no design is attached.
  // In the other modes a missing design means not fulfilled.
  if (pictureMode_ == SCPictureMode_None) {
    pictureOk_ = true;
    return;
  }
  pictureOk_ = false;
  if (!design_) return;
  try {
    if (pictureMode_ == SCPictureMode_PictureInBasicPack) {
      pictureOk_ = picturesIn(0) > 0;
      return;
    }
    unsigned short packages = 0;
    VEYRA_CHECK(design_->GetNrOfPackages(&packages), design_.Get());
    bool every = true;
    // The loop stops at the first package without pictures: counts of 3, 0 and 2 end it after the
    // second package with false. A design with no packages at all leaves the result true.
    for (unsigned short p = 0; p < packages && every; ++p) every = picturesIn(p) > 0;
    pictureOk_ = every;
  } catch (const CVeyraException&) {
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
    pictureOk_ = false;
  }
}

bool CSingleColorCtrl::fromDesign(unsigned long source) const {
  return design_ && Observer::IsSameObserver(source, design_.Get());
}

bool CSingleColorCtrl::fromColourInfo(unsigned long source) const {
  return info_ && Observer::IsSameObserver(source, info_.Get());
}

HRESULT CSingleColorCtrl::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  // A notification that the guard does not let in is answered with S_OK and otherwise ignored.
  const InformedActionGuard guard(*this);
  if (!guard.entered()) return S_OK;
  VEYRA_COM_TRY
  reactTo(source, event, data, size);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CSingleColorCtrl::reactTo(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) {
  // Taken before the switch, so it holds the colour as it was when the notification arrived.
  const unsigned long shown = colour_ & 0x00FFFFFFu;
  auto changedLook = [&] {
    setPipettePicture();
    refreshTooltip();
    update();
    recordPending(__LINE__);
  };
  switch (event) {
    case ObserverEvent_Destroy:
      // The colour information belongs to the design, so the end of either one detaches both.
      if (fromDesign(source) || fromColourInfo(source)) SetPattern(nullptr);
      break;
    case ObserverEvent_BaseColorChanged:
      // A new base colour matters only while the field shows the background. A colour of its own
      // stays as it is.
      if (!fromColourInfo(source) || !bgColour_) break;
      colour_ = backgroundColour();
      xyzFromColour();
      refreshTooltip();
      update();
      recordPending(__LINE__);
      colorChanged_.fire(colour_);
      break;
    case ObserverEvent_RemoveScreen:
      if (fromColourInfo(source)) removedScreen(data, size);
      break;
    case ObserverEvent_AddPicture:
      if (!fromDesign(source)) break;
      evaluatePictures();
      put_EnableControl(enabled_, showAsEnabled_);
      break;
    case ObserverEvent_RemovePicture:
      if (fromDesign(source)) removedPicture();
      break;
    case ObserverEvent_CursorTypeChanged:
      // The eyedropper mode depends on the cursor type, so an active pipette is switched on again
      // to pick between the average and the single colour.
      if (pipetteOn_) switchPipette(true);
      break;
    case ObserverEvent_ColorInfoLoaded:
      if (!fromDesign(source)) break;
      changedLook();
      colorChanged_.fire(shown);
      break;
    case ObserverEvent_EyeDropperColorChanged: {
      std::int32_t mode = 0;
      // The mode is the first four bytes of the payload, copied because the byte pointer need not
      // be aligned. A missing or short payload leaves it at 0.
      if (data && size >= 4) std::memcpy(&mode, data, 4);
      if (fromDesign(source) && pipetteOn_ &&
          (mode == EyeDropperMode_SingleColor || mode == EyeDropperMode_SingleAverageColor))
        eyedropperTaken();
      // Runs for any source and mode: once an eyedropper colour has arrived, this field no longer
      // waits for a measurement.
      leaveSpectro();
      break;
    }
    case ObserverEvent_LumetraNewColor: measurementTaken(); break;
    case ObserverEvent_ColorModelChanged: refreshTooltip(); break;
    default: break;
  }
}

void CSingleColorCtrl::removedScreen(const unsigned char* data, int size) {
  if (!data || size < 4) return;
  unsigned short numbers[2] = {};
  // The payload holds two 16-bit numbers, the package first and then the screen.
  std::memcpy(numbers, data, 4);
  const unsigned short package = numbers[0], screen = numbers[1];
  // Package 0 in the message matches whichever package the field uses. With a key of package 3,
  // screen 5, the messages (3, 5) and (0, 5) count, while (2, 5) and (3, 4) are ignored.
  if (screen != key_.usScreenNr || (package != key_.usPackageNr && package != 0) || !design_) return;
  // While the package still has pictures, the colour itself is kept and only its link to the
  // screen is given up: it becomes a plain colour value.
  if (picturesIn(key_.usPackageNr) > 0) {
    type_ = SCColorType_ColorValue;
    setPipettePicture();
    refreshTooltip();
    update();
    recordPending(__LINE__);
    colorChanged_.fire(colour_ & 0x00FFFFFFu);
  } else if (style_ & SCStyle_BGColor) {
    put_BGColor(1);
    setPipettePicture();
    refreshTooltip();
    colorDeleted_.fire();
  }
}

void CSingleColorCtrl::removedPicture() {
  // The requirement is evaluated first and for every colour type, because the early returns below
  // would otherwise leave pictureOk_ out of date.
  evaluatePictures();
  if (type_ != SCColorType_ColorValue) return;
  if ((style_ & SCStyle_BGColor) && design_) put_BGColor(1);
  if (!(style_ & SCStyle_Pipette) || !design_) return;
  setPipettePicture();
  refreshTooltip();
  update();
  recordPending(__LINE__);
  colorChanged_.fire(colour_ & 0x00FFFFFFu);
}

void CSingleColorCtrl::eyedropperTaken() {
  // One colour ends the pipette. The flag is cleared directly, not through switchPipette, so the
  // design's eyedropper mode is not set from here.
  pipetteOn_ = false;
  if (pipette_) pipette_->setChecked(false);
  double l = 0, a = 0, b = 0;
  VEYRA_CHECK(design_->GetEyeDropperColorLab(&l, &a, &b), design_.Get());
  const std::array<float, 3> before = xyz_;
  const float lab[3] = {float(l), float(a), float(b)};
  LabToXYZ(lab, xyz_.data());
  const bool changed = before != xyz_;
  // A field showing the background has to go on even when the values are equal, because the colour
  // is now one that was picked and no longer the design's.
  if (bgColour_ || changed) {
    colourFromXyz();
    followBackground();
    shading_ = false;
    type_ = SCColorType_ColorValue;
    refreshTooltip();
    update();
    recordPending(__LINE__);
  }
  if (sendAlways_ || changed) colorChanged_.fire(colour_ & 0x00FFFFFFu);
}

void CSingleColorCtrl::measurementTaken() {
  ComPtr<ISpectroPhotoMeter> spectro;
  DllGetLumetra(spectro.ReleaseAndGetAddressOf());
  if (!spectro) return;
  unsigned long rgb = 0;
  VEYRA_CHECK(spectro->GetRGBColor(&rgb), spectro.Get());
  rgb &= 0x00FFFFFFu;
  const std::array<float, 3> before = xyz_;
  // Red sits in the lowest byte: 0x00336699 gives red 153, green 102 and blue 51.
  const float channels[3] = {float(rgb & 0xFF), float((rgb >> 8) & 0xFF), float((rgb >> 16) & 0xFF)};
  RGBToXYZ(channels, xyz_.data());
  pipetteOn_ = false;
  if (pipette_) pipette_->setChecked(false);
  const bool changed = before != xyz_;
  if (changed) {
    // The device's RGB value is stored as it came instead of being worked out again from XYZ,
    // which could round it differently.
    colour_ = rgb;
    followBackground();
    shading_ = false;
    type_ = SCColorType_ColorValue;
    refreshTooltip();
    update();
    recordPending(__LINE__);
  }
  if (sendAlways_ || changed) colorChanged_.fire(colour_ & 0x00FFFFFFu);
  // Each measurement ends the registration, so the next one needs another click on the pipette.
  leaveSpectro();
}

void CSingleColorCtrl::leaveSpectro() {
  ComPtr<ISpectroPhotoMeter> spectro;
  DllGetLumetra(spectro.ReleaseAndGetAddressOf());
  if (!spectro) {
    observingSpectro_ = false;
    return;
  }
  // The registration may have been removed by another field's pipette.
  RemoveObserverFrom(spectro.Get(), 1);
  observingSpectro_ = false;
}

}  // namespace veyra::controls::huemark
