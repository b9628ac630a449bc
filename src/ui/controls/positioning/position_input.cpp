// Editing on the area: selecting, dragging with the tracker, the menus and the keys.
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>

#include "framework/handler_catch.h"
#include "position_ctrl.h"
#include "ui/controls/frame/control_message.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::controls::positioning {
namespace {

// Turns mouse, keyboard and menu input into selections, drags and messages to the parent. A left
// press selects an object and may start the tracker; while tracker_.active is set, mouse and key
// handlers serve the drag alone, until the left button's release commits it or Escape or a right
// press cancels it. finishTracking then either asks the parent for a move within the row or lets
// commitGeometry write the new edges and report them. Menu commands are handled here or passed to
// the parent as numbered codes.
constexpr int kHelpContext = 2810;

// The host's menu commands, in the order of their LPN_MENUCOMMAND codes.
constexpr int kHostCommands[] = {kCmdHost0, kCmdHost1, kCmdHost2, kCmdHost3, kCmdHost4, kCmdHost5};

// The command number travels in the action's data, where runMenu reads it back.
QAction* entry(QMenu& m, const char* text, int command) {
  QAction* a = m.addAction(QString::fromUtf8(text));
  a->setData(command);
  return a;
}

}  // namespace

bool CZizPositionCtrl::event(QEvent* e) {
  if (ControlMessageEvent::numberOf(e) == LPN_REPAINT) {
    repaintNow();
    return true;
  }
  // F1 is taken before QWidget::event can hand it to keyPressEvent, so help also opens during a
  // drag or while enabled_ is off.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
    dialogs::openHelpContext(kHelpContext);
    return true;
  }
  return QWidget::event(e);
}

void CZizPositionCtrl::mouseMoveEvent(QMouseEvent* e) {
  if (tracker_.active) {
    if (tracker_.follow(e->position().toPoint())) update();
    return;
  }
  if (!enabled_) return;
  if (crosshair_) {
    setCursor(Qt::CrossCursor);
    update();
  } else {
    // Handles 0 to 3 are the corners clockwise from the top left, 4 to 7 the sides clockwise from
    // the top; commitGeometry moves the edges by the same numbers.
    const int h = hitTest(trackerRect_, e->position().toPoint());
    setCursor(h == kHitMiddle    ? Qt::SizeAllCursor
              : h == 0 || h == 2 ? Qt::SizeFDiagCursor
              : h == 1 || h == 3 ? Qt::SizeBDiagCursor
              : h == 4 || h == 6 ? Qt::SizeVerCursor
              : h == 5 || h == 7 ? Qt::SizeHorCursor
                                 : Qt::ArrowCursor);
  }
  updateTip(e->position().toPoint());
}

void CZizPositionCtrl::updateTip(QPoint pt) {
  for (int i = 0; i < int(objects_.size()); ++i) {
    if (!objectRect(i).contains(pt)) continue;
    // The tip is set only when the mouse reaches another object; tipObject_ remembers the last
    // one, and -1 forces a new tip.
    if (i != tipObject_) {
      tipObject_ = i;
      setToolTip(objects_[std::size_t(i)]->path());
    }
    return;
  }
  tipObject_ = -1;
  setToolTip(QString());
  QToolTip::hideText();
}

void CZizPositionCtrl::mousePressEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (tracker_.active) {
    if (e->button() == Qt::RightButton) finishTracking(false);
    return;
  }
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (e->button() == Qt::LeftButton) leftButtonDown(pt);
    if (e->button() == Qt::RightButton && enabled_ && !busy_) rightButtonDown(pt);
  });
}

void CZizPositionCtrl::leftButtonDown(QPoint pt) {
  bool hit = false;
  // The search runs from the last object to the first and passes over locked ones, so an unlocked
  // object under a locked one can still be picked.
  for (int i = int(objects_.size()) - 1; i >= 0; --i) {
    if (objects_[std::size_t(i)]->locked || !objectRect(i).contains(pt)) continue;
    put_CurSel(short(i));
    setFocus();
    hit = true;
    break;
  }
  // In fetch mode a press on an object only selects it, and a drag needs a press that hit none but
  // still touches the selection's rectangle. Outside fetch mode it is the reverse: a drag needs a
  // hit.
  if (hit && fetchMode_) return;
  // The parent has just handled LPN_SELCHANGED and the button may be up again by now. A drag
  // started then would wait for a release that has already happened.
  if (!enabled_ || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  if (!hit && !fetchMode_) return;
  const int h = hitTest(trackerRect_, pt);
  // The row fixes the height, so the top and bottom handles start nothing in row mode.
  if (h == kHitNothing || (alignInRow_ && (h == 4 || h == 6))) return;
  if (!valid(curSel_) || objects_[std::size_t(curSel_)]->locked) return;
  tipObject_ = -1;
  QToolTip::hideText();
  const CPlacedDesign& o = *objects_[std::size_t(curSel_)];
  tracker_.g = g_;
  tracker_.rowMode = alignInRow_;
  tracker_.thumbnail = o.thumbnail();
  tracker_.xStart = o.xStart();
  tracker_.xEnd = o.xEnd();
  tracker_.yStart = o.yStart();
  tracker_.yEnd = o.yEnd();
  tracker_.neighbours.clear();
  // Only row mode needs the other objects, ordered by their left edge; the stable sort keeps the
  // list order where two start at the same X.
  if (alignInRow_) {
    for (int i = 0; i < int(objects_.size()); ++i) {
      if (i == curSel_) continue;
      const CPlacedDesign& n = *objects_[std::size_t(i)];
      tracker_.neighbours.push_back({n.xStart(), n.yStart(), n.xEnd() - n.xStart(), n.yEnd() - n.yStart()});
    }
    std::stable_sort(tracker_.neighbours.begin(), tracker_.neighbours.end(),
                     [](const MmRect& a, const MmRect& b) { return a.x < b.x; });
  }
  tracker_.begin(h, trackerRect_, pt);
  // With both grabs the release arrives even outside the widget and Escape reaches the control.
  // finishTracking must give both back.
  grabMouse();
  grabKeyboard();
}

void CZizPositionCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (tracker_.active && e->button() == Qt::LeftButton) {
    // The release may come at a point no move event reported, so the tracker follows it once more
    // before the commit.
    tracker_.follow(e->position().toPoint());
    finishTracking(true);
  }
}

void CZizPositionCtrl::finishTracking(bool commit) {
  releaseMouse();
  releaseKeyboard();
  if (!commit) tracker_.cancel();
  // The insertion point is worked out while the neighbours are still there; they are cleared
  // below.
  if (tracker_.handle == kHitMiddle && tracker_.moved()) tracker_.computeInsertion(rect());
  // Cleared before any message goes out, so input arriving while the parent works is not taken for
  // part of the drag.
  tracker_.active = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const bool changed = tracker_.moved();
    tracker_.neighbours.clear();
    if (!changed || !valid(curSel_)) {
      repaintNow();
      return;
    }
    if (tracker_.handle == kHitMiddle && tracker_.insertion != kNoInsertion) {
      const widgets::WaitCursor wait;
      // The record lives on this stack frame, so the parent has to read it during the message and
      // must not keep the pointer. The object itself is not changed here.
      LayoutRowMove record{tracker_.insertion, tracker_.beside};
      notify(LPN_ROWMOVE, std::uintptr_t(curSel_), reinterpret_cast<std::intptr_t>(&record));
    } else {
      commitGeometry();
    }
    setFocus();
    repaintNow();
  });
}

// The tracker's rectangle as the object's new edges, kept inside the margins and right of
// every locked object.
void CZizPositionCtrl::commitGeometry() {
  CPlacedDesign& o = *objects_[std::size_t(curSel_)];
  const int h = tracker_.handle;
  const QRect& r = tracker_.rect;
  double xs = o.xStart(), xe = o.xEnd(), ye = o.yEnd(), ys = o.yStart();
  const double W = xe - xs, H = ye - ys;
  // Each handle replaces only the edges it touches, so the others keep their exact millimetres
  // instead of a value rounded to pixels.
  if (h == 1 || h == 2 || h == 5) xe = g_.xOf(r.left() + r.width());
  if (h == 0 || h == 1 || h == 4 || h == 8) ye = g_.yOf(r.top());
  if (h == 0 || h == 3 || h == 7 || h == 8) xs = g_.xOf(r.left());
  if (h == 2 || h == 3 || h == 6) ys = g_.yOf(r.top() + r.height());
  const bool move = h == kHitMiddle;
  // A move takes only the left and top from the pixels and restores the old size: a width of 200
  // at a new left of 50 ends at 250.
  if (move) {
    xe = xs + W;
    ys = ye - H;
  }
  if (alignInRow_) {
    ye = g_.height;
    ys = g_.bottom;
  }
  // A move shifts the opposite edge along, a resize stops only the dragged one. With a left margin
  // of 10, a box from 4 to 104 becomes 10 to 110 when moved, but 10 to 104 when sized.
  if (xs < g_.left) {
    xs = g_.left;
    if (move) xe = xs + W;
  }
  if (xe > g_.width - g_.right) {
    xe = g_.width - g_.right;
    if (move) xs = xe - W;
  }
  if (ye > g_.height - g_.top) {
    ye = g_.height - g_.top;
    if (move) ys = ye - H;
  }
  if (ys < g_.bottom) {
    ys = g_.bottom;
    if (move) ye = ys + H;
  }
  double barrier = g_.left;
  for (const auto& other : objects_)
    if (other->locked) barrier = std::max(barrier, other->xEnd());
  // The barrier is the furthest right edge of the locked objects, or the left margin. With one
  // locked up to 300, an object of width 100 dropped at 250 goes to 300 to 400.
  if (barrier != 0 && xs < barrier) {
    xs = barrier;
    xe = barrier + W;
  }
  // The push can carry the right edge past the margin again. The object is then shortened and not
  // moved back, which would put it over the locked one.
  if (xe > g_.width - g_.right) xe = g_.width - g_.right;
  o.setXStart(xs);
  o.setXEnd(xe);
  o.setYEnd(ye);
  o.setYStart(ys);
  const widgets::WaitCursor wait;
  // Sent after the edges are stored, so GetGeometry gives the parent the new ones.
  notify(LPN_GEOMETRYCHANGED, std::uintptr_t(curSel_));
}

void CZizPositionCtrl::rightButtonDown(QPoint pt) {
  int target = -1;
  for (int i = 0; i < int(objects_.size()); ++i)
    if (objectRect(i).contains(pt)) {
      target = i;
      break;
    }
  if (target >= 0) {
    // Remove acts on the selection and not on the target, so the object hit is selected first; one
    // already selected sends no second message.
    if (target != curSel_) put_CurSel(short(target));
    QMenu menu(this);
    entry(menu, "Remove", kCmdRemove);
    QAction* dup = entry(menu, "Duplicate", kCmdDuplicate);
    QAction* h0 = entry(menu, "Properties", kCmdHost0);
    if (!alignInRow_) {
      QAction* a = entry(menu, "Align left", kCmdHost1);
      QAction* b = entry(menu, "Align right", kCmdHost2);
      a->setEnabled(addingAllowed_);
      b->setEnabled(addingAllowed_);
    } else {
      QAction* a = entry(menu, "Move to the row's start", kCmdHost3);
      QAction* b = entry(menu, "Move to the row's end", kCmdHost4);
      a->setEnabled(addingAllowed_);
      b->setEnabled(addingAllowed_);
    }
    entry(menu, "Arrange", kCmdHost5)->setEnabled(false);
    menu.addSeparator();
    QAction* add = entry(menu, "Add designs...", kCmdAdd);
    entry(menu, "Remove all", kCmdRemoveAll);
    for (QAction* a : {add, dup, h0}) a->setEnabled(addingAllowed_);
    const int command = runMenu(menu, pt);
    if (command) {
      const widgets::WaitCursor wait;
      runMenuCommand(command, target);
    }
    repaintNow();
  } else if (objects_.empty() && addingAllowed_) {
    // The area menu appears only while nothing is placed; with objects present, a right click
    // beside them just takes the focus.
    QMenu menu(this);
    entry(menu, "Add designs...", kCmdAddFromArea);
    entry(menu, "Arrange", kCmdAreaHost5)->setEnabled(!alignInRow_);
    const int command = runMenu(menu, pt);
    if (command) runMenuCommand(command, -1);
  }
  setFocus();
}

int CZizPositionCtrl::runMenu(QMenu& menu, QPoint pt) {
  if (menuRunnerForTests) return menuRunnerForTests(menu, pt);
  QAction* chosen = menu.exec(mapToGlobal(pt));
  // A menu closed without a choice gives null and so 0, which the callers take as no command.
  return chosen ? chosen->data().toInt() : 0;
}

void CZizPositionCtrl::runMenuCommand(int command, int target) {
  // The position in the table is the code sent, so kCmdHost3 goes out as 3. These commands then
  // fall through to default below.
  for (int code = 0; code < 6; ++code)
    if (command == kHostCommands[code]) notify(LPN_MENUCOMMAND, std::uintptr_t(std::intptr_t(curSel_)), code);
  switch (command) {
    case kCmdRemove: removeSelected(); break;
    case kCmdDuplicate: duplicate(target); break;
    case kCmdRemoveAll:
      removeAll();
      curSel_ = -1;
      break;
    case kCmdAdd:
    case kCmdAddFromArea: addFromDialog(); break;
    // The same code 5 as kCmdHost5, but with 0 instead of the selection, as the area menu has no
    // object.
    case kCmdAreaHost5: notify(LPN_MENUCOMMAND, 0, 5); break;
    default: break;
  }
}

void CZizPositionCtrl::keyPressEvent(QKeyEvent* e) {
  if (tracker_.active) {
    if (e->key() == Qt::Key_Escape) finishTracking(false);
    return;
  }
  if (!enabled_ || busy_) return QWidget::keyPressEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    switch (e->key()) {
      case Qt::Key_Backspace:
      case Qt::Key_Delete:
        if (valid(curSel_)) {
          const widgets::WaitCursor wait;
          removeSelected();
        }
        break;
      case Qt::Key_Left: selectNeighbour(false); break;
      case Qt::Key_Right: selectNeighbour(true); break;
      case Qt::Key_S:
        crosshair_ = true;
        setCursor(Qt::CrossCursor);
        repaintNow();
        break;
      // Ignoring the event lets Qt offer the key to the parent; the return skips the accept below.
      default: e->ignore(); return;
    }
    e->accept();
  });
}

void CZizPositionCtrl::keyReleaseEvent(QKeyEvent* e) {
  // A held key sends repeated releases, which would switch the crosshair off while S is still
  // down.
  if (e->isAutoRepeat()) return;
  if (crosshair_) {
    crosshair_ = false;
    unsetCursor();
  }
  repaintNow();
}

void CZizPositionCtrl::selectNeighbour(bool forward) {
  if (objects_.empty()) return;
  std::vector<MmRect> boxes;
  for (const auto& o : objects_) boxes.push_back({o->xStart(), o->yStart(), 0, 0});
  const std::vector<int> order = navigationOrder(boxes);
  const int n = int(order.size());
  int next;
  if (!valid(curSel_)) {
    next = forward ? 0 : order.back();
  } else {
    const int at = int(std::find(order.begin(), order.end(), curSel_) - order.begin());
    // The step wraps at both ends: with three objects, forward from place 2 gives 3 % 3 = 0, and
    // back from 0 gives (0 + 2) % 3 = 2. Adding n - 1 avoids a negative remainder.
    next = order[std::size_t(forward ? (at + 1) % n : (at + n - 1) % n)];
  }
  put_CurSel(short(next));
  setFocus();
}

}  // namespace veyra::controls::positioning
