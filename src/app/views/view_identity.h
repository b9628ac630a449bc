#pragma once
// The counted object that carries a view's five interfaces (IVeyraView, IViewWnd, IQVError,
// IObserving, IObserverSink) for the components that keep the view, also on worker threads.
//
// It forwards to the view widget, which lives on the UI thread. On the UI thread every call
// is direct. From another thread, getters and conversions answer from the copy of the
// view's geometry that the widget publishes; redraw requests are queued to the UI thread
// and answer S_OK; everything else is a blocking queued call. The UI thread never waits
// for a worker. After the widget has informed its observers of its destruction it cuts the
// identity loose: later calls, and those still waiting, fail with the "view closed" record
// (5003).
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "app/views/event_queue.h"
#include "app/views/view_snapshot.h"
#include "app/views/view_target.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::views {

class ViewIdentity final
    : public ComObject<ViewIdentity, IVeyraView, IViewWnd, CQVErrorImpl, CObserverImpl<ViewIdentity>> {
 public:
  // On the UI thread, by the widget that target is.
  explicit ViewIdentity(ViewTarget* target);

  // UI thread: the widget's geometry, grid and snapping after a change.
  void publish(const ViewSnapshot& snapshot);
  // UI thread: the widget has gone; every later call answers "view closed".
  void detach();
  bool attached() const { return target_.load(std::memory_order_acquire) != nullptr; }

  // Also answers IPolygonHandlerSink with the view's own selection sink (UI thread).
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // IVeyraView, in slot order.
  HRESULT SetRenderPipeline(IRenderPipeline* p) override;
  HRESULT SetPreviewRenderPipeline(IRenderPipeline* p) override;
  HRESULT GetMeasureHandler(IMeasureHandler** out) override;
  HRESULT GetEventHandler(IEventHandler** out) override;
  HRESULT GetPolygonHandler(IPolygonHandler** out) override;
  HRESULT GetAutoPolygonHandler(IAutoPolygonHandler** out) override;
  HRESULT SetSinkForSelect(IPolygonHandlerSink* sink, std::int64_t modify, char fetch) override;
  HRESULT RemoveSinkForSelect() override;
  HRESULT SetModeForSelect(_EPolyHdlMode mode, std::int64_t modify) override;
  HRESULT GetModeForSelect(_EPolyHdlMode* mode, std::int64_t* modify) override;
  HRESULT AddRendererToPipeline(_ERenderType type, int index) override;
  HRESULT RemoveRendererFromPipeline(int index) override;
  HRESULT GetIndexOfRenderer(_ERenderType type, int begin, int* index) override;
  HRESULT SetVisualizeObjToRenderer(IVisualize* v) override;
  HRESULT RemoveVisualizeObjFromRenderer(IVisualize* v) override;
  HRESULT SetDIBVisualizeObjToRenderer(IDIBVisualize* v) override;
  HRESULT RemoveDIBVisualizeObjFromRenderer(IDIBVisualize* v) override;
  HRESULT ViewInvalidate() override;
  HRESULT ViewInvalidatePart(int x, int y, unsigned int w, unsigned int h) override;
  HRESULT UpdateView() override;
  HRESULT UpdateViewPart(int x, int y, unsigned int w, unsigned int h) override;
  HRESULT UpdateViewForFilePart(ICoordPair* c1, ICoordPair* c2) override;
  HRESULT Activate() override;
  HRESULT GetHwnd(QWidget** out) override;
  HRESULT GetMDIClientHwnd(QWidget** out) override;
  HRESULT GetRepeats(double* x, double* y) override;
  HRESULT GetViewSize(int* w, int* h) override;
  HRESULT GetViewStart(int* x, int* y) override;
  HRESULT GetZoom(double* x, double* y) override;
  HRESULT SetZoom(double zoom, _EZooming how) override;
  HRESULT GetZoomMode(_EZoomMode* mode) override;
  HRESULT SetZoomMode(_EZoomMode mode) override;
  HRESULT GetViewCenterPos(int* x, int* y) override;
  HRESULT GetPreviewSize(int* w, int* h) override;
  HRESULT InformPreview(_EPreviewInform inform, char srcAndDst, _EPreviewMode mode, int index) override;
  HRESULT GetPreviewBitmap(QImage* dib) override;
  HRESULT RegisterPreviewModes(const QString& modes, int defaultMode) override;
  HRESULT AllowContextMenu(long allow) override;
  HRESULT IsPreviewRenderPipelinePrepared() override;
  HRESULT FPToSP(int fx, int fy, int* sx, int* sy, char wrap) override;
  HRESULT FPToVP(int fx, int fy, int* vx, int* vy, char wrap) override;
  HRESULT SPToFP(int sx, int sy, int* fx, int* fy, char wrap) override;
  HRESULT PlugInClosed() override;
  HRESULT GetSelectionPolygon(ICoordPolygon** out) override;
  HRESULT GetSoftBorderDistance(unsigned int* distance) override;
  HRESULT GetFetchStatus(char* fetch) override;
  HRESULT GetPreviewPluginIndex(int* index) override;
  HRESULT ReleaseCapturing() override;
  HRESULT GetDockingDlgHwnd(QWidget** out) override;
  HRESULT GetRenderPipeline(IRenderPipeline** out) override;
  HRESULT DisplayCIDockingWindow(char show) override;
  HRESULT SetCursorText(const QString& text) override;
  HRESULT EnableDistanceRuler(char enable) override;
  HRESULT GetViewRectFP(int* x, int* y, unsigned int* w, unsigned int* h) override;
  HRESULT UpdateViewRectFP(int x1, int y1, int x2, int y2) override;
  HRESULT ShowOnlyOneRepeatActive(char active) override;
  HRESULT GetSnappedToGridPosition(int* x, int* y) override;
  HRESULT GetBSPToSnappedFP(int* x, int* y, int* xInRepeat, int* yInRepeat) override;
  HRESULT EnableGrid(char enable) override;
  HRESULT GetUseQuickMask(char* use) override;
  HRESULT SimpleViewInvalidate() override;
  HRESULT SimpleViewInvalidatePart(int x, int y, unsigned int w, unsigned int h) override;
  HRESULT IsSnapToGridEnabled(char* enabled) override;
  HRESULT SetStatusOfEditFunction(char status) override;
  HRESULT IsDistanceRulerActive(char* active) override;
  HRESULT ShowDistanceRulerData(char show) override;
  char IsObjectVisible(ICoordPolygon* polygon) override;
  HRESULT SuppressHotKeys(unsigned int* keys, unsigned int* flags, unsigned short count) override;
  HRESULT SetEventSink(IVeyraEventSink* sink, unsigned int* codes, unsigned short count) override;
  HRESULT ReleaseEventSink(IVeyraEventSink* sink) override;
  HRESULT SelectionIsFetched(char fetched) override;
  char IsSelectionFetched() override;
  HRESULT GetVectorFocusInfo(IVectorGrpList** groups, unsigned int* index) override;
  HRESULT GetPreviewSelection(int* x, int* y, unsigned int* w, unsigned int* h) override;
  HRESULT SetEventsForPolygonHandlerAllowed(char allowed) override;
  HRESULT SetPlacingByClicks(IUnknown* placer, char placing) override;

  // IViewWnd.
  HRESULT GetHDC(QPainter** dc) override;
  HRESULT ReleaseHDC(QPainter* dc) override;
  HRESULT InvalidateView() override;
  HRESULT GetViewWndSize(int* w, int* h) override;

 private:
  friend class ComObject<ViewIdentity, IVeyraView, IViewWnd, CQVErrorImpl, CObserverImpl<ViewIdentity>>;
  ~ViewIdentity() override = default;

  bool onUiThread() const { return QThread::currentThread() == uiThread_; }
  HRESULT closed(int line);
  // Direct on the UI thread, else a blocking queued call; "view closed" once cut loose.
  template <class F>
  HRESULT call(int line, F&& f);
  // The widget on the UI thread, the published copy elsewhere.
  template <class Live, class Copy>
  HRESULT read(int line, Live&& live, Copy&& copy);
  // Direct on the UI thread, else queued: S_OK at once.
  template <class F>
  HRESULT redraw(int line, F f);

  // Runs the events that other threads queued, in their order.
  void runQueuedEvents();

  // A worker's blocking call now waiting. The cut loose answers it "view closed": a UI
  // thread that closes its windows and then waits for the jobs (shut-down) must not wait
  // for a worker that waits for it.
  struct PendingCall;
  struct Settler;
  void forget(const std::shared_ptr<PendingCall>& call);

  std::atomic<ViewTarget*> target_;
  std::mutex pendingLock_;
  std::vector<std::shared_ptr<PendingCall>> pending_;
  EventQueue events_;
  QThread* const uiThread_;
  mutable std::mutex snapshotLock_;
  ViewSnapshot snapshot_;
};

}  // namespace veyra::views
