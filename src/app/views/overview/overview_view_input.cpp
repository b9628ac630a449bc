// The overview's mouse and keys: Ctrl + left drag pans, Ctrl + right drag zooms into a
// rectangle, the wheel zooms about the mouse (the notches of one burst as one change), Ctrl
// with Up, Down and Left zooms in, out and to real size; with the zoom rectangle enabled a
// plain left drag hands its rectangle to the parent.
#include <QEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/views/event_messages.h"
#include "app/views/overview/overview_p.h"
#include "app/views/overview/overview_view.h"
#include "app/views/view_cursors.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/event_msg.h"
#include "platform/log_hook.h"

namespace veyra::views {
namespace {

// Turns Qt mouse, wheel and key events into scrolling and zooming of the view. viewInput converts
// an event to a window message and calls a handler, which works from shared state: the buttons and
// Ctrl seen down, the last mouse point and the start points of a pan and a zoom rectangle. A start
// point with negative x means that no such drag is under way. Pans go through ScrollTo and zooms
// through SetZoom, while wheel notches are only counted until OnWheelTimer applies them.
constexpr unsigned int kPan = msg::MK_LButton | msg::MK_Control;
constexpr unsigned int kZoomRect = msg::MK_RButton | msg::MK_Control;
constexpr unsigned int VK_Control = 0x11, VK_Alt = 0x12, VK_Left = 0x25, VK_Up = 0x26, VK_Down = 0x28;

}  // namespace

// Modes 1 to 5 index the table; 0 and larger values go back to the inherited cursor. The mode is
// stored in either case, since zoomStep reads it to restore the cursor.
void COverviewView::applyCursorMode(unsigned short mode) {
  static constexpr int cursors[] = {0, 10015, 10014, 10016, 10019, 10020};
  m_usCursorMode = mode;
  if (mode == 0 || mode > 5)
    unsetCursor();
  else
    setCursor(resourceCursor(cursors[mode]));
}

bool COverviewView::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: viewInput(e); return true;
    case QEvent::Leave: OnMouseLeave(); break;
    default: break;
  }
  return QWidget::event(e);
}

void COverviewView::viewInput(QEvent* e) {
  const auto m = windowMessageOf(*e, devicePixelRatioF());
  if (!m) return;
  const unsigned int flags = m->wParam & 0xFFFF;
  const QPoint p = m->clientPos.value_or(m_ptMouse);
  VEYRA_HANDLER_TRY
  switch (m->message) {
    case msg::MouseMove: OnMouseMove(flags, p); break;
    case msg::LButtonDown: OnLButtonDown(flags, p); break;
    case msg::LButtonUp: OnLButtonUp(flags, p); break;
    case msg::RButtonDown: OnRButtonDown(flags, p); break;
    case msg::RButtonUp: OnRButtonUp(flags, p); break;
    case msg::MouseWheel: OnMouseWheel(flags, static_cast<QWheelEvent*>(e)->angleDelta().y(), p); break;
    case msg::KeyDown:
    case msg::SysKeyDown:
      PreTranslateKey(m->wParam);
      // Held arrows keep zooming because PreTranslateKey sees repeats too. A repeated Ctrl stops
      // here, so it cannot set again the flags that OnMouseLeave cleared.
      if (!static_cast<QKeyEvent*>(e)->isAutoRepeat() || m->wParam != VK_Control) OnKeyDown(m->wParam);
      break;
    case msg::KeyUp:
    case msg::SysKeyUp:
      // Some platforms report a held key as pairs of release and press; acting on such a release
      // would end a drag while Ctrl is still down.
      if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) OnKeyUp(m->wParam);
      break;
    default: break;
  }
  VEYRA_HANDLER_CATCH
}

bool COverviewView::PreTranslateKey(unsigned int key) {
  if (!m_boCtrlDown) return false;
  switch (key) {
    case VK_Left: ZoomRealSize(); return true;
    case VK_Up: ZoomIn(); return true;
    case VK_Down: ZoomOut(); return true;
    default: return false;
  }
}

void COverviewView::startPan() {
  m_ptPanStart = m_ptMouse;
  m_ptPanViewStart = QPoint(m_inViewStartX, m_inViewStartY);
  applyCursorMode(2);
}

void COverviewView::OnKeyDown(unsigned int key) {
  if (key == VK_Control) {
    // Ctrl pressed after a button turns that press into a pan or a zoom rectangle from the current
    // mouse point. With another key already down only the flags are set.
    if (!m_boKeyDown && m_boMouseInView) {
      applyCursorMode(1);
      if (m_boLButtonDown) {
        startPan();
      } else if (m_boRButtonDown) {
        applyCursorMode(3);
        if (m_ptZoomRectStart.x() < 0) m_ptZoomRectStart = m_ptMouse;
      }
    }
    m_boCtrlDown = true;
  }
  m_boKeyDown = true;
}

// Letting go of Ctrl or Alt finishes a drag as if Ctrl were still held: the flags passed on select
// the pan branch of EndLeftDrag and let EndRightDrag zoom. The right button's own release then
// zooms nothing.
void COverviewView::OnKeyUp(unsigned int key) {
  m_boKeyDown = false;
  if (key != VK_Control && key != VK_Alt) return;
  if (key == VK_Control) m_boCtrlDown = false;
  if (m_boLButtonDown) EndLeftDrag(kPan, m_ptMouse);
  if (m_boRButtonDown) EndRightDrag(msg::MK_Control, m_ptMouse);
  applyCursorMode(0);
}

void COverviewView::OnLButtonDown(unsigned int flags, QPoint point) {
  setFocus(Qt::MouseFocusReason);
  grabMouse();
  if (flags == kPan && m_boKeyDown) {
    m_ptMouse = point;
    startPan();
  } else if (m_boZoomRectEnabled && flags == msg::MK_LButton) {
    applyCursorMode(3);
    if (m_ptZoomRectStart.x() < 0) m_ptZoomRectStart = point;
    m_ptMouse = point;
  }
  m_boLButtonDown = true;
}

void COverviewView::OnLButtonUp(unsigned int flags, QPoint point) {
  releaseMouse();
  m_boLButtonDown = false;
  EndLeftDrag(flags, point);
}

void COverviewView::EndLeftDrag(unsigned int flags, QPoint point) {
  // OnKeyUp passes kPan while the button is still down, so the last position is applied once more.
  // A release with Ctrl held carries MK_Control and needs only the cursor, since OnMouseMove has
  // scrolled already.
  if (flags == kPan) {
    ScrollTo(m_ptPanViewStart.x() - m_ptMouse.x() + m_ptPanStart.x(),
             m_ptPanViewStart.y() + m_ptMouse.y() - m_ptPanStart.y(), true);
    m_ptPanStart = QPoint(-1, -1);
    applyCursorMode(0);
  } else if (flags == msg::MK_Control) {
    applyCursorMode(1);
  } else if (m_boZoomRectEnabled) {
    DrawZoomRect(point, false);
    const QRect r = QRect(m_ptZoomRectStart, point).normalized();
    const bool started = m_ptZoomRectStart.x() >= 0;
    applyCursorMode(0);
    m_ptZoomRectStart = QPoint(-1, -1);
    // QRect counts its last pixel: the extent is the distance between the corners.
    if (started && (r.width() - 1 > 3 || r.height() - 1 > 3)) {
      emit zoomRectangleChosen(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
      InvalidateView();
    }
  }
}

void COverviewView::OnRButtonDown(unsigned int flags, QPoint point) {
  setFocus(Qt::MouseFocusReason);
  grabMouse();
  if (flags == kZoomRect) {
    applyCursorMode(3);
    if (m_ptZoomRectStart.x() < 0) m_ptZoomRectStart = point;
    m_ptMouse = point;
  }
  m_boRButtonDown = true;
}

void COverviewView::OnRButtonUp(unsigned int flags, QPoint point) {
  releaseMouse();
  m_boRButtonDown = false;
  EndRightDrag(flags, point);
}

void COverviewView::EndRightDrag(unsigned int flags, QPoint point) {
  if (flags != msg::MK_Control) return;
  DrawZoomRect(point, false);
  if (m_ptZoomRectStart.x() < 0) return;
  const int left = std::min(m_ptZoomRectStart.x(), point.x()), right = std::max(m_ptZoomRectStart.x(), point.x());
  const int top = std::min(m_ptZoomRectStart.y(), point.y()), bottom = std::max(m_ptZoomRectStart.y(), point.y());
  const int w = right - left, h = bottom - top;
  m_ptZoomRectStart = QPoint(-1, -1);
  // Both sides must be small to cancel: 3 x 3 zooms nothing, while 40 x 0 still zooms by its
  // width.
  if (w <= 3 && h <= 3) {
    applyCursorMode(1);
    return;
  }
  // A rectangle without height (or width) zooms by its other side alone.
  const double fh = h > 0 ? double(m_inViewHeight) / h : HUGE_VAL, fw = w > 0 ? double(m_inViewWidth) / w : HUGE_VAL;
  // The smaller factor keeps the whole rectangle in view, and an infinite one drops out of the
  // minimum. A rectangle of 50 x 25 in a view of 200 x 100 multiplies the zoom by 4.
  const double z = std::max(std::min(m_dbZoomX * std::min(fh, fw), kMaxZoom), m_dbMinZoom);
  const double zy = z * m_dbResX / m_dbResY;
  if (z == m_dbZoomX) return;
  const int fileX = overview::truncToInt((m_inViewStartX + left + w / 2) / m_dbZoomX);
  // Client y counts down and view y counts up, hence the height minus bottom. For y from 30 to 55
  // in a view 100 high, at start 0 and zoom 1, the centre is 100 - 55 + 12 = 57.
  const int fileY = overview::truncToInt((m_inViewStartY + m_inViewHeight - bottom + h / 2) / m_dbZoomY);
  const int tx = overview::truncToInt(fileX * z - m_inViewWidth / 2),
            ty = overview::truncToInt(fileY * zy - m_inViewHeight / 2);
  // SetZoom with Zooming_Origin multiplies the start by the zoom change, so the start is first set
  // in the old zoom's units: 40 wanted at zoom 4 is set as 10 at zoom 1.
  SetViewStart(overview::truncToInt(tx * m_dbZoomX / z), overview::truncToInt(ty * m_dbZoomY / zy));
  SetZoom(z, ZoomMode_Zoom, Zooming_Origin, false);
  applyCursorMode(1);
}

void COverviewView::OnMouseMove(unsigned int flags, QPoint point) {
  m_boMouseInView = true;
  if (m_boResizeTimer) return;
  if (flags == kPan) {
    PanTo(point);
  } else if (flags == kZoomRect || (m_boZoomRectEnabled && flags == msg::MK_LButton)) {
    DrawZoomRect(point, true);
  } else {
    m_ptPanStart = QPoint(-1, -1);
  }
  m_ptMouse = point;
}

// The target is counted from the pan's start, not from the last move, so rounding of the view
// start does not add up. A drag from (50, 50) to (70, 40) at view start (0, 0) gives (-20, -10).
// Without a start point the first move only sets one.
void COverviewView::PanTo(QPoint point) {
  m_ptMouse = point;
  if (m_ptPanStart.x() < 0) {
    m_ptPanStart = point;
    m_ptPanViewStart = QPoint(m_inViewStartX, m_inViewStartY);
  }
  ScrollTo(m_ptPanViewStart.x() - point.x() + m_ptPanStart.x(), m_ptPanViewStart.y() + point.y() - m_ptPanStart.y(),
           true);
}

// The rubber band is drawn over the window image in paintEvent.
void COverviewView::DrawZoomRect(QPoint point, bool show) {
  m_ptZoomRectEnd = show && m_ptZoomRectStart.x() >= 0 ? point : QPoint(-1, -1);
  update();
}

void COverviewView::OnMouseLeave() {
  m_boMouseInView = m_boKeyDown = m_boCtrlDown = m_boRButtonDown = m_boLButtonDown = false;
  m_usCursorMode = 0;
  unsetCursor();
}

bool COverviewView::OnMouseWheel(unsigned int flags, int delta, QPoint point) {
  (void)flags;
  if (m_boResizeTimer) return true;
  m_ptMouse = point;
  m_boMouseInView = true;
  // A notch is 120 units; a touchpad sends parts of one, a sideways swipe none.
  if ((m_inWheelRest > 0 && delta < 0) || (m_inWheelRest < 0 && delta > 0)) m_inWheelRest = 0;
  m_inWheelRest += delta;
  // Parts of a notch add up: two events of 70 make one step and leave 20, and a following -70
  // first drops that rest.
  const int steps = m_inWheelRest / 120;
  m_inWheelRest -= steps * 120;
  for (int i = 0; i < std::abs(steps); ++i) {
    // Only the first notch starts the timer, so a burst lasts 100 ms from there and later notches
    // do not extend it.
    if (!m_boWheelTimer) {
      m_shWheelSteps = 0;
      wheelTimer_.start(100);
      m_boWheelTimer = true;
    }
    if (steps > 0 && m_shWheelSteps < 1000) ++m_shWheelSteps;
    if (steps < 0 && m_shWheelSteps > -1000) --m_shWheelSteps;
  }
  return true;
}

void COverviewView::OnWheelTimer() {
  wheelTimer_.stop();
  if (!m_boWheelTimer) return;
  m_boWheelTimer = false;
  double z = m_dbZoomX;
  // A notch up is a factor of 1.25, so three give 1.953125. Equal notches up and down cancel out.
  for (int i = 0; i < std::abs(m_shWheelSteps); ++i) z = m_shWheelSteps > 0 ? z / 0.8 : z * 0.8;
  SetZoom(z, ZoomMode_Zoom, Zooming_Cursor, false);
}

}  // namespace veyra::views
