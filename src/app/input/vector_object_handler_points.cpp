// The point-edit mode over one selected polygon, spline or B-spline object: select all, the
// selection by clicks, the drag of the selected anchors and of a B-spline's tangent handles,
// the deletion written back into the object's point list, and the points' markers. The
// search, the coupling of the handles and the deletion rules are the object handler's.
#include <QPainterPathStroker>
#include <limits>
#include <memory>

#include "app/input/error_numbers.h"
#include "app/input/vector_object_handler_p.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/memory.h"

namespace veyra::input {
namespace {

constexpr int kPolygonModule = 4705, kSplineModule = 4701, kBSplineModule = 4711;

int moduleOf(IVectorObj* obj) {
  ComPtr<IPlugInModule> module;
  if (FAILED(queryInterface(obj, &module)) || !module) return 0;
  int nr = 0;
  VEYRA_CHECK(module->GetModuleNr(&nr), module.Get());
  return nr;
}

bool isCurveModule(int module) {
  return module == kPolygonModule || module == kSplineModule || module == kBSplineModule;
}

// The object's point list, read afresh: the tool or an undo may have changed it meanwhile.
template <class P>
std::vector<P> readPolygon(IVectorObj* obj) {
  double* x = nullptr;
  double* y = nullptr;
  unsigned int n = 0;
  VEYRA_CHECK(obj->GetVectorPolygon(&x, &y, &n), obj);
  const std::unique_ptr<double, decltype(&CoTaskMemFree)> xs(x, &CoTaskMemFree), ys(y, &CoTaskMemFree);
  std::vector<P> points;
  if (n && (!x || !y)) VEYRA_THROW(err::Missing);
  points.reserve(n);
  for (unsigned int i = 0; i < n; ++i) points.push_back({x[i], y[i]});
  return points;
}

template <class P>
void writePolygon(IVectorObj* obj, const std::vector<P>& points) {
  std::vector<double> x, y;
  x.reserve(points.size());
  y.reserve(points.size());
  for (const P& p : points) x.push_back(p.x), y.push_back(p.y);
  VEYRA_CHECK(obj->SetVectorPolygon(x.data(), y.data(), static_cast<unsigned int>(points.size())), obj);
}

}  // namespace

IVectorObj* CVectorObjectHandler::curveObject(int* module) const {
  *module = 0;
  if (objects_.size() != 1) return nullptr;
  *module = moduleOf(objects_.front().Get());
  return isCurveModule(*module) ? objects_.front().Get() : nullptr;
}

std::vector<PathPoint> CVectorObjectHandler::curvePoints(IVectorObj* obj, int module, QPainterPath* outline) const {
  ComPtr<IVectorObjUIHelper> helper;
  QPainterPath path;
  if (FAILED(queryInterface(obj, &helper)) || !helper || FAILED(helper->GetGraphicsPath(&path))) return {};
  if (outline) *outline = path;
  return pathPoints(path, module == kBSplineModule);
}

// As in the object handler: a tangent handle next to a selected anchor, an anchor, or the
// outline itself where no handle of the frame is.
int CVectorObjectHandler::pointStateAt(PointF p, double limit, bool onFrameFree) const {
  int module = 0;
  IVectorObj* obj = curveObject(&module);
  if (!obj) return Zone_None;
  QPainterPath outline;
  const std::vector<PathPoint> points = curvePoints(obj, module, &outline);
  const NearestPoint found =
      nearestPoint(points, QPointF(p.x, p.y), pickRadius(zoomX_, design_.resX), limit, module == kBSplineModule);
  const auto& s = selectedPoints_;
  if (found.control >= 0 && std::any_of(s.begin(), s.end(), [&](int i) { return std::abs(found.control - i) <= 2; }))
    return found.first ? Zone_FirstControl : Zone_SecondControl;
  if (found.picked >= 0) return Zone_Point;
  if (!onFrameFree || points.empty()) return Zone_None;
  QPainterPathStroker stroker;
  stroker.setWidth(2 * hitTolerance());
  return stroker.createStroke(outline).contains(QPointF(p.x, p.y)) ? int(Zone_Outline) : int(Zone_None);
}

void CVectorObjectHandler::selectPointsAt(const _EventMSG& e) {
  int module = 0;
  IVectorObj* obj = curveObject(&module);
  if (!obj) return;
  const NearestPoint found =
      nearestPoint(curvePoints(obj, module), QPointF(e.dbXMM, e.dbYMM), pickRadius(zoomX_, design_.resX),
                   std::numeric_limits<double>::max(), module == kBSplineModule);
  hitAnchor_ = found.picked;
  if (hitAnchor_ >= 0) lastAnchor_ = hitAnchor_;
  int tangent = found.control;
  if (hitState_ == Zone_Outline || hitState_ == Zone_Point) {
    bool removed = false;
    if (clickSelection(selectedPoints_, hitAnchor_, keyHeld(0x10) || (e.uiKeyCode & 4), &removed)) tangent = -1;
    if (removed) {
      hitState_ = Zone_None;
      hitAnchor_ = selectedPoints_.empty() ? -1 : selectedPoints_.front();
    }
  }
  hitTangent_ = tangent;
  splineHandles_ = module == kBSplineModule && (hitAnchor_ >= 0 || hitTangent_ >= 0);
  setCursor(hitState_);
  repaintSelection();
}

// Positions in the object's own coordinates, where its point list lies.
bool CVectorObjectHandler::pointDrag(PointF p, unsigned int keys) {
  int module = 0;
  IVectorObj* obj = curveObject(&module);
  if (!obj || matrices_.empty()) return false;
  Matrix inverse = matrices_.front();
  if (!inverse.invert()) return false;
  const PointF qf = inverse.map(p);
  const PointD q{qf.x, qf.y};
  std::vector<PointD> points = readPolygon<PointD>(obj);
  const int n = int(points.size());
  if (hitState_ == Zone_Point) {
    if (hitAnchor_ < 0 || hitAnchor_ >= n) return false;
    const double dx = q.x - points[std::size_t(hitAnchor_)].x, dy = q.y - points[std::size_t(hitAnchor_)].y;
    if (dx == 0 && dy == 0) return false;
    const auto shift = [&](int i) {
      if (i >= 0 && i < n) points[std::size_t(i)].x += dx, points[std::size_t(i)].y += dy;
    };
    for (int s : selectedPoints_) {
      shift(s);
      if (module == kBSplineModule) shift(s - 1), shift(s + 1);
    }
  } else {
    const int l = hitTangent_;
    if (l < 0 || l >= n || (q.x == points[std::size_t(l)].x && q.y == points[std::size_t(l)].y)) return false;
    dragControl(points, l, hitState_ == Zone_FirstControl, q, keys == 4 || keys == 5, keyHeld(0x12));
  }
  writePolygon(obj, points);
  pointsMoved_ = modified_ = 1;
  calcFrame();
  return true;
}

bool CVectorObjectHandler::selectAllStep() {
  selectedPoints_.clear();
  int module = 0;
  IVectorObj* obj = curveObject(&module);
  if (!obj) return false;
  const std::vector<PathPoint> points = curvePoints(obj, module);
  if (points.empty()) return false;
  selectedPoints_ = anchorKeys(points);
  hitAnchor_ = 0;
  splineHandles_ = module == kBSplineModule;
  pointEdit_ = 1;
  hitState_ = Zone_Outline;
  return true;
}

// The selection was taken from an earlier state of the object: an index that no longer fits
// its list refuses the whole deletion.
bool CVectorObjectHandler::deletionStep() {
  if (objects_.size() != 1 || selectedPoints_.empty()) return false;
  IVectorObj* obj = objects_.front().Get();
  std::vector<PointD> points = readPolygon<PointD>(obj);
  const int module = moduleOf(obj);
  const std::size_t minimum = module == kBSplineModule ? 5 : (module == kPolygonModule ? 4 : 3);
  const Deletion done = deleteAnchors(points, selectedPoints_, minimum, module == kBSplineModule);
  if (done == Deletion::BadIndex) VEYRA_THROW(err::BadIndex);
  if (done == Deletion::TooFew) {
    tellNoMorePoints();
    return false;
  }
  writePolygon(obj, points);
  modified_ = 1;
  return true;
}

void CVectorObjectHandler::afterPointDeletion() {
  selectedPoints_.clear();
  lastAnchor_ = hitTangent_ = hitAnchor_ = -1;
  splineHandles_ = 0;
  calcFrame();
  repaintSelection();
}

void CVectorObjectHandler::drawCurvePoints(QPainter& p, const std::function<QPointF(PointF)>& toScreen,
                                           unsigned int colorref) const {
  if (!pointEdit_ || objects_.size() != 1) return;
  IVectorObj* obj = objects_.front().Get();
  std::vector<PathPoint> points = curvePoints(obj, moduleOf(obj));
  for (PathPoint& q : points) q.at = toScreen(PointF{float(q.at.x()), float(q.at.y())});
  const auto marked = [this](int key) {
    return std::find(selectedPoints_.begin(), selectedPoints_.end(), key) != selectedPoints_.end();
  };
  drawPointMarkers(p, points, marked, splineHandles_, colorref);
}

HRESULT CVectorObjectHandler::SelectCurve() {
  VEYRA_COM_TRY
  pointEdit_ = 1;
  hitState_ = Zone_Outline;
  selectedPoints_.clear();
  lastAnchor_ = hitTangent_ = hitAnchor_ = -1;
  splineHandles_ = 0;
  repaintSelection();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::SelectAllPoints() {
  VEYRA_COM_TRY
  if (selectAllStep()) repaintSelection();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::DeleteSelectedPoints() {
  VEYRA_COM_TRY
  const ComPtr<CVectorObjectHandler> self(this);
  if (!deletionStep()) return S_OK;
  afterPointDeletion();
  notifyModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::IsPointInCurveSelected(char* u_boSelected) {
  const HRESULT hr = IsCurveSelectable(u_boSelected);
  if (SUCCEEDED(hr) && selectedPoints_.empty()) *u_boSelected = 0;
  return hr;
}

HRESULT CVectorObjectHandler::IsCurveSelectable(char* u_boSelected) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_boSelected);
  int module = 0;
  *u_boSelected = curveObject(&module) != nullptr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::input
