// Editing a selection with the pointer and the keys: the hit test of the frame, the move,
// resize, rotate and centre drags collected in P, the commit at release, the nudges and turns
// of the keys, and the cursors.
#include <cmath>

#include "app/input/vector_object_handler_p.h"
#include "funclib/pixel_maths/small_maths.h"

namespace veyra::input {
namespace {

// Mouse codes are compared whole in mouseMove(): 5 is the left button (1) with shift (4) and
// drags, while 9, left with control, takes the hover path.
constexpr unsigned int kEditLeft = 1, kEditShift = 4, kEditShiftLeft = 5, kEditControlFlag = 8;
constexpr unsigned int kEditEnter = 13, kEditShiftKey = 16, kEditControl = 17, kEditLeftKey = 37, kEditUp = 38;
constexpr unsigned int kEditRight = 39, kEditDown = 40, kEditDelete = 46, kEditF = 'F', kEditPad4 = 100;
constexpr unsigned int kEditPad6 = 102, kEditPadPlus = 107;
constexpr int kDeadZonePixels = 5;

// Tells that no press point was recorded; the drag then starts from the first position it sees.
bool unset(PointF p) { return p.x == CVectorObjectHandler::kUnset && p.y == CVectorObjectHandler::kUnset; }

}  // namespace

// 9 screen pixels in design units: at resX 10 and zoom 0.5 that is 1.8. The horizontal values
// serve both axes.
float CVectorObjectHandler::hitTolerance() const { return float(9 / (design_.resX * zoomX_)); }

float CVectorObjectHandler::snapTolerance() const { return float(18 / (design_.resX * zoomX_)); }

void CVectorObjectHandler::hitTest(PointF p, bool edgeOnly) {
  Matrix shown = total_;
  shown.multiply(pending_);
  Handles h = handles_;
  shown.map(h.data(), h.size());
  const float tolerance = hitTolerance();
  int state = handleZoneAt(h, shown.map(rotationCentre_), p, tolerance, edgeOnly);
  // In point editing a point reported by pointStateAt() wins over the frame's zone, and edgeOnly_
  // then keeps its former value.
  if (pointEdit_) {
    const int point = pointStateAt(p, handleDistance(h, p, tolerance, edgeOnly), state == Zone_None);
    if (point != Zone_None) {
      hitState_ = keyHeld(kEditF) ? int(Zone_Move) : point;
      return;
    }
  }
  // When nothing nearer was hit, a second test reaches four times as far, 36 screen pixels.
  if (state == Zone_None) state = frameZoneAt(h, p, 4 * tolerance);
  edgeOnly_ = edgeOnly;
  // Holding F turns a hit into a move, while a miss stays a miss.
  hitState_ = state != Zone_None && keyHeld(kEditF) ? int(Zone_Move) : state;
}

void CVectorObjectHandler::setCursor(int state) { showZoneCursor(view_.Get(), state, angle_, false); }

void CVectorObjectHandler::mouseMove(const _EventMSG& e) {
  const PointF p{float(e.dbXMM), float(e.dbYMM)};
  const unsigned int k = e.uiKeyCode;
  if (k != kEditLeft && k != kEditShiftLeft) {
    if (selectionRegistered_)
      hitTest(p, k == kEditShift || scaleProp_);
    else
      hitState_ = 0;
    setCursor(hitState_);
    return;
  }
  if (!leftPressed_) return;
  // Taken before the drag changes anything, so the repaint covers both the old and the new place.
  const QRectF before = updateRect();
  bool changed = true;
  if (hitState_ == Zone_Move)
    changed = moveDrag(p, e.boSnapToGrid);
  else if (hitState_ == Zone_Pivot)
    changed = centreDrag(e);
  else if (hitState_ == Zone_Rotate)
    changed = rotateDrag(p, k);
  else if (isHandleZone(hitState_))
    changed = resizeDrag(p, e.boSnapToGrid);
  else if (hitState_ >= Zone_Point && hitState_ <= Zone_SecondControl)
    changed = pointDrag(p, k);
  if (!changed) return;
  repaint(before.united(updateRect()));
  setCursor(hitState_);
}

void CVectorObjectHandler::buttonDown(const _EventMSG& e) {
  const PointF p{float(e.dbXMM), float(e.dbYMM)};
  if (selectionRegistered_) {
    hitTest(p, e.uiKeyCode == kEditShift || e.uiKeyCode == kEditShiftLeft || scaleProp_);
    setCursor(hitState_);
  }
  // Zone_Pivot records no press, because centreDrag() works from the absolute pointer position.
  if (isHandleZone(hitState_))
    resizePress_ = p;
  else if (hitState_ == Zone_Move)
    movePress_ = p;
  else if (hitState_ == Zone_Rotate)
    rotatePress_ = p;
  else if (hitState_ >= Zone_Outline && hitState_ <= Zone_SecondControl)
    selectPointsAt(e);
}

// Within 5 whole screen pixels of the press on both axes, nothing has been dragged yet.
bool CVectorObjectHandler::inDeadZone(PointF p, PointF press) const {
  // Whole pixels are compared: a press at 5.2 and a pointer at 10.9 give 5 and 10, still inside;
  // at 11.0 the difference is 6 and the drag begins.
  const auto pixel = [](float mm, double res, double zoom) { return std::trunc(mm * res * zoom); };
  return std::fabs(pixel(p.x, design_.resX, zoomX_) - pixel(press.x, design_.resX, zoomX_)) <= kDeadZonePixels &&
         std::fabs(pixel(p.y, design_.resY, zoomY_) - pixel(press.y, design_.resY, zoomY_)) <= kDeadZonePixels;
}

bool CVectorObjectHandler::moveDrag(PointF p, bool snap) {
  if (unset(movePress_)) movePress_ = p;
  const PointF press = movePress_;
  // The dead zone ends once modified_ is set, so a drag can come back close to its press point
  // without sticking.
  if (!modified_ && inDeadZone(p, press)) return false;
  if (p.x != press.x || p.y != press.y) modified_ = 1;
  if (snap) {
    // The rotation centre is what snaps, not the pointer. With the centre at 10, the press at 3
    // and the pointer at 5.3, the target 12.3 snaps to 12, the pointer becomes 5 and the move is
    // 2.
    const PointF c = total_.map(rotationCentre_);
    const PointF t{c.x + p.x - press.x, c.y + p.y - press.y};
    const PointF snapped = snapToGrid(view_.Get(), t, design_.resX, design_.resY, snapTolerance());
    p = {p.x + snapped.x - t.x, p.y + snapped.y - t.y};
  }
  // Measured from the press and assigned afresh each time, so rounding does not add up over many
  // events.
  pending_ = Matrix(1, 0, 0, 1, p.x - press.x, p.y - press.y);
  return true;
}

// A factor of 0 or no number (a press on the fixed side of a frame thinner than the hit
// tolerance) is no change: P keeps the last usable step.
bool CVectorObjectHandler::resizeDrag(PointF p, bool snap) {
  if (unset(resizePress_)) resizePress_ = p;
  PointF a = resizePress_;
  if (!modified_ && inDeadZone(p, a)) return false;
  if (p.x != a.x || p.y != a.y) modified_ = 1;
  if (snap) {
    // With snapping, the scaling starts from the handle itself instead of the press point, so the
    // few pixels by which the pointer missed the handle do not shift the result off the grid.
    a = total_.map(handles_[draggedHandle(hitState_)]);
    p = snapToGrid(view_.Get(), p, design_.resX, design_.resY, snapTolerance());
  }
  return frameScaling(hitState_, handles_, frameCentre_, total_, angle_, a, p, edgeOnly_, &pending_);
}

bool CVectorObjectHandler::rotateDrag(PointF p, unsigned int keys) {
  if (unset(rotatePress_)) rotatePress_ = p;
  const PointF c = total_.map(rotationCentre_);
  double d =
      pixel_maths::GetAngle(p.x, p.y, c.x, c.y) - pixel_maths::GetAngle(rotatePress_.x, rotatePress_.y, c.x, c.y);
  if (keys == kEditShift || keys == kEditShiftLeft) {
    d = snappedTurn(d, angle_);
    // A snapped turn often repeats between events; returning false here saves the repaint.
    if (d == pendingAngle_) return false;
  }
  pendingAngle_ = d;
  // rotateAt() adds to what the matrix holds, so the previous step is cleared first; d is the full
  // turn since the press.
  pending_.reset();
  pending_.rotateAt(float(d), c);
  return true;
}

bool CVectorObjectHandler::centreDrag(const _EventMSG& e) {
  PointF t{float(e.dbXMM), float(e.dbYMM)};
  // On the grid the middle of the file pixel counts: pixel 10 at resX 20 gives 10.5 / 20 = 0.525.
  if (e.boSnapToGrid) t = {float((e.inXFP + 0.5) / design_.resX), float((e.inYFP + 0.5) / design_.resY)};
  t = snapToFrame(handles_, frameCentre_, total_, t, snapTolerance());
  // rotationCentre_ is kept in frame coordinates, so the design position goes back through total_.
  // From then on the centre travels with the selection.
  Matrix inverse = total_;
  if (!inverse.invert()) return false;
  rotationCentre_ = inverse.map(t);
  return true;
}

// Moves, resizes and turns are committed here. Other states return early; centreDrag(), for one,
// has already stored its result in rotationCentre_.
void CVectorObjectHandler::commitDrag() {
  if (hitState_ == Zone_Rotate) {
    angle_ = reducedAngle(angle_ + pendingAngle_);
    pendingAngle_ = 0;
  } else if (!(isHandleZone(hitState_) || hitState_ == Zone_Move)) {
    return;
  }
  commit(pending_);
}

// A nudge goes straight into total_ and the matrices without passing through pending_; the objects
// and the sink hear of it when the key is released.
void CVectorObjectHandler::keyMove(double dx, double dy) {
  if (dx == 0 && dy == 0) return;
  modified_ = 1;
  commit(Matrix(1, 0, 0, 1, float(dx), float(dy)));
  repaintSelection();
}

void CVectorObjectHandler::keyRotate(double degrees) {
  if (degrees == 0) return;
  // Taken before the commit changes total_; a turn about this point leaves the centre where it is.
  const PointF c = total_.map(rotationCentre_);
  modified_ = 1;
  Matrix turn;
  turn.rotateAt(float(degrees), c);
  angle_ = reducedAngle(angle_ + degrees);
  commit(turn);
  pendingAngle_ = 0;
  repaintSelection();
}

void CVectorObjectHandler::keyDown(const _EventMSG& e) {
  const PointF p{float(e.dbXMM), float(e.dbYMM)};
  const unsigned int key = e.uiKeyCode;
  const bool control = keyHeld(kEditControl) || (mouseKeys_ & kEditControlFlag);
  // One file pixel per key press, or ten with kEditPadPlus held: at resX 20 that is 0.05 or 0.5
  // design units. Turns use the same step in degrees.
  const double step = keyHeld(kEditPadPlus) ? 10 : 1, x = step / design_.resX, y = step / design_.resY;
  switch (key) {
    case kEditEnter:
      if (modified_) notifyModified();
      return;
    case kEditShiftKey:
      // Key repeat sends further key-downs while shift is held; shift_ lets the first one through.
      if (shift_) return;
      shift_ = 1;
      if (!leftPressed_) {
        hitTest(p, true);
        setCursor(hitState_);
        // The hit test may have changed edgeOnly_, which decides how the frame's marks are drawn.
        repaint(lastUpdate_);
      }
      return;
    case kEditDelete: {
      if (!selectedPoints_.empty()) {
        if (deletionStep()) afterPointDeletion();
        return;
      }
      // Without selected points Delete hands the whole selection to the tool.
      const ComPtr<IVectorObjectHandlerSink> sink = sink_;
      if (!sink) return;
      hitState_ = 0;
      showDefaultCursor();
      VEYRA_CHECK(sink->OnObjectsDeleted(), sink.Get());
      return;
    }
    case kEditF:
      hitTest(p, edgeOnly_);
      setCursor(hitState_);
      return;
    default: break;
  }
  // Control blocks the nudges and turns below, while the keys handled above work with it.
  if (control) return;
  const double ten = 10;
  switch (key) {
    case kEditLeftKey: keyMove(-x, 0); break;
    case kEditRight: keyMove(x, 0); break;
    case kEditUp: keyMove(0, y); break;
    case kEditDown: keyMove(0, -y); break;
    case kEditPad4: keyRotate(step); break;
    case kEditPad6: keyRotate(-step); break;
    // Covers the plus key arriving after an arrow or turn key is already down: one step of ten for
    // the first held key in this order.
    case kEditPadPlus:
      if (keyHeld(kEditUp))
        keyMove(0, ten / design_.resY);
      else if (keyHeld(kEditDown))
        keyMove(0, -ten / design_.resY);
      else if (keyHeld(kEditLeftKey))
        keyMove(-ten / design_.resX, 0);
      else if (keyHeld(kEditRight))
        keyMove(ten / design_.resX, 0);
      else if (keyHeld(kEditPad4))
        keyRotate(ten);
      else if (keyHeld(kEditPad6))
        keyRotate(-ten);
      break;
    default: break;
  }
}

void CVectorObjectHandler::keyUp(const _EventMSG& e) {
  const unsigned int key = e.uiKeyCode;
  if (key == kEditShiftKey) {
    if (!shift_) return;
    if (!leftPressed_) {
      // Still run with shift_ set; the hit test falls back to the mode scaleProp_ gives without
      // shift.
      hitTest({float(e.dbXMM), float(e.dbYMM)}, scaleProp_);
      setCursor(hitState_);
      repaint(lastUpdate_);
    }
    shift_ = 0;
  } else if ((key >= kEditLeftKey && key <= kEditDown) || key == kEditDelete || key == kEditPad4 || key == kEditPad6) {
    // Written on release, so a held arrow key moves the selection many times but reports once.
    if (modified_) notifyModified();
  } else if (key == kEditF) {
    hitTest({float(e.dbXMM), float(e.dbYMM)}, edgeOnly_);
    setCursor(hitState_);
  }
}

}  // namespace veyra::input
