// Transforming a finished shape: the hit test of the frame, its handles and the pivot, the
// cursors, the move, rotate, scale and pivot drags collected in the drag matrix, the commit on
// release, and the keyboard's nudges and turns.
#include <QPainterPathStroker>
#include <QPolygonF>
#include <cmath>

#include "app/input/handler_cursors.h"
#include "app/input/object_handler_p.h"
#include "funclib/numbrel/small_maths.h"

namespace veyra::input {
namespace {

// The zone of each handle of the frame, bottom-left first, anticlockwise.
constexpr int kHandleZone[8] = {Zone_BottomLeft, Zone_Bottom, Zone_BottomRight, Zone_Right,
                                Zone_TopRight,   Zone_Top,    Zone_TopLeft,     Zone_Left};

bool isCorner(std::size_t handle) { return handle % 2 == 0; }

double reduced(double a) {
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  return a;
}

PointF plus(PointF a, PointF b) { return {a.x + b.x, a.y + b.y}; }
PointF minus(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }

std::size_t closest(const PointF* points, std::size_t n, PointF p) {
  std::size_t best = 0;
  float bestDistance = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float dx = points[i].x - p.x, dy = points[i].y - p.y, d = dx * dx + dy * dy;
    if (i == 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

bool within(PointF a, PointF b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

bool usable(float factor) { return std::isfinite(factor) && factor != 0; }

// The four angle windows of the size cursors, or -1 on a boundary.
int angleWindow(double a) {
  const auto in = [a](double lo, double hi) { return a > lo && a < hi; };
  if (in(-22.5, 22.5) || in(157.5, 202.5) || (a > 337.5 && a <= 360)) return 0;
  if (in(22.5, 67.5) || in(202.5, 247.5)) return 1;
  if (in(-112.5, -67.5) || in(67.5, 112.5) || in(247.5, 292.5)) return 2;
  if (in(-67.5, -22.5) || in(112.5, 157.5) || in(292.5, 337.5)) return 3;
  return -1;
}

}  // namespace

float CObjectHandler::handleTolerance() const { return float(9 / (design_.resX * zoomX_)); }

float CObjectHandler::snapTolerance() const { return float(18 / (zoomX_ * design_.resX)); }

void CObjectHandler::hitTest(PointF p, bool shift) {
  const Matrix m = work(true);
  std::array<PointF, 8> h = handles_;
  m.map(h.data(), h.size());
  const PointF pivot = m.map(pivot_);
  const float tolerance = handleTolerance();
  int zone = Zone_None;
  const std::size_t near = closest(h.data(), h.size(), p);
  if (within(h[near], p, tolerance) && !(shift && isCorner(near))) zone = kHandleZone[near];
  if (within(pivot, p, tolerance)) zone = Zone_Pivot;
  if (transformMode_ && (mode_ == ObjHdlMode_Polygon || mode_ == ObjHdlMode_Spline || mode_ == ObjHdlMode_BSpline) &&
      zone == Zone_None) {
    QPainterPathStroker stroker;
    stroker.setWidth(strokeWidth_);
    const QPainterPath shape = m.toTransform().map(outline(false));
    if (stroker.createStroke(shape).contains(QPointF(p.x, p.y))) {
      hitZone_ = keyHeld(objkey::F) ? Zone_Move : Zone_Outline;
      showZoneCursor(hitZone_);
      return;
    }
  }
  if (zone == Zone_None) {
    QPolygonF frame;
    for (const PointF& q : h) frame << QPointF(q.x, q.y);
    const QPointF at(p.x, p.y);
    const float margin = 4 * tolerance;
    if (frame.containsPoint(at, Qt::OddEvenFill))
      zone = Zone_Move;
    else if (frame.boundingRect().adjusted(-margin, -margin, margin, margin).contains(at))
      zone = Zone_Rotate;
  }
  square_ = shift;
  hitZone_ = zone != Zone_None && keyHeld(objkey::F) ? int(Zone_Move) : zone;
}

// Exactly one of the current scale factors of the shape's own frame is negative.
bool CObjectHandler::mirrored() const {
  std::array<PointF, 8> h = handles_;
  Matrix m = accumulated_;
  if (rotation_ != 0) m.rotateAt(float(-rotation_), accumulated_.map(handles_[0]));
  m.map(h.data(), h.size());
  const float w = handles_[2].x - handles_[0].x, v = handles_[6].y - handles_[0].y;
  const float tw = h[2].x - h[0].x, tv = h[6].y - h[0].y;
  const float sx = (w == 0 || w == tw) ? 1 : tw / w;
  const float sy = (v == 0 || v == tv) ? 1 : tv / v;
  return (sx < 0) != (sy < 0);
}

void CObjectHandler::showZoneCursor(int zone) {
  if (!view_) return;
  if (zone >= Zone_Left && zone <= Zone_BottomRight) {
    const int window = angleWindow(rotation_);
    if (window < 0) return;
    const bool flip = mirrored();
    // West-east, north-east/south-west, north-south, north-west/south-east.
    constexpr Qt::CursorShape kShapes[4] = {Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
                                            Qt::SizeFDiagCursor};
    int shape = 0;
    if (zone <= Zone_Right)
      shape = window;
    else if (zone <= Zone_Bottom)
      shape = (window + 2) % 4;
    else if (zone == Zone_TopLeft || zone == Zone_BottomRight)
      shape = (window + 3) % 4;
    else
      shape = (window + 1) % 4;
    // A mirrored shape swaps the two diagonals of the corners.
    if (zone >= Zone_TopLeft && flip && shape % 2 == 1) shape = (shape + 2) % 4;
    showShapeCursor(view_.Get(), kShapes[shape]);
  } else if (zone == Zone_Move) {
    showResourceCursor(view_.Get(), kMoveCursor);
  } else if (zone == Zone_Rotate) {
    showResourceCursor(view_.Get(), kRotateCursor);
  } else if (zone == Zone_Pivot) {
    showShapeCursor(view_.Get(), Qt::SizeAllCursor);
  } else if (zone >= Zone_Point && zone <= Zone_SecondControl) {
    showShapeCursor(view_.Get(), Qt::CrossCursor);
  } else {
    showCursorOfType(view_.Get(), currentCursorType());
  }
}

void CObjectHandler::transformMove(const _EventMSG& e) {
  const PointF mm{float(e.dbXMM), float(e.dbYMM)};
  if (e.uiKeyCode == objkey::LeftButton || e.uiKeyCode == objkey::ShiftAndLeft) {
    const QRectF before = repaintBounds();
    bool changed = false;
    if (hitZone_ >= Zone_Left && hitZone_ <= Zone_BottomRight)
      changed = scaleDrag(mm, square_, e.boSnapToGrid);
    else if (hitZone_ == Zone_Move)
      changed = moveDrag(mm, e.boSnapToGrid);
    else if (hitZone_ == Zone_Rotate)
      changed = rotateDrag(mm, e.uiKeyCode);
    else if (hitZone_ == Zone_Pivot)
      changed = pivotDrag(eventPosition(e));
    if (!changed) return;
    const QRectF after = before.united(repaintBounds());
    requestRepaint(&after);
    notify(Note::Changed);
  } else {
    hitTest(mm, e.uiKeyCode == objkey::ShiftFlag);
  }
}

void CObjectHandler::transformLeftDown(const _EventMSG& e) {
  const PointF mm{float(e.dbXMM), float(e.dbYMM)};
  hitTest(mm, e.uiKeyCode == objkey::ShiftFlag || e.uiKeyCode == objkey::ShiftAndLeft);
  showZoneCursor(hitZone_);
  if (hitZone_ >= Zone_Left && hitZone_ <= Zone_BottomRight)
    scaleStart_ = mm;
  else if (hitZone_ == Zone_Move)
    moveStart_ = mm;
  else if (hitZone_ == Zone_Rotate)
    rotateStart_ = mm;
}

// The view's grid point nearest to p, where it lies within the snap tolerance of it, axis by
// axis; a view that cannot snap leaves p as it is.
PointF CObjectHandler::snapToGrid(PointF p) const {
  if (!view_) return p;
  int gx = static_cast<int>(std::trunc(p.x * design_.resX)), gy = static_cast<int>(std::trunc(p.y * design_.resY));
  VEYRA_CHECK(view_->GetSnappedToGridPosition(&gx, &gy), view_.Get());
  const float cx = float((gx + 0.5) / design_.resX), cy = float((gy + 0.5) / design_.resY);
  const float tolerance = snapTolerance();
  return {std::fabs(p.x - cx) < tolerance ? cx : p.x, std::fabs(p.y - cy) < tolerance ? cy : p.y};
}

bool CObjectHandler::moveDrag(PointF p, bool snap) {
  if (moveStart_.x == kNotStarted && moveStart_.y == kNotStarted) moveStart_ = p;
  last_ = p;
  if (snap) {
    const PointF q = plus(accumulated_.map(pivot_), minus(p, moveStart_));
    p = plus(p, minus(snapToGrid(q), q));
  }
  drag_ = Matrix(1, 0, 0, 1, p.x - moveStart_.x, p.y - moveStart_.y);
  return true;
}

bool CObjectHandler::rotateDrag(PointF p, unsigned int keys) {
  if (rotateStart_.x == kNotStarted && rotateStart_.y == kNotStarted) rotateStart_ = p;
  last_ = p;
  const PointF pivot = accumulated_.map(pivot_);
  double c = numbrel::GetAngle(p.x, p.y, pivot.x, pivot.y) -
             numbrel::GetAngle(rotateStart_.x, rotateStart_.y, pivot.x, pivot.y);
  if (keys == objkey::ShiftFlag || keys == objkey::ShiftAndLeft) {
    const double t = 10 * std::trunc((rotation_ + c) / 10 + 0.5);
    c = t - rotation_;
    if (c == pendingRotation_) return false;
  }
  pendingRotation_ = c;
  drag_.reset();
  drag_.rotateAt(float(c), pivot);
  return true;
}

bool CObjectHandler::pivotDrag(PointF p) {
  std::array<PointF, 9> candidates;
  std::copy(handles_.begin(), handles_.end(), candidates.begin());
  candidates[8] = centre_;
  accumulated_.map(candidates.data(), candidates.size());
  const PointF near = candidates[closest(candidates.data(), candidates.size(), p)];
  if (within(near, p, snapTolerance())) p = near;
  Matrix inverse = accumulated_;
  if (!inverse.invert()) return false;
  pivot_ = inverse.map(p);
  return true;
}

// Scales along the axes of the shape's own (rotated) frame: a handle moves its side with the
// opposite side fixed, or from the centre both sides outwards. A factor of zero or one that
// is no number (a press on the fixed side, a frame thinner than the tolerance) is no change:
// the last usable drag stays.
bool CObjectHandler::scaleDrag(PointF p, bool fromCentre, bool snap) {
  static constexpr int kDraggedHandle[9] = {0, 7, 3, 5, 1, 6, 0, 4, 2};
  if (scaleStart_.x == kNotStarted && scaleStart_.y == kNotStarted) scaleStart_ = p;
  last_ = p;
  PointF s = scaleStart_, c = centre_;
  if (snap) {
    s = accumulated_.map(handles_[kDraggedHandle[hitZone_]]);
    p = snapToGrid(p);
  }
  Matrix d;
  PointF p0{0, 0};
  std::array<PointF, 8> h = handles_;
  accumulated_.map(h.data(), h.size());
  c = accumulated_.map(c);
  if (rotation_ != 0) {
    p0 = h[0];
    d.rotateAt(float(-rotation_), p0);
    d.map(h.data(), h.size());
    c = d.map(c), s = d.map(s), p = d.map(p);
  }
  const float w = h[2].x - h[0].x, v = h[6].y - h[0].y;
  PointF a = fromCentre ? c : PointF{0, 0};
  float sx = 1, sy = 1;
  const int z = hitZone_;
  if (z == Zone_Left || z == Zone_TopLeft || z == Zone_BottomLeft) {
    if (fromCentre)
      sx = sy = (w + 2 * ((h[2].x - p.x) - w)) / w;
    else
      a.x = h[2].x, sx = (h[2].x - p.x) / (h[2].x - s.x);
  }
  if (z == Zone_Right || z == Zone_TopRight || z == Zone_BottomRight) {
    if (fromCentre)
      sx = sy = (w + 2 * ((p.x - h[7].x) - w)) / w;
    else
      a.x = h[7].x, sx = (p.x - h[7].x) / (s.x - h[7].x);
  }
  if (z == Zone_Top || z == Zone_TopLeft || z == Zone_TopRight) {
    const float g = (p.y - h[1].y) - v;
    if (fromCentre)
      sx = (w + 2 * w * g / v) / w, sy = (v + 2 * g) / v;
    else
      a.y = h[1].y, sy = (h[1].y - p.y) / (h[1].y - s.y);
  }
  if (z == Zone_Bottom || z == Zone_BottomLeft || z == Zone_BottomRight) {
    const float g = (h[5].y - p.y) - v;
    if (fromCentre)
      sx = (w + 2 * w * g / v) / std::fabs(w), sy = (v + 2 * g) / std::fabs(v);
    else
      a.y = h[5].y, sy = (h[5].y - p.y) / (h[5].y - s.y);
  }
  if (!usable(sx) || !usable(sy)) return false;
  d.translate(-a.x, -a.y);
  d.scale(sx, sy);
  d.translate(a.x, a.y);
  if (rotation_ != 0) d.rotateAt(float(rotation_), p0);
  drag_ = d;
  return true;
}

void CObjectHandler::commit() {
  if (hitZone_ >= Zone_Left && hitZone_ <= Zone_Move) {
    accumulated_.multiply(drag_);
    drag_.reset();
  } else if (hitZone_ == Zone_Rotate) {
    rotation_ = reduced(rotation_ + pendingRotation_);
    accumulated_.multiply(drag_);
    drag_.reset();
    pendingRotation_ = 0;
  }
}

void CObjectHandler::keyMove(float dx, float dy) {
  if (dx == 0 && dy == 0) return;
  accumulated_.translate(dx, dy);
  drag_.reset();
  changedByKey_ = 1;
  requestRepaint();
  notify(Note::Changed);
}

// Turns the committed shape about its pivot.
void CObjectHandler::rotateCommitted(double degrees) {
  const PointF pivot = accumulated_.map(pivot_);
  Matrix d;
  d.rotateAt(float(degrees), pivot);
  rotation_ = reduced(rotation_ + degrees);
  accumulated_.multiply(d);
  drag_.reset();
  pendingRotation_ = 0;
}

void CObjectHandler::keyRotate(double degrees) {
  if (degrees == 0) return;
  rotateCommitted(degrees);
  changedByKey_ = 1;
  requestRepaint();
  notify(Note::Changed);
}

HRESULT CObjectHandler::SetAngle(double Angle, char u_boSendModifiedEvent) {
  VEYRA_COM_TRY
  if (!transformMode_ || (rotation_ + pendingRotation_ == Angle && !u_boSendModifiedEvent)) return S_OK;
  const QRectF before = repaintBounds();
  rotateCommitted(Angle - rotation_);
  const QRectF area = before.united(repaintBounds());
  requestRepaint(&area);
  notify(u_boSendModifiedEvent ? Note::Modified : Note::Changed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CObjectHandler::transformKeyDown(const _EventMSG& e) {
  const bool control = keyHeld(objkey::Control) || (mouseKeys_ & objkey::ControlFlag);
  const bool big = keyHeld(objkey::PadPlus);
  const float x = float((big ? 10 : 1) / design_.resX), y = float((big ? 10 : 1) / design_.resY);
  const unsigned int key = e.uiKeyCode;
  if (key == objkey::Shift) {
    if (square_) return;
    square_ = 1;
    if (!buttonDown_) {
      hitTest({float(e.dbXMM), float(e.dbYMM)}, true);
      showZoneCursor(hitZone_);
      requestRepaint(&stored_);
    }
    return;
  }
  if (key == objkey::F) {
    hitTest({float(e.dbXMM), float(e.dbYMM)}, square_);
    showZoneCursor(hitZone_);
    return;
  }
  if (control) return;
  switch (key) {
    case objkey::Left: keyMove(-x, 0); break;
    case objkey::Up: keyMove(0, y); break;
    case objkey::Right: keyMove(x, 0); break;
    case objkey::Down: keyMove(0, -y); break;
    case objkey::Pad4: keyRotate(big ? 10 : 1); break;
    case objkey::Pad6: keyRotate(big ? -10 : -1); break;
    case objkey::PadPlus: {
      const float tx = float(10 / design_.resX), ty = float(10 / design_.resY);
      if (keyHeld(objkey::Up))
        keyMove(0, ty);
      else if (keyHeld(objkey::Down))
        keyMove(0, -ty);
      else if (keyHeld(objkey::Left))
        keyMove(-tx, 0);
      else if (keyHeld(objkey::Right))
        keyMove(tx, 0);
      else if (keyHeld(objkey::Pad4))
        keyRotate(10);
      else if (keyHeld(objkey::Pad6))
        keyRotate(-10);
      break;
    }
    case objkey::Delete:
      // No point is ever selected yet: Delete gives up the whole shape.
      notify(Note::Deleted);
      abort();
      viewInvalidate();
      break;
    default: break;
  }
}

void CObjectHandler::transformKeyUp(const _EventMSG& e) {
  const unsigned int key = e.uiKeyCode;
  if (key == objkey::Shift) {
    if (!square_) return;
    square_ = 0;
    if (!buttonDown_) {
      hitTest({float(e.dbXMM), float(e.dbYMM)}, false);
      showZoneCursor(hitZone_);
      requestRepaint(&stored_);
    }
  } else if ((key >= objkey::Left && key <= objkey::Down) || key == objkey::Pad4 || key == objkey::Pad6) {
    if (points_.empty() || !changedByKey_) return;
    changedByKey_ = 0;
    notify(Note::Modified);
  } else if (key == objkey::F) {
    hitTest({float(e.dbXMM), float(e.dbYMM)}, square_);
    showZoneCursor(hitZone_);
  }
}

}  // namespace veyra::input
