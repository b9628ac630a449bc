// Editing the single points of a polygon, spline or Bézier curve: the points under the
// pointer, the selection by clicks, the drag of the selected points and of a Bézier control
// point with its opposite one, select all, the deletion that keeps a shape drawable, the
// insertion on the nearest segment in add-point mode, and the points' markers.
#include <QPainter>
#include <limits>

#include "app/input/error_numbers.h"
#include "app/input/object_handler_p.h"

namespace veyra::input {
namespace {

// The squared distance from q to the segment a-b: to the perpendicular foot when it lies in
// the segment's bounding box, else to the nearer end.
double segmentDistance(PointF q, PointF a, PointF b) {
  const auto sq = [](double x, double y) { return x * x + y * y; };
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, length = sq(dx, dy);
  if (length == 0) return sq(q.x - b.x, q.y - b.y);
  const double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / length;
  const double fx = a.x + t * dx, fy = a.y + t * dy;
  const bool inBox =
      fx >= std::min(a.x, b.x) && fx <= std::max(a.x, b.x) && fy >= std::min(a.y, b.y) && fy <= std::max(a.y, b.y);
  if (inBox) return sq(q.x - fx, q.y - fy);
  return std::min(sq(q.x - a.x, q.y - a.y), sq(q.x - b.x, q.y - b.y));
}

}  // namespace

bool CObjectHandler::curveMode() const {
  return mode_ == ObjHdlMode_Polygon || mode_ == ObjHdlMode_Spline || mode_ == ObjHdlMode_BSpline;
}

void CObjectHandler::resetPointEdit() {
  pointEdit_ = controlsShown_ = pointsMoved_ = 0;
  current_ = currentControl_ = highlighted_ = -1;
  selection_.clear();
}

std::vector<PathPoint> CObjectHandler::shownPoints(const Matrix& m) const {
  return pathPoints(m.toTransform().map(outline(false)), mode_ == ObjHdlMode_BSpline);
}

// A control point counts only next to a selected anchor, whose handles are the ones shown.
int CObjectHandler::pointZoneAt(PointF p, double limit) const {
  const NearestPoint found = nearestPoint(shownPoints(work(true)), QPointF(p.x, p.y), pickRadius(zoomX_, design_.resX),
                                          limit, mode_ == ObjHdlMode_BSpline);
  if (found.control >= 0 &&
      std::any_of(selection_.begin(), selection_.end(), [&](int s) { return std::abs(found.control - s) <= 2; }))
    return found.first ? Zone_FirstControl : Zone_SecondControl;
  return found.picked >= 0 ? int(Zone_Point) : int(Zone_None);
}

void CObjectHandler::selectPoints(const _EventMSG& e) {
  pointEdit_ = 1;
  const NearestPoint found =
      nearestPoint(shownPoints(work(true)), QPointF(e.dbXMM, e.dbYMM), pickRadius(zoomX_, design_.resX),
                   std::numeric_limits<double>::max(), mode_ == ObjHdlMode_BSpline);
  current_ = found.picked;
  int control = found.control;
  if (hitZone_ == Zone_Outline || hitZone_ == Zone_Point) {
    bool removed = false;
    if (clickSelection(selection_, current_, keyHeld(objkey::Shift) || (e.uiKeyCode & objkey::ShiftFlag), &removed))
      control = -1;
    if (removed) {
      hitZone_ = Zone_None;
      current_ = selection_.empty() ? -1 : selection_.front();
    }
  }
  currentControl_ = control;
  controlsShown_ = (current_ >= 0 || currentControl_ >= 0) && mode_ == ObjHdlMode_BSpline;
  setZoneCursor(hitZone_);
  requestRepaint();
}

bool CObjectHandler::pointDrag(PointF p, unsigned int keys) {
  Matrix inverse = work(true);
  if (!inverse.invert()) return false;
  const PointF q = inverse.map(p);
  if (points_.empty()) return true;
  const int n = int(points_.size());
  if (hitZone_ == Zone_Point) {
    if (current_ < 0 || current_ >= n) return false;
    const float dx = q.x - points_[std::size_t(current_)].x, dy = q.y - points_[std::size_t(current_)].y;
    if (dx == 0 && dy == 0) return false;
    pointsMoved_ = 1;
    const auto shift = [&](int i) {
      if (i >= 0 && i < n) points_[std::size_t(i)].x += dx, points_[std::size_t(i)].y += dy;
    };
    for (int s : selection_) {
      shift(s);
      if (mode_ == ObjHdlMode_BSpline) shift(s - 1), shift(s + 1);
    }
    computeFrame();
    return true;
  }
  const int l = currentControl_;
  if (l < 0 || l >= n) return false;
  if (q.x == points_[std::size_t(l)].x && q.y == points_[std::size_t(l)].y) return false;
  pointsMoved_ = 1;
  const bool shift = keys == objkey::ShiftFlag || keys == objkey::ShiftAndLeft;
  dragControl(points_, l, hitZone_ == Zone_FirstControl, q, shift, keyHeld(objkey::Alt));
  computeFrame();
  return true;
}

bool CObjectHandler::selectAll() {
  const std::vector<PathPoint> shown = shownPoints(work(false));
  selection_ = anchorKeys(shown);
  current_ = 0;
  controlsShown_ = mode_ == ObjHdlMode_BSpline;
  pointEdit_ = 1;
  hitZone_ = Zone_Outline;
  return !shown.empty();
}

bool CObjectHandler::deletePoints() {
  if (selection_.empty()) return false;
  const std::size_t minimum = mode_ == ObjHdlMode_BSpline ? 5 : (mode_ == ObjHdlMode_Polygon ? 4 : 3);
  const Deletion done = deleteAnchors(points_, selection_, minimum, mode_ == ObjHdlMode_BSpline,
                                      mode_ == ObjHdlMode_Spline ? &figurePoints_ : nullptr);
  if (done == Deletion::BadIndex) VEYRA_THROW(err::BadIndex);
  if (done == Deletion::TooFew) tellNoMorePoints();
  return done == Deletion::Done;
}

void CObjectHandler::afterDeletion() {
  selection_.clear();
  current_ = currentControl_ = -1;
  controlsShown_ = 0;
  computeFrame();
  requestRepaint();
  notify(Note::Modified);
}

// Segments run from each point, or each Bézier anchor, to the next and from the last back to
// the first; a Bézier list of a count other than 3k + 1 has segments only between anchors in it.
void CObjectHandler::insertPoint(const _EventMSG& e) {
  if (points_.empty() || !curveMode()) return;
  last_ = {float(e.dbXMM), float(e.dbYMM)};
  Matrix inverse = work(false);
  if (!inverse.invert()) return;
  const PointF q = inverse.map(last_);
  const bool bezier = mode_ == ObjHdlMode_BSpline;
  const std::size_t n = points_.size(), step = bezier ? 3 : 1, lastStart = bezier ? (n - 1) / 3 * 3 : n - 1;
  std::size_t c = 0;
  double best = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i <= lastStart; i += step) {
    const std::size_t to = i == lastStart ? 0 : i + step;
    const double d = segmentDistance(q, points_[i], points_[to]);
    if (d < best) best = d, c = i;
  }
  const std::size_t next = c == lastStart ? 0 : c + step;
  if (!bezier) {
    points_.insert(points_.begin() + std::ptrdiff_t(next), q);
    controlsShown_ = 0;
    highlighted_ = int(next);
    for (unsigned int& f : figurePoints_)
      if (f >= next) ++f;
  } else if (next != 0) {
    points_.insert(points_.begin() + std::ptrdiff_t(c + 2), 3, q);
    highlighted_ = int(next);
  } else {
    const PointF lastPoint = points_.back();
    points_.insert(points_.end(), {lastPoint, q, q});
    highlighted_ = int(points_.size() - 1);
  }
  if (bezier) controlsShown_ = 1;
  computeFrame();
  requestRepaint();
}

// A Bézier anchor just inserted stays where it was put: the drag pulls its handles, the one
// after it to the pointer and the one before it opposite.
void CObjectHandler::dragInserted(const _EventMSG& e) {
  const int h = highlighted_, n = int(points_.size());
  if ((e.uiKeyCode != objkey::LeftButton && e.uiKeyCode != objkey::ShiftAndLeft) || h < 0 || h >= n) return;
  Matrix inverse = work(true);
  if (!inverse.invert()) return;
  const PointF q = inverse.map(PointF{float(e.dbXMM), float(e.dbYMM)});
  auto& p = points_;
  if (mode_ != ObjHdlMode_BSpline) {
    p[std::size_t(h)] = q;
  } else if (h - 1 >= 0 && h + 1 < n) {
    const PointF a = p[std::size_t(h)];
    p[std::size_t(h + 1)] = q;
    p[std::size_t(h - 1)] = {2 * a.x - q.x, 2 * a.y - q.y};
  } else if (h + 1 < n) {
    p[std::size_t(h + 1)] = q;
  } else if (h - 1 >= 0) {
    p[std::size_t(h - 1)] = q;
  }
  computeFrame();
  requestRepaint();
}

void CObjectHandler::drawMarkers(QPainter& p, const Matrix& device, int viewStartX, int viewHeight,
                                 unsigned int colorref) const {
  std::vector<PathPoint> shown = shownPoints(device);
  for (PathPoint& q : shown) q.at = QPointF(q.at.x() - viewStartX, viewHeight - 1 - q.at.y());
  const auto marked = [this](int key) {
    return key == highlighted_ || std::binary_search(selection_.begin(), selection_.end(), key);
  };
  drawPointMarkers(p, shown, marked, controlsShown_, colorref);
}

HRESULT CObjectHandler::SelectCurve() {
  VEYRA_COM_TRY
  pointEdit_ = 1;
  hitZone_ = Zone_Outline;
  selection_.clear();
  current_ = currentControl_ = -1;
  controlsShown_ = 0;
  requestRepaint();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObjectHandler::SelectAllPoints() {
  VEYRA_COM_TRY
  if (selectAll()) requestRepaint();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObjectHandler::DeleteSelectedPoints() {
  VEYRA_COM_TRY
  if (deletePoints()) afterDeletion();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The count as one byte: 255 stands for that many or more, so that many points never read as none.
HRESULT CObjectHandler::IsPointInCurveSelected(char* u_boSelected) {
  if (!u_boSelected) return E_POINTER;
  *u_boSelected = 0;
  if (transformMode_ && curveMode())
    *u_boSelected = static_cast<char>(static_cast<unsigned char>(std::min<std::size_t>(selection_.size(), 255)));
  return S_OK;
}

HRESULT CObjectHandler::SetAddPointMode(char u_boAddPointMode) {
  VEYRA_COM_TRY
  if (u_boAddPointMode == addPointMode_) return S_OK;
  addPointMode_ = u_boAddPointMode;
  hitZone_ = Zone_None;
  selection_.clear();
  current_ = currentControl_ = -1;
  controlsShown_ = 0;
  if (!u_boAddPointMode) return SelectCurve();
  pointEdit_ = 1;
  computeFrame();
  requestRepaint();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::input
