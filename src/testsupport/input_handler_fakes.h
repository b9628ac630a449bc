/*
 * Stands in for the input handlers a view talks to. The view's calls store their arguments in
 * public members, which a test reads after driving the view; other public members, set beforehand,
 * decide some of the answers. The event handler is complete in itself, while the polygon handlers
 * share a template base that does the recording and leaves the rest of each interface to two
 * derived classes.
 */
#pragma once
// Input handlers for tests of views: each records what the view handed it.
#include <vector>

#include "framework/interfaces/input_handlers.h"
#include "platform/com_object.h"

namespace veyra::test {

// Accepts the messages of its mask and keeps every event it got.
class FakeEventHandler : public ComObject<FakeEventHandler, IEventHandler> {
 public:
  // The mask is fixed here for the object's life; an empty one makes CheckEvent refuse every
  // message.
  explicit FakeEventHandler(std::vector<unsigned int> mask = {}) : mask_(std::move(mask)) {}
  // With a mask of {5, 7}, message 7 gives S_OK and message 8 runs through the loop to E_FAIL.
  HRESULT CheckEvent(unsigned int message) override {
    for (unsigned int m : mask_)
      if (m == message) return S_OK;
    return E_FAIL;
  }
  // Records before answering, so an event is kept even when setEventResult is a failure. The mask
  // is not consulted: an event that CheckEvent would refuse is stored too.
  HRESULT SetEvent(_EventMSG e) override {
    events.push_back(e);
    return setEventResult;
  }
  HRESULT setEventResult = S_OK;  // a failure comes without a record of its own
  // The mask and the queues are not what the view tests look at.
  HRESULT SetEventMask(unsigned int*, unsigned short) override { return S_OK; }
  HRESULT AddEventMask(unsigned int) override { return S_OK; }
  HRESULT ClearEventMask() override { return S_OK; }
  // S_FALSE passes SUCCEEDED, so a caller has to compare with S_OK or look at uiMessage, the one
  // field written. This agrees with IsQueueEmpty, which reports 1 even after SetEventIntoQueue.
  HRESULT GetNextEventFromQueue(_SimpleEventMSG* e) override {
    e->uiMessage = 0xFFFFFFFFu;
    return S_FALSE;
  }
  HRESULT IsQueueEmpty(char* empty) override {
    *empty = 1;
    return S_OK;
  }
  HRESULT SetEventIntoQueue(_SimpleEventMSG) override { return S_OK; }
  HRESULT HookActivated(char) override { return S_OK; }
  HRESULT EmptyQueue() override { return S_OK; }
  HRESULT SwitchQueue(char) override { return S_OK; }
  std::vector<_EventMSG> events;

 private:
  std::vector<unsigned int> mask_;
};

struct PolygonInput {
  unsigned int message, flags;
  int x, y, unsnappedX, unsnappedY;
};

// The polygon handlers: input, the context-menu answer and the view's geometry they were told.
template <class Itf>
class FakePolygonHandlerOf : public ComObject<FakePolygonHandlerOf<Itf>, Itf> {
 public:
  HRESULT SetEvent(unsigned int m, unsigned int f, int x, int y, int ux, int uy) override {
    // The braces follow PolygonInput's field order, and a swapped pair would still compile:
    // SetEvent(1, 0, 10, 20, 11, 19) stores x 10, y 20, unsnappedX 11, unsnappedY 19.
    input.push_back({m, f, x, y, ux, uy});
    return S_OK;
  }
  HRESULT IsContextMenuAllowed(char* allowed) override {
    *allowed = menuAllowed;
    return S_OK;
  }
  // Only the first factor is kept: SetZoom(2.0, 3.0) leaves zoom at 2, so a test of unequal
  // factors cannot see the second one here.
  HRESULT SetZoom(double x, double) override {
    zoom = x;
    return S_OK;
  }
  HRESULT SetViewStart(int x, int y) override {
    startX = x;
    startY = y;
    return S_OK;
  }
  HRESULT SetViewSize(int w, int h) override {
    width = w;
    height = h;
    return S_OK;
  }
  // The renderer pointer is neither stored nor referenced, so ReleaseSink has nothing to give
  // back.
  HRESULT SetEndRenderer(IEndRenderer*, unsigned int, unsigned int, unsigned int, _EDropKind, double, double) override {
    return S_OK;
  }
  HRESULT ReleaseSink() override { return S_OK; }

  std::vector<PolygonInput> input;
  // The answer of IsContextMenuAllowed; a test sets 0 to refuse the menu. SetContextMenuAllowed in
  // the derived fakes does not change it.
  char menuAllowed = 1;
  double zoom = 0;
  int startX = 0, startY = 0, width = 0, height = 0;
};

class FakePolygonHandler : public FakePolygonHandlerOf<IPolygonHandler> {
 public:
  HRESULT SetViewSink(IVeyraView*) override { return S_OK; }
  HRESULT SetPattern(IPattern*) override { return S_OK; }
  HRESULT SetPolygonMode(_EPolyHdlMode) override { return S_OK; }
  // Reports success but never calls the sink, so no polygon comes back through it.
  HRESULT FetchPolygon(IPolygonHandlerSink*, std::int64_t) override { return S_OK; }
  HRESULT AddVisualizeObjToRenderer() override { return S_OK; }
  HRESULT RemoveVisualizeObjFromRenderer() override { return S_OK; }
  HRESULT ReleaseViewSink() override { return S_OK; }
  HRESULT RemoveAllPolygonsFromList(char) override { return S_OK; }
  // Not heard by the views' tests.
  HRESULT FetchPolygonEx(IPolygonHandlerSink*, ICoordPolygon*, char, std::int64_t) override { return E_NOTIMPL; }
  HRESULT SetAndFetchPolygon(IPolygonHandlerSink*, ICoordPolygon*, char, std::int64_t) override { return E_NOTIMPL; }
  HRESULT SetPermanentAndFetchPolygon(IPolygonHandlerSink*, ICoordPolygon*) override { return E_NOTIMPL; }
  HRESULT SetPolygon(IPolygonHandlerSink*, ICoordPolygon*, std::int64_t) override { return E_NOTIMPL; }
  HRESULT GetUpdateArea(int*, int*, int*, int*) override { return E_NOTIMPL; }
  HRESULT IsFetching(char*) override { return E_NOTIMPL; }
  HRESULT SetContextMenuAllowed(char) override { return E_NOTIMPL; }
  HRESULT SetFetching(char) override { return E_NOTIMPL; }
  HRESULT ReDraw(char) override { return E_NOTIMPL; }
  HRESULT AddPolygonToList(ICoordPolygon*, char, char, char*) override { return E_NOTIMPL; }
  HRESULT RemovePolygonFromList(ICoordPolygon*) override { return E_NOTIMPL; }
  HRESULT SetAngle(double) override { return E_NOTIMPL; }
  HRESULT GetAngle(double*) override { return E_NOTIMPL; }
  HRESULT IsPointInsidePolygon(ICoordPair*, char, char*) override { return E_NOTIMPL; }
  HRESULT ResizePolygon(unsigned int, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetOuterRect(ICoordPolygon**) override { return E_NOTIMPL; }
  HRESULT SetPen(const QPen*) override { return E_NOTIMPL; }
  HRESULT SetViewAsSink() override { return E_NOTIMPL; }
  HRESULT RemoveViewAsSink() override { return E_NOTIMPL; }
  HRESULT SetSmart(char, double) override { return E_NOTIMPL; }
  HRESULT MovePolygonPos(int, int) override { return E_NOTIMPL; }
  HRESULT FlipPolygon(_FlipMode) override { return E_NOTIMPL; }
  HRESULT ResizeAndMovePolygon(unsigned int, unsigned int, int, int) override { return E_NOTIMPL; }
  HRESULT ShowModifyHooks(char) override { return E_NOTIMPL; }
  HRESULT ShowRubberPolygon(char) override { return E_NOTIMPL; }
  HRESULT GetCenterForRotate(ICoordPair**) override { return E_NOTIMPL; }
  HRESULT IsPointAHook(ICoordPair*, char*) override { return E_NOTIMPL; }
  HRESULT SetFlagForModifyPolygon(char) override { return E_NOTIMPL; }
  HRESULT DrawPolygonInMM(char) override { return E_NOTIMPL; }
};

class FakeAutoPolygonHandler : public FakePolygonHandlerOf<IAutoPolygonHandler> {
 public:
  // Fails here where FakePolygonHandler succeeds, as do the two renderer calls below.
  HRESULT FetchPolygon(IPolygonHandlerSink*) override { return E_NOTIMPL; }
  HRESULT AddVisualizeObjToRenderer() override { return E_NOTIMPL; }
  HRESULT RemoveVisualizeObjFromRenderer() override { return E_NOTIMPL; }
  HRESULT IsFetching(char*) override { return E_NOTIMPL; }
  HRESULT SetDimensions(unsigned int, unsigned int, unsigned int, _EDropKind) override { return E_NOTIMPL; }
  HRESULT SetContextMenuAllowed(char) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
