/*
 * Reports hovering, leaving, right clicks and drags of a push button through optional handlers,
 * and acts as source and target of drags that carry a control id. A left press arms the source
 * side, and the next move to another point starts the drag. On the target side the verdict made
 * when a drag enters is kept in accepted_, which the later moves and the drop depend on.
 */
#include "ui/widgets/veyra_button.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <cstring>

#include "framework/drag_formats.h"
#include "framework/handler_catch.h"

namespace veyra::widgets {
namespace {

Qt::DropAction effectOf(Qt::KeyboardModifiers keys) {
  return keys & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
}

}  // namespace

CVeyraButton::CVeyraButton(QWidget* parent) : QPushButton(parent) { setMouseTracking(true); }

template <class... A, class F>
void CVeyraButton::tell(const F& handler, A... args) {
  // An unset handler is skipped; a set one runs inside handlerGuard.
  if (handler) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { handler(args...); });
}

void CVeyraButton::SetDragDrop(bool source, bool target) {
  // Drops are switched on once and stay on; after target is turned off, takesDrop refuses them
  // through target_.
  if ((source || target) && !registered_) {
    setAcceptDrops(true);
    registered_ = true;
  }
  source_ = source;
  target_ = target;
}

void CVeyraButton::GetDragDrop(bool* source, bool* target) const {
  if (source) *source = source_;
  if (target) *target = target_;
}

void CVeyraButton::OnSetDataObject(QMimeData* data) {
  drag::ButtonRecord r;
  r.controlId = id_;
  drag::writeDragRecord(data, drag::kButton, r);
}

void CVeyraButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    tell(onRightClick_, e->position().toPoint());
    return;
  }
  if (e->button() == Qt::LeftButton) pressed_ = true;
  QPushButton::mousePressEvent(e);
}

void CVeyraButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressed_ = false;
  QPushButton::mouseReleaseEvent(e);
}

void CVeyraButton::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // Repeated events for the same point are dropped, so a resting mouse neither reports hovering
  // again nor starts a drag.
  if (at == last_) return;
  last_ = at;
  tell(onHovered_, id_);
  if (pressed_ && source_ && (e->buttons() & Qt::LeftButton)) {
    startDrag();
    return;
  }
  QPushButton::mouseMoveEvent(e);
}

void CVeyraButton::startDrag() {
  // The drag takes over the mouse and the button may not see the release, so the pressed state and
  // look are undone first.
  pressed_ = false;
  setDown(false);
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnSetDataObject(data); });
  // The drag takes ownership of data, which therefore has to be filled before exec.
  drag->setMimeData(data);
  tell(onDragStarted_, id_);
  // Blocks until the drag is over, so the ended handler already finds the result in
  // lastDragAction.
  lastDrag_ = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  tell(onDragEnded_, id_);
}

void CVeyraButton::leaveEvent(QEvent* e) {
  // Told only after the mouse was reported over the button.
  const bool hovered = last_ != QPoint(-1, -1);
  // Back to the "not over the button" mark, so that re-entering at the same point is reported
  // again.
  last_ = QPoint(-1, -1);
  if (hovered) tell(onLeft_);
  QPushButton::leaveEvent(e);
}

bool CVeyraButton::takesDrop(const QDropEvent* e) const {
  // A block of another size, or from another program, is no button of ours.
  return target_ && drag::readDragRecord<drag::ButtonRecord>(e->mimeData(), e->source(), drag::kButton).has_value();
}

void CVeyraButton::dragEnterEvent(QDragEnterEvent* e) {
  accepted_ = takesDrop(e);
  if (!accepted_) {
    e->ignore();
    return;
  }
  pressed_ = true;
  e->setDropAction(effectOf(e->modifiers()));
  e->accept();
}

void CVeyraButton::dragMoveEvent(QDragMoveEvent* e) {
  // The data is not read again on each move; target_ is, as it can change during the drag.
  if (!accepted_ || !target_) {
    e->ignore();
    return;
  }
  e->setDropAction(effectOf(e->modifiers()));
  e->accept();
}

void CVeyraButton::dragLeaveEvent(QDragLeaveEvent* e) {
  pressed_ = false;
  QPushButton::dragLeaveEvent(e);
}

void CVeyraButton::dropEvent(QDropEvent* e) {
  if (!accepted_ || !takesDrop(e)) {
    e->ignore();
    return;
  }
  // takesDrop has just read this record successfully, so the optional holds a value.
  const qint32 source = drag::readDragRecord<drag::ButtonRecord>(e->mimeData(), e->source(), drag::kButton)->controlId;
  pressed_ = accepted_ = false;
  e->setDropAction(effectOf(e->modifiers()));
  e->accept();
  tell(onDropped_, int(source), id_);
}

}  // namespace veyra::widgets
