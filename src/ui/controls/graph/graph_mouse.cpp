// The graph editor under the mouse and the keyboard: freehand strokes, Shift lines, Ctrl drags
// of the whole curve, spline points picked, added, dragged and dragged out, and the context
// menu with copy, paste and point deletion.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "graph_area.h"
#include "services/service_registry/log_entry.h"

namespace veyra::controls::graph {

// Defined beside the clipboard in graph_edit.cpp; the declaration is repeated here because no
// header carries it.
bool graphClipboardHoldsCurve();

namespace {

// Carried as data by the menu entries and compared after the menu closes. A command of 0 means
// that nothing was chosen.
constexpr int kCopyCurve = 32825, kPasteCurve = 32826, kDeletePoint = 32827;

// The catch of moves and leaves: logged, never shown (the user is mid-gesture).
template <class Body>
void logged(const char* handler, int line, Body&& body) noexcept {
  // The function is noexcept, so an exception that got past both handlers would end the process.
  try {
    body();
  } catch (const CVeyraException&) {
    DllLogMsg(kGraphLogLevel, "GraphArea", line,
              (QByteArray("Error: Veyra-Exception during CGraphArea::") + handler).constData());
  } catch (...) {
    DllLogMsg(kGraphLogLevel, "GraphArea", line,
              (QByteArray("Error: Exception during CGraphArea::") + handler).constData());
  }
}

}  // namespace

// When set, it replaces the menu's own exec: it receives the finished menu and the click position
// and returns one of the command ids, or 0.
std::function<int(QMenu&, QPoint)> graphMenuRunnerForTests;

bool CGraphArea::insideGraph(QPoint pt) const {
  const GraphLayout& l = layout_;
  // The edges count as inside, and at the top two more pixels do.
  return pt.x() - l.L >= 0 && pt.x() - l.L <= l.W && pt.y() - l.T >= -2 && pt.y() - l.T <= l.H;
}

// With L = 30, T = 5 and H = 100, widget pixel (90, 65) becomes (60, 40).
QPoint CGraphArea::graphPos(QPoint pt) const { return {pt.x() - layout_.L, layout_.H - (pt.y() - layout_.T)}; }

int CGraphArea::hitPoint(QPoint pt, bool honourLock) const {
  const auto& pts = spline_.points;
  const int n = int(pts.size());
  // With the end points locked, a left press passes over the first and the last point, so they
  // can't be selected for dragging.
  const bool skipEnds = honourLock && p_.lockFirstLast;
  int hit = -1;
  for (int j = skipEnds ? 1 : 0; j < (skipEnds ? n - 1 : n); ++j) {
    const QPointF px = pointPixel(pts[std::size_t(j)]);
    // A point whose pixel falls outside the graph is tested at the nearest edge, so it can still
    // be picked.
    const int x = std::clamp(int(px.x()), layout_.L, layout_.R), y = std::clamp(int(px.y()), layout_.T, layout_.B);
    if (std::abs(pt.x() - x) < 5 && std::abs(pt.y() - y) < 5) {
      hit = j;
      if (honourLock) return hit;  // a left press takes the first, a right press the last
    }
  }
  return hit;
}

void CGraphArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { contextMenu(e->position().toPoint()); });
    return;
  }
  if (e->button() != Qt::LeftButton || !p_.enableControl) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { press(e); });
}

void CGraphArea::press(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  const QPoint pt = e->position().toPoint();
  if (!layout_.usable()) return;
  // Set only with a usable layout. Moves and releases without a press accepted here are then
  // ignored as edits.
  pressed_ = true;
  if (spline_.mode) return pressSpline(pt);
  shiftState_ = e->modifiers() & Qt::ShiftModifier;
  // A new press brings its own starting point, so a restart left over from the last release is
  // cancelled.
  reentry_ = false;
  lastPoint_ = graphPos(pt);
  if (shiftState_) anchor_ = lastPoint_;
  if ((e->modifiers() & Qt::ControlModifier) && insideGraph(pt)) ctrlMode_ = true;
  if (ctrlMode_) {
    setCursor(Qt::ClosedHandCursor);
    // A Ctrl press changes no value; it records where the drag starts, and the moves measure their
    // shift from there.
    moving_ = true;
    pressPos_ = pt;
    return;
  }
  const int index = curve_.size() == 1 ? 0 : indexAtPixel(pt.x());
  // The height is not clamped here, unlike in valueAtPixel, so a press above the graph hands
  // setValue a number beyond the maximum.
  curve_.setValue(index, int((layout_.H - (pt.y() - layout_.T - layout_.ys * 0.5)) / layout_.ys));
  if (curve_.presetCleared()) presetName_.clear();
  redraw(__LINE__);
}

void CGraphArea::pressSpline(QPoint pt) {
  spline_.selected = hitPoint(pt, true);
  if (spline_.selected >= 0) {
    update();
    return;
  }
  // A new point is tried only when the press hit none. addSplinePointAt also selects it, so the
  // same press can go on to drag it.
  if (p_.splineAdd && addSplinePointAt(pt)) recalcFromSpline();
  update();
}

void CGraphArea::mouseMoveEvent(QMouseEvent* e) {
  logged("OnMouseMove", __LINE__, [&] {
    if (!p_.enableControl) return;
    const QPoint pt = e->position().toPoint();
    // Events that repeat the last position are dropped before any work or repaint.
    if (pt == lastMouse_) return;
    lastMouse_ = pt;
    if (!tracking_.move()) return;
    move(e);
  });
}

void CGraphArea::move(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  const bool left = (e->buttons() & Qt::LeftButton) && pressed_;
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (!left)
    setCursor(ctrlMode_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
  else if (!spline_.mode && ((mods & Qt::ControlModifier) || ctrlMode_))
    setCursor(Qt::ClosedHandCursor);
  if (!layout_.usable()) return;
  if (left && mods == Qt::NoModifier && spline_.mode && spline_.selected >= 0) moveSplinePoint(pt);
  // A running Ctrl drag keeps moving_ set even when Ctrl is let go, and must not turn into a
  // stroke.
  if (left && mods == Qt::NoModifier && !spline_.mode && !moving_) freehand(pt);
  if (!spline_.mode) {
    const bool shift = mods & Qt::ShiftModifier;
    if (left && shift) shiftLine(pt);
    // Stored after shiftLine, which needs the previous state to notice that Shift has just been
    // pressed.
    shiftState_ = shift;
  }
  if (left && (mods == Qt::ControlModifier || moving_) && !spline_.mode && insideGraph(pt)) ctrlDrag(pt);
  redraw(__LINE__);
}

void CGraphArea::moveSplinePoint(QPoint pt) {
  auto& pts = spline_.points;
  const int j = spline_.selected, n = int(pts.size());
  if (j >= n) return;
  const GraphLayout& l = layout_;
  const bool outside = pt.x() < l.L - 10 || pt.x() > l.R + 10 || pt.y() < l.T - 10 || pt.y() > l.B + 10;
  // Marks the point as dragged out; it stays in the list during the move. With two points left,
  // none is marked.
  spline_.dragOut = n > 2 && p_.splineDelete && outside ? j : -1;
  const auto offset = [&](int k) { return int((pts[std::size_t(k)].x() + sx_) * l.xs); };
  // Keeps 6 pixels to both neighbours, so the points never change order: neighbours at 40 and 100
  // allow 46 to 94.
  const int lo = j == 0 ? 0 : offset(j - 1) + 6, hi = j == n - 1 ? l.W : offset(j + 1) - 6;
  // Neighbours at 40 and 50 would give 46 and 44; std::clamp needs ordered bounds, so the upper
  // one is raised to 46.
  const int dx = std::clamp(pt.x() - l.L, lo, std::max(lo, hi));
  QPointF& p = pts[std::size_t(j)];
  if (!p_.lockHorz) p.setX(indexAtPixel(l.L + dx));
  if (!p_.lockVert) p.setY(valueAtPixel(std::clamp(pt.y(), l.T, l.B)));
  recalcFromSpline();
}

void CGraphArea::freehand(QPoint pt) {
  // After the mouse has left, the stroke goes on from the point of return and draws no line across
  // the gap.
  if (reentry_) {
    reentry_ = false;
    lastPoint_ = graphPos(pt);
  }
  const GraphLayout& l = layout_;
  const int value = std::clamp(int((l.H - (pt.y() - l.T) + l.ys * 0.5) / l.ys), 0, curve_.maximum());
  if (curve_.size() == 1) {
    curve_.setValue(0, value);
  } else {
    edited_ = true;
    const int index = indexAtPixel(pt.x()), last = indexAtPixel(l.L + lastPoint_.x());
    curve_.setValue(index, value);
    // A fast mouse skips indexes between two events. From index 10 to 14, the values in between
    // are filled by interpolation.
    curve_.interpolate(std::min(index, last), std::max(index, last));
  }
  if (curve_.presetCleared()) presetName_.clear();
  if (p_.advanced) updateFieldValues();
  if (p_.sendAlways) fireValueChanged();
  lastPoint_ = graphPos(pt);
}

void CGraphArea::shiftLine(QPoint pt) {
  const GraphLayout& l = layout_;
  // When Shift goes down in the middle of a stroke, the line starts at the last point of the
  // stroke.
  if (!shiftState_) anchor_ = lastPoint_;
  const int y = std::clamp(pt.y(), l.T, l.B);
  const int index = indexAtPixel(pt.x()), from = indexAtPixel(l.L + anchor_.x());
  curve_.setValue(index, valueAtPixel(y));
  if (index != from) curve_.interpolate(std::min(index, from), std::max(index, from));
  if (curve_.presetCleared()) presetName_.clear();
  if (p_.advanced) updateFieldValues();
  if (p_.sendAlways) fireValueChanged();
  lastPoint_ = graphPos(pt);
}

// Rounded to the nearest index and value: two index widths move the curve by two.
void CGraphArea::ctrlDrag(QPoint pt) {
  const GraphLayout& l = layout_;
  const double dx = pt.x() - pressPos_.x(), dy = pt.y() - pressPos_.y();
  const auto steps = [](double d, double scale) {
    // With 20 pixels per index, a drag of 45 gives int(55 / 20) = 2 and one of -45 gives -2; up to
    // 9 pixels give 0.
    return d > 0 ? int((d + scale * 0.5) / scale) : d < 0 ? int((d - scale * 0.5) / scale) : 0;
  };
  sx_ = steps(dx, l.xs);
  // A downward drag gives a positive sy_, which pointPixel subtracts from the value.
  sy_ = steps(dy, l.ys);
  moving_ = true;
  if (p_.sendAlways) fireValueChanged();
}

void CGraphArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  reentry_ = true;
  const bool wasPressed = pressed_;
  // Cleared before any early return, so a control disabled during the press does not keep a
  // pressed state.
  pressed_ = false;
  if (!p_.enableControl || !wasPressed) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { release(e); });
}

void CGraphArea::release(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  const GraphLayout& l = layout_;
  if (spline_.mode) {
    if (pt.x() < l.L - 10 || pt.x() > l.R + 10 || pt.y() < l.T - 10 || pt.y() > l.B + 10) deleteSelectedSplinePoint();
    spline_.dragOut = -1;
  }
  if (sx_ != 0 || sy_ != 0) {
    if (moving_) {
      // The whole drag reaches the curve in this one step, and the event follows once the new
      // values are in place.
      curve_.applyShift(sx_, sy_, p_.moveRound);
      if (curve_.presetCleared()) presetName_.clear();
      fireValueChanged();
      curve_.told();
    }
    // The shift is now part of the curve and would count twice if it were kept.
    sx_ = sy_ = 0;
  }
  moving_ = false;
  // With Ctrl still held, the next press can start another drag at once.
  if (!(QApplication::keyboardModifiers() & Qt::ControlModifier)) ctrlMode_ = false;
  if (p_.advanced) updateFieldValues();
  // Reports a stroke or a spline drag when the moves sent no events themselves.
  if (!p_.sendAlways && curve_.pending()) {
    fireValueChanged();
    curve_.told();
  }
  setCursor(ctrlMode_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
  update();
}

void CGraphArea::contextMenu(QPoint pt) {
  // Selects for the menu without regard to the lock on the end points, and clears the selection
  // when no point is hit.
  if (spline_.mode) spline_.selected = hitPoint(pt, false);
  QMenu menu(this);
  if (spline_.mode && spline_.selected >= 0 && p_.splineDelete) {
    menu.addAction(QStringLiteral("Delete point"))->setData(kDeletePoint);
  } else {
    menu.addAction(QStringLiteral("Copy curve"))->setData(kCopyCurve);
    QAction* paste = menu.addAction(QStringLiteral("Paste curve"));
    paste->setData(kPasteCurve);
    paste->setEnabled(p_.enableControl && graphClipboardHoldsCurve());
  }
  update();
  int command = 0;
  if (graphMenuRunnerForTests) {
    command = graphMenuRunnerForTests(menu, pt);
  } else if (QAction* chosen = menu.exec(mapToGlobal(pt))) {
    command = chosen->data().toInt();
  }
  if (command == kCopyCurve) copyCurve();
  if (command == kPasteCurve) pasteCurve();
  if (command == kDeletePoint) deleteSelectedSplinePoint();
}

void CGraphArea::keyPressEvent(QKeyEvent* e) {
  if (!p_.enableControl) return QWidget::keyPressEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The count of points and the selection are checked by deleteSelectedSplinePoint, so Delete
    // without a selected point does nothing.
    if (e->key() == Qt::Key_Delete && spline_.mode && p_.splineDelete) {
      deleteSelectedSplinePoint();
    } else if (e->key() == Qt::Key_Control && !spline_.mode && insideGraph(mapFromGlobal(QCursor::pos()))) {
      ctrlMode_ = true;
      setCursor(Qt::OpenHandCursor);
    }
  });
}

void CGraphArea::keyReleaseEvent(QKeyEvent* e) {
  if (!p_.enableControl || e->key() != Qt::Key_Control) return QWidget::keyReleaseEvent(e);
  // moving_ is left alone, so a drag that is already running continues until the mouse button is
  // released.
  ctrlMode_ = false;
  setCursor(Qt::ArrowCursor);
}

void CGraphArea::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  logged("OnMouseLeave", __LINE__, [&] {
    lastMouse_ = {-1, -1};
    tracking_.ended();
    // Makes the next freehand move start from where the mouse comes back.
    reentry_ = true;
    if (spline_.mode) {
      // Removes the drag-out mark, as no further move may come to update it.
      spline_.dragOut = -1;
      update();
    }
  });
}

void CGraphArea::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  setCursor(Qt::ArrowCursor);
}

}  // namespace veyra::controls::graph
