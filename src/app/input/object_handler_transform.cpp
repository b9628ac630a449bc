// Transforming a finished shape: the hit test of the frame, its handles and the pivot, the
// cursors, the move, rotate, scale and pivot drags collected in the drag matrix, the commit on
// release, and the keyboard's nudges and turns.
#include <QPainterPathStroker>
#include <cmath>

#include "app/input/object_handler_p.h"
#include "funclib/pixel_maths/small_maths.h"

namespace veyra::input {
// Nine screen pixels expressed in millimetres, so a handle stays equally easy to hit at every
// zoom. With 10 pixels per millimetre and zoom 2 this gives 0.45 mm.
float CObjectHandler::handleTolerance() const { return float(9 / (design_.resX * zoomX_)); }

// Twice the handle tolerance, 18 screen pixels, as the reach of the snaps in the move, scale and
// pivot drags.
float CObjectHandler::snapTolerance() const { return float(18 / (zoomX_ * design_.resX)); }

// The zone at p; curve is set when a point or the outline of a curve was hit, which leaves the
// square constraint as it was.
int CObjectHandler::zoneAt(PointF p, bool shift, bool* curve) const {
  *curve = false;
  // The handles and the pivot are kept in object coordinates, so they are mapped with the running
  // drag included before being compared with p, which is in view millimetres.
  const Matrix m = work(true);
  Handles h = handles_;
  m.map(h.data(), h.size());
  const float tolerance = handleTolerance();
  int zone = handleZoneAt(h, m.map(pivot_), p, tolerance, shift);
  if (transformMode_ && curveMode()) {
    int found = pointEdit_ ? pointZoneAt(p, handleDistance(h, p, tolerance, shift)) : int(Zone_None);
    // The outline is tried only when neither a point nor a handle was hit; a handle lying on the
    // curve therefore stays reachable.
    if (found == Zone_None && zone == Zone_None) {
      QPainterPathStroker stroker;
      // The shape is mapped before it is stroked, so the strip that counts as a hit has the stroke
      // width in millimetres however far the shape is scaled.
      stroker.setWidth(strokeWidth_);
      const QPainterPath shape = m.toTransform().map(outline(false));
      if (stroker.createStroke(shape).contains(QPointF(p.x, p.y))) found = Zone_Outline;
    }
    if (found != Zone_None) {
      *curve = true;
      // Holding F turns a hit on a point or the outline into a move of the whole shape, yet curve
      // stays set, so hitTest() still leaves square_ alone.
      return keyHeld(objkey::F) ? int(Zone_Move) : found;
    }
  }
  // The frame comes last and gets a wider margin, 36 screen pixels.
  if (zone == Zone_None) zone = frameZoneAt(h, p, 4 * tolerance);
  return zone != Zone_None && keyHeld(objkey::F) ? int(Zone_Move) : zone;
}

void CObjectHandler::hitTest(PointF p, bool shift) {
  bool curve = false;
  hitZone_ = zoneAt(p, shift, &curve);
  if (curve) {
    setZoneCursor(hitZone_);
    return;
  }
  // scaleDrag() later receives this flag as its fromCentre argument.
  square_ = shift;
}

// Exactly one of the current scale factors of the shape's own frame is negative.
bool CObjectHandler::mirrored() const {
  std::array<PointF, 8> h = handles_;
  Matrix m = accumulated_;
  // Turning the shape back about its mapped first corner lays its edges along the axes again, so
  // plain x and y differences give signed lengths.
  if (rotation_ != 0) m.rotateAt(float(-rotation_), accumulated_.map(handles_[0]));
  m.map(h.data(), h.size());
  const float w = handles_[2].x - handles_[0].x, v = handles_[6].y - handles_[0].y;
  const float tw = h[2].x - h[0].x, tv = h[6].y - h[0].y;
  // An edge without length, such as the height of a horizontal line, counts as factor 1 and avoids
  // a division by zero. A width going from 20 to -10 gives -0.5; with sy at 1 the shape is
  // mirrored, while two negative factors amount to a half turn and are not.
  const float sx = (w == 0 || w == tw) ? 1 : tw / w;
  const float sy = (v == 0 || v == tv) ? 1 : tv / v;
  return (sx < 0) != (sy < 0);
}

void CObjectHandler::setZoneCursor(int zone) {
  input::showZoneCursor(view_.Get(), zone, rotation_, isHandleZone(zone) && mirrored());
}

void CObjectHandler::transformMove(const _EventMSG& e) {
  const PointF mm{float(e.dbXMM), float(e.dbYMM)};
  // The comparison is exact: left button alone or with Shift drags, and any other combination,
  // Control with left included, only repeats the hit test.
  if (e.uiKeyCode == objkey::LeftButton || e.uiKeyCode == objkey::ShiftAndLeft) {
    // Must be read before the drag alters the matrix or the points; the union below then covers
    // both the place the shape leaves and the one it takes.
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
    else if (hitZone_ >= Zone_Point && hitZone_ <= Zone_SecondControl)
      changed = pointDrag(mm, e.uiKeyCode);
    if (!changed) return;
    const QRectF after = before.united(repaintBounds());
    requestRepaint(&after);
    notify(Note::Changed);
  } else {
    hitTest(mm, e.uiKeyCode == objkey::ShiftFlag);
  }
}

void CObjectHandler::transformLeftDown(const _EventMSG& e) {
  if (addPointMode_) {
    insertPoint(e);
    return;
  }
  const PointF mm{float(e.dbXMM), float(e.dbYMM)};
  // A press with Shift may carry the left button's flag as well, so both values count as Shift.
  hitTest(mm, e.uiKeyCode == objkey::ShiftFlag || e.uiKeyCode == objkey::ShiftAndLeft);
  setZoneCursor(hitZone_);
  if (hitZone_ >= Zone_Left && hitZone_ <= Zone_BottomRight)
    scaleStart_ = mm;
  else if (hitZone_ == Zone_Move)
    moveStart_ = mm;
  else if (hitZone_ == Zone_Rotate)
    rotateStart_ = mm;
  else if (hitZone_ >= Zone_Outline && hitZone_ <= Zone_SecondControl)
    selectPoints(e);
}

bool CObjectHandler::moveDrag(PointF p, bool snap) {
  // Without a recorded press the first position becomes the start, so the drag begins with no
  // displacement.
  if (moveStart_.x == kNotStarted && moveStart_.y == kNotStarted) moveStart_ = p;
  last_ = p;
  if (snap) {
    // The pivot is what snaps, not the pointer: its would-be position is snapped and the
    // correction added to p. With the pivot at 10, the start at 0 and p at 3.1, t is 13.1; if that
    // snaps to 13, p becomes 3.0.
    const PointF q = accumulated_.map(pivot_);
    const PointF t{q.x + p.x - moveStart_.x, q.y + p.y - moveStart_.y};
    const PointF snapped = snapToGrid(view_.Get(), t, design_.resX, design_.resY, snapTolerance());
    p = {p.x + snapped.x - t.x, p.y + snapped.y - t.y};
  }
  // Built afresh from the start position on each move, so steps do not add up and commit() applies
  // the whole displacement once.
  drag_ = Matrix(1, 0, 0, 1, p.x - moveStart_.x, p.y - moveStart_.y);
  return true;
}

bool CObjectHandler::rotateDrag(PointF p, unsigned int keys) {
  if (rotateStart_.x == kNotStarted && rotateStart_.y == kNotStarted) rotateStart_ = p;
  last_ = p;
  // Taken from the committed matrix alone, so the centre of rotation stays put while the drag
  // turns the shape.
  const PointF pivot = accumulated_.map(pivot_);
  double c = pixel_maths::GetAngle(p.x, p.y, pivot.x, pivot.y) -
             pixel_maths::GetAngle(rotateStart_.x, rotateStart_.y, pivot.x, pivot.y);
  if (keys == objkey::ShiftFlag || keys == objkey::ShiftAndLeft) {
    c = snappedTurn(c, rotation_);
    // Many pointer positions share one snapped angle; reporting no change spares the repaint and
    // the notification.
    if (c == pendingRotation_) return false;
  }
  pendingRotation_ = c;
  drag_.reset();
  drag_.rotateAt(float(c), pivot);
  return true;
}

bool CObjectHandler::pivotDrag(PointF p) {
  p = snapToFrame(handles_, centre_, accumulated_, p, snapTolerance());
  // The pivot is stored in object coordinates and so follows later transformations. If the matrix
  // cannot be inverted, the old pivot stays.
  Matrix inverse = accumulated_;
  if (!inverse.invert()) return false;
  pivot_ = inverse.map(p);
  return true;
}

// A factor of zero or one that is no number is no change: the last usable drag stays.
bool CObjectHandler::scaleDrag(PointF p, bool fromCentre, bool snap) {
  if (scaleStart_.x == kNotStarted && scaleStart_.y == kNotStarted) scaleStart_ = p;
  last_ = p;
  PointF s = scaleStart_;
  if (snap) {
    // Scaling is measured from the handle itself instead of the press position, so the handle
    // lands on the grid even when grabbed slightly beside its centre.
    s = accumulated_.map(handles_[draggedHandle(hitZone_)]);
    p = snapToGrid(view_.Get(), p, design_.resX, design_.resY, snapTolerance());
  }
  return frameScaling(hitZone_, handles_, centre_, accumulated_, rotation_, s, p, fromCentre, &drag_);
}

void CObjectHandler::commit() {
  if (hitZone_ >= Zone_Left && hitZone_ <= Zone_Move) {
    // The drag is appended and then cleared, so the shape shown stays the same; leaving it in
    // place would apply it twice.
    accumulated_.multiply(drag_);
    drag_.reset();
  } else if (hitZone_ == Zone_Rotate) {
    rotation_ = reducedAngle(rotation_ + pendingRotation_);
    accumulated_.multiply(drag_);
    drag_.reset();
    pendingRotation_ = 0;
  } else if (hitZone_ >= Zone_Point && hitZone_ <= Zone_SecondControl && pointsMoved_) {
    // Point drags have already changed the points themselves, so there is no matrix to fold in.
    computeFrame();
    requestRepaint();
  }
}

void CObjectHandler::keyMove(float dx, float dy) {
  if (dx == 0 && dy == 0) return;
  accumulated_.translate(dx, dy);
  drag_.reset();
  // Each nudge reports Changed; this flag lets the key's release report Modified.
  changedByKey_ = 1;
  requestRepaint();
  notify(Note::Changed);
}

// Turns the committed shape about its pivot.
void CObjectHandler::rotateCommitted(double degrees) {
  const PointF pivot = accumulated_.map(pivot_);
  Matrix d;
  d.rotateAt(float(degrees), pivot);
  rotation_ = reducedAngle(rotation_ + degrees);
  accumulated_.multiply(d);
  // A drag still in progress is discarded, not committed.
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
  // Angle is absolute, so only the difference is turned: from 30 to 45 degrees means 15.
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
  // One file pixel in millimetres, or ten while the keypad plus is held: at 10 pixels per
  // millimetre, 0.1 or 1 mm.
  const float x = float((big ? 10 : 1) / design_.resX), y = float((big ? 10 : 1) / design_.resY);
  const unsigned int key = e.uiKeyCode;
  if (key == objkey::Shift) {
    // Auto-repeat of a held Shift ends here.
    if (square_) return;
    square_ = 1;
    // During a drag the zone must not change under it; the next move picks up square_ instead.
    if (!buttonDown_) {
      hitTest({float(e.dbXMM), float(e.dbYMM)}, true);
      setZoneCursor(hitZone_);
      requestRepaint(&stored_);
    }
    return;
  }
  if (key == objkey::F) {
    hitTest({float(e.dbXMM), float(e.dbYMM)}, square_);
    setZoneCursor(hitZone_);
    return;
  }
  // Shift and F are handled above; with Control held, none of the keys below act here.
  if (control) return;
  switch (key) {
    case objkey::Left: keyMove(-x, 0); break;
    case objkey::Up: keyMove(0, y); break;
    case objkey::Right: keyMove(x, 0); break;
    case objkey::Down: keyMove(0, -y); break;
    case objkey::Pad4: keyRotate(big ? 10 : 1); break;
    case objkey::Pad6: keyRotate(big ? -10 : -1); break;
    case objkey::PadPlus: {
      // Pressing plus while an arrow or turn key is already down makes the large step at once. The
      // first key held in this order wins.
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
      // With points selected, Delete concerns only them; the shape stays even when deletePoints()
      // refuses.
      if (!selection_.empty()) {
        if (deletePoints()) afterDeletion();
        break;
      }
      notify(Note::Deleted);
      abort();
      viewInvalidate();
      break;
    case objkey::A:
      if (curveMode() && selectAll()) requestRepaint();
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
      setZoneCursor(hitZone_);
      requestRepaint(&stored_);
    }
  } else if ((key >= objkey::Left && key <= objkey::Down) || key == objkey::Pad4 || key == objkey::Pad6) {
    // Holding an arrow for 20 repeats sends 20 Changed notes but one Modified, on release. A
    // release after no actual change sends nothing.
    if (points_.empty() || !changedByKey_) return;
    changedByKey_ = 0;
    notify(Note::Modified);
  } else if (key == objkey::F) {
    hitTest({float(e.dbXMM), float(e.dbYMM)}, square_);
    setZoneCursor(hitZone_);
  }
}

}  // namespace veyra::input
