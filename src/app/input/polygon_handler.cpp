// The polygon handler's life: its coordinate objects, the fetch operations that start an
// input, the sink protocol, the view geometry it is told and the small switches.
#include <cmath>
#include <memory>

#include "app/input/error_numbers.h"
#include "app/input/polygon_handler_p.h"
#include "platform/class_table.h"

namespace veyra::input {

CPolygonHandler::CPolygonHandler() : ComObject(true) {}

CPolygonHandler::~CPolygonHandler() = default;

// The chain of hr tests stops creating objects at the first failure and returns that code. The
// other methods use these pointers without a null test, so the handler may only be used after this
// has succeeded.
HRESULT CPolygonHandler::finalConstruct() {
  HRESULT hr = S_OK;
  for (ComPtr<ICoordPolygon>* p : {std::addressof(m_pWorking), std::addressof(m_pResult), std::addressof(m_pBase),
                                   std::addressof(m_pHookFrame), std::addressof(m_pRotateFrame)})
    if (SUCCEEDED(hr)) hr = createInstance<ICoordPolygon>(CLSID_CoordPolygon, p->ReleaseAndGetAddressOf());
  for (ComPtr<ICoordPair>* p :
       {std::addressof(m_pLastPoint), std::addressof(m_pStartPoint), std::addressof(m_pCurrent),
        std::addressof(m_pScratch), std::addressof(m_pLowerLeft), std::addressof(m_pUpperRight),
        std::addressof(m_pBoxCentre), std::addressof(m_pSavedLowerLeft), std::addressof(m_pSavedUpperRight),
        std::addressof(m_pBaseLowerLeft), std::addressof(m_pBaseUpperRight), std::addressof(m_pMovePrevious),
        std::addressof(m_pRotatePrevious), std::addressof(m_pRotateCentre), std::addressof(tool_),
        std::addressof(areaLow_), std::addressof(areaHigh_)})
    if (SUCCEEDED(hr)) hr = createInstance<ICoordPair>(CLSID_CoordPair, p->ReleaseAndGetAddressOf());
  if (FAILED(hr)) return hr;
  // resetFrames reports failures through VEYRA_CHECK, so it runs inside comGuard, whose result
  // carries on in hr.
  hr = comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [this] { resetFrames(); });
  // This call is made for what it leaves behind: the smart path object and the tolerance of 50.
  // The flag is cleared again right after, so a new handler starts with smart tracing off.
  if (SUCCEEDED(hr)) hr = SetSmart(1, 50.0);
  m_boSmart = false;
  return hr;
}

// The frames hold their 8 and 4 points from the start, so that they are changed by index.
void CPolygonHandler::resetFrames() {
  // All points start at (0, 0) and get real places in rebuildHookFrames, which only changes points
  // 0 to 7 and 0 to 3. Emptying the frames first keeps those counts when SetEndRenderer calls this
  // again.
  VEYRA_CHECK(tool_->SetFP(0, 0), tool_.Get());
  for (const auto& [frame, points] : {std::pair{m_pHookFrame.Get(), 8}, std::pair{m_pRotateFrame.Get(), 4}}) {
    VEYRA_CHECK(frame->RemoveAllPoints(), frame);
    VEYRA_CHECK(frame->SetRes(m_dbResX, m_dbResY), frame);
    for (int i = 0; i < points; ++i) VEYRA_CHECK(frame->AddPoint(tool_.Get()), frame);
  }
}

// --- sink protocol ---------------------------------------------------------------------

void CPolygonHandler::takeSink(IPolygonHandlerSink* sink) {
  // The new sink is in place before the old one is told, so a call back from OnSinkChanged already
  // meets the new state. The local pointer keeps the old sink alive until that call returns.
  // Passing the same sink again sends nothing.
  if (m_pSink && m_pSink.Get() != sink) {
    const ComPtr<IPolygonHandlerSink> old = std::exchange(m_pSink, ComPtr<IPolygonHandlerSink>(sink));
    VEYRA_CHECK(old->OnSinkChanged(), old.Get());
    return;
  }
  m_pSink = sink;
}

// Common start of the fetch operations. A polygon passed in becomes the working polygon itself.
// Without one the handler's own polygon is used again, or a new one made if the last fetch worked
// on a client's polygon, which must not receive the new points.
void CPolygonHandler::beginFetch(IPolygonHandlerSink* sink, ICoordPolygon* polygon, FetchStart how) {
  takeSink(sink);
  if (polygon)
    m_pWorking = polygon;
  else if (!m_boOwnPolygon)
    m_pWorking = makePolygon();
  // Set only after the choice above, which needs to know who owned the previous polygon.
  m_boOwnPolygon = polygon == nullptr;
  m_boFollowMouse = how.followMouse;
  m_boPermanent = how.permanent;
  m_boInformSink = how.informSink;
  m_boEventsAccepted = true;
}

// The sink, the polygon and the handler stay alive for the call: a sink may fetch again,
// release itself or close the view that holds the handler.
void CPolygonHandler::notify(Notice kind) {
  // Having no sink is a normal state: the notice is dropped without an error.
  const ComPtr<IPolygonHandlerSink> sink = m_pSink;
  if (!sink) return;
  const ComPtr<CPolygonHandler> self(this);
  const ComPtr<ICoordPolygon> result = m_pResult, working = m_pWorking;
  switch (kind) {
    case Notice::Ready: VEYRA_CHECK(sink->OnPolygonReady(result.Get()), sink.Get()); break;
    case Notice::Aborted: VEYRA_CHECK(sink->OnPolygonAborted(), sink.Get()); break;
    case Notice::Changed: VEYRA_CHECK(sink->OnPolygonChanged(working.Get()), sink.Get()); break;
    case Notice::Modified:
      // Modified notices go out only while the polygon is being edited; in any other state the
      // call does nothing.
      if (m_boModify) VEYRA_CHECK(sink->OnPolygonModified(working.Get()), sink.Get());
      break;
  }
}

void CPolygonHandler::notifyFetchingStart() {
  const ComPtr<IPolygonHandlerSink> sink = m_pSink;
  // The start is announced only if the fetch was begun with informSink set.
  if (!sink || !m_boInformSink) return;
  const ComPtr<CPolygonHandler> self(this);
  VEYRA_CHECK(sink->OnFetchingStart(m_eMode), sink.Get());
}

void CPolygonHandler::selectionFetched(bool fetched) {
  if (!m_pView) return;
  const ComPtr<IVeyraView> view = m_pView;
  const HRESULT hr = view->SelectionIsFetched(fetched ? 1 : 0);
  // A view that does not implement the call is accepted; any other failure is raised.
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, view.Get());
}

// Clears what the previous polygon left behind: result, angle, drag state and edit flags. The
// working polygon is not emptied here. The view is called last, when the handler's own state is
// already consistent.
void CPolygonHandler::startCommon(std::int64_t mask, bool clearsContextMenu) {
  m_i64Modifyable = mask;
  VEYRA_CHECK(m_pResult->RemoveAllPoints(), m_pResult.Get());
  m_boModify = false;
  m_boFetching = true;
  m_dbAngle = 0.0;
  m_inDragState = Drag::None;
  m_boProportional = false;
  // The operations that are handed a polygon to place or show turn the context menu off;
  // FetchPolygon and FetchPolygonEx leave it as it was.
  if (clearsContextMenu) m_boContextMenuNow = false;
  selectionFetched(false);
}

// After a notification: a client with mask 0 that fetched again inside it gets a clean
// handler for the next polygon.
void CPolygonHandler::rearm() {
  // Acts only if the mask is 0 and a fetch is running. The fetching flag is set again after
  // restartFetching, so the fetch the client began inside the notice goes on.
  if (m_i64Modifyable != 0 || !m_boFetching) return;
  restartFetching();
  m_boFetching = true;
}

ComPtr<ICoordPolygon> CPolygonHandler::makePolygon() {
  HRESULT hr = S_OK;
  ComPtr<ICoordPolygon> p = createInstance<ICoordPolygon>(CLSID_CoordPolygon, &hr);
  if (!p) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // A new polygon gets the handler's resolution at once, so that its FP and MM values convert on
  // the same scale as those of the handler's pairs.
  VEYRA_CHECK(p->SetRes(m_dbResX, m_dbResY), p.Get());
  return p;
}

// --- fetch operations ------------------------------------------------------------------

HRESULT CPolygonHandler::FetchPolygon(IPolygonHandlerSink* u_pSink, std::int64_t u_in64Modify) {
  VEYRA_COM_TRY
  const ComPtr<CPolygonHandler> self(this);
  // A null polygon selects the handler's own one, and the empty FetchStart leaves the switches at
  // their defaults.
  beginFetch(u_pSink, nullptr, {});
  startCommon(u_in64Modify, false);
  // The sink is called last in each fetch operation, because it may call back into the handler and
  // must find the new fetch set up.
  notifyFetchingStart();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::FetchPolygonEx(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon, char u_boInformSink,
                                        std::int64_t u_in64Modify) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPolygon);
  const ComPtr<CPolygonHandler> self(this);
  // Points are collected straight into the caller's polygon. u_boInformSink decides whether
  // OnFetchingStart is sent.
  beginFetch(u_pSink, u_pPolygon, {.informSink = u_boInformSink != 0});
  startCommon(u_in64Modify, false);
  notifyFetchingStart();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::SetAndFetchPolygon(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon, char u_boOnMouse,
                                            std::int64_t u_in64Modify) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPolygon);
  // There are two outcomes: with u_boOnMouse the polygon is moved to the origin and the call
  // returns with the fetch still open; without it the polygon is finished and reported as ready
  // before the call returns.
  const ComPtr<CPolygonHandler> self(this);
  beginFetch(u_pSink, u_pPolygon, {.followMouse = u_boOnMouse != 0});
  startCommon(u_in64Modify, true);
  // The corners are taken before MoveToOrigin, so in the mouse case they still hold the place the
  // polygon came from.
  boxOf(m_pWorking.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
  notifyFetchingStart();
  if (m_boFollowMouse) {
    VEYRA_CHECK(m_pWorking->MoveToOrigin(), m_pWorking.Get());
    return S_OK;
  }
  const int n = count(m_pWorking.Get());
  // In these two modes the last point is appended once more before finishPolygon: (0,0), (5,0),
  // (5,5) becomes four points with (5,5) twice. Other modes, and an empty polygon, go on
  // unchanged.
  if (n > 0 && (m_eMode == PolyHdlMode_Polygon || m_eMode == PolyHdlMode_CLine)) {
    int x = 0, y = 0;
    pointFP(m_pWorking.Get(), n - 1, &x, &y);
    appendFP(m_pWorking.Get(), x, y);
  }
  finishPolygon();
  redraw(true);
  notify(Notice::Ready);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::SetPermanentAndFetchPolygon(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPolygon);
  const ComPtr<CPolygonHandler> self(this);
  beginFetch(u_pSink, u_pPolygon, {.followMouse = true, .permanent = true});
  // Mask 0 means that no edits are allowed on a permanent polygon.
  startCommon(0, true);
  // The box has to be read before MoveToOrigin, because its lower left corner is the offset for
  // the move that follows. With the corner at (40, 30), the polygon is taken to the origin and
  // then shifted by (40, 30).
  const IntBox before = boxOf(m_pWorking.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
  VEYRA_CHECK(m_pWorking->MoveToOrigin(), m_pWorking.Get());
  movePolygon(m_pWorking.Get(), before.x1, before.y1);
  boxOf(m_pWorking.Get(), m_pLowerLeft.Get(), m_pUpperRight.Get());
  notifyFetchingStart();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::SetPolygon(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon,
                                    std::int64_t u_in64Modify) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPolygon);
  const ComPtr<CPolygonHandler> self(this);
  takeSink(u_pSink);
  // This has to come before the working polygon is replaced, while the outline on screen still
  // matches it.
  redraw(false);
  m_pWorking = u_pPolygon;
  m_boOwnPolygon = m_boFollowMouse = m_boPermanent = false;
  // Here the polygon is only shown and opened for edits, so events stay off, whereas beginFetch
  // turns them on.
  m_boEventsAccepted = false;
  startCommon(u_in64Modify, true);
  const int n = count(m_pWorking.Get());
  // An empty polygon is neither finished nor drawn, but the client still gets the Changed notice
  // below.
  if (n > 0) {
    if (m_eMode == PolyHdlMode_Polygon || m_eMode == PolyHdlMode_CLine) {
      int x = 0, y = 0;
      pointFP(m_pWorking.Get(), n - 1, &x, &y);
      appendFP(m_pWorking.Get(), x, y);
    }
    finishPolygon();
    redraw(true);
  }
  notify(Notice::Changed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::ReleaseSink() {
  VEYRA_COM_TRY
  const ComPtr<CPolygonHandler> self(this);
  // The sink is told while it is still registered; the local pointer holds it even if it releases
  // itself during the call. Only then is the fetch reset and the member dropped.
  if (const ComPtr<IPolygonHandlerSink> sink = m_pSink) VEYRA_CHECK(sink->OnSinkChanged(), sink.Get());
  restartFetching();
  m_pSink.Reset();
  m_boEventsAccepted = false;
  m_boContextMenuNow = true;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// --- view, renderer and switches -------------------------------------------------------

HRESULT CPolygonHandler::SetEndRenderer(IEndRenderer* u_pEndRenderer, unsigned int u_uiFileWidth,
                                        unsigned int u_uiFileHeight, unsigned int u_uiFileDrop, _EDropKind u_eDropKind,
                                        double u_dbResX, double u_dbResY) {
  VEYRA_COM_TRY
  m_pEndRenderer = u_pEndRenderer;
  m_uiFileWidth = u_uiFileWidth;
  m_uiFileHeight = u_uiFileHeight;
  m_uiFileDrop = u_uiFileDrop;
  m_eDropKind = u_eDropKind;
  // Both resolutions must be stored before the loops, because giveResolution and resetFrames read
  // the members.
  m_dbResX = u_dbResX;
  m_dbResY = u_dbResY;
  for (ICoordPair* p : {m_pLastPoint.Get(), m_pStartPoint.Get(), m_pCurrent.Get(), m_pScratch.Get(), m_pLowerLeft.Get(),
                        m_pUpperRight.Get(), m_pBoxCentre.Get(), m_pSavedLowerLeft.Get(), m_pSavedUpperRight.Get(),
                        m_pBaseLowerLeft.Get(), m_pBaseUpperRight.Get(), m_pMovePrevious.Get(), m_pRotatePrevious.Get(),
                        m_pRotateCentre.Get(), tool_.Get(), areaLow_.Get(), areaHigh_.Get()})
    giveResolution(p);
  // The working polygon may belong to the client, and then it takes on this resolution too. The
  // two frames are missing from the list because resetFrames handles them; it also puts their
  // points back to (0, 0) until the next rebuildHookFrames.
  for (ICoordPolygon* p : {m_pResult.Get(), m_pWorking.Get(), m_pBase.Get()})
    VEYRA_CHECK(p->SetRes(m_dbResX, m_dbResY), p);
  resetFrames();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// SetEndRenderer must have supplied a renderer first; without one this fails with err::Missing, as
// does the removal below.
HRESULT CPolygonHandler::AddVisualizeObjToRenderer() {
  VEYRA_COM_TRY
  if (!m_pEndRenderer) VEYRA_THROW(err::Missing);
  VEYRA_CHECK(m_pEndRenderer->AddVisualizeObject(this), m_pEndRenderer.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::RemoveVisualizeObjFromRenderer() {
  VEYRA_COM_TRY
  if (!m_pEndRenderer) VEYRA_THROW(err::Missing);
  VEYRA_CHECK(m_pEndRenderer->RemoveVisualizeObject(this), m_pEndRenderer.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::SetPolygonMode(_EPolyHdlMode u_eMode) {
  // A change of mode is ignored, still with S_OK, once the running fetch has a point or while the
  // polygon is edited, since the points present belong to the old mode.
  const bool collecting = m_boFetching && count(m_pWorking.Get()) > 0;
  if (!collecting && !m_boModify) m_eMode = u_eMode;
  return S_OK;
}

// The answer stays true after the last point if the mask is not 0, because the polygon is then
// still open for edits.
HRESULT CPolygonHandler::IsFetching(char* u_pboFetching) {
  if (!u_pboFetching) return E_POINTER;
  *u_pboFetching = m_boFetching || m_i64Modifyable != 0;
  return S_OK;
}

// Two switches must agree: the handler's own, which follows the state of the fetch, and the
// client's from SetContextMenuAllowed.
HRESULT CPolygonHandler::IsContextMenuAllowed(char* u_pboAllowed) {
  if (!u_pboAllowed) return E_POINTER;
  *u_pboAllowed = m_boContextMenuNow && m_boContextMenuAllowed;
  return S_OK;
}

HRESULT CPolygonHandler::SetContextMenuAllowed(char u_boAllow) {
  m_boContextMenuAllowed = u_boAllow != 0;
  return S_OK;
}

// Changes the flag alone: no points are cleared and no sink or view is told.
HRESULT CPolygonHandler::SetFetching(char u_boFetching) {
  m_boFetching = u_boFetching != 0;
  return S_OK;
}

// The hook radius and the tolerances divide by the zoom: only a usable one is kept.
HRESULT CPolygonHandler::SetZoom(double u_dbZoomX, double u_dbZoomY) {
  // Each axis is judged by itself: SetZoom(2, 0) sets x to 2, keeps the old y and returns S_OK.
  if (std::isfinite(u_dbZoomX) && u_dbZoomX > 0) m_dbZoomX = u_dbZoomX;
  if (std::isfinite(u_dbZoomY) && u_dbZoomY > 0) m_dbZoomY = u_dbZoomY;
  return S_OK;
}

HRESULT CPolygonHandler::SetViewStart(int u_inViewStartX, int u_inViewStartY) {
  m_inViewStartX = u_inViewStartX;
  m_inViewStartY = u_inViewStartY;
  return S_OK;
}

HRESULT CPolygonHandler::SetViewSize(int u_inWidth, int u_inHeight) {
  m_inViewWidth = u_inWidth;
  m_inViewHeight = u_inHeight;
  return S_OK;
}

HRESULT CPolygonHandler::SetPen(const QPen* u_pPen) {
  // The pen is copied, so the caller's object need not outlive the call. Null removes the pen and
  // sets the width to 0.
  if (u_pPen) {
    m_hPen = *u_pPen;
    m_inPenWidth = u_pPen->width();
  } else {
    m_hPen.reset();
    m_inPenWidth = 0;
  }
  return S_OK;
}

HRESULT CPolygonHandler::SetViewAsSink() {
  VEYRA_COM_TRY
  if (!m_pView) return S_FALSE;
  const ComPtr<IVeyraView> view = m_pView;
  _EPolyHdlMode mode = PolyHdlMode_Polygon;
  std::int64_t mask = 0;
  // The view's own mode and mask are read and handed back to it, so the selection starts with the
  // settings the view already had.
  VEYRA_CHECK(view->GetModeForSelect(&mode, &mask), view.Get());
  VEYRA_CHECK(view->SetModeForSelect(mode, mask), view.Get());
  VEYRA_CHECK(view->SetSinkForSelect(nullptr, mask, 0), view.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::RemoveViewAsSink() {
  VEYRA_COM_TRY
  if (!m_pView) return S_FALSE;
  const ComPtr<IVeyraView> view = m_pView;
  // Only the registration is removed; the view pointer stays until ReleaseViewSink.
  VEYRA_CHECK(view->RemoveSinkForSelect(), view.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The view is optional. Without one there are no selection notices and no grid snapping, but
// editing goes on.
HRESULT CPolygonHandler::SetViewSink(IVeyraView* u_pView) {
  m_pView = u_pView;
  return S_OK;
}

HRESULT CPolygonHandler::ReleaseViewSink() {
  m_pView.Reset();
  return S_OK;
}

// Smart tracing lays a straight segment: no search is made, and no zone planes.
HRESULT CPolygonHandler::SetSmart(char u_boSmart, double u_dbTolerance) {
  VEYRA_COM_TRY
  m_boSmart = u_boSmart != 0;
  m_dbSmartTolerance = u_dbTolerance;
  // The path is made when smart tracing is first switched on and is kept when it is switched off.
  if (m_boSmart && !m_pSmartPath) m_pSmartPath = makePolygon();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonHandler::SetPattern(IPattern* u_pPattern) {
  m_pPattern = u_pPattern;
  return S_OK;
}

HRESULT CPolygonHandler::SetFlagForModifyPolygon(char u_boActivateModify) {
  m_boKeyboardModify = u_boActivateModify != 0;
  return S_OK;
}

HRESULT CPolygonHandler::DrawPolygonInMM(char u_boDrawInMM) {
  m_boDrawInMM = u_boDrawInMM != 0;
  return S_OK;
}

// --- coordinate tools ------------------------------------------------------------------

int CPolygonHandler::count(ICoordPolygon* p) const {
  // A failing call is raised as an exception, so callers can use the result without a test of
  // their own.
  int n = 0;
  VEYRA_CHECK(p->GetNrOfPoints(&n), p);
  return n;
}

void CPolygonHandler::pointFP(ICoordPolygon* p, int i, int* x, int* y) const { VEYRA_CHECK(p->GetPointFP(i, x, y), p); }

void CPolygonHandler::pointMM(ICoordPolygon* p, int i, double* x, double* y) const {
  VEYRA_CHECK(p->GetPointMM(i, x, y), p);
}

// tool_ is one pair shared by the append, change and move helpers. Its value holds only until the
// next helper call, so fill it directly before use and never keep a value in it.
void CPolygonHandler::appendFP(ICoordPolygon* p, int x, int y) {
  VEYRA_CHECK(tool_->SetFP(x, y), tool_.Get());
  VEYRA_CHECK(p->AddPoint(tool_.Get()), p);
}

void CPolygonHandler::changeFP(ICoordPolygon* p, int i, int x, int y) {
  VEYRA_CHECK(tool_->SetFP(x, y), tool_.Get());
  VEYRA_CHECK(p->ChangePoint(i, tool_.Get()), p);
}

void CPolygonHandler::changeMM(ICoordPolygon* p, int i, double x, double y) {
  VEYRA_CHECK(tool_->SetMM(x, y), tool_.Get());
  VEYRA_CHECK(p->ChangePoint(i, tool_.Get()), p);
}

IntBox CPolygonHandler::pairBox(ICoordPair* lowerLeft, ICoordPair* upperRight) const {
  IntBox b;
  VEYRA_CHECK(lowerLeft->GetFP(&b.x1, &b.y1), lowerLeft);
  VEYRA_CHECK(upperRight->GetFP(&b.x2, &b.y2), upperRight);
  return b;
}

// Also stores the corners in the two pairs passed in, so the choice of pairs matters: areaLow_ and
// areaHigh_ serve for a look that must leave the kept corners alone. An empty polygon changes
// nothing, and the box already in the pairs comes back.
IntBox CPolygonHandler::boxOf(ICoordPolygon* p, ICoordPair* lowerLeft, ICoordPair* upperRight) {
  if (count(p) == 0) return pairBox(lowerLeft, upperRight);
  VEYRA_CHECK(p->CalcBorder(lowerLeft, upperRight, PolygonBorder_Surround, 0, 0), p);
  return pairBox(lowerLeft, upperRight);
}

void CPolygonHandler::copyPolygon(ICoordPolygon* from, ICoordPolygon* to) {
  if (from != to) VEYRA_CHECK(from->CopyTo(to), from);
}

// The turn is always about m_pRotateCentre, so the centre must be up to date before the call. At
// angle 0 the points are left untouched.
void CPolygonHandler::rotatePolygon(ICoordPolygon* p, double angle) {
  if (angle != 0.0) VEYRA_CHECK(p->Rotate(angle, m_pRotateCentre.Get()), p);
}

// dx and dy are an offset, not a target position.
void CPolygonHandler::movePolygon(ICoordPolygon* p, int dx, int dy) {
  VEYRA_CHECK(tool_->SetFP(dx, dy), tool_.Get());
  VEYRA_CHECK(p->Move(tool_.Get()), p);
}

void CPolygonHandler::movePair(ICoordPair* p, int dx, int dy) {
  VEYRA_CHECK(tool_->SetFP(dx, dy), tool_.Get());
  VEYRA_CHECK(p->AddPair(tool_.Get()), p);
}

void CPolygonHandler::giveResolution(ICoordPair* p) const { VEYRA_CHECK(p->SetRes(m_dbResX, m_dbResY), p); }

bool CPolygonHandler::heldKey(unsigned int key) const {
  return std::find(heldKeys_.begin(), heldKeys_.end(), key) != heldKeys_.end();
}

}  // namespace veyra::input

using veyra::input::CPolygonHandler;
// Clients find the class by this id and these names, so they have to stay stable.
VEYRA_REGISTER_CLASS(CPolygonHandler, "{841DBCC2-0EA1-11D4-952C-00902788D7C1}", "Tactrel.PolygonHandler.1",
                     "Tactrel.PolygonHandler", "")
