/*
 * Carries calls on a view from any thread to the widget, which is touched on the UI thread only.
 * Each method picks one of three roads: call() waits for the widget's answer, read() answers a
 * worker from the published snapshot, and redraw() queues and returns at once. Observer events
 * from workers go through a queue of their own. The atomic target_ is the shared switch: detach()
 * clears it, and queued work looks at it again when it runs. The widget has to call detach()
 * before it goes, since target_ is a plain pointer.
 */
#include "view_identity.h"

#include <QCoreApplication>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "app/views/error_numbers.h"
#include "framework/interfaces/coord.h"

namespace veyra::views {

// Remembers the constructing thread as the UI thread; built elsewhere, every later choice between
// a direct and a queued call would be wrong.
ViewIdentity::ViewIdentity(ViewTarget* target)
    : ComObject(true), target_(target), uiThread_(QThread::currentThread()) {}

HRESULT ViewIdentity::QueryInterface(REFIID riid, void** ppv) {
  // On another thread, or when the target has no selection sink, the request falls through to the
  // base class like any other interface.
  if (ppv && riid == iid_of<IPolygonHandlerSink>() && onUiThread())
    if (ViewTarget* target = target_.load(std::memory_order_acquire))
      if (IPolygonHandlerSink* sink = target->selectionSink()) {
        // The sink is the target's object, not this one, so the reference the caller will release
        // is counted there.
        sink->AddRef();
        *ppv = sink;
        return S_OK;
      }
  return ComObject::QueryInterface(riid, ppv);
}

// Replaces the whole snapshot under the lock, so a worker does not read a new zoom together with
// an old view start.
void ViewIdentity::publish(const ViewSnapshot& snapshot) {
  std::lock_guard g(snapshotLock_);
  snapshot_ = snapshot;
}

// Answered once: by the UI thread's run of the call, by the cut loose, or as "closed" when
// the queued call is dropped unrun.
struct ViewIdentity::PendingCall {
  // An empty optional means that the view went before the call was answered; the waiter turns it
  // into the "view closed" error.
  std::promise<std::optional<HRESULT>> answer;
  std::atomic_flag settled;
  void settle(std::optional<HRESULT> hr) {
    // A promise accepts one value and throws on a second. The flag lets the first of the competing
    // answers through and makes later ones do nothing.
    if (!settled.test_and_set()) answer.set_value(hr);
  }
};

// Owned by the queued call: when the call goes, run or not, its waiter has an answer.
struct ViewIdentity::Settler {
  explicit Settler(std::shared_ptr<PendingCall> c) : call(std::move(c)) {}
  // A copy's destructor would answer the call too early. The queued lambda therefore holds the
  // Settler through a shared_ptr, and copies of the lambda share the one instance.
  Settler(const Settler&) = delete;
  Settler& operator=(const Settler&) = delete;
  // Does nothing after a normal run. It matters when the event is discarded unrun, for instance as
  // the application ends: the worker would otherwise wait forever.
  ~Settler() { call->settle(std::nullopt); }
  std::shared_ptr<PendingCall> call;
};

void ViewIdentity::detach() {
  // The target is cleared before the list is taken. A worker that gets pendingLock_ afterwards
  // sees the null and gives up; one that got it earlier is in the list and is answered below. In
  // the reverse order a call could slip in between and be missed.
  target_.store(nullptr, std::memory_order_release);
  std::vector<std::shared_ptr<PendingCall>> waiting;
  {
    std::lock_guard g(pendingLock_);
    waiting.swap(pending_);
  }
  // Answered outside the lock, because each woken worker takes pendingLock_ itself in forget().
  for (const auto& c : waiting) c->settle(std::nullopt);
}

void ViewIdentity::forget(const std::shared_ptr<PendingCall>& call) {
  std::lock_guard g(pendingLock_);
  // Finds nothing when detach() has already emptied the list, which is fine.
  std::erase(pending_, call);
}

// The line is that of the public method, passed down from its __LINE__, so the error record points
// to the call that failed and not to this helper.
HRESULT ViewIdentity::closed(int line) {
  AddError(err::ViewClosed, line, VEYRA_SOURCE_FILE);
  return E_FAIL;
}

template <class F>
HRESULT ViewIdentity::call(int line, F&& f) {
  // A queued call would deadlock here, as the UI thread would wait for an event that only it can
  // run. The target cannot be detached between the load and the call, because that happens on this
  // same thread.
  if (onUiThread()) {
    ViewTarget* t = target_.load(std::memory_order_acquire);
    return t ? f(t) : closed(line);
  }
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is no event loop to run the call, and the wait would not
  // end.
  if (!app) return closed(line);
  auto pending = std::make_shared<PendingCall>();
  std::future<std::optional<HRESULT>> result = pending->answer.get_future();
  {
    std::lock_guard g(pendingLock_);
    // Checked again under the lock that detach() takes, so the call is either refused here or sure
    // to be found in pending_.
    if (!attached()) return closed(line);
    pending_.push_back(pending);
  }
  // Runs on the UI thread, where the widget is cut loose, so it is either there or gone; once
  // gone, f (on the waiter's stack, which may have left) is not called.
  QMetaObject::invokeMethod(
      app,
      [self = ComPtr<ViewIdentity>(this), &f, line, settler = std::make_shared<Settler>(pending)] {
        std::optional<HRESULT> hr;
        if (ViewTarget* t = self->target_.load(std::memory_order_acquire)) {
          // An exception must not travel into Qt's event loop. It is turned into an HRESULT here,
          // which the waiting worker gets as the result of its call.
          try {
            hr = f(t);
          } catch (...) {
            hr = recordCaughtException(*self, VEYRA_SOURCE_FILE, line);
          }
        }
        // Answers with the result, or with the empty optional when the target was gone. The
        // Settler's destructor then finds the call settled.
        settler->call->settle(hr);
      },
      Qt::QueuedConnection);
  // Blocks until the UI thread runs the event, detach() answers, or the event is dropped. A worker
  // must therefore not hold a lock here that the UI thread may want.
  const std::optional<HRESULT> hr = result.get();
  forget(pending);
  // The error is recorded here, on the worker that made the call, and not on the UI thread that
  // answered it.
  return hr ? *hr : closed(line);
}

template <class Live, class Copy>
HRESULT ViewIdentity::read(int line, Live&& live, Copy&& copy) {
  // The UI thread asks the widget itself, so it sees changes that are not published yet.
  if (onUiThread()) return call(line, std::forward<Live>(live));
  // Tested without a lock: a view that closes just after this still answers from its last
  // snapshot.
  if (!attached()) return closed(line);
  VEYRA_COM_TRY
  std::lock_guard g(snapshotLock_);
  // Runs with snapshotLock_ held, which publish() on the UI thread needs too. Keep these lambdas
  // short, and do not call back into this object from them: the mutex is not recursive.
  copy(snapshot_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Takes f by value, as the worker has usually returned by the time it runs. Lambdas passed here
// must capture by value, unlike those given to call().
template <class F>
HRESULT ViewIdentity::redraw(int line, F f) {
  if (onUiThread()) return call(line, f);
  QCoreApplication* app = QCoreApplication::instance();
  if (!attached() || !app) return closed(line);
  // The ComPtr keeps this object alive until the event has run, even if the caller releases its
  // last reference meanwhile.
  QMetaObject::invokeMethod(
      app,
      [self = ComPtr<ViewIdentity>(this), f = std::move(f)] {
        if (ViewTarget* t = self->target_.load(std::memory_order_acquire)) f(t);
      },
      Qt::QueuedConnection);
  // Says only that the request was queued. The widget's own HRESULT is dropped, and so is the
  // request if the view closes first.
  return S_OK;
}

HRESULT ViewIdentity::InformedAction(unsigned long source, _EObserverEvent reason, unsigned char* data, int size) {
  // News for a closed view concern no one.
  if (!attached()) return S_OK;
  // The sender stays in this call until the event is handled, so its data pointer is passed on
  // without a copy.
  if (onUiThread())
    return call(__LINE__, [&](ViewTarget* t) { return t->OnObserverEvent(source, reason, data, size); });
  // A worker does not wait for the view: the event goes with a copy of its payload.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return closed(__LINE__);
  // A run is posted only when push() asks for one. Since runQueuedEvents() takes out the whole
  // queue, one run can serve several events.
  if (events_.push(source, reason, data, size))
    QMetaObject::invokeMethod(
        app, [self = ComPtr<ViewIdentity>(this)] { self->runQueuedEvents(); }, Qt::QueuedConnection);
  return S_OK;
}

void ViewIdentity::runQueuedEvents() {
  std::deque<EventQueue::Event> queued = events_.take();
  for (EventQueue::Event& e : queued) {
    // Loaded anew for each event, because handling the previous one may have closed the view; the
    // remaining events are then dropped.
    ViewTarget* t = target_.load(std::memory_order_acquire);
    if (!t) return;  // the view closed meanwhile
    try {
      deliverEvent(e, [t](unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
        return t->OnObserverEvent(source, event, data, size);
      });
    } catch (...) {
      // A failing event is recorded and the loop goes on, so it does not cost the later ones their
      // delivery. The sender has long had its S_OK.
      recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    }
  }
}

// Captures the caller's arguments by reference, which is allowed only because call() waits for the
// result; do not use it with redraw(). __LINE__ expands where the macro is used, so each method
// reports its own line.
#define VEYRA_VIEW_CALL(expr) call(__LINE__, [&](ViewTarget* t) { return t->expr; })

HRESULT ViewIdentity::SetRenderPipeline(IRenderPipeline* p) { return VEYRA_VIEW_CALL(SetRenderPipeline(p)); }
HRESULT ViewIdentity::SetPreviewRenderPipeline(IRenderPipeline* p) {
  return VEYRA_VIEW_CALL(SetPreviewRenderPipeline(p));
}
// The out pointer is filled on the UI thread. What comes back is the interface the target gives,
// not a forwarder like this object, so this class does not move later calls on it to the UI
// thread.
HRESULT ViewIdentity::GetMeasureHandler(IMeasureHandler** out) { return VEYRA_VIEW_CALL(GetMeasureHandler(out)); }
HRESULT ViewIdentity::GetEventHandler(IEventHandler** out) { return VEYRA_VIEW_CALL(GetEventHandler(out)); }
HRESULT ViewIdentity::GetPolygonHandler(IPolygonHandler** out) { return VEYRA_VIEW_CALL(GetPolygonHandler(out)); }
HRESULT ViewIdentity::GetAutoPolygonHandler(IAutoPolygonHandler** out) {
  return VEYRA_VIEW_CALL(GetAutoPolygonHandler(out));
}
HRESULT ViewIdentity::SetSinkForSelect(IPolygonHandlerSink* sink, std::int64_t modify, char fetch) {
  return VEYRA_VIEW_CALL(SetSinkForSelect(sink, modify, fetch));
}
HRESULT ViewIdentity::RemoveSinkForSelect() { return VEYRA_VIEW_CALL(RemoveSinkForSelect()); }
HRESULT ViewIdentity::SetModeForSelect(_EPolyHdlMode mode, std::int64_t modify) {
  return VEYRA_VIEW_CALL(SetModeForSelect(mode, modify));
}
HRESULT ViewIdentity::GetModeForSelect(_EPolyHdlMode* mode, std::int64_t* modify) {
  return VEYRA_VIEW_CALL(GetModeForSelect(mode, modify));
}
HRESULT ViewIdentity::AddRendererToPipeline(_ERenderType type, int index) {
  return VEYRA_VIEW_CALL(AddRendererToPipeline(type, index));
}
HRESULT ViewIdentity::RemoveRendererFromPipeline(int index) {
  return VEYRA_VIEW_CALL(RemoveRendererFromPipeline(index));
}
HRESULT ViewIdentity::GetIndexOfRenderer(_ERenderType type, int begin, int* index) {
  return VEYRA_VIEW_CALL(GetIndexOfRenderer(type, begin, index));
}
HRESULT ViewIdentity::SetVisualizeObjToRenderer(IVisualize* v) { return VEYRA_VIEW_CALL(SetVisualizeObjToRenderer(v)); }
HRESULT ViewIdentity::RemoveVisualizeObjFromRenderer(IVisualize* v) {
  return VEYRA_VIEW_CALL(RemoveVisualizeObjFromRenderer(v));
}
HRESULT ViewIdentity::SetDIBVisualizeObjToRenderer(IDIBVisualize* v) {
  return VEYRA_VIEW_CALL(SetDIBVisualizeObjToRenderer(v));
}
HRESULT ViewIdentity::RemoveDIBVisualizeObjFromRenderer(IDIBVisualize* v) {
  return VEYRA_VIEW_CALL(RemoveDIBVisualizeObjFromRenderer(v));
}

HRESULT ViewIdentity::ViewInvalidate() {
  return redraw(__LINE__, [](ViewTarget* t) { return t->ViewInvalidate(); });
}
// The rectangle is captured by value, since the worker's arguments are gone when the queued redraw
// runs.
HRESULT ViewIdentity::ViewInvalidatePart(int x, int y, unsigned int w, unsigned int h) {
  return redraw(__LINE__, [=](ViewTarget* t) { return t->ViewInvalidatePart(x, y, w, h); });
}
HRESULT ViewIdentity::UpdateView() {
  return redraw(__LINE__, [](ViewTarget* t) { return t->UpdateView(); });
}
HRESULT ViewIdentity::UpdateViewPart(int x, int y, unsigned int w, unsigned int h) {
  return redraw(__LINE__, [=](ViewTarget* t) { return t->UpdateViewPart(x, y, w, h); });
}
HRESULT ViewIdentity::UpdateViewForFilePart(ICoordPair* c1, ICoordPair* c2) {
  // The UI thread can hand the pairs straight to the widget, because they are used before this
  // method returns.
  if (onUiThread()) return VEYRA_VIEW_CALL(UpdateViewForFilePart(c1, c2));
  // The corners are the caller's: read now, redraw later.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Reading the corners here also means that a failing GetFP is reported to the worker, with the
  // failing pair as its source; in the queued run nobody would be left to tell.
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(c1);
  VEYRA_REQUIRE_IN(c2);
  HRESULT hr = c1->GetFP(&x1, &y1);
  if (FAILED(hr)) MakeException(hr, c1, VEYRA_SOURCE_FILE, __LINE__);
  if (FAILED(hr = c2->GetFP(&x2, &y2))) MakeException(hr, c2, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_COM_CATCH(*this)
  return redraw(__LINE__, [=](ViewTarget* t) { return t->UpdateViewForFileRect(x1, y1, x2, y2); });
}
HRESULT ViewIdentity::UpdateViewRectFP(int x1, int y1, int x2, int y2) {
  return redraw(__LINE__, [=](ViewTarget* t) { return t->UpdateViewRectFP(x1, y1, x2, y2); });
}
HRESULT ViewIdentity::SimpleViewInvalidate() {
  return redraw(__LINE__, [](ViewTarget* t) { return t->SimpleViewInvalidate(); });
}
HRESULT ViewIdentity::SimpleViewInvalidatePart(int x, int y, unsigned int w, unsigned int h) {
  return redraw(__LINE__, [=](ViewTarget* t) { return t->SimpleViewInvalidatePart(x, y, w, h); });
}
HRESULT ViewIdentity::InvalidateView() {
  return redraw(__LINE__, [](ViewTarget* t) { return t->InvalidateView(); });
}

HRESULT ViewIdentity::Activate() { return VEYRA_VIEW_CALL(Activate()); }
HRESULT ViewIdentity::GetHwnd(QWidget** out) { return VEYRA_VIEW_CALL(GetHwnd(out)); }
HRESULT ViewIdentity::GetMDIClientHwnd(QWidget** out) { return VEYRA_VIEW_CALL(GetMDIClientHwnd(out)); }

// Pattern of the getters with a snapshot: the first lambda serves the UI thread, the second a
// worker. Both must fill the same out values.
HRESULT ViewIdentity::GetRepeats(double* x, double* y) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->GetRepeats(x, y); }, [&](const ViewSnapshot& s) { s.GetRepeats(x, y); });
}
HRESULT ViewIdentity::GetViewSize(int* w, int* h) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->GetViewSize(w, h); },
      [&](const ViewSnapshot& s) { s.GetViewSize(w, h); });
}
HRESULT ViewIdentity::GetViewStart(int* x, int* y) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->GetViewStart(x, y); },
      [&](const ViewSnapshot& s) { s.GetViewStart(x, y); });
}
HRESULT ViewIdentity::GetZoom(double* x, double* y) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->GetZoom(x, y); }, [&](const ViewSnapshot& s) { s.GetZoom(x, y); });
}
// Setters wait for the widget even from a worker, so the caller gets the widget's own result,
// which a queued redraw cannot give.
HRESULT ViewIdentity::SetZoom(double zoom, _EZooming how) { return VEYRA_VIEW_CALL(SetZoom(zoom, how)); }
HRESULT ViewIdentity::GetZoomMode(_EZoomMode* mode) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->GetZoomMode(mode); },
      [&](const ViewSnapshot& s) { s.GetZoomMode(mode); });
}
HRESULT ViewIdentity::SetZoomMode(_EZoomMode mode) { return VEYRA_VIEW_CALL(SetZoomMode(mode)); }
HRESULT ViewIdentity::GetViewCenterPos(int* x, int* y) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->GetViewCenterPos(x, y); },
      [&](const ViewSnapshot& s) { s.GetViewCenterPos(x, y); });
}
HRESULT ViewIdentity::GetPreviewSize(int* w, int* h) { return VEYRA_VIEW_CALL(GetPreviewSize(w, h)); }
HRESULT ViewIdentity::InformPreview(_EPreviewInform inform, char srcAndDst, _EPreviewMode mode, int index) {
  return VEYRA_VIEW_CALL(InformPreview(inform, srcAndDst, mode, index));
}
HRESULT ViewIdentity::GetPreviewBitmap(QImage* dib) { return VEYRA_VIEW_CALL(GetPreviewBitmap(dib)); }
HRESULT ViewIdentity::RegisterPreviewModes(const QString& modes, int defaultMode) {
  return VEYRA_VIEW_CALL(RegisterPreviewModes(modes, defaultMode));
}
HRESULT ViewIdentity::AllowContextMenu(long allow) { return VEYRA_VIEW_CALL(AllowContextMenu(allow)); }
HRESULT ViewIdentity::IsPreviewRenderPipelinePrepared() { return VEYRA_VIEW_CALL(IsPreviewRenderPipelinePrepared()); }
// Each call locks the snapshot anew. A worker converting many points may get some from before and
// some from after a zoom or scroll.
HRESULT ViewIdentity::FPToSP(int fx, int fy, int* sx, int* sy, char wrap) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->FPToSP(fx, fy, sx, sy, wrap); },
      [&](const ViewSnapshot& s) { s.FPToSP(fx, fy, sx, sy, wrap); });
}
HRESULT ViewIdentity::FPToVP(int fx, int fy, int* vx, int* vy, char wrap) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->FPToVP(fx, fy, vx, vy, wrap); },
      [&](const ViewSnapshot& s) { s.FPToVP(fx, fy, vx, vy, wrap); });
}
// Unlike FPToSP and FPToVP this has no snapshot road: from a worker each point costs a round trip
// to the UI thread, which matters in loops.
HRESULT ViewIdentity::SPToFP(int sx, int sy, int* fx, int* fy, char wrap) {
  return VEYRA_VIEW_CALL(SPToFP(sx, sy, fx, fy, wrap));
}
HRESULT ViewIdentity::PlugInClosed() { return VEYRA_VIEW_CALL(PlugInClosed()); }
HRESULT ViewIdentity::GetSelectionPolygon(ICoordPolygon** out) { return VEYRA_VIEW_CALL(GetSelectionPolygon(out)); }
HRESULT ViewIdentity::GetSoftBorderDistance(unsigned int* distance) {
  return VEYRA_VIEW_CALL(GetSoftBorderDistance(distance));
}
HRESULT ViewIdentity::GetFetchStatus(char* fetch) { return VEYRA_VIEW_CALL(GetFetchStatus(fetch)); }
HRESULT ViewIdentity::GetPreviewPluginIndex(int* index) { return VEYRA_VIEW_CALL(GetPreviewPluginIndex(index)); }
HRESULT ViewIdentity::ReleaseCapturing() { return VEYRA_VIEW_CALL(ReleaseCapturing()); }
HRESULT ViewIdentity::GetDockingDlgHwnd(QWidget** out) { return VEYRA_VIEW_CALL(GetDockingDlgHwnd(out)); }
HRESULT ViewIdentity::GetRenderPipeline(IRenderPipeline** out) { return VEYRA_VIEW_CALL(GetRenderPipeline(out)); }
HRESULT ViewIdentity::DisplayCIDockingWindow(char show) { return VEYRA_VIEW_CALL(DisplayCIDockingWindow(show)); }
HRESULT ViewIdentity::SetCursorText(const QString& text) { return VEYRA_VIEW_CALL(SetCursorText(text)); }
HRESULT ViewIdentity::EnableDistanceRuler(char enable) { return VEYRA_VIEW_CALL(EnableDistanceRuler(enable)); }
HRESULT ViewIdentity::GetViewRectFP(int* x, int* y, unsigned int* w, unsigned int* h) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->GetViewRectFP(x, y, w, h); },
      [&](const ViewSnapshot& s) { s.GetViewRectFP(x, y, w, h); });
}
HRESULT ViewIdentity::ShowOnlyOneRepeatActive(char active) { return VEYRA_VIEW_CALL(ShowOnlyOneRepeatActive(active)); }
HRESULT ViewIdentity::GetSnappedToGridPosition(int* x, int* y) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->GetSnappedToGridPosition(x, y); },
      [&](const ViewSnapshot& s) { s.GetSnappedToGridPosition(x, y); });
}
HRESULT ViewIdentity::GetBSPToSnappedFP(int* x, int* y, int* xInRepeat, int* yInRepeat) {
  return VEYRA_VIEW_CALL(GetBSPToSnappedFP(x, y, xInRepeat, yInRepeat));
}
HRESULT ViewIdentity::EnableGrid(char enable) { return VEYRA_VIEW_CALL(EnableGrid(enable)); }
HRESULT ViewIdentity::GetUseQuickMask(char* use) { return VEYRA_VIEW_CALL(GetUseQuickMask(use)); }
HRESULT ViewIdentity::IsSnapToGridEnabled(char* enabled) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->IsSnapToGridEnabled(enabled); },
      [&](const ViewSnapshot& s) { s.IsSnapToGridEnabled(enabled); });
}
HRESULT ViewIdentity::SetStatusOfEditFunction(char status) { return VEYRA_VIEW_CALL(SetStatusOfEditFunction(status)); }
HRESULT ViewIdentity::IsDistanceRulerActive(char* active) { return VEYRA_VIEW_CALL(IsDistanceRulerActive(active)); }
HRESULT ViewIdentity::ShowDistanceRulerData(char show) { return VEYRA_VIEW_CALL(ShowDistanceRulerData(show)); }

char ViewIdentity::IsObjectVisible(ICoordPolygon* polygon) {
  // No error path of its own: a closed view shows nothing, and failures of the polygon
  // reach the caller as exceptions.
  if (onUiThread()) {
    ViewTarget* t = target_.load(std::memory_order_acquire);
    // A closed view answers 0 here without leaving an error record, unlike the methods that go
    // through call().
    return t ? t->IsObjectVisible(polygon) : 0;
  }
  if (!attached()) return 0;
  ViewSnapshot copy;
  {
    std::lock_guard g(snapshotLock_);
    // Copied whole so that the lock is free before the polygon is asked. The polygon is foreign
    // code: it may take long or call a getter of this view, which would lock the same mutex again.
    copy = snapshot_;
  }
  return copy.IsObjectVisible(polygon);
}

// The arrays stay the caller's; a worker waits in call() while the UI thread reads them.
HRESULT ViewIdentity::SuppressHotKeys(unsigned int* keys, unsigned int* flags, unsigned short count) {
  return VEYRA_VIEW_CALL(SuppressHotKeys(keys, flags, count));
}
HRESULT ViewIdentity::SetEventSink(IVeyraEventSink* sink, unsigned int* codes, unsigned short count) {
  return VEYRA_VIEW_CALL(SetEventSink(sink, codes, count));
}
HRESULT ViewIdentity::ReleaseEventSink(IVeyraEventSink* sink) { return VEYRA_VIEW_CALL(ReleaseEventSink(sink)); }
HRESULT ViewIdentity::SelectionIsFetched(char fetched) { return VEYRA_VIEW_CALL(SelectionIsFetched(fetched)); }

char ViewIdentity::IsSelectionFetched() {
  // Stays 0 when the view is closed. The HRESULT has no way out through this signature, so a
  // closed view shows only in the error record made by closed().
  char fetched = 0;
  call(__LINE__, [&](ViewTarget* t) {
    fetched = t->IsSelectionFetched();
    return S_OK;
  });
  return fetched;
}

HRESULT ViewIdentity::GetVectorFocusInfo(IVectorGrpList** groups, unsigned int* index) {
  return VEYRA_VIEW_CALL(GetVectorFocusInfo(groups, index));
}
HRESULT ViewIdentity::GetPreviewSelection(int* x, int* y, unsigned int* w, unsigned int* h) {
  return VEYRA_VIEW_CALL(GetPreviewSelection(x, y, w, h));
}
HRESULT ViewIdentity::SetEventsForPolygonHandlerAllowed(char allowed) {
  return VEYRA_VIEW_CALL(SetEventsForPolygonHandlerAllowed(allowed));
}
HRESULT ViewIdentity::SetPlacingByClicks(IUnknown* placer, char placing) {
  return VEYRA_VIEW_CALL(SetPlacingByClicks(placer, placing));
}

// The surface is drawn on the UI thread only; both fail by throwing.
HRESULT ViewIdentity::GetHDC(QPainter** dc) {
  // A worker gets no target at all here: instead of being queued like other calls, the request
  // fails at once.
  ViewTarget* t = onUiThread() ? target_.load(std::memory_order_acquire) : nullptr;
  // Tells the two reasons for a null target apart: still attached means the call came from the
  // wrong thread, otherwise the view is closed.
  if (!t) VEYRA_THROW(attached() ? err::NoDrawingContext : err::ViewClosed);
  return t->GetHDC(dc);
}
HRESULT ViewIdentity::ReleaseHDC(QPainter* dc) {
  ViewTarget* t = onUiThread() ? target_.load(std::memory_order_acquire) : nullptr;
  if (!t) VEYRA_THROW(attached() ? err::DrawingContextNotReleased : err::ViewClosed);
  return t->ReleaseHDC(dc);
}
// The snapshot has no separate window size, so a worker gets the same values as from GetViewSize,
// while the UI thread asks the widget's own method.
HRESULT ViewIdentity::GetViewWndSize(int* w, int* h) {
  return read(
      __LINE__, [&](ViewTarget* t) { return t->GetViewWndSize(w, h); },
      [&](const ViewSnapshot& s) { s.GetViewSize(w, h); });
}

#undef VEYRA_VIEW_CALL

}  // namespace veyra::views
