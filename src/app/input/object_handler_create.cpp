// Drawing a new shape: placing points, the rubber band with the Shift (square, 45 degree
// lines) and Space (from the centre) constraints, the points of stars and regular polygons,
// and when a shape is finished.
#include <cmath>

#include "app/input/object_handler_p.h"
#include "funclib/pixel_maths/small_maths.h"

namespace veyra::input {
namespace {

bool equal(PointF a, PointF b) { return a.x == b.x && a.y == b.y; }

}  // namespace

bool CObjectHandler::boxMode() const {
  return mode_ == ObjHdlMode_Rect || mode_ == ObjHdlMode_Circle || mode_ == ObjHdlMode_Text;
}

void CObjectHandler::addPoint(PointF p) {
  last_ = p;
  if (firstPlaced_) {
    if (mode_ == ObjHdlMode_Polygon || mode_ == ObjHdlMode_Spline || mode_ == ObjHdlMode_BSpline)
      points_.push_back(p);
    else
      finish(p);
    return;
  }
  firstPlaced_ = 1;
  points_.push_back(p);
  if (boxMode()) {
    points_.insert(points_.end(), 3, p);
  } else if (mode_ == ObjHdlMode_Star || mode_ == ObjHdlMode_NPolygon) {
    centre_ = p;
    regenerate(false);
  } else {
    points_.push_back(p);
  }
}

void CObjectHandler::rubberBand(PointF p) {
  if (points_.empty()) return;
  if (mode_ == ObjHdlMode_Polygon || mode_ == ObjHdlMode_Line || mode_ == ObjHdlMode_Spline ||
      mode_ == ObjHdlMode_BSpline) {
    points_.back() = p;
    return;
  }
  if (!boxMode() || points_.size() < 4) return;
  PointF& p0 = points_[0];
  PointF p2 = p;
  if (fromCentre_) p0 = {2 * centre_.x - p2.x, 2 * centre_.y - p2.y};
  if (square_) {
    const float dx = p2.x - p0.x, dy = p2.y - p0.y, d = std::fabs(std::fabs(dx) - std::fabs(dy));
    // The shorter side grows towards the mouse; from the centre both of its sides move out.
    const float grow = fromCentre_ ? d / 2 : d;
    if (std::fabs(dy) > std::fabs(dx)) {
      const float s = dx >= 0 ? grow : -grow;
      p2.x += s;
      if (fromCentre_) p0.x -= s;
    } else if (std::fabs(dx) > std::fabs(dy)) {
      const float s = dy >= 0 ? grow : -grow;
      p2.y += s;
      if (fromCentre_) p0.y -= s;
    }
  }
  points_[2] = p2;
  points_[1] = {p0.x, p2.y};
  points_[3] = {p2.x, p0.y};
}

void CObjectHandler::constrainLine(PointF p) {
  if (points_.size() < 2) return;
  const PointF p0 = points_[0];
  const double a = pixel_maths::GetAngle(p0.x, p0.y, p.x, p.y);
  const float m = std::min(std::fabs(p.x - p0.x), std::fabs(p.y - p0.y));
  PointF r;
  if (a <= 22.5 || (a > 157.5 && a <= 202.5) || a > 337.5)
    r = {p.x, p0.y};
  else if (a <= 67.5)
    r = {p0.x + m, p0.y + m};
  else if (a <= 112.5 || (a > 247.5 && a <= 292.5))
    r = {p0.x, p.y};
  else if (a <= 157.5)
    r = {p0.x - m, p0.y + m};
  else if (a <= 247.5)
    r = {p0.x - m, p0.y - m};
  else
    r = {p0.x + m, p0.y - m};
  points_[1] = r;
}

void CObjectHandler::regenerate(bool snap) {
  const double r = pixel_maths::GetLength(centre_.x, centre_.y, last_.x, last_.y);
  const double a = pixel_maths::GetAngle(centre_.x, centre_.y, last_.x, last_.y);
  generateAround(r, a, snap);
}

// n corners of a regular polygon, or n rays of a star with its inner points at the ratio.
void CObjectHandler::generateAround(double radius, double angle, bool snap) {
  const bool star = mode_ == ObjHdlMode_Star;
  const unsigned int n = star ? 2 * corners_ : corners_;
  if (n == 0) return;  // refused by the setters; a count of 0 never reaches here
  const double step = 360.0 / n;
  if (snap) {
    const double c = 45.0 * std::floor(angle / 45.0 + 0.5);
    const double limit = star ? step : step / 2;
    angle = std::fabs(angle - c) >= limit ? c + limit : c;
  }
  points_.clear();
  figurePoints_.clear();
  for (unsigned int i = 0; i < n; ++i) {
    const double r = star && (i % 2) ? radius * starRatio_ / 100.0 : radius;
    double x = 0, y = 0;
    pixel_maths::GetPosition(r, angle + i * step, &x, &y);
    points_.push_back({float(centre_.x + x), float(centre_.y + y)});
  }
}

void CObjectHandler::finish(PointF p) {
  if (mode_ == ObjHdlMode_Polygon || mode_ == ObjHdlMode_Spline) {
    if (points_.size() > 3) points_.pop_back();
    while (points_.size() < 3) points_.push_back(p);
  }
  bool valid = false;
  for (std::size_t i = 1; i < points_.size() && !valid; ++i) valid = !equal(points_[i], points_[i - 1]);
  if (valid) {
    computeFrame();
    fetching_ = 0;
    transformMode_ = 1;
    viewCall(&IVeyraView::SelectionIsFetched, 1);
    drawingEnabled_ = 0;
    struct Enable {
      char& flag;
      ~Enable() { flag = 1; }
    } enable{drawingEnabled_};
    notify(Note::Ready);
  } else {
    abort();
    viewInvalidate();
  }
  fromCentre_ = 0;
}

void CObjectHandler::createMove(const _EventMSG& e) {
  const PointF p = eventPosition(e);
  const bool star = mode_ == ObjHdlMode_Star || mode_ == ObjHdlMode_NPolygon;
  const bool free = mode_ == ObjHdlMode_Polygon || mode_ == ObjHdlMode_Spline || mode_ == ObjHdlMode_BSpline;
  if (e.uiKeyCode == objkey::ShiftFlag || e.uiKeyCode == objkey::ShiftAndLeft) {
    if (free) return;  // Shift holds the rubber band of a free shape
    if (mode_ == ObjHdlMode_Line) {
      constrainLine(p);
    } else if (star) {
      last_ = p;
      regenerate(keyHeld(objkey::Shift));
    } else {
      rubberBand(p);
    }
  } else if (mode_ == ObjHdlMode_Polygon) {
    if (e.uiKeyCode == objkey::LeftButton)
      addPoint(p);
    else
      rubberBand(p);
  } else if (mode_ == ObjHdlMode_BSpline) {
    if (e.uiKeyCode == objkey::LeftButton && (pressDragged_ || beyondClickJitter(p))) {
      pressDragged_ = 1;
      addPoint(p);
    }
  } else if (star) {
    last_ = p;
    regenerate(keyHeld(objkey::Shift));
  } else {
    rubberBand(p);
  }
  requestRepaint();
  notify(Note::Changed);
}

void CObjectHandler::createLeftDown(const _EventMSG& e) {
  if (mode_ == ObjHdlMode_Spline && keyHeld(objkey::N) && points_.size() >= 2)
    figurePoints_.push_back(static_cast<unsigned int>(points_.size() - 1));
  pressAt_ = eventPosition(e);
  pressDragged_ = 0;
  addPoint(pressAt_);
  requestRepaint();
}

// Whether p lies farther from the press than the jitter of a click: 3 view pixels.
bool CObjectHandler::beyondClickJitter(PointF p) const {
  const double sx = (p.x - pressAt_.x) * design_.resX * zoomX_, sy = (p.y - pressAt_.y) * design_.resY * zoomY_;
  return sx * sx + sy * sy > 9.0;
}

void CObjectHandler::createLeftUp(const _EventMSG& e) {
  if (!fetching_) return;
  if (mode_ == ObjHdlMode_Line) {
    if (points_.size() >= 2 && !equal(points_[0], points_[1])) {
      addPoint(eventPosition(e));
      requestRepaint();
    }
  } else if (boxMode() || mode_ == ObjHdlMode_Star || mode_ == ObjHdlMode_NPolygon) {
    // A box's corners 0 and 1 share its left side, 1 and 2 its top: a drag straight up or
    // across spans no area and, as a click, makes no box (2 and 3 repeat the height).
    const std::size_t across = boxMode() ? 2 : 3;
    if (points_.size() >= 4 && !equal(points_[0], points_[1]) && !equal(points_[across - 1], points_[across])) {
      finish(eventPosition(e));
      requestRepaint();
    }
  } else if (mode_ == ObjHdlMode_BSpline) {
    // A click places its control point and the curve goes on (a double click or Enter ends
    // it); the release of a drag ends the free-hand curve.
    if (!pressDragged_) return;
    pressDragged_ = 0;
    finish(eventPosition(e));
    requestRepaint();
  }
}

void CObjectHandler::createRightDown() {
  if (mode_ != ObjHdlMode_Polygon && mode_ != ObjHdlMode_Spline && mode_ != ObjHdlMode_BSpline) return;
  if (points_.size() > 2) points_.erase(points_.end() - 2);
  if (!figurePoints_.empty() && figurePoints_.back() + 1 >= points_.size()) figurePoints_.pop_back();
}

// Key messages carry the mouse position: the rubber band follows it.
void CObjectHandler::createKeyDown(const _EventMSG& e) {
  if (points_.empty()) return;
  const PointF p = eventPosition(e);
  switch (e.uiKeyCode) {
    case objkey::Enter:
      addPoint(p);
      finish(p);
      requestRepaint();
      break;
    case objkey::Shift:
      if (square_) break;
      square_ = 1;
      if (mode_ == ObjHdlMode_Line) {
        constrainLine(p);
        requestRepaint();
        break;
      }
      if (boxMode()) rubberBand(p);
      requestRepaint();
      break;
    case objkey::Space:
      if (fromCentre_) break;
      fromCentre_ = 1;
      computeFrame();
      if (boxMode()) rubberBand(p);
      requestRepaint();
      break;
    default: break;
  }
}

void CObjectHandler::createKeyUp(const _EventMSG& e) {
  if (points_.empty()) return;
  const PointF p = eventPosition(e);
  if (e.uiKeyCode == objkey::Shift) {
    if (!square_) return;
    square_ = 0;
    if (boxMode()) rubberBand(p);
    requestRepaint();
  } else if (e.uiKeyCode == objkey::Space) {
    fromCentre_ = 0;
    computeFrame();
    if (boxMode()) rubberBand(p);
    requestRepaint();
  }
}

void CObjectHandler::regenerateFromFirstPoint() {
  const bool matching = (mode_ == ObjHdlMode_NPolygon) || (mode_ == ObjHdlMode_Star);
  if (!matching || !(fetching_ || transformMode_) || points_.empty()) return;
  const PointF p0 = points_[0];
  generateAround(pixel_maths::GetLength(centre_.x, centre_.y, p0.x, p0.y),
                 pixel_maths::GetAngle(centre_.x, centre_.y, p0.x, p0.y), false);
  computeFrame();
  requestRepaint();
  notify(Note::Modified);
}

// A count of 0 would divide the circle by zero: refused, nothing changes.
HRESULT CObjectHandler::SetPolygonCorners(unsigned int u_uiCorners) {
  if (u_uiCorners == 0) return E_INVALIDARG;
  VEYRA_COM_TRY
  if (u_uiCorners == corners_) return S_OK;
  corners_ = u_uiCorners;
  if (mode_ == ObjHdlMode_NPolygon) regenerateFromFirstPoint();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObjectHandler::SetStarProperties(unsigned int u_uiRays, unsigned int u_uiRatioPercent) {
  if (u_uiRays == 0) return E_INVALIDARG;
  VEYRA_COM_TRY
  if (u_uiRays == corners_ && u_uiRatioPercent == starRatio_) return S_OK;
  corners_ = u_uiRays;
  starRatio_ = u_uiRatioPercent;
  if (mode_ == ObjHdlMode_Star) regenerateFromFirstPoint();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::input
