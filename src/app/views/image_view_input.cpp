// The image view's own handling of mouse, wheel and keys, after the base view has handed the
// message to the input handlers and sinks: cursors, hand-pan, the zoom rectangle, the wheel
// zoom, auto-scroll at the border, the keys the view takes itself and the mouse feedback.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/views/event_messages.h"
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/tool_cursor_state.h"
#include "app/views/view_cursors.h"
#include "app/views/view_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/edit_basic_module.h"
#include "framework/interfaces/event_msg.h"
#include "platform/log_hook.h"
#include "services/service_registry/process_values.h"

namespace veyra::views {
namespace {

constexpr unsigned int kZoomFlags = msg::MK_RButton | msg::MK_Control;  // exactly 10
constexpr unsigned int kDragButtons = msg::MK_LButton | msg::MK_RButton | msg::MK_MButton;
constexpr int kWheelStep = 120;
constexpr int kVectorEditModule = 4116;
constexpr int kAnnotationModule = 4126;
constexpr unsigned int kVkShift = 0x10, kVkControl = 0x11, kVkAlt = 0x12, kVkEnd = 0x23, kVkHome = 0x24;
constexpr unsigned int kVkM = 'M', kVkP = 'P', kVkDivide = 0x6F;
constexpr unsigned int kLeftViewEvent = 0x540;
constexpr unsigned int kLeftViewMessage = 0x4CE;

// Called in a catch clause of a handler that shows nothing.
void logFailure(const char* handler, int line) {
  logCaughtException(VEYRA_SOURCE_FILE, line,
                     QStringLiteral("Error: Exception during %1() of CImageView !").arg(QLatin1String(handler)));
}

}  // namespace

bool CImageView::viewInput(QEvent* e) {
  const auto m = windowMessageOf(*e, devicePixelRatioF());
  switch (e->type()) {
    case QEvent::MouseMove: try { OnMouseMove(m->wParam & 0xFFFF, *m->clientPos);
      } catch (...) {
        logFailure("OnMouseMove", __LINE__);
      }
      return false;
    case QEvent::Wheel:
      try {
        return OnMouseWheel(m->wParam & 0xFFFF, static_cast<QWheelEvent*>(e)->angleDelta().y(), *m->clientPos);
      } catch (...) {
        logFailure("OnMouseWheel", __LINE__);
        return false;
      }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      if (!m) return false;
      const unsigned int flags = m->wParam & 0xFFFF;
      const QPoint p = *m->clientPos;
      const bool down = e->type() == QEvent::MouseButtonPress;
      // The drag is over; a click that places a point keeps the border scrolling.
      if (!down && !(flags & kDragButtons)) {
        if (placingByClicks())
          autoScrollByClicks_ = m_boAutoScrollTimer;
        else
          endAutoScroll();
      }
      try {
        switch (m->message) {
          case msg::LButtonDown: OnLButtonDown(flags, p); break;
          case msg::LButtonUp: OnLButtonUp(flags, p); break;
          case msg::RButtonDown: OnRButtonDown(flags, p); break;
          case msg::RButtonUp: return !OnRButtonUp(flags, p);
          default: break;
        }
      } catch (...) {
        showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
        if (down) {  // a failed press lets go of the mouse
          releaseMouse();
          m_boCapturing = 0;
        }
      }
      return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* k = static_cast<QKeyEvent*>(e);
      VEYRA_HANDLER_TRY
      if (e->type() == QEvent::KeyPress)
        OnKeyDown(m->wParam, k->isAutoRepeat(), k->modifiers());
      else if (!k->isAutoRepeat())
        OnKeyUp(m->wParam);
      VEYRA_HANDLER_CATCH
      return false;
    }
    case QEvent::FocusOut: stopAutoScroll(); return false;
    default: return false;
  }
}

void CImageView::OnMouseMove(unsigned int flags, QPoint p) {
  if (m_boResizePending) return;
  if (!m_boMouseInView) {
    SetViewCursor(Cursor_Tool);
    const ComPtr<IAdminCmdMgr> commands = commandManager();
    const int module = commands ? commands->GetModuleNrOfView(&identity()) : 0;
    if ((module == kVectorEditModule && m_boEditFunctionStatus) || module == kAnnotationModule) setFocus();
  }
  if (m_boCustomCursor) SetViewCursor(Cursor_Custom);
  if (m_eEyeDropperMode != 0) SetViewCursor(Cursor_EyeDropper);
  if (!m_boBusy) {
    // A pan needs Ctrl pressed while the view had the keyboard.
    if (flags == detail::kPanFlags && m_boKeyDown) {
      PanTo(p.x(), p.y());
    } else if (flags == kZoomFlags) {
      TrackZoomRectangle(p.x(), p.y(), true);
    } else {
      // Only a drag, or points placed by clicks with the rubber line following the pointer,
      // scroll at the border: a mouse resting there with no button held and nothing placed
      // (after a box drawn, say) leaves the view where it is.
      const bool drag = (flags & kDragButtons) != 0;
      if (drag || placingByClicks()) {
        CheckAutoScroll(p.x(), p.y());
        autoScrollByClicks_ = m_boAutoScrollTimer && !drag;
      } else
        endAutoScroll();
      m_ptPanStart = QPoint(-1, -1);
    }
  }
  UpdateMouseFeedback(p.x(), p.y());
  if (m_boBusy) SetViewCursor(Cursor_Wait);
  m_ptMouseMove = p;
}

// Wheel units add up: a notch of a wheel is 120, a touchpad sends parts of it and a
// sideways swipe sends none.
bool CImageView::OnMouseWheel(unsigned int flags, int delta, QPoint p) {
  (void)flags;
  (void)p;
  if (m_boResizePending) return true;
  if (!m_boMouseInView) {
    SetViewCursor(Cursor_Tool);
    return false;
  }
  if (m_boCustomCursor) SetViewCursor(Cursor_Custom);
  if (m_eEyeDropperMode != 0) SetViewCursor(Cursor_EyeDropper);
  if (delta == 0) return false;
  if ((delta > 0) != (m_inWheelRest > 0) && m_inWheelRest != 0) m_inWheelRest = 0;  // the turn changed direction
  m_inWheelRest += delta;
  while (m_inWheelRest >= kWheelStep || m_inWheelRest <= -kWheelStep) {
    const int step = m_inWheelRest > 0 ? kWheelStep : -kWheelStep;
    OnWheelNotch(step);
    m_inWheelRest -= step;
  }
  return false;
}

void CImageView::OnLButtonDown(unsigned int flags, QPoint p) {
  grabMouse();
  m_boCapturing = 1;
  if (flags == detail::kPanFlags && m_boKeyDown && !m_boBusy) {
    m_ptPanStart = m_ptPanCurrent = p;
    m_ptPanViewStart = QPoint(GetViewStartX(), GetViewStartY());
    m_inSavedCursorType = toolCursorType();
    setToolCursorType(0);
    SetViewCursor(Cursor_Pan);
  } else if (m_eEyeDropperMode != 0) {
    OnEyeDropperClick(p.x(), p.y());
  } else if (m_boAnnotationMode && m_boAnnotationsVisible && m_pRenderPipeline) {
    int fx = p.x(), fy = p.y();
    const ViewGeometry& g = state_.geometry;
    const HRESULT hr =
        m_pRenderPipeline->TransformScreenToFile(&fx, &fy, g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight,
                                                 int(g.fileWidth), int(g.fileHeight), g.fileDrop, g.zoomX, g.zoomY, 0);
    if (FAILED(hr)) MakeException(hr, m_pRenderPipeline.Get(), VEYRA_SOURCE_FILE, __LINE__);
    PickAnnotation(fx, fy);
  } else if (m_boMagicSelection && !m_boCustomCursor) {
    PickMagicSelectionColor(p.x(), p.y());
  }
  m_boLButtonDown = true;
}

// The vector edit tools that draw while the button is held (4602, 4603, 4607) and still hold
// it get the release through the view's input distribution again: the release may have come
// outside the view, where the distribution passed it by.
void CImageView::handReleaseToEditTool(unsigned int flags, QPoint p) {
  if (!IsModuleActive(kVectorEditModule)) return;
  const ComPtr<IAdminCmdMgr> commands = commandManager();
  IPattern* design = pattern();
  if (!commands || !design) return;
  ComPtr<IEditBasicModule> host;
  if (FAILED(commands->GetEditBasicModule(design, host.ReleaseAndGetAddressOf())) || !host) return;
  unsigned int tool = 0;
  char down = 0;
  if (FAILED(host->GetActPluginID(&tool)) || (tool != 4602 && tool != 4603 && tool != 4607)) return;
  if (FAILED(host->GetLButtonStatus(&down)) || !down) return;
  distributeMessage(WindowMessage{msg::LButtonUp, flags, 0, p});
}

void CImageView::OnLButtonUp(unsigned int flags, QPoint p) {
  releaseMouse();
  handReleaseToEditTool(flags, p);
  // The magic selection's pick ends the mouse hook's block recording (thread message 0x6FB).
  if (m_boMagicSelection && !m_boCustomCursor)
    if (QObject* hook = DllGetMouseHookTarget()) QCoreApplication::postEvent(hook, new QEvent(QEvent::Type(0x6FB)));
  m_boCapturing = 0;
  m_boLButtonDown = false;
  m_pen.pressure = 1023;
  EndPan(flags, p.x(), p.y());
}

void CImageView::OnRButtonDown(unsigned int flags, QPoint p) {
  grabMouse();
  m_boCapturing = 1;
  if (flags == kZoomFlags && !m_boBusy) {
    SetViewCursor(Cursor_ZoomRectangle);
    if (m_ptRubberAnchor == QPoint(-1, -1)) m_ptRubberAnchor = p;
    m_ptLastMouse = p;
  }
  m_boRButtonDown = true;
}

bool CImageView::OnRButtonUp(unsigned int flags, QPoint p) {
  releaseMouse();
  m_boCapturing = 0;
  m_boRButtonDown = false;
  ZoomToRectangle(flags, p.x(), p.y());
  const bool plain = !(flags & (msg::MK_Control | msg::MK_Shift));
  if (!plain) cancelContextMenu();
  return plain;
}

void CImageView::OnKeyDown(unsigned int key, bool repeat, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers() | modifiers;
  switch (key) {
    case kVkControl:
      if (!m_boKeyDown && !repeat) {
        if (m_boMouseInView) SetViewCursor(Cursor_CtrlHeld);
        if (m_boLButtonDown && !m_boBusy) {
          m_ptPanStart = m_ptPanCurrent = m_ptLastMouse;
          m_ptPanViewStart = QPoint(GetViewStartX(), GetViewStartY());
          m_inSavedCursorType = toolCursorType();
          setToolCursorType(0);
          SetViewCursor(Cursor_Pan);
        } else if (m_boRButtonDown && !m_boBusy) {
          SetViewCursor(Cursor_ZoomRectangle);
          if (m_ptRubberAnchor == QPoint(-1, -1)) m_ptRubberAnchor = m_ptLastMouse;
        }
      }
      break;
    case kVkShift: m_boShiftAtPolygonReady = false; break;
    case kVkEnd:
      stepToolCursorType();
      SetViewCursor(Cursor_Tool);
      break;
    case kVkHome: stepToolCursorColour(); break;
    case kVkM:
    case kVkP: {
      // With Ctrl, Alt or Meta the letter is a command's key (Ctrl+P to print): the marks and
      // protections are the design's own data and change on the plain key alone.
      if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) break;
      IPattern* design = pattern();
      if (!design) break;
      int fx = m_ptLastMouse.x(), fy = m_ptLastMouse.y();
      if (m_pRenderPipeline) {
        const ViewGeometry& g = state_.geometry;
        const HRESULT hr = m_pRenderPipeline->TransformScreenToFile(&fx, &fy, g.viewStartX, g.viewStartY, g.viewWidth,
                                                                    g.viewHeight, int(g.fileWidth), int(g.fileHeight),
                                                                    g.fileDrop, g.zoomX, g.zoomY, 0);
        if (FAILED(hr)) MakeException(hr, m_pRenderPipeline.Get(), VEYRA_SOURCE_FILE, __LINE__);
      }
      const char collecting = toolCursorType() == 4, whole = !(held & Qt::ShiftModifier);
      const HRESULT hr = key == kVkM ? design->SetMultipleMark(fx, fy, collecting, whole)
                                     : design->SetMultipleProtection(fx, fy, collecting, whole);
      if (FAILED(hr)) MakeException(hr, design, VEYRA_SOURCE_FILE, __LINE__);
      break;
    }
    case kVkDivide: {  // the colour-info eyedropper, at once where the mouse is
      IPattern* design = pattern();
      const QPoint at = mapFromGlobal(QCursor::pos());
      if (!design || !rect().contains(at)) break;
      VEYRA_CHECK(design->SwitchEyeDropper(EyeDropperMode_ColorInfo), design);
      const QPointF device = QPointF(at) * devicePixelRatioF();
      OnEyeDropperClick(int(device.x()), int(device.y()));
      break;
    }
    default: break;
  }
  m_boKeyDown = true;
}

void CImageView::OnKeyUp(unsigned int key) {
  m_boKeyDown = false;
  if (m_boUseQuickMask) SetViewCursor(Cursor_Tool);
  if (key == kVkControl || key == kVkAlt) {
    if (m_boRButtonDown) ZoomToRectangle(msg::MK_Control, m_ptLastMouse.x(), m_ptLastMouse.y());
    if (m_boLButtonDown) EndPan(detail::kPanFlags, m_ptLastMouse.x(), m_ptLastMouse.y());
    SetViewCursor(Cursor_Tool);
  }
}

void CImageView::OnMouseLeftView() {
  m_boKeyDown = false;
  SetViewCursor(Cursor_Tool);
  stopAutoScroll();
  if (m_pEventHandler && SUCCEEDED(m_pEventHandler->CheckEvent(kLeftViewEvent))) {
    _EventMSG record{};
    record.uiMessage = kLeftViewEvent;
    record.boSnapToGrid = state_.snapToGrid ? 1 : 0;
    record.usPressure = 1023;
    m_pEventHandler->SetEvent(record);
  }
  if (frame()) frame()->ViewMessage(kLeftViewMessage, 0);
}

void CImageView::OnPressureChanged() {
  try {
    UpdateMouseFeedback(m_ptLastMouse.x(), m_ptLastMouse.y());
  } catch (...) {
    logFailure("OnPressureChanged", __LINE__);
  }
}

}  // namespace veyra::views
