// How input reaches the base view's handlers and event sinks, the mouse tracking, the
// context menu after the double-click time and the suppressed hot keys.
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <algorithm>

#include "app/views/base_view.h"
#include "app/views/event_messages.h"
#include "app/views/view_frame.h"
#include "framework/interfaces/edit_basic_module.h"
#include "platform/log_hook.h"

namespace veyra::views {
namespace {

constexpr int kVectorEditModule = 4116;
constexpr int kPopupMenuValue = 130;

}  // namespace

bool BaseView::event(QEvent* e) {
  try {
    if (m_boMouseInView || m_boCapturing) announcePenChanges();
    distributeInput(*e);
    if (viewInput(e)) return true;
    switch (e->type()) {
      case QEvent::MouseMove: {
        const auto m = windowMessageOf(*e, devicePixelRatioF());
        if (m && m->clientPos) onMouseMove(*m->clientPos);
        break;
      }
      case QEvent::Leave: onMouseLeave(); break;
      case QEvent::ContextMenu: return onContextMenuEvent(*static_cast<QContextMenuEvent*>(e));
      case QEvent::MouseButtonRelease: onRightButtonUp(*static_cast<QMouseEvent*>(e)); break;
      case QEvent::FocusOut:
        contextTimer_.stop();
        contextAtRelease_.reset();
        break;
      default: break;
    }
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Exception during PreTranslateMessage() of CVeyraView !"));
  }
  return shell::CVeyraView::event(e);
}

HRESULT BaseView::convertScreenToFile(QPoint client, Point* file, Point* inRepeat) {
  *file = *inRepeat = {client.x(), client.y()};
  if (!m_pRenderPipeline) return S_OK;
  const ViewGeometry& g = state_.geometry;
  return m_pRenderPipeline->TransformScreenToFileEx(&file->x, &file->y, &inRepeat->x, &inRepeat->y, g.viewStartX,
                                                    g.viewStartY, g.viewWidth, g.viewHeight, int(g.fileWidth),
                                                    int(g.fileHeight), g.fileDrop, g.zoomX, g.zoomY);
}

void BaseView::distributeInput(const QEvent& e) {
  if (!m_boMouseInView && !m_boCapturing) return;
  if (const auto m = windowMessageOf(e, devicePixelRatioF())) distributeMessage(*m);
  if (const auto c = charMessageOf(e)) distributeMessage(*c);
}

void BaseView::distributeMessage(const WindowMessage& message) {
  if (!m_pEventHandler && !m_pMeasureEventHandler && !m_pPolygonHandler && !m_pAutoPolygonHandler) return;

  const double dpr = devicePixelRatioF();
  const QPoint client = message.clientPos ? *message.clientPos : mapFromGlobal(QCursor::pos()) * dpr;
  const ViewGeometry& g = state_.geometry;
  Point file, inRepeat;
  const HRESULT hr = convertScreenToFile(client, &file, &inRepeat);
  if (FAILED(hr)) MakeException(hr, m_pRenderPipeline.Get(), VEYRA_SOURCE_FILE, __LINE__);

  _EventMSG record;
  record.uiMessage = message.message;
  record.uiKeyCode = message.wParam;
  record.uiFlag = message.lParamHigh;
  record.dbXMM = g.clientToMMX(client.x());
  record.dbYMM = g.clientToMMY(client.y());
  record.inXFPUnSnapped = file.x;
  record.inYFPUnSnapped = file.y;
  state_.snapInput(&file, &inRepeat);
  record.inXFP = file.x;
  record.inYFP = file.y;
  record.inXFPInRapp = inRepeat.x;
  record.inYFPInRapp = inRepeat.y;
  record.boSnapToGrid = state_.snapToGrid ? 1 : 0;
  record.usPressure = m_penAnnounced.pressure;
  record.usTangentPressure = m_penAnnounced.tangent;
  record.boErase = m_penAnnounced.erase ? 1 : 0;
  record.inAltitude = m_penAnnounced.altitude;
  record.inAzimuth = m_penAnnounced.azimuth;
  record.inTwist = m_penAnnounced.twist;
  record.inParam = m_inEventParam;

  // Keep the handlers alive through the calls: a sink may end the view's tool meanwhile.
  const ComPtr<IEventHandler> eventHandler = m_pEventHandler;
  const ComPtr<IEventHandler> measureHandler =
      m_boDistanceRulerActive && m_boDistanceRulerAllowed ? m_pMeasureEventHandler : nullptr;
  const ComPtr<IPolygonHandler> polygonHandler = m_pPolygonHandler;
  const ComPtr<IAutoPolygonHandler> autoPolygonHandler = m_pAutoPolygonHandler;
  if (!m_boMagicSelection) {
    for (IEventHandler* h : {eventHandler.Get(), measureHandler.Get()})
      if (h && SUCCEEDED(h->CheckEvent(record.uiMessage))) {
        // A listener's failure is the view's record; the next handler still hears the event.
        const HRESULT hr = h->SetEvent(record);
        if (FAILED(hr)) recordHandlerFailure(hr, h);
      }
  }
  for (const ComPtr<IVeyraEventSink>& sink : m_EventSinks.receivers(record.uiMessage)) sink->OnEvent(record);
  if (m_boMagicSelection || m_inEventParam == 2 || m_boInputLocked || !m_boPolygonEventsAllowed) return;
  if (polygonHandler)
    polygonHandler->SetEvent(record.uiMessage, record.uiKeyCode, record.inXFP, record.inYFP, record.inXFPUnSnapped,
                             record.inYFPUnSnapped);
  if (autoPolygonHandler)
    autoPolygonHandler->SetEvent(record.uiMessage, record.uiKeyCode, record.inXFP, record.inYFP, record.inXFPUnSnapped,
                                 record.inYFPUnSnapped);
}

void BaseView::recordHandlerFailure(HRESULT hr, IUnknown* handler) noexcept {
  try {
    MakeException(hr, handler, VEYRA_SOURCE_FILE, __LINE__);
  } catch (...) {
    recordCaughtException(errors(), VEYRA_SOURCE_FILE, __LINE__);
  }
}

void BaseView::onMouseMove(QPoint client) {
  if (rulerHints_) {
    rulerHints_(RulerHint::MouseX, client.x());
    rulerHints_(RulerHint::MouseY, client.y());
  }
  m_boMouseInView = 1;
  m_inLastMouseX = client.x();
  m_inLastMouseY = client.y();
}

void BaseView::onMouseLeave() {
  m_inLastMouseX = m_inLastMouseY = -1;
  // A pen that left the view reads full pressure and, unlike a mouse that never met a
  // tablet, no altitude.
  m_pen.pressure = m_pen.tangent = 1023;
  m_pen.azimuth = m_pen.altitude = m_pen.twist = 0;
  m_boMouseInView = 0;
  OnMouseLeftView();
}

// The view's menu is asked for as the right button goes up, after the tool has had the release:
// a tool ending a rubber band there forbids the menu for that click. Qt on X11 asks at the
// press, so a mouse's ask waits for the release; a keyboard's ask is taken at once.
bool BaseView::onContextMenuEvent(const QContextMenuEvent& e) {
  if (e.reason() == QContextMenuEvent::Mouse && (QGuiApplication::mouseButtons() & Qt::RightButton))
    contextAtRelease_ = e.globalPos();
  else
    onContextMenu(e.globalPos());
  return true;
}

void BaseView::onRightButtonUp(const QMouseEvent& e) {
  if (e.button() != Qt::RightButton || !contextAtRelease_) return;
  contextAtRelease_.reset();
  onContextMenu(e.globalPosition().toPoint());
}

void BaseView::onContextMenu(QPoint desktop) {
  // A second right click within the double-click time cancels the first.
  if (contextTimer_.isActive())
    contextTimer_.stop();
  else
    contextTimer_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  m_ptContextMenu = desktop;
  char polygonAllows = 1, autoAllows = 1;
  if (m_pPolygonHandler) m_pPolygonHandler->IsContextMenuAllowed(&polygonAllows);
  if (m_pAutoPolygonHandler) m_pAutoPolygonHandler->IsContextMenuAllowed(&autoAllows);
  m_boContextMenuPending = polygonAllows && autoAllows && m_boContextMenuAllowed;
}

void BaseView::showContextMenu() {
  if (!m_boContextMenuPending || !frame_) return;
  int menu = -1;
  const ComPtr<IAdminCmdMgr> commands = commandManager();
  if (commands && !commands->SuppressPlugInContextMenu(identity_.Get())) {
    menu = commands->GetModuleNrOfView(identity_.Get());
    ComPtr<IEditBasicModule> host;
    unsigned int tool = 0;
    if (menu == kVectorEditModule && pattern_ && SUCCEEDED(commands->GetEditBasicModule(pattern_.Get(), &host)) &&
        host && SUCCEEDED(host->GetActPluginID(&tool)))
      menu = int(tool);
  }
  frame_->ShowPopupMenu(menu, kPopupMenuValue, m_ptContextMenu, this);
}

HRESULT BaseView::SuppressHotKeys(unsigned int* keys, unsigned int* flags, unsigned short count) {
  VEYRA_COM_TRY
  if (count) {
    VEYRA_REQUIRE_IN(keys);
    VEYRA_REQUIRE_IN(flags);
  }
  m_usNrOfHotKeys = std::min<unsigned short>(count, 32);
  std::copy_n(keys, m_usNrOfHotKeys, m_auiHotKeys);
  std::copy_n(flags, m_usNrOfHotKeys, m_auiHotKeyFlags);
  if (frame_) frame_->SetSuppressedHotKeys(m_auiHotKeys, m_auiHotKeyFlags, m_usNrOfHotKeys);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

void BaseView::OnActivateView(bool activate) {
  if (!frame_) return;
  if (activate && !m_boHotKeysRegistered) {
    frame_->SetSuppressedHotKeys(m_auiHotKeys, m_auiHotKeyFlags, m_usNrOfHotKeys);
    m_boHotKeysRegistered = true;
  } else if (!activate && m_boHotKeysRegistered) {
    frame_->SetSuppressedHotKeys(m_auiHotKeys, m_auiHotKeyFlags, 0);
    m_boHotKeysRegistered = false;
  }
}

HRESULT BaseView::SetEventSink(IVeyraEventSink* sink, unsigned int* codes, unsigned short count) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(sink);
  if (count) VEYRA_REQUIRE_IN(codes);
  m_EventSinks.add(sink, codes, count);
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

HRESULT BaseView::ReleaseEventSink(IVeyraEventSink* sink) {
  m_EventSinks.release(sink);
  return S_OK;
}

HRESULT BaseView::GetBSPToSnappedFP(int* x, int* y, int* xInRepeat, int* yInRepeat) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  VEYRA_REQUIRE_OUT(xInRepeat);
  VEYRA_REQUIRE_OUT(yInRepeat);
  const QPoint client = mapFromGlobal(QPoint(*x, *y)) * devicePixelRatioF();
  Point file, inRepeat;
  const HRESULT hr = convertScreenToFile(client, &file, &inRepeat);
  if (FAILED(hr)) MakeException(hr, m_pRenderPipeline.Get(), VEYRA_SOURCE_FILE, __LINE__);
  state_.snapInput(&file, &inRepeat);
  *x = file.x;
  *y = file.y;
  *xInRepeat = inRepeat.x;
  *yInRepeat = inRepeat.y;
  return S_OK;
  VEYRA_COM_CATCH(errors())
}

}  // namespace veyra::views
