// The image view's own menu commands: the joining display, zoom in and out, real size, one
// repeat, the file origin to the centre, the open-area display, and the file and exit
// entries that a running command locks.
#include <QColorDialog>
#include <QCoreApplication>
#include <algorithm>

#include "app/views/error_numbers.h"
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/view_cursors.h"
#include "app/views/zoom_steps.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/meshlow_display.h"
#include "platform/class_table.h"

namespace veyra::views {
namespace {

constexpr int kJoiningBlack = 32905, kJoiningWhite = 32906, kJoiningNone = 32907, kJoiningColour = 32908;
constexpr int kZoomIn = 32893, kZoomOut = 32894, kZoomRealSize = 32909, kZoomOneRepeat = 35020;
constexpr int kOriginToCentre = 32900;
constexpr int kOpenArea = 35022;
// The file entries and the exit: greyed while a command holds the view's design.
constexpr int kAppExit = 57665, kFileSave = 57603, kFileSaveAs = 57604, kFileSaveAsVersion3 = 35053;
constexpr int kNoOpenAreaDisplay = 7, kNoDesign = 4551;
constexpr unsigned int kNoJoining = 0xFFFFFF00;

bool isJoiningCommand(int id) { return id >= kJoiningBlack && id <= kJoiningColour; }
bool isLockedFileCommand(int id) {
  return id == kAppExit || id == kFileSave || id == kFileSaveAs || id == kFileSaveAsVersion3;
}

}  // namespace

bool CImageView::isViewCommand(int id) {
  return isJoiningCommand(id) || id == kZoomIn || id == kZoomOut || id == kZoomRealSize || id == kZoomOneRepeat ||
         id == kOriginToCentre || id == kOpenArea;
}

void CImageView::onViewCommand(int id) {
  if (isJoiningCommand(id)) return OnJoining(id);
  if (id == kZoomIn || id == kZoomOut) return OnZoomStep(id == kZoomIn);
  if (id == kZoomRealSize) return OnZoomRealSize();
  if (id == kZoomOneRepeat) return OnZoomOneRepeat();
  if (id == kOriginToCentre) return OnOriginToCenter();
  if (id == kOpenArea) return OnMeshlowDisplay();
}

bool CImageView::updateViewCommand(int id, shell::CommandState& state) {
  const ViewGeometry& g = state_.geometry;
  const bool atMin = g.zoomX == g.minZoom || g.zoomY == g.minZoom;
  if (isJoiningCommand(id) || (!isViewCommand(id) && !isLockedFileCommand(id))) return false;
  if (isLockedFileCommand(id)) {
    // Not busy: the document decides.
    if (!m_boBusy) return false;
    state.enabled = false;
    return true;
  }
  if (id == kZoomIn || id == kZoomOut) {
    const bool atEnd = id == kZoomIn ? g.zoomX == kMaxZoom || g.zoomY == kMaxZoom : atMin;
    state.enabled = g.zoomMode != ZoomMode_RealSize && !m_boBusy && !atEnd;
  } else if (id == kZoomRealSize) {
    state.enabled = !atMin && !m_boBusy;
  } else if (id == kOpenArea) {
    return updateMeshlowDisplay(state);
  } else {
    state.enabled = !m_boBusy;
  }
  return true;
}

void CImageView::OnJoining(int id) {
  VEYRA_HANDLER_TRY
  int reason = Update_JoiningHidden;
  unsigned int colour = 0;
  if (id == kJoiningBlack) m_eJoiningStatus = JoiningStatus_Black, reason = Update_JoiningBlack;
  if (id == kJoiningWhite) m_eJoiningStatus = JoiningStatus_White, reason = Update_JoiningWhite;
  if (id == kJoiningNone) m_eJoiningStatus = JoiningStatus_None;
  if (id == kJoiningColour) {
    // Cancelling keeps the colour shown so far, and the own colour is shown all the same.
    m_ulJoiningColor = chooseJoiningColour(m_ulJoiningColor);
    m_eJoiningStatus = JoiningStatus_Color, reason = Update_JoiningColour;
    colour = static_cast<unsigned int>(m_ulJoiningColor);
  }
  if (const ComPtr<IGeneralSettings> s = detail::settings()) {
    VEYRA_CHECK(s->SetJoiningType(m_eJoiningStatus), s.Get());
    if (id == kJoiningColour) VEYRA_CHECK(s->SetJoiningColor(m_ulJoiningColor), s.Get());
  }
  UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), reason, 0, 0, colour);
  // The window image shows what the pipeline draws: the cache again, with the new joining.
  UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_Draw);
  VEYRA_HANDLER_CATCH
}

unsigned long CImageView::chooseJoiningColour(unsigned long colour) {
  // COLORREF holds red in its low byte.
  const QColor initial(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
  const QColor chosen = QColorDialog::getColor(initial, this);
  if (!chosen.isValid()) return colour;
  return static_cast<unsigned long>(chosen.red()) | static_cast<unsigned long>(chosen.green()) << 8 |
         static_cast<unsigned long>(chosen.blue()) << 16;
}

void CImageView::OnZoomStep(bool in) {
  const ViewGeometry& g = state_.geometry;
  if (g.zoomMode == ZoomMode_RealSize) return;
  double value = 0;
  if (g.zoomMode == ZoomMode_Repeat) {
    // A number of repeats: fewer fill the view when zooming in.
    const double r = GetRepeatsInView();
    value = in ? r * 0.5 : r * 2;
  } else {
    value = in ? std::min(2 * g.zoomX, kMaxZoom) : std::max(g.zoomX * 0.5, g.minZoom);
  }
  const QPoint savedMouse = m_ptLastMouse;
  const int savedX = m_inLastMouseX, savedY = m_inLastMouseY, savedCursor = m_inCursorKind;
  const bool inView = m_boMouseInView != 0;
  if (inView) {
    SetViewCursor(in ? Cursor_ZoomIn : Cursor_ZoomOut);
  } else {
    // Outside the view the zoom keeps the centre of the client area in place.
    m_inLastMouseX = g.viewWidth / 2, m_inLastMouseY = g.viewHeight / 2;
    m_ptLastMouse = QPoint(m_inLastMouseX, m_inLastMouseY);
  }
  SetZoomFactor(value, Zooming_Cursor, 0, 1);
  m_inLastMouseX = savedX, m_inLastMouseY = savedY;
  m_ptLastMouse = savedMouse;
  // A hand pan goes on from the mouse point over the new view start.
  m_ptPanStart = m_ptPanCurrent = savedMouse;
  m_ptPanViewStart = QPoint(g.viewStartX, g.viewStartY);
  if (inView) SetViewCursor(savedCursor);
}

void CImageView::OnZoomRealSize() {
  const _EZoomMode saved = state_.geometry.zoomMode;
  SetZoomModeEx(ZoomMode_Zoom, 0);
  SetZoomFactor(GetRealSizeZoom(), Zooming_Origin, 1, 1);
  SetZoomModeEx(saved, 1);
}

void CImageView::OnZoomOneRepeat() {
  const bool simulation = m_boSimulationDisplay != 0;
  const double z = simulation ? SnapZoomToSimulation(ComputeFitZoom(1.0)) : 1.0;
  SetZoomModeEx(simulation ? ZoomMode_Zoom : ZoomMode_Repeat, 1);
  SetZoomFactor(z, Zooming_Origin, 1, 1);
}

void CImageView::OnOriginToCenter() {
  const int w = GetViewWidth(), h = GetViewHeight();
  ScrollViewTo(-(w / 2), -(h / 2), w, h, false);
  invalidateWindow();
}

void CImageView::OnMeshlowDisplay() {
  VEYRA_HANDLER_TRY
  if (!m_pMeshlowDisplay) {
    const HRESULT hr =
        createInstance<IMeshlowDisplay>(CLSID_MeshlowDisplay, m_pMeshlowDisplay.ReleaseAndGetAddressOf());
    if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    if (!m_pMeshlowDisplay) VEYRA_THROW(kNoOpenAreaDisplay);
  }
  if (!pattern()) VEYRA_THROW(kNoDesign);
  VEYRA_CHECK(m_pMeshlowDisplay->SetPattern(pattern()), m_pMeshlowDisplay.Get());
  VEYRA_CHECK(m_pMeshlowDisplay->ShowDialog(), m_pMeshlowDisplay.Get());
  VEYRA_HANDLER_CATCH
}

// Enabled for a valid design in its first package with a screen beside the ground; without a
// design the frame decides.
bool CImageView::updateMeshlowDisplay(shell::CommandState& state) {
  IPattern* design = pattern();
  if (!design) return false;
  state.enabled = false;
  VEYRA_HANDLER_TRY
  char valid = 0;
  unsigned short package = 0, screens = 0;
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->IsValid(&valid), design);
  VEYRA_CHECK(design->GetCurrentPackage(&package), design);
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  if (info) VEYRA_CHECK(info->GetNumberOfScreens(0, &screens), info.Get());
  state.enabled = valid && package == 0 && screens > 1;
  // Greyed, the entry says why.
  if (!valid)
    state.reason = QCoreApplication::translate("CImageView", "Not available: the design is not ready yet.");
  else if (package != 0)
    state.reason = QCoreApplication::translate("CImageView", "Not available: only the first package has open areas.");
  else if (screens <= 1)
    state.reason =
        QCoreApplication::translate("CImageView", "Not available: the design has no screen beside the ground.");
  VEYRA_HANDLER_CATCH
  return true;
}

}  // namespace veyra::views
