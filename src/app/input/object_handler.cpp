// The object handler's life, its interface, the routing of the view's events to the creation
// and the transform phase, and the one routine that reports to the sink.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/input/handler_cursors.h"
#include "app/input/object_handler_p.h"
#include "framework/out_param.h"
#include "funclib/pixel_maths/small_maths.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::input {
// The final release lets the view offer its context menu again; a failure here has nobody to
// tell.
CObjectHandler::~CObjectHandler() {
  // The calls here drop their results instead of going through viewCall or allowContextMenu: those
  // throw on failure, and an exception must not leave a destructor.
  if (view_ && placingReported_) view_->SetPlacingByClicks(static_cast<IObjectHandler*>(this), 0);
  if (view_) view_->AllowContextMenu(1);
  if (renderer_) renderer_->RemoveVisualizeObject(this);
}

// The transform given to the sink is the committed matrix combined with that of the running drag;
// without withDrag the running drag is left out.
Matrix CObjectHandler::work(bool withDrag) const {
  Matrix m;
  m.multiply(accumulated_);
  if (withDrag) m.multiply(drag_);
  return m;
}

PointF CObjectHandler::eventPosition(const _EventMSG& e) const {
  // A snapped event takes the centre of its file pixel rather than the exact pointer position:
  // pixel 20 at a resolution of 10 gives 20.5 / 10 = 2.05. The resolutions come from
  // SetEndRenderer and must not be zero.
  if (e.boSnapToGrid) return {float((e.inXFP + 0.5) / design_.resX), float((e.inYFP + 0.5) / design_.resY)};
  return {float(e.dbXMM), float(e.dbYMM)};
}

void CObjectHandler::viewCall(HRESULT (IVeyraView::*call)(char), char value) {
  if (view_) VEYRA_CHECK((view_.Get()->*call)(value), view_.Get());
}

void CObjectHandler::allowContextMenu(long allow) {
  if (view_) VEYRA_CHECK(view_->AllowContextMenu(allow), view_.Get());
}

void CObjectHandler::viewInvalidate() {
  if (view_) VEYRA_CHECK(view_->ViewInvalidate(), view_.Get());
}

// Only stores the target and the file's measures. The handler is drawn by the renderer once
// AddVisualizeObjToRenderer has registered it there.
HRESULT CObjectHandler::SetEndRenderer(IEndRenderer* Pipeline, unsigned int FileWidth, unsigned int FileHeight,
                                       unsigned int FileDrop, _EDropKind DropKind, double ResX, double ResY) {
  renderer_ = Pipeline;
  design_ = {FileWidth, FileHeight, FileDrop, DropKind, ResX, ResY};
  return S_OK;
}

HRESULT CObjectHandler::SetView(IVeyraView* u_pView) {
  // The old view must hear the withdrawal before it is replaced. Otherwise it would keep the
  // placing state, and the flag would describe a view that was never told.
  withdrawPlacing();
  view_ = u_pView;
  return S_OK;
}

// A point is fixed and the next point (or corner, or radius) comes with a click: no button is
// held and the rubber band follows the pointer. A drag is the view's own case.
bool CObjectHandler::placingByClicks() const {
  return fetching_ && !transformMode_ && firstPlaced_ && !buttonDown_ && !points_.empty();
}

// The view hears each change, so that its border scrolls while points are placed by clicks; a
// view that does not take the report (E_NOTIMPL) scrolls only during drags.
void CObjectHandler::reportPlacing() {
  const char placing = view_ && placingByClicks() ? 1 : 0;
  // Past this line view_ is set. Without a view, placing is 0, and placingReported_ is 0 too,
  // because SetView and ReleaseAll withdraw the report before they change view_. Code that swaps
  // the view must keep that order.
  if (placing == placingReported_) return;
  // The flag changes before the call, so a view that calls back from inside it does not get the
  // same report twice.
  placingReported_ = placing;
  view_->SetPlacingByClicks(static_cast<IObjectHandler*>(this), placing);
}

void CObjectHandler::withdrawPlacing() {
  if (!placingReported_) return;
  placingReported_ = 0;
  if (view_) view_->SetPlacingByClicks(static_cast<IObjectHandler*>(this), 0);
}

// Starts the creation phase with an empty shape and identity matrices. fetching_ lets route pass
// left and right presses to the create methods, and a shape still in progress is dropped without a
// report to its sink.
HRESULT CObjectHandler::FetchObject(_EObjHdlMode u_eMode, double u_dbStrokeWidth, IObjectHandlerSink* u_pSink) {
  VEYRA_COM_TRY
  accumulated_.reset();
  drag_.reset();
  points_.clear();
  figurePoints_.clear();
  rotation_ = pendingRotation_ = 0;
  mode_ = u_eMode;
  strokeWidth_ = u_dbStrokeWidth;
  sink_ = u_pSink;
  fetching_ = 1;
  firstPlaced_ = transformMode_ = 0;
  resetPointEdit();
  // The right button belongs to the handler while a shape is drawn.
  allowContextMenu(0);
  viewCall(&IVeyraView::SelectionIsFetched, 0);
  // With no points left this can only withdraw a placing report from the shape before.
  reportPlacing();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Takes over a finished shape and goes straight to the transform phase. The points are copied and
// stay untransformed; the six matrix values become the committed transform.
HRESULT CObjectHandler::FetchObjectEx(_EObjHdlMode u_eMode, double u_dbStrokeWidth, const ObjectHandlerPoint* u_pPoints,
                                      unsigned int u_uiNrOfPoints, double u_dbMM11, double u_dbMM12, double u_dbMM21,
                                      double u_dbMM22, double u_dbMMDX, double u_dbMMDY, IObjectHandlerSink* u_pSink) {
  VEYRA_COM_TRY
  if (u_uiNrOfPoints) VEYRA_REQUIRE_IN(u_pPoints);
  accumulated_ =
      Matrix(float(u_dbMM11), float(u_dbMM12), float(u_dbMM21), float(u_dbMM22), float(u_dbMMDX), float(u_dbMMDY));
  drag_.reset();
  points_.assign(u_pPoints, u_pPoints + u_uiNrOfPoints);
  figurePoints_.clear();
  rotation_ = pendingRotation_ = 0;
  strokeWidth_ = u_dbStrokeWidth;
  mode_ = u_eMode;
  sink_ = u_pSink;
  fetching_ = 0;
  firstPlaced_ = transformMode_ = 1;
  resetPointEdit();
  computeFrame();
  if (points_.size() >= 2) {
    const PointF a = accumulated_.map(points_[1]), b = accumulated_.map(points_[0]);
    // The rotation is not passed in, so it is read off the first two points: the angle of their
    // segment after the matrix minus the angle before it. A segment at 30 degrees that maps to 75
    // gives 45. With fewer than two points it stays 0.
    rotation_ = pixel_maths::GetAngle(a.x, a.y, b.x, b.y) -
                pixel_maths::GetAngle(points_[1].x, points_[1].y, points_[0].x, points_[0].y);
  }
  requestRepaint();
  allowContextMenu(1);
  viewCall(&IVeyraView::SelectionIsFetched, 1);
  reportPlacing();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Drops the shape and the sink but keeps view and renderer, so a new FetchObject can follow
// without setting them again. The sink goes first and hears nothing of the clearing.
HRESULT CObjectHandler::ReleaseSink() {
  VEYRA_COM_TRY
  sink_.Reset();
  points_.clear();
  figurePoints_.clear();
  rotation_ = pendingRotation_ = 0;
  fetching_ = firstPlaced_ = transformMode_ = 0;
  resetPointEdit();
  allowContextMenu(1);
  viewCall(&IVeyraView::SelectionIsFetched, 0);
  reportPlacing();
  viewInvalidate();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObjectHandler::ReleaseAll() {
  VEYRA_COM_TRY
  const ComPtr<CObjectHandler> self(this);
  // The reference taken above keeps the handler alive when the view or the renderer gives up the
  // last one held outside.
  allowContextMenu(1);
  // This needs renderer_, so it runs before the resets. It returns its failure as a result instead
  // of throwing, so the references below are still released and the caller gets the code at the
  // end.
  const HRESULT hr = RemoveVisualizeObjFromRenderer();
  sink_.Reset();
  withdrawPlacing();
  view_.Reset();
  renderer_.Reset();
  return hr;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObjectHandler::AddVisualizeObjToRenderer() {
  VEYRA_COM_TRY
  if (renderer_) VEYRA_CHECK(renderer_->AddVisualizeObject(this), renderer_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObjectHandler::RemoveVisualizeObjFromRenderer() {
  VEYRA_COM_TRY
  if (renderer_) VEYRA_CHECK(renderer_->RemoveVisualizeObject(this), renderer_.Get());
  allowContextMenu(1);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObjectHandler::GetHitZoneAt(double u_dbXMM, double u_dbYMM, char u_boShift, int* u_pZone) {
  if (!u_pZone) return E_POINTER;
  // zoneAt also tells whether a curve was hit; this query has no use for that and discards it.
  // Neither hitZone_ nor the cursor is changed here.
  bool curve = false;
  *u_pZone = transformMode_ && !points_.empty() ? zoneAt(PointF{float(u_dbXMM), float(u_dbYMM)}, u_boShift != 0, &curve)
                                                : int(Zone_None);
  return S_OK;
}

HRESULT CObjectHandler::GetAngle(double* pAngle) {
  if (!pAngle) return E_POINTER;
  // The sum of the settled and the pending turn can lie outside one circle, as rotation_ is a
  // difference of two angles. The loops bring it into 0 up to but not including 360: 10 - 350 =
  // -340 becomes 20.
  double a = rotation_ + pendingRotation_;
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  *pAngle = a;
  return S_OK;
}

HRESULT CObjectHandler::SetObjectClosed(char u_boClosed) {
  VEYRA_COM_TRY
  const bool changed = closed_ != u_boClosed;
  closed_ = u_boClosed;
  // The new value is stored in every mode, but only a polygon or spline that has points is
  // repainted and reported, and only when the value differs.
  if (changed && !points_.empty() && (mode_ == ObjHdlMode_Polygon || mode_ == ObjHdlMode_Spline)) {
    requestRepaint();
    notify(Note::Modified);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObjectHandler::SetStrokeWidth(double u_dbStrokeWidth) {
  strokeWidth_ = u_dbStrokeWidth;
  return S_OK;
}

HRESULT CObjectHandler::IsCurveSelectable(char* u_boSelected) {
  if (!u_boSelected) return E_POINTER;
  *u_boSelected = transformMode_ && curveMode();
  return S_OK;
}

HRESULT CObjectHandler::IsAddPointMode(char* u_pboAddPointMode) {
  return putOrPointer(u_pboAddPointMode, addPointMode_);
}

HRESULT CObjectHandler::SetFigurePoints(const unsigned int* u_pPointIndexes, unsigned int u_uiNrOfPoints) {
  VEYRA_COM_TRY
  if (points_.empty() || mode_ != ObjHdlMode_Spline) return S_OK;
  if (u_uiNrOfPoints) VEYRA_REQUIRE_IN(u_pPointIndexes);
  figurePoints_.assign(u_pPointIndexes, u_pPointIndexes + u_uiNrOfPoints);
  if (u_uiNrOfPoints) requestRepaint();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObjectHandler::GetFigurePoints(unsigned int** u_ppPointIndexes, unsigned int* u_puiNrOfPoints) {
  // The caller owns the returned block and frees it with CoTaskMemFree. Both outputs are cleared
  // first, so success with nothing to hand out reads as null and 0.
  if (!u_ppPointIndexes || !u_puiNrOfPoints) return E_POINTER;
  *u_ppPointIndexes = nullptr;
  *u_puiNrOfPoints = 0;
  if (points_.empty() || mode_ != ObjHdlMode_Spline || figurePoints_.empty()) return S_OK;
  const std::size_t bytes = figurePoints_.size() * sizeof(unsigned int);
  auto* block = static_cast<unsigned int*>(CoTaskMemAlloc(bytes));
  if (!block) return E_OUTOFMEMORY;
  std::memcpy(block, figurePoints_.data(), bytes);
  *u_ppPointIndexes = block;
  *u_puiNrOfPoints = static_cast<unsigned int>(figurePoints_.size());
  return S_OK;
}

// fetching_ keeps its value: when a creation is cancelled, the next left press begins another
// shape for the same sink. The shape is cleared before the report, so a sink that calls back from
// it finds no old points.
void CObjectHandler::abort() {
  points_.clear();
  figurePoints_.clear();
  fromCentre_ = firstPlaced_ = transformMode_ = 0;
  viewCall(&IVeyraView::SelectionIsFetched, 0);
  notify(Note::Aborted);
  hitZone_ = Zone_None;
  setZoneCursor(Zone_None);
}

// The matrix and the points handed out are copies that live for the call: the sink may
// release the handler, or call back into it, from inside.
void CObjectHandler::notify(Note note) {
  const ComPtr<IObjectHandlerSink> sink = sink_;
  if (!sink) return;
  const ComPtr<CObjectHandler> self(this);
  // Calls one of the three sink methods that share the same signature. The matrix includes the
  // running drag, so the sink can follow a change before it is committed.
  const auto shape = [&](auto method) {
    const std::vector<PointF> points = points_;
    const Matrix matrix = work(true);
    VEYRA_CHECK((sink.Get()->*method)(matrix.data(), points.data(), static_cast<unsigned int>(points.size())),
                sink.Get());
  };
  switch (note) {
    case Note::Ready:
      shape(&IObjectHandlerSink::OnObjectReady);
      // Comes after the sink's call, which may have released the view; allowContextMenu then does
      // nothing.
      allowContextMenu(1);
      break;
    case Note::Changed: shape(&IObjectHandlerSink::OnObjectChanged); break;
    case Note::Modified: shape(&IObjectHandlerSink::OnObjectModified); break;
    case Note::Aborted: VEYRA_CHECK(sink->OnObjectAborted(), sink.Get()); break;
    case Note::Deleted:
      // Zone and cursor are reset before the sink hears of the deletion, so nothing of the old
      // shape is left to undo if it fetches another one inside the call.
      hitZone_ = Zone_None;
      setZoneCursor(Zone_None);
      VEYRA_CHECK(sink->OnObjectDeleted(), sink.Get());
      break;
  }
}

HRESULT CObjectHandler::SetEvent(_EventMSG u_eEventMSG) {
  VEYRA_COM_TRY
  const ComPtr<CObjectHandler> self(this);
  const ComPtr<IVeyraView> view = view_;  // a sink may let the view go meanwhile
  route(u_eEventMSG);
  // Runs once routing is over, so the view hears the state the event ended in, including what a
  // sink changed from inside its report.
  reportPlacing();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CObjectHandler::route(const _EventMSG& e) {
  const unsigned int m = e.uiMessage;
  // The table records keys in both phases, even where the switch below ignores them; the system
  // key messages are only recorded. Codes beyond the table are skipped.
  if ((m == objkey::KeyDown || m == objkey::SysKeyDown || m == objkey::KeyUp || m == objkey::SysKeyUp) &&
      e.uiKeyCode < keys_.size())
    keys_[e.uiKeyCode] = m == objkey::KeyDown || m == objkey::SysKeyDown;
  // uiKeyCode holds button and modifier flags in a mouse message but a key code in a keyboard one,
  // so only the mouse range may update mouseKeys_.
  if (m >= objkey::MouseMove && m <= objkey::RightDoubleClick) mouseKeys_ = e.uiKeyCode;
  switch (m) {
    case objkey::KeyDown:
      if (!transformMode_)
        createKeyDown(e);
      else if (!addPointMode_)
        transformKeyDown(e);
      break;
    case objkey::KeyUp:
      if (!transformMode_)
        createKeyUp(e);
      else if (!addPointMode_)
        transformKeyUp(e);
      break;
    case objkey::MouseMove:
      if (points_.empty()) break;
      if (transformMode_) {
        if (addPointMode_)
          dragInserted(e);
        else
          transformMove(e);
        // Set after the move has been handled, since that may change the zone.
        setZoneCursor(hitZone_);
      } else {
        createMove(e);
      }
      break;
    case objkey::LeftDown:
      // Left with Control is not for this handler; onLeftUp skips the matching release.
      if (e.uiKeyCode == objkey::LeftWithControl) break;
      if (transformMode_) {
        transformLeftDown(e);
        buttonDown_ = 1;
      } else if (fetching_) {
        createLeftDown(e);
        // While the button is down placingByClicks is false, so the view treats the movement as a
        // drag.
        buttonDown_ = 1;
      }
      break;
    case objkey::LeftUp: onLeftUp(e); break;
    case objkey::LeftDoubleClick:
      if (e.uiKeyCode != objkey::LeftButton || transformMode_) break;
      if (points_.size() > 2) {
        const PointF a = points_[points_.size() - 2], b = points_.back();
        // The position is added only if the last two points differ. A, B, C gets a fourth point,
        // while A, B, B already ends in a duplicate and gets none.
        if (a.x != b.x || a.y != b.y) points_.push_back(eventPosition(e));
      }
      finish(eventPosition(e));
      requestRepaint();
      break;
    case objkey::RightDown:
      if (e.uiKeyCode == objkey::RightWithControl || transformMode_ || !fetching_) break;
      createRightDown();
      requestRepaint();
      notify(Note::Changed);
      break;
    case objkey::RightDoubleClick:
      if (e.uiKeyCode != objkey::RightButton) break;
      // Cancels in both phases, unlike the single right press, which counts only during creation.
      abort();
      viewInvalidate();
      break;
    default: break;
  }
}

void CObjectHandler::onLeftUp(const _EventMSG& e) {
  // Cleared even when the release is otherwise ignored; if it stayed set, placing by clicks would
  // no longer be reported.
  buttonDown_ = 0;
  if (e.uiKeyCode == objkey::ControlFlag || points_.empty()) return;
  if (!transformMode_) {
    createLeftUp(e);
    return;
  }
  if (addPointMode_) {
    // The inserted point already lies where it was dragged, so there is no drag to commit, only
    // the change to report.
    highlighted_ = -1;
    hitZone_ = Zone_None;
    pointsMoved_ = changedByKey_ = 0;
    notify(Note::Modified);
  } else if (!drag_.isIdentity() || pointsMoved_) {
    commit();
    hitZone_ = Zone_None;
    pointsMoved_ = changedByKey_ = 0;
    notify(Note::Modified);
  } else {
    hitZone_ = Zone_None;
  }
  // The marker value tells the next gesture that it has no start position yet; an old one would
  // make the shape jump.
  moveStart_ = rotateStart_ = scaleStart_ = {kNotStarted, kNotStarted};
}

}  // namespace veyra::input

using veyra::input::CObjectHandler;
VEYRA_REGISTER_CLASS(CObjectHandler, "{B8A7D1F7-59CB-4313-B460-1CEDF60BC03D}", "Tactrel.ObjectHandler.1",
                     "Tactrel.ObjectHandler", "")
