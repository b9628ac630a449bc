// The measure handler's life, its start and end with a view and an event handler, and its
// drawing: the line in the cursor settings' look, a red cross at the start, a blue one at
// the end.
#include <QPainter>
#include <cmath>
#include <cstring>

#include "app/input/measure_handler_p.h"
#include "app/input/outline_pen.h"
#include "framework/interfaces/observer.h"
#include "platform/class_table.h"

namespace veyra::input {
namespace {

constexpr unsigned int kRed = 0x000000FFu, kBlue = 0x00FF0000u;  // COLORREF
constexpr int kCrossHalf = 5;

// The mouse messages of a measurement: left down, right down, left up, move, right double
// click, left double click.
constexpr unsigned int kMeasureMessages[] = {513, 516, 514, 512, 518, 515};

ComPtr<IObserving> observingOf(IUnknown* object) {
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(object, &observing), object);
  return observing;
}

void cross(QPainter& p, QPoint c) {
  outlineLine(p, {c.x() - kCrossHalf, c.y()}, {c.x() + kCrossHalf, c.y()});
  outlineLine(p, {c.x(), c.y() - kCrossHalf}, {c.x(), c.y() + kCrossHalf});
}

}  // namespace

CMeasureHandler::~CMeasureHandler() {
  reportPlacing(false);
  if (eventHandler_) {
    ComPtr<IObserving> observing;
    if (SUCCEEDED(queryInterface(eventHandler_.Get(), &observing)) && observing)
      observing->TryRemoveObserver(static_cast<IObserverSink*>(this));
  }
}

HRESULT CMeasureHandler::finalConstruct() {
  HRESULT hr = createInstance<ICoordPair>(CLSID_CoordPair, start_.ReleaseAndGetAddressOf());
  if (SUCCEEDED(hr)) hr = createInstance<ICoordPair>(CLSID_CoordPair, end_.ReleaseAndGetAddressOf());
  return hr;
}

HRESULT CMeasureHandler::StartMeasure(IMeasureHandlerSink* u_pISink, IEventHandler* u_pIEventHandler,
                                      IVeyraView* u_pIVeyraView) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pISink);
  VEYRA_REQUIRE_IN(u_pIEventHandler);
  VEYRA_REQUIRE_IN(u_pIVeyraView);
  // A second start replaces the first: its view and event handler let go of this handler.
  if (view_ && view_.Get() != u_pIVeyraView) {
    reportPlacing(false);
    view_->RemoveVisualizeObjFromRenderer(this);
  }
  if (eventHandler_ && eventHandler_.Get() != u_pIEventHandler)
    observingOf(eventHandler_.Get())->TryRemoveObserver(this);
  sink_ = u_pISink;
  eventHandler_ = u_pIEventHandler;
  view_ = u_pIVeyraView;
  VEYRA_CHECK(view_->AllowContextMenu(0), view_.Get());
  unsigned int codes[std::size(kMeasureMessages)];
  std::memcpy(codes, kMeasureMessages, sizeof codes);
  VEYRA_CHECK(eventHandler_->SetEventMask(codes, static_cast<unsigned short>(std::size(codes))), eventHandler_.Get());
  AddObserverTo(eventHandler_.Get(), 1);
  VEYRA_CHECK(view_->SetVisualizeObjToRenderer(this), view_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Everything is let go of even when a call fails; the first failure is reported.
HRESULT CMeasureHandler::EndMeasure() {
  ++run_;
  lineVisible_ = 0;
  newLine_ = 1;
  reportPlacing(false);
  const ComPtr<IVeyraView> view = std::move(view_);
  const ComPtr<IEventHandler> events = std::move(eventHandler_);
  sink_.Reset();
  HRESULT result = S_OK;
  auto step = [&](auto&& call) {
    const HRESULT hr = comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, call);
    if (SUCCEEDED(result) && FAILED(hr)) result = hr;
  };
  if (view) {
    step([&] { VEYRA_CHECK(view->RemoveVisualizeObjFromRenderer(this), view.Get()); });
    step([&] { VEYRA_CHECK(view->AllowContextMenu(1), view.Get()); });
  }
  if (events) step([&] { RemoveObserverFrom(events.Get(), 1); });
  return result;
}

QPoint CMeasureHandler::toScreen(int fx, int fy, int viewStartX, int viewStartY, int viewHeight, double zoomX,
                                 double zoomY) {
  if (!view_)
    return {static_cast<int>(std::trunc(fx * zoomX - viewStartX)),
            static_cast<int>(std::trunc(viewHeight - fy * zoomY + viewStartY))};
  int sx = 0, sy = 0;
  VEYRA_CHECK(view_->FPToSP(fx, fy, &sx, &sy, 0), view_.Get());
  return {sx, viewHeight - sy - 1};
}

HRESULT CMeasureHandler::DrawEx(QPainter* u_hDC, int, int, unsigned int, unsigned int, int u_inViewStartX,
                                int u_inViewStartY, int, int u_inViewHeight, double u_dbZoomX, double u_dbZoomY) {
  VEYRA_COM_TRY
  // The tolerances divide by the zoom: only a usable one is kept.
  if (std::isfinite(u_dbZoomX) && u_dbZoomX > 0) zoomX_ = u_dbZoomX;
  if (std::isfinite(u_dbZoomY) && u_dbZoomY > 0) zoomY_ = u_dbZoomY;
  const Ends at = readEnds();
  const QPoint s = toScreen(at.sx, at.sy, u_inViewStartX, u_inViewStartY, u_inViewHeight, zoomX_, zoomY_);
  const QPoint e = toScreen(at.ex, at.ey, u_inViewStartX, u_inViewStartY, u_inViewHeight, zoomX_, zoomY_);
  if (!lineVisible_ || !u_hDC) return S_OK;
  QPainter& p = *u_hDC;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  strokeOutline(p, currentOutlineLook(), [&] { outlineLine(p, s, e); });
  p.setPen(solidPen(kRed));
  cross(p, s);
  p.setPen(solidPen(kBlue));
  cross(p, e);
  p.restore();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMeasureHandler::InformedAction(unsigned long, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                        int u_inDataSize) {
  if (u_eReason != ObserverEvent_SendEventFromHandler) return S_OK;
  // A shorter record than the event's, or none, is no event.
  if (!u_pvData || u_inDataSize < static_cast<int>(sizeof(_EventMSG))) return S_OK;
  _EventMSG event;
  std::memcpy(&event, u_pvData, sizeof event);
  VEYRA_COM_TRY
  const ComPtr<CMeasureHandler> self(this);  // a report may end the view's hold on it
  handleEvent(event);
  reportPlacing(afterNew_ != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// While the end of a line just laid follows the pointer with no button held, the view scrolls
// at its border as during a drag.
void CMeasureHandler::reportPlacing(bool placing) {
  placing = placing && view_;
  if (placing == placingReported_) return;
  placingReported_ = placing;
  if (view_) view_->SetPlacingByClicks(static_cast<IMeasureHandler*>(this), placing ? 1 : 0);
}

}  // namespace veyra::input

using veyra::input::CMeasureHandler;
VEYRA_REGISTER_CLASS(CMeasureHandler, "{2DF43DAC-1849-11D5-8966-00104B4A123F}", "Tactrel.MeasureHandler.1",
                     "Tactrel.MeasureHandler", "")
