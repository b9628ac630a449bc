// The colours of a run: the instrument's measurements, the design's eyedropper and the pick
// button, booked to the marked patch and turned into tones.
#include <QToolButton>
#include <cstdint>
#include <cstring>

#include "../user_texts.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/edit_rows.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/observer_id.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "measure_page.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/cursor_manager.h"
#include "ui/controls/graph/graph_area.h"

namespace veyra::prodcalib {
namespace {

// A COLORREF holds red in its lowest byte and blue in its third: 0xFAFFFF gives 255, 255, 250.
std::array<float, 3> channelsOf(COLORREF c) {
  return {float(c & 0xFF), float((c >> 8) & 0xFF), float((c >> 16) & 0xFF)};
}

// Null when there is no instrument or when it cannot be observed; callers test for that and carry
// on without it.
ComPtr<IObserving> instrument() {
  ComPtr<ISpectroPhotoMeter> spectro;
  DllGetLumetra(spectro.ReleaseAndGetAddressOf());
  ComPtr<IObserving> observing;
  if (spectro) queryInterface(spectro.Get(), observing.ReleaseAndGetAddressOf());
  return observing;
}

// Every registration first takes all others off: the colours go to whoever registered last.
void removeAll(IObserving* observing) {
  // An empty observer list is the normal case before the first registration and must not count as
  // an error.
  tolerating(ObserverError_NotRegistered, [&] { VEYRA_CHECK(observing->RemoveAllObservers(), observing); });
}

}  // namespace

HRESULT CPCPMeasureDlg::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IUnknown>() || riid == iid_of<IObserverSink>()) {
    *ppv = static_cast<IObserverSink*>(this);
    // No reference is added here, so this pointer does not keep the page alive. The destructor
    // takes the page off its subjects instead.
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// The id comes from the address of the IObserverSink base and therefore stays the same as long as
// the page lives.
HRESULT CPCPMeasureDlg::GetObserverID(unsigned long* id) {
  if (!id) return E_POINTER;
  *id = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(static_cast<IObserverSink*>(this)));
  return S_OK;
}

HRESULT CPCPMeasureDlg::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  // Handling a colour can raise further events, for instance by switching the eyedropper. Those
  // that arrive before the first is finished are answered with S_OK and dropped.
  if (inSink_) return S_OK;
  inSink_ = true;
  // Stays false when the body throws, because the guard keeps the exception to itself; the sender
  // then gets E_FAIL.
  bool done = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (event == ObserverEvent_LumetraNewColor) measurementTaken();
    // An eyedropper event counts only while picking, from the design observed at present, and with
    // enough data for the mode read below.
    if (event == ObserverEvent_EyeDropperColorChanged && picking_ && observedDesign_ &&
        source == observerIdOf(observedDesign_.Get()) && data && size >= int(sizeof(int))) {
      int mode = 0;
      // Copied instead of cast, since a byte pointer promises no alignment for an int.
      std::memcpy(&mode, data, sizeof mode);
      if (mode == 2 || mode == 3) eyeDropperColour();
    }
    done = true;
  });
  // Stands outside the guard, so a failed event does not leave the page deaf to later ones.
  inSink_ = false;
  return done ? S_OK : E_FAIL;
}

void CPCPMeasureDlg::observeInstrument(bool on) {
  const ComPtr<IObserving> observing = instrument();
  if (!observing) return;
  removeAll(observing.Get());
  // With on false the removal above is the whole job, and it takes off other observers too.
  if (on) VEYRA_CHECK(observing->AddObserver(this), observing.Get());
}

void CPCPMeasureDlg::leaveInstrument() {
  // Only the page's own registration: a colour field may hold the instrument now.
  const ComPtr<IObserving> observing = instrument();
  if (observing)
    tolerating(ObserverError_NotRegistered, [&] { VEYRA_CHECK(observing->RemoveObserver(this), observing.Get()); });
}

void CPCPMeasureDlg::observeDesign(bool on) {
  // Keeps the page registered once at most, however often picking is switched on.
  if (on == observingDesign_) return;
  if (on) {
    // The design is kept in a member so that signing off reaches the object signed on to, even if
    // the host has another design by then.
    observedDesign_ = host_ ? host_->measureDesign() : ComPtr<IPattern>();
    ComPtr<IObserving> observing;
    if (!observedDesign_ || FAILED(queryInterface(observedDesign_.Get(), observing.ReleaseAndGetAddressOf()))) return;
    VEYRA_CHECK(observing->AddObserver(this), observing.Get());
    // Set only after the registration succeeded; a failed one can be tried again.
    observingDesign_ = true;
    return;
  }
  ComPtr<IObserving> observing;
  if (observedDesign_ && SUCCEEDED(queryInterface(observedDesign_.Get(), observing.ReleaseAndGetAddressOf())))
    tolerating(ObserverError_NotRegistered, [&] { VEYRA_CHECK(observing->RemoveObserver(this), observing.Get()); });
  observingDesign_ = false;
  observedDesign_.Reset();
}

void CPCPMeasureDlg::switchEyeDropper(bool on) {
  const ComPtr<IPattern> design = host_ ? host_->measureDesign() : ComPtr<IPattern>();
  if (!design) return;
  _EEyeDropperMode mode = EyeDropperMode_None;
  // The shape cursor goes with the averaged colour, any other cursor with the single one.
  if (on)
    mode = GCursorManager::Instance()->GetCursorType() == CursorType_Shape ? EyeDropperMode_SingleAverageColor
                                                                           : EyeDropperMode_SingleColor;
  VEYRA_CHECK(design->SwitchEyeDropper(mode), design.Get());
}

void CPCPMeasureDlg::pickToggled(bool checked) {
  // Negative targets are the paper, the solid or nothing. A colour can be picked for patches only,
  // so the button springs back.
  if (target_ < 0) {
    pick_->setChecked(false);
    return;
  }
  // Must be set before the design is observed, as InformedAction ignores eyedropper events while
  // it is false.
  picking_ = checked;
  if (checked) {
    switchEyeDropper(true);
    observeDesign(true);
    observeInstrument(true);
    return;
  }
  switchEyeDropper(false);
  observeDesign(false);
  pick_->setChecked(false);
  const ComPtr<IObserving> observing = instrument();
  if (observing) removeAll(observing.Get());
}

void CPCPMeasureDlg::measurementTaken() {
  ComPtr<ISpectroPhotoMeter> spectro;
  DllGetLumetra(spectro.ReleaseAndGetAddressOf());
  if (!spectro) return;
  unsigned long rgb = 0;
  VEYRA_CHECK(spectro->GetRGBColor(&rgb), spectro.Get());
  colourForMarkedPatch(COLORREF(rgb & 0xFFFFFF));
  // Outside a run one measurement ends the picking. During a run it stays on for the next patch.
  if (!measuring_ && picking_) {
    picking_ = false;
    pick_->setChecked(false);
  }
}

void CPCPMeasureDlg::eyeDropperColour() {
  unsigned long average = 0;
  VEYRA_CHECK(observedDesign_->GetAverageEyeDropperColor(&average, nullptr, nullptr), observedDesign_.Get());
  ApplyColorToMarkedPatch(COLORREF(average & 0xFFFFFF));
}

void CPCPMeasureDlg::ApplyColorToMarkedPatch(COLORREF colour) {
  colourForMarkedPatch(colour);
  // Taking the colour may have switched the eyedropper off: the pick button's state again.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Reads the state when the queued call runs and not when it was posted: if this colour
        // filled the last patch, stopRun has cleared measuring_ and the eyedropper stays off.
        guarded(__LINE__, [this] {
          if (measuring_ && pick_->isChecked()) pickToggled(true);
        });
      },
      Qt::QueuedConnection);
}

void CPCPMeasureDlg::colourForMarkedPatch(COLORREF colour) {
  // While the paper or the solid is asked for, a colour reaching the page is no patch's: a
  // mark left from editing the patches would book the paper as a patch.
  if (measuring_ && target_ < 0) return;
  const int k = findMarkedPatch();
  // Without a marked patch the colour has no place to go and is dropped.
  if (k < 0) return;
  // This moves the mark to the next patch, so storeMeasuredColor is given k and must not look for
  // the mark again.
  setPatchColor(k, colour);
  storeMeasuredColor(colour, k);
}

void CPCPMeasureDlg::setPatchColor(int k, COLORREF colour) {
  IEditTextColorItem* item = patch(k);
  const std::array<float, 3> rgb = channelsOf(colour);
  float xyz[3] = {};
  RGBToXYZ(rgb.data(), xyz);
  VEYRA_CHECK(item->SetColorXYZ(xyz[0], xyz[1], xyz[2]), item);
  markPatch(k, false, true);
  // The last patch has no successor: the target stays on it until storeMeasuredColor ends the run.
  if (k + 1 < patchCount()) {
    setTarget(k + 1);
    markPatch(k + 1, true, true);
  }
}

void CPCPMeasureDlg::storeMeasuredColor(COLORREF colour, int k) {
  const std::array<float, 3> rgb = channelsOf(colour);
  float xyz[3] = {}, lab[3] = {};
  RGBToXYZ(rgb.data(), xyz);
  XYZToLab(xyz, lab);
  // Lightness is placed between that of the paper and that of the solid, so both have to be known
  // before a patch is booked.
  int t = tone::toneFromLightness(lab[0], paperL_, solidL_);
  float v = 0;
  VEYRA_CHECK(patch(k)->GetValue1(&v), patch(k));
  const int p = tone::tablePosition(v);
  // The first patch has nothing before it and starts from position 0.
  int previous = 0;
  if (k > 0) {
    float before = 0;
    VEYRA_CHECK(patch(k - 1)->GetValue1(&before), patch(k - 1));
    // The cap keeps a previous patch at 100 % inside the table.
    previous = tone::tablePosition(before);
  }
  const tone::Acceptance a = tone::acceptTone(table_, previous, t, tolerance_);
  if (a.warn) dialogs::showWarning(msg::ToneFallsBack);
  // setPatchColor has already entered the refused colour. It is replaced by that of the patch
  // before, which the first patch does not have.
  if (!a.accepted && k > 0) {
    double x = 0, y = 0, z = 0;
    VEYRA_CHECK(patch(k - 1)->GetColorXYZ(&x, &y, &z), patch(k - 1));
    VEYRA_CHECK(patch(k)->SetColorXYZ(x, y, z), patch(k));
  }
  tone::storeTone(table_, previous, p, t, maxDev_);
  // The curve is built anew from the whole table after each patch, so it takes shape while the run
  // goes on.
  std::vector<unsigned short> c = tone::buildCorrectionCurve(table_.data());
  VEYRA_CHECK(graph_->SetGraphArray(kCurveLength, short(kCurveMaximum), c.data(), 0), static_cast<IGraphArea*>(graph_));
  showCurve();
  // Reads the curve back from the graph and so has to follow SetGraphArray.
  applyLimits();
  // With 10 patches the run ends at k = 9. This comes last because stopRun derives the spline
  // points from the patches and resets the target.
  if (k >= patchCount() - 1 && measuring_) stopRun();
}

}  // namespace veyra::prodcalib
