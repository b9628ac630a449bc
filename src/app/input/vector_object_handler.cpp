// The vector object handler's selection: adding and removing objects with or without a new
// transformation, the per-object matrices, the frame around the outlines, the commit into
// every object and the reports to the sink.
#include <QPainterPath>
#include <QTimer>
#include <algorithm>

#include "app/input/handler_cursors.h"
#include "app/input/vector_object_handler_p.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/out_param.h"
#include "platform/class_table.h"

namespace veyra::input {
namespace {

constexpr int kDrawingFailed = 5050;  // a matrix that cannot be inverted

}  // namespace

CVectorObjectHandler::CVectorObjectHandler() : ComObject(true) {}

// A failure of the view or of an object here has nobody to tell.
CVectorObjectHandler::~CVectorObjectHandler() {
  menuTimer_.reset();
  if (view_) view_->AllowContextMenu(1);
  RemoveAllVectorObjects();
}

HRESULT CVectorObjectHandler::SetEndRenderer(IEndRenderer* Pipeline, unsigned int FileWidth, unsigned int FileHeight,
                                             unsigned int FileDrop, _EDropKind DropKind, double ResX, double ResY) {
  // The renderer is just stored here; registration happens when add() takes in the first object
  // and is skipped while renderer_ is null, so the renderer has to be set before objects are
  // added.
  renderer_ = Pipeline;
  design_ = {FileWidth, FileHeight, FileDrop, DropKind, ResX, ResY};
  modified_ = 0;
  return S_OK;
}

HRESULT CVectorObjectHandler::SetView(IVeyraView* u_pView) {
  view_ = u_pView;
  return S_OK;
}

HRESULT CVectorObjectHandler::SetSinkObj(IVectorObjectHandlerSink* u_pSink) {
  sink_ = u_pSink;
  return S_OK;
}

HRESULT CVectorObjectHandler::AreVectorObjectsModified(char* u_pboModified) {
  return putOrPointer(u_pboModified, modified_);
}

// Answers from the state earlier events left in hitState_; the two coordinates play no part.
HRESULT CVectorObjectHandler::VectorObjectsModifyableAtCursorPosition(double, double, char* u_pboModifyable) {
  if (!u_pboModifyable) return E_POINTER;
  *u_pboModifyable = hitState_ == 0;
  return S_OK;
}

HRESULT CVectorObjectHandler::SetAddPointMode(char u_boAddPointMode) {
  addPointMode_ = u_boAddPointMode;
  return S_OK;
}

HRESULT CVectorObjectHandler::IsAddPointMode(char* u_pboAddPointMode) {
  return putOrPointer(u_pboAddPointMode, addPointMode_);
}

void CVectorObjectHandler::resetPointState() {
  rubberBand_ = pointsMoved_ = pointEdit_ = splineHandles_ = 0;
  lastAnchor_ = hitTangent_ = hitAnchor_ = -1;
  selectedPoints_.clear();
}

void CVectorObjectHandler::registerWithRenderer(bool on) {
  if (!renderer_) return;
  if (on)
    VEYRA_CHECK(renderer_->AddVisualizeObject(this), renderer_.Get());
  else
    VEYRA_CHECK(renderer_->RemoveVisualizeObject(this), renderer_.Get());
}

void CVectorObjectHandler::selectionFetched(char fetched) {
  if (view_) VEYRA_CHECK(view_->SelectionIsFetched(fetched), view_.Get());
}

namespace {

Matrix matrixOf(IVectorObj* obj) {
  double m[6] = {1, 0, 0, 1, 0, 0};
  VEYRA_CHECK(obj->GetTransformationMatrixArray(m), obj);
  return Matrix(float(m[0]), float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5]));
}

}  // namespace

// Reads into a local vector first, so a failure halfway leaves the old matrices_ whole;
// matricesMirrored_ then stays false, and the next add reads the full list again instead of
// appending. The loop runs over a copy of the list, which keeps the objects alive and the
// iterators valid if a call changes the selection.
void CVectorObjectHandler::rebuildMatrices() {
  matricesMirrored_ = false;
  std::vector<Matrix> rebuilt;
  rebuilt.reserve(objects_.size());
  for (const ComPtr<IVectorObj>& obj : Objects(objects_)) rebuilt.push_back(matrixOf(obj.Get()));
  matrices_ = std::move(rebuilt);
  matricesMirrored_ = true;
}

// The object just appended to objects_: the others' entries would read back unchanged.
void CVectorObjectHandler::matricesAfterAdd(IVectorObj* obj) {
  // Appending is enough when matrices_ still mirrors the objects and is one entry short, such as 2
  // matrices for 3 objects. After commit() the flag is false, so the whole list is read.
  if (!matricesMirrored_ || matrices_.size() + 1 != objects_.size()) return rebuildMatrices();
  matricesMirrored_ = false;
  matrices_.push_back(matrixOf(obj));
  matricesMirrored_ = true;
}

void CVectorObjectHandler::resetTransformation() {
  total_.reset();
  pending_.reset();
  angle_ = pendingAngle_ = 0;
}

// Without newTransformation the method leaves total_, angle_ and the frame as they are, so the
// object joins a selection whose transformation goes on.
void CVectorObjectHandler::add(IVectorObj* obj, bool newTransformation, bool calc) {
  resetPointState();
  // A duplicate is recognised by its pointer; listed again, it would be observed and transformed
  // twice.
  if (std::any_of(objects_.begin(), objects_.end(), [obj](const ComPtr<IVectorObj>& o) { return o.Get() == obj; }))
    return;
  if (objects_.empty()) {
    registerWithRenderer(true);
    selectionRegistered_ = 1;
    selectionFetched(1);
  }
  // The object is listed before the calls that can fail, so remove() can find it when the caller
  // undoes a failed add.
  objects_.emplace_back(obj);
  AddObserverTo(obj, 1);
  modified_ = 0;
  matricesAfterAdd(obj);
  if (!newTransformation) return;
  resetTransformation();
  if (calc) calcFrame();
}

void CVectorObjectHandler::remove(IVectorObj* obj, bool newTransformation, bool calc) {
  resetPointState();
  const ComPtr<IVectorObj> held(obj);  // its last reference may be the list's
  // Going backwards, an erase shifts entries already visited and the index stays right.
  for (std::size_t i = objects_.size(); i-- > 0;) {
    if (objects_[i].Get() != obj) continue;
    RemoveObserverFrom(obj, 1);
    objects_.erase(objects_.begin() + std::ptrdiff_t(i));
  }
  if (objects_.empty()) {
    registerWithRenderer(false);
    selectionRegistered_ = 0;
    selectionFetched(0);
  }
  rebuildMatrices();
  if (newTransformation) {
    // calcFrame() returns at once for an empty list, so the old handles are cleared here.
    if (objects_.empty()) {
      handles_ = {};
    } else {
      resetTransformation();
      if (calc) calcFrame();
    }
  }
  modified_ = 0;
}

HRESULT CVectorObjectHandler::AddVectorObject(IVectorObj* u_pObj, char u_boCalcOuterRect) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pObj);
  try {
    add(u_pObj, true, u_boCalcOuterRect != 0);
  } catch (...) {
    // A half-added object leaves again; the failure is what the caller hears.
    comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { remove(u_pObj, true, true); });
    throw;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::AddRepeatVectorObject(IVectorObj* u_pObj) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pObj);
  try {
    add(u_pObj, false, false);
  } catch (...) {
    comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { remove(u_pObj, true, true); });
    throw;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::RemoveVectorObject(IVectorObj* u_pObj, char u_boCalcOuterRect) {
  VEYRA_COM_TRY
  remove(u_pObj, true, u_boCalcOuterRect != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::RemoveRepeatVectorObject(IVectorObj* u_pObj) {
  VEYRA_COM_TRY
  remove(u_pObj, false, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::RemoveAllVectorObjects() {
  VEYRA_COM_TRY
  resetPointState();
  // The list is emptied before the observers come off, so a callback during that loop finds no
  // selection, while held keeps the objects alive. The clear() matters because a moved-from
  // container need not be empty.
  const Objects held = std::move(objects_);
  objects_.clear();
  matrices_.clear();
  for (const ComPtr<IVectorObj>& obj : held) RemoveObserverFrom(obj.Get(), 1);
  registerWithRenderer(false);
  selectionFetched(0);
  handles_ = {};
  selectionRegistered_ = modified_ = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::UpdateMatrixes() {
  VEYRA_COM_TRY
  rebuildMatrices();
  return CalcOuter();
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::CalcOuter() {
  VEYRA_COM_TRY
  calcFrame();
  repaintSelection();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The outlines' bounding rectangle in frame coordinates: the frame follows every
// transformation since the last reset.
void CVectorObjectHandler::calcFrame() {
  if (objects_.empty()) return;
  QPainterPath all;
  for (const ComPtr<IVectorObj>& obj : Objects(objects_)) {
    ComPtr<IVectorObjUIHelper> helper;
    if (FAILED(queryInterface(obj.Get(), &helper)) || !helper) continue;
    QPainterPath outline;
    if (SUCCEEDED(helper->GetGraphicsPath(&outline))) all.addPath(outline);
  }
  Matrix shown = total_;
  shown.multiply(pending_);
  // Undoing total_ and pending_ brings the outlines back to frame coordinates, where the box is
  // measured upright. With a shift of 10, an outline from 15 to 25 gives a frame from 5 to 15,
  // which the same shift maps back onto the outline when drawn.
  if (!shown.invert()) VEYRA_THROW(kDrawingFailed);
  const QRectF b = shown.toTransform().map(all).boundingRect();
  float x = float(b.x()), y = float(b.y()), w = float(b.width()), h = float(b.height());
  // A straight line would give a frame without thickness: height 0 at y 20 becomes 0.5 from 19.75,
  // with the line in the middle. If no object yields an outline, the same steps give a half-unit
  // square around the origin.
  if (h == 0) h = 0.5f, y -= 0.25f;
  if (w == 0) w = 0.5f, x -= 0.25f;
  const float x2 = x + w, y2 = y + h, cx = x + (x2 - x) / 2, cy = y + (y2 - y) / 2;
  // The handles run around the frame from its (x, y) corner: even indexes are corners, odd ones
  // edge middles, and the opposite of handle i is (i + 4) % 8, so 1 at (cx, y) faces 5 at (cx,
  // y2).
  handles_ = {PointF{x, y}, {cx, y}, {x2, y}, {x2, cy}, {x2, y2}, {cx, y2}, {x, y2}, {x, cy}};
  rotationCentre_ = frameCentre_ = {cx, cy};
}

// Appends a finished step to the matrices and to total_, then clears pending_, which would
// otherwise be applied a second time on drawing. Moves of 2 and 3 leave 5 in total_. The objects
// themselves are written later by notifyModified(), hence the cleared matricesMirrored_.
void CVectorObjectHandler::commit(const Matrix& x) {
  matricesMirrored_ = false;
  for (Matrix& m : matrices_) m.multiply(x);
  total_.multiply(x);
  pending_.reset();
}

void CVectorObjectHandler::notifyModified() {
  const ComPtr<IVectorObjectHandlerSink> sink = sink_;
  // Without a sink the objects are not written here either, and matricesMirrored_ keeps its value.
  if (!sink) return;
  // Calls into the objects and the sink can change the selection or release this handler, so the
  // loop works on copies and self holds a reference until the end.
  const ComPtr<CVectorObjectHandler> self(this);
  const Objects objects = objects_;
  const std::vector<Matrix> matrices = matrices_;
  for (std::size_t i = 0; i < objects.size() && i < matrices.size(); ++i) {
    const Matrix& m = matrices[i];
    VEYRA_CHECK(objects[i]->SetTransformationMatrix(m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()),
                objects[i].Get());
  }
  // Settled before the sink is called, because the callback may add objects and matricesAfterAdd()
  // relies on the flag.
  matricesMirrored_ = objects.size() == matrices.size() && objects_.size() == matrices_.size();
  VEYRA_CHECK(sink->OnObjectsModified(), sink.Get());
}

void CVectorObjectHandler::notifyReady() {
  const ComPtr<IVectorObjectHandlerSink> sink = sink_;
  if (!sink) return;
  const ComPtr<CVectorObjectHandler> self(this);
  hitState_ = 0;
  showDefaultCursor();
  const QRectF r = handleBounds();
  VEYRA_CHECK(sink->OnSelectionReady(r.x(), r.y(), r.width(), r.height()), sink.Get());
}

void CVectorObjectHandler::showDefaultCursor() { showCursorOfType(view_.Get(), currentCursorType()); }

HRESULT CVectorObjectHandler::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char*,
                                             int) {
  if (u_eReason != ObserverEvent_Destroy) return S_OK;
  VEYRA_COM_TRY
  const ComPtr<CVectorObjectHandler> self(this);
  // The event names its source by observer ID, so the objects are asked for theirs until one
  // matches. remove() erases from objects_ while the loop walks a copy.
  for (const ComPtr<IVectorObj>& obj : Objects(objects_)) {
    ComPtr<IObserverSink> sink;
    unsigned long id = 0;
    if (FAILED(queryInterface(obj.Get(), &sink)) || !sink || FAILED(sink->GetObserverID(&id))) continue;
    if (id != u_ulInfoSource) continue;
    remove(obj.Get(), true, true);
    break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::input

using veyra::input::CVectorObjectHandler;
VEYRA_REGISTER_CLASS(CVectorObjectHandler, "{74C2A230-FE62-410C-9F02-9BBD74FEA9E2}", "Tactrel.VectorObjectHandler.1",
                     "Tactrel.VectorObjectHandler", "")
