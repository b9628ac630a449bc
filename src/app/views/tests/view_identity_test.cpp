// The view's identity: one object for its five interfaces, the defaults of a new view, and
// workers that keep the view while it closes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <functional>
#include <thread>

#include "app/views/error_numbers.h"
#include "framework/interfaces/coord.h"
#include "platform/class_table.h"
#include "testsupport/error_record.h"
#include "testsupport/observer_service_env.h"
#include "view_fixture.h"

namespace veyra::views::test {
namespace {

using ::veyra::test::errorOf;

// Registered while static objects are built, before the tests run. GoogleTest takes ownership of
// the environment, so nothing here deletes it; the variable exists only to make the call happen.
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

// COM promises one IUnknown pointer per object, so equal results mean the same object. The
// reference is given back at once: the result is for comparing only and does not keep the object
// alive.
IUnknown* identityOf(IUnknown* p) {
  IUnknown* u = nullptr;
  EXPECT_EQ(p->QueryInterface(iid_of<IUnknown>(), reinterpret_cast<void**>(&u)), S_OK);
  if (u) u->Release();
  return u;
}

// Returns 0 both when the object has no IQVError and when its record cannot be read, so a test
// that expects a number also fails in those cases.
int lastError(IUnknown* view) {
  ComPtr<IQVError> errors;
  if (FAILED(queryInterface(view, &errors))) return 0;
  _QVComError record;
  return SUCCEEDED(errors->GetAllInfo(&record)) ? record.inErrNumber : 0;
}

TEST(ViewIdentity, AnyOfTheFiveInterfacesGivesOneIdentity) {
  OpenView view;
  IVeyraView* itf = view.veyraView();
  ComPtr<IViewWnd> wnd;
  ComPtr<IQVError> errors;
  ComPtr<IObserving> observing;
  ComPtr<IObserverSink> sink;
  ASSERT_EQ(queryInterface(itf, &wnd), S_OK);
  ASSERT_EQ(queryInterface(itf, &errors), S_OK);
  ASSERT_EQ(queryInterface(itf, &observing), S_OK);
  ASSERT_EQ(queryInterface(itf, &sink), S_OK);
  for (IUnknown* p : {static_cast<IUnknown*>(wnd.Get()), static_cast<IUnknown*>(errors.Get()),
                      static_cast<IUnknown*>(observing.Get()), static_cast<IUnknown*>(sink.Get())})
    EXPECT_EQ(identityOf(p), static_cast<IUnknown*>(itf));
  // The widget's own interface pointers answer the same identity.
  EXPECT_EQ(identityOf(static_cast<IVeyraView*>(&view)), static_cast<IUnknown*>(itf));
  // A refused query must also leave the out pointer null, or the ComPtr would later release
  // something it never received.
  ComPtr<IRenderPipeline> none;
  EXPECT_EQ(queryInterface(wnd.Get(), &none), E_NOINTERFACE);
  EXPECT_EQ(none.Get(), nullptr);
}

TEST(ViewIdentity, ANewViewAnswersItsDefaults) {
  OpenView view;
  IVeyraView* itf = view.veyraView();
  double zx = 0, zy = 0, rx = 0, ry = 0;
  // The out values start different from the expected defaults, so a getter that returns S_OK
  // without writing them is noticed.
  int sx = 7, sy = 7, index = 0;
  _EZoomMode mode = ZoomMode_Zoom;
  EXPECT_EQ(itf->GetZoom(&zx, &zy), S_OK);
  EXPECT_EQ(itf->GetZoomMode(&mode), S_OK);
  EXPECT_EQ(itf->GetViewStart(&sx, &sy), S_OK);
  EXPECT_EQ(itf->GetPreviewPluginIndex(&index), S_OK);
  EXPECT_EQ(itf->GetRepeats(&rx, &ry), S_OK);
  EXPECT_EQ(itf->IsPreviewRenderPipelinePrepared(), S_FALSE);
  EXPECT_EQ(itf->UpdateView(), E_NOTIMPL);
  EXPECT_EQ((std::array{zx, zy, rx, ry}), (std::array{1.0, 1.0, 1.0, 1.0}));
  EXPECT_EQ(mode, ZoomMode_Repeat);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
  EXPECT_EQ(index, -1);
  // A non-null dummy that is never dereferenced. It shows that the call clears its outputs
  // although it answers E_NOTIMPL.
  IVectorGrpList* groups = reinterpret_cast<IVectorGrpList*>(1);
  unsigned int focus = 0;
  EXPECT_EQ(itf->GetVectorFocusInfo(&groups, &focus), E_NOTIMPL);
  EXPECT_EQ(groups, nullptr);
  EXPECT_EQ(focus, 0xFFFFFFFFu);
}

TEST(ViewIdentity, ClientRectangleOfOnePixelIsTwoWide) {
  OpenView view;
  view.setDesignGeometry(100, 100, 0, DropKind_Side, 10, 10);
  // Resizing the hidden widget does not reach the geometry, so the size is also set directly;
  // without that the 200 x 100 of OpenView would still apply.
  view.resize(1, 1);
  view.SetViewWidth(1);
  view.SetViewHeight(1);
  int x = -1, y = -1;
  unsigned int w = 0, h = 0;
  ASSERT_EQ(view.veyraView()->GetViewRectFP(&x, &y, &w, &h), S_OK);
  EXPECT_EQ((std::array{x, y, int(w), int(h)}), (std::array{0, 0, 2, 2}));
}

TEST(ViewIdentity, MissingHandlerClassesAreToldByNumber) {
  OpenView view;
  IVeyraView* itf = view.veyraView();
  ComPtr<IEventHandler> events;
  EXPECT_EQ(itf->GetEventHandler(&events), E_FAIL);
  EXPECT_EQ(lastError(itf), err::EventHandlerNotCreated);
  ComPtr<IPolygonHandler> polygon;
  EXPECT_EQ(itf->GetPolygonHandler(&polygon), E_FAIL);
  EXPECT_EQ(lastError(itf), err::PolygonHandlerNotCreated);
  EXPECT_EQ(itf->GetAutoPolygonHandler(nullptr), E_POINTER);
}

TEST(ViewIdentity, CallsThatNeedTheEndRendererFailWithoutOne) {
  OpenView view;
  IVeyraView* itf = view.veyraView();
  // The null objects do not decide the answer: these calls fail with the same code and number as
  // EnableGrid(1), which takes no object.
  const std::pair<const char*, std::function<HRESULT()>> calls[] = {
      {"SetVisualizeObjToRenderer", [&] { return itf->SetVisualizeObjToRenderer(nullptr); }},
      {"RemoveVisualizeObjFromRenderer", [&] { return itf->RemoveVisualizeObjFromRenderer(nullptr); }},
      {"SetDIBVisualizeObjToRenderer", [&] { return itf->SetDIBVisualizeObjToRenderer(nullptr); }},
      {"RemoveDIBVisualizeObjFromRenderer", [&] { return itf->RemoveDIBVisualizeObjFromRenderer(nullptr); }},
      {"EnableGrid on", [&] { return itf->EnableGrid(1); }},
  };
  for (const auto& [name, call] : calls) {
    EXPECT_EQ(call(), E_FAIL) << name;
    EXPECT_EQ(lastError(itf), CVeyraException::Unexpected) << name;
  }
  // Only switching the grid on needs the end renderer; switching it off succeeds without one.
  EXPECT_EQ(itf->EnableGrid(0), S_OK);
  EXPECT_EQ(itf->ShowOnlyOneRepeatActive(1), S_OK);  // nothing without an end renderer
  EXPECT_EQ(itf->SetCursorText(QStringLiteral("12 mm")), S_OK);
}

TEST(ViewIdentity, TheDrawingSurfaceHandsOutOnePainterAtATime) {
  OpenView view;
  view.show();
  ComPtr<IViewWnd> wnd;
  ASSERT_EQ(queryInterface(view.veyraView(), &wnd), S_OK);
  int w = 0, h = 0;
  ASSERT_EQ(wnd->GetViewWndSize(&w, &h), S_OK);
  // The size is in device pixels, not widget units: a 200 wide view at a device pixel ratio of 2
  // reports 400.
  EXPECT_EQ(w, int(view.width() * view.devicePixelRatioF()));
  QPainter* painter = nullptr;
  ASSERT_EQ(wnd->GetHDC(&painter), S_OK);
  ASSERT_TRUE(painter && painter->isActive());
  QPainter* second = nullptr;
  EXPECT_EQ(errorOf([&] { wnd->GetHDC(&second); }), err::NoDrawingContext);
  QPainter stranger;
  // Refusing a foreign painter must leave the one handed out untouched, which the successful
  // release on the next line confirms.
  EXPECT_EQ(errorOf([&] { wnd->ReleaseHDC(&stranger); }), err::DrawingContextNotReleased);
  EXPECT_EQ(wnd->ReleaseHDC(painter), S_OK);
  int fromWorker = -1;
  // The first painter has been released by now, so the refusal comes from the calling thread and
  // not from a painter still handed out.
  std::thread([&] { fromWorker = errorOf([&] { wnd->GetHDC(&second); }); }).join();
  EXPECT_EQ(fromWorker, err::NoDrawingContext);  // the surface is drawn on the UI thread
}

TEST(ViewIdentity, AGridThatCannotDivideTheDesignIsRefusedByNumber) {
  OpenView view;
  view.setDesignGeometry(1000, 300, 0, DropKind_Side, 10, 10);
  // A line set beforehand shows that a refused grid changes nothing: the list must still hold just
  // 7 after the exception.
  view.AddGridLineX(7, false);
  unsigned int dx = 0, dy = 0;
  try {
    view.SetGridInRepeats(0, 2, true, &dx, &dy, false);
    ADD_FAILURE() << "no failure";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::GridDoesNotFit);
    EXPECT_EQ(e.hresult(), E_INVALIDARG);
  }
  EXPECT_EQ(view.GetGridLinesX(), std::vector<int>{7});
}

TEST(ViewIdentity, ObjectVisibilityOnTheUIThreadAndFromAWorker) {
  OpenView view;  // 200 x 100 pixels
  view.setDesignGeometry(1000, 1000, 0, DropKind_Side, 10, 10);
  HRESULT hr = S_OK;
  const ComPtr<ICoordPolygon> inside = createInstance<ICoordPolygon>(CLSID_CoordPolygon, &hr);
  const ComPtr<ICoordPolygon> outside = createInstance<ICoordPolygon>(CLSID_CoordPolygon, &hr);
  ASSERT_TRUE(inside && outside);
  // At zoom 1 from the origin the view covers 200 x 100. Only the corner (150, 50) lies within it,
  // which is enough to count as visible; the other polygon starts at (300, 150), beyond both
  // edges.
  int xs[] = {150, 400, 400}, ys[] = {50, 50, 300};
  int fx[] = {300, 400, 400}, fy[] = {150, 150, 300};
  ASSERT_EQ(inside->SetPointBuffersFP(xs, ys, 3, RoundMode_None, 10, 10), S_OK);
  ASSERT_EQ(outside->SetPointBuffersFP(fx, fy, 3, RoundMode_None, 10, 10), S_OK);
  IVeyraView* itf = view.veyraView();
  EXPECT_EQ(itf->IsObjectVisible(inside.Get()), 1);
  EXPECT_EQ(itf->IsObjectVisible(outside.Get()), 0);
  char fromWorker[2] = {9, 9};
  // The UI thread waits in join and runs no events, so the worker's answer must not depend on a
  // call handed to that thread; such a call would hang the test. The starting 9s reveal a result
  // that was never written.
  std::thread([&] {
    fromWorker[0] = itf->IsObjectVisible(inside.Get());
    fromWorker[1] = itf->IsObjectVisible(outside.Get());
  }).join();
  EXPECT_EQ(fromWorker[0], 1);
  EXPECT_EQ(fromWorker[1], 0);
}

// Processes the UI thread's events until done holds.
void pumpUntil(const std::atomic<bool>& done) {
  while (!done.load()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(ViewIdentity, AWorkerIsAnsweredFromTheUIThreadAndFromThePublishedGeometry) {
  OpenView view;
  view.setDesignGeometry(400, 300, 0, DropKind_Side, 10, 10);
  ComPtr<IVeyraView> held(view.veyraView());
  std::atomic<bool> done{false};
  double zoom = 0;
  HRESULT setHr = E_FAIL, redrawHr = E_FAIL;
  std::thread worker([&] {
    // This call returns only after the UI thread has processed it. The test therefore pumps events
    // before it joins; joining first would leave both threads waiting for each other.
    setHr = held->SetZoom(2.0, Zooming_Origin);  // blocking: the UI thread runs it
    double zy = 0;
    // Reads 2.0 straight after SetZoom returns, so the new geometry must be published before the
    // blocking call is answered.
    held->GetZoom(&zoom, &zy);          // from the published copy
    redrawHr = held->ViewInvalidate();  // queued: answers at once
    done = true;
  });
  pumpUntil(done);
  worker.join();
  EXPECT_EQ(setHr, S_OK);
  EXPECT_DOUBLE_EQ(zoom, 2.0);
  EXPECT_EQ(redrawHr, S_OK);
  EXPECT_DOUBLE_EQ(view.GetZoomX(), 2.0);
}

// A view that keeps the file rectangles it was asked to redraw.
class RedrawingView : public OpenView {
 public:
  // Records the rectangle instead of drawing, so a test can tell when the queued redraw ran and
  // with which corners.
  HRESULT UpdateViewForFileRect(int x1, int y1, int x2, int y2) override {
    rects.push_back({x1, y1, x2, y2});
    return S_OK;
  }
  std::vector<std::array<int, 4>> rects;
};

TEST(ViewIdentity, AWorkersRedrawOfADesignPartReadsTheCornersAtOnce) {
  RedrawingView view;
  ComPtr<IVeyraView> held(view.veyraView());
  HRESULT hr = S_OK;
  ComPtr<ICoordPair> c1 = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  ComPtr<ICoordPair> c2 = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  ASSERT_TRUE(c1 && c2);
  c1->SetFP(10, 20);
  c2->SetFP(30, 40);
  HRESULT queued = E_FAIL;
  std::thread([&] {
    queued = held->UpdateViewForFilePart(c1.Get(), c2.Get());
    // The change and the two resets come before the UI thread runs the redraw. A queued call that
    // kept the objects instead of their coordinates would see -1 or read corners already released.
    c1->SetFP(-1, -1);  // the caller's corners move on, or go
    c1.Reset();
    c2.Reset();
  }).join();
  EXPECT_EQ(queued, S_OK);
  EXPECT_TRUE(view.rects.empty());  // not yet: the UI thread has not run
  // Delivers the queued redraw. Until this point the list has to be empty, which shows that the
  // worker did not redraw on its own thread.
  QCoreApplication::processEvents();
  ASSERT_EQ(view.rects.size(), 1u);
  EXPECT_EQ(view.rects[0], (std::array{10, 20, 30, 40}));
}

// Told of the end of the view while it still answers.
class EndWatcher : public ComObject<EndWatcher, IObserverSink> {
 public:
  // Calls back into the view from inside the destroy notice, the last moment at which it must
  // still answer. Other events are ignored so they cannot overwrite the result.
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    if (e != ObserverEvent_Destroy) return S_OK;
    double zx = 0, zy = 0;
    answeredAtEnd = view->GetZoom(&zx, &zy);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  // Not owned: the test's own reference keeps the object alive while the watcher uses it.
  IVeyraView* view = nullptr;
  // Starts as a failure, so the test also fails if the destroy notice never arrives.
  HRESULT answeredAtEnd = E_UNEXPECTED;
};

TEST(ViewIdentity, TheEndIsAnnouncedBeforeTheViewFallsSilent) {
  auto view = std::make_unique<OpenView>();
  ComPtr<IVeyraView> held(view->veyraView());
  const auto watcher = makeComObject<EndWatcher>();
  watcher->view = held.Get();
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(held.Get(), &observing), S_OK);
  ASSERT_EQ(observing->AddObserver(watcher.Get()), S_OK);
  // Destroys the widget while held keeps the identity object. That object must outlive the widget
  // to answer later calls with E_FAIL and ViewClosed instead of reaching into freed memory.
  view.reset();
  EXPECT_EQ(watcher->answeredAtEnd, S_OK);
  double zx = 0, zy = 0;
  EXPECT_EQ(held->GetZoom(&zx, &zy), E_FAIL);
  EXPECT_EQ(lastError(held.Get()), err::ViewClosed);
}

TEST(ViewIdentity, AWorkerHoldingTheViewWhileItClosesGetsViewClosed) {
  auto view = std::make_unique<OpenView>();
  ComPtr<IVeyraView> held(view->veyraView());
  std::atomic<bool> started{false}, done{false};
  std::atomic<int> calls{0};
  HRESULT lastGet = S_OK, lastSet = S_OK, lastRedraw = S_OK;
  int error = 0;
  // The reference moves into the worker, so the test keeps none of its own and the identity can
  // end on the worker thread after the widget has gone.
  std::thread worker([&, itf = std::move(held)]() mutable {
    for (;;) {
      double zx = 0, zy = 0;
      lastGet = itf->GetZoom(&zx, &zy);
      lastSet = itf->SetZoom(1.5, Zooming_Center);
      lastRedraw = itf->UpdateView();
      // Becomes true in the fourth round, so the view closes while the worker is in the middle of
      // its calls. The UI thread has to pump until then, because SetZoom waits for it.
      started = ++calls > 3;
      // The close can fall between two calls of a round, for example after GetZoom but before
      // SetZoom. Leaving only when both fail ensures that UpdateView in that round also met a
      // closed view, so it gives E_FAIL and not the E_NOTIMPL of an open one.
      if (FAILED(lastGet) && FAILED(lastSet)) break;
    }
    // The error has to be read before the reset below, which gives up the worker's only reference.
    error = lastError(itf.Get());
    itf.Reset();  // the worker lets the identity go last
    done = true;
  });
  while (!started) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  view.reset();
  pumpUntil(done);
  worker.join();
  EXPECT_EQ(lastGet, E_FAIL);
  EXPECT_EQ(lastSet, E_FAIL);
  EXPECT_EQ(lastRedraw, E_FAIL);
  EXPECT_EQ(error, err::ViewClosed);
}

// At shut-down the windows close and the UI thread then waits for the jobs without running
// events: a worker's call queued before the close is answered by the close itself.
TEST(ViewIdentity, AWorkersBlockingCallQueuedBeforeTheCloseIsAnsweredWithoutEvents) {
  auto view = std::make_unique<OpenView>();
  ComPtr<IVeyraView> held(view->veyraView());
  std::atomic<bool> done{false};
  // Starts as success, so the E_FAIL checked below must come from the answered call.
  HRESULT set = S_OK;
  std::thread worker([&] {
    set = held->SetZoom(1.5, Zooming_Center);
    done = true;
  });
  // Either way the answer is "closed"; the pause lets the call be queued first, the case where
  // a worker waited for ever.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The close has to release a worker still waiting in SetZoom; otherwise the join below would
  // never return, since this thread runs no events in between.
  view.reset();
  worker.join();  // no events run: only the close can answer it
  EXPECT_TRUE(done);
  EXPECT_EQ(set, E_FAIL);
  EXPECT_EQ(lastError(held.Get()), err::ViewClosed);
  QCoreApplication::processEvents();  // the queued call, run now, finds the view gone
}

}  // namespace
}  // namespace veyra::views::test
