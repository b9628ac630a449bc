// The longer reactions of the image view to its design's events: the lock of a running
// command, the quick mask, the overlay structure, the display mode, the simulation
// parameters and the flashing display.
#include <QMdiSubWindow>
#include <QMenu>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/view_cursors.h"
#include "app/views/view_frame.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/render_pipeline.h"

namespace veyra::views {
namespace {

constexpr unsigned int kLockMessage = 1184;
constexpr unsigned int kUndoListMessage = 0x4F0;  // ours: the undo or redo list changed
constexpr int kSimulationZoomInfo = 41;
constexpr int kFlashPeriodMs = 500;

bool isSimulation(_EDisplayMode mode) {
  return mode == DisplayMode_NormalSimulation || mode == DisplayMode_OverlaySimulation;
}

}  // namespace

void CImageView::onUndoListChanged() {
  if (frame()) frame()->ViewMessage(kUndoListMessage, 0);
}

// The busy state is updated before the cursor because SetViewCursor shows the wait cursor for any
// valid kind while m_boBusy is set. With the two calls swapped, an unlock would ask for the tool
// cursor and still get the wait cursor.
void CImageView::onLockChanged(bool locked) {
  setBusy(locked);
  SetViewCursor(locked ? Cursor_Wait : Cursor_Tool);
  OnDesignLockChanged(locked);
  if (frame()) frame()->ViewMessage(kLockMessage, locked ? 1 : 0);
  // The design window cannot be closed while a command works on its design.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      // Qt's default system menu of a subwindow ends with the Close entry, so the last action is
      // the one switched. The empty test comes first because back() on an empty list is undefined.
      if (QMenu* menu = sub->systemMenu(); menu && !menu->actions().isEmpty())
        menu->actions().back()->setEnabled(!locked);
      break;
    }
  }
}

// Finds the mask number in two steps: the container gives the quick mask's model number, and the
// mask info header turns that into a mask number. On false the caller's value is left as it was,
// so callers may use mask after true alone.
bool CImageView::quickMaskNumber(short* mask) {
  IPattern* design = pattern();
  if (!design) return false;
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), design);
  if (!container) return false;
  ComPtr<IImageModel> model;
  short modelNr = -1;
  VEYRA_CHECK(container->GetQuickMask(model.ReleaseAndGetAddressOf(), &modelNr), container.Get());
  if (modelNr < 0) return false;
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(design->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), design);
  if (!header) return false;
  VEYRA_CHECK(header->GetMaskNrFromPosition(unsigned(modelNr), 0, mask), header.Get());
  return true;
}

// With a record, the new status is taken from the event itself; with null, the design is asked for
// the current status of its quick mask. A design without a quick mask leaves m_boUseQuickMask
// unchanged.
void CImageView::onQuickMaskEvent(const unsigned char* toggleRecord) {
  short mask = -1;
  if (!quickMaskNumber(&mask)) return;
  if (toggleRecord) {
    unsigned short toggled = 0;
    std::int32_t status = 0;
    // Copied byte by byte since the record need not be aligned for these types. Bytes 2 and 3 are
    // skipped, and the caller has to make sure that 8 bytes are there.
    std::memcpy(&toggled, toggleRecord, sizeof toggled);
    std::memcpy(&status, toggleRecord + 4, sizeof status);
    // A toggle of some other mask does not touch the flag.
    if (short(toggled) == mask) m_boUseQuickMask = status == SelectStatus_On;
  } else {
    ComPtr<IMaskInfo> info;
    VEYRA_CHECK(pattern()->GetMaskInfo(info.ReleaseAndGetAddressOf()), pattern());
    _ESelectStatus status{};
    if (info) VEYRA_CHECK(info->GetToggleStatusForMask(unsigned(mask), &status), info.Get());
    m_boUseQuickMask = status == SelectStatus_On;
  }
  RefreshQuickMaskTools();
}

// The zoom of a simulation display is one the printer's dots allow; true when it changed.
bool CImageView::adjustZoomForSimulation(bool markForDocChanged) {
  // The mode is switched first because in repeat mode the zoom value is a number of repeats, not a
  // factor that could be snapped.
  if (GetZoomMode() != ZoomMode_Zoom) SetZoomModeEx(ZoomMode_Zoom, 1);
  const double z = SnapZoomToSimulation(GetZoomX());
  // Equal to the tenth decimal place counts as equal.
  if (std::int64_t(z * 1e10) == std::int64_t(GetZoomX() * 1e10)) return false;
  // The mark makes the next DocChanged reaction skip its full redraw; that reaction then clears
  // it.
  if (markForDocChanged) m_boZoomSetForSimulation = true;
  SetZoomFactor(z, Zooming_Origin, 0, 1);
  detail::tell(detail::Message::Info, kSimulationZoomInfo);
  return true;
}

_EDisplayMode CImageView::displayMode() {
  _EDisplayMode mode{};
  if (IPattern* design = pattern()) VEYRA_CHECK(design->GetDisplayMode(&mode), design);
  return mode;
}

// Overlay and display changes concern a design with valid data only; false otherwise.
bool CImageView::readOverlayCalcMethod() {
  IPattern* design = pattern();
  if (!m_boPatternValid || !design) return false;
  _EOverlayCalcMethod method{};
  VEYRA_CHECK(design->GetOverlayCalcMethod(&method), design);
  m_eOverlayCalcMethod = int(method);
  return true;
}

void CImageView::onOverlayChanged() {
  if (!readOverlayCalcMethod()) return;
  IPattern* design = pattern();
  VEYRA_CHECK(design->GetLengthOfStructForOverlay(&m_inOverlayLength), design);
  if (m_pRenderPipeline) VEYRA_CHECK(m_pRenderPipeline->UpdateOverlayStruct(-1, 0, nullptr), m_pRenderPipeline.Get());
  const bool s = isSimulation(displayMode());
  // A mark left by an earlier change is dropped, so that just an adjustment made below can hold
  // back the redraw of DocChanged.
  m_boZoomSetForSimulation = false;
  if (s != bool(m_boSimulationDisplay)) {
    m_boSimulationDisplay = s;
    // The zoom is adjusted on entering the simulation, not on later overlay changes within it. If
    // it changed, the reaction ends without requesting a redraw here.
    if (s && adjustZoomForSimulation(true)) return;
  }
  requestFullRedraw();
}

// Serves three events. The pipeline learns of each of them, the simulation state is worked out for
// DisplayModeChanged alone, and a redraw is requested here for RenderingColorSpaceChanged alone.
void CImageView::onDisplayModeChanged(_EObserverEvent event) {
  if (!readOverlayCalcMethod()) return;
  IRenderPipeline* pipe = m_pRenderPipeline.Get();
  if (pipe) VEYRA_CHECK(pipe->UpdateDisplayMode(), pipe);
  if (event == ObserverEvent_DisplayModeChanged) {
    const bool s = isSimulation(displayMode());
    m_boZoomSetForSimulation = false;
    m_boSimulationDisplay = s;
    if (s) {
      if (m_boUseQuickMask) {
        SwitchQuickMaskDisplayOff();
        m_boUseQuickMask = 0;
      }
      if (GetZoomMode() != ZoomMode_Zoom && pipe) VEYRA_CHECK(pipe->UpdateDisplayMode(), pipe);
      adjustZoomForSimulation(true);
    }
  }
  if (event == ObserverEvent_RenderingColorSpaceChanged) requestFullRedraw();
}

void CImageView::onSimulationParameterChanged() {
  const bool s = isSimulation(displayMode());
  m_boSimulationDisplay = s;
  if (m_pRenderPipeline)
    VEYRA_CHECK(m_pRenderPipeline->UpdateForEvent(ObserverEvent_SimulationParameterChanged), m_pRenderPipeline.Get());
  // Unlike the overlay reaction, this checks the zoom on each change while the simulation is
  // shown, and passes false so that a following DocChanged still redraws.
  if (s && adjustZoomForSimulation(false)) return;
  UpdateView();
}

void CImageView::onFlashChanged(bool on) {
  if (m_pRenderPipeline) VEYRA_CHECK(m_pRenderPipeline->SetFlashDisplayMode(on ? 1 : 0), m_pRenderPipeline.Get());
  requestFullRedraw();
  // The flag keeps a repeated switch-on from restarting the running timer, which would delay the
  // next flash. The reaction to BrevannicChanged reads it too, to tell whether the display is
  // flashing.
  if (on && !m_boFlashTimer) {
    flashTimer_.start(kFlashPeriodMs);
    m_boFlashTimer = true;
  } else if (!on && m_boFlashTimer) {
    flashTimer_.stop();
    m_boFlashTimer = false;
  }
}

}  // namespace veyra::views
