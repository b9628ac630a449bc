// The list's part in drag and drop: its own area takes drops and tells the host, the rows'
// drag messages draw the insertion marks, and a drag held at an edge scrolls a row at a time.
#include <QCursor>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTimer>

#include "list_ctrl.h"
#include "list_drop_formats.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::controls::harrowgate {

namespace msg = veyra::harrowgate_msg;

namespace {

int keyState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  int k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

}  // namespace

Qt::DropAction CHarrowgateCtrl::dropAction(Qt::KeyboardModifiers keys) const {
  if (lock_ || !dropable_) return Qt::IgnoreAction;
  return (keys & Qt::ControlModifier) || onlyCopy_ ? Qt::CopyAction : Qt::MoveAction;
}

void CHarrowgateCtrl::dragEnterEvent(QDragEnterEvent* e) {
  if (lock_) return e->ignore();
  _ListDropNotify n;
  n.list = this;
  n.itemId = unsigned(count_);
  n.keyState = keyState(e->modifiers(), e->buttons());
  ControlMessageEvent::send(parentWidget(), msg::ItemDragEnter, reinterpret_cast<std::uintptr_t>(e->mimeData()),
                            reinterpret_cast<std::intptr_t>(&n));
  e->acceptProposedAction();
}

void CHarrowgateCtrl::dragMoveEvent(QDragMoveEvent* e) {
  const Qt::DropAction a = dropAction(e->modifiers());
  if (a == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(a);
  e->accept();
}

void CHarrowgateCtrl::dragLeaveEvent(QDragLeaveEvent*) {}

void CHarrowgateCtrl::dropEvent(QDropEvent* e) {
  const Qt::DropAction action = drop(e->mimeData(), e->source(), e->modifiers());
  if (action == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(action);
  e->accept();
}

Qt::DropAction CHarrowgateCtrl::drop(const QMimeData* data, const QObject* source, Qt::KeyboardModifiers keys) {
  if (lock_) return Qt::IgnoreAction;
  Qt::DropAction action = dropAction(keys);
  tellDrops(data, source, &action);
  if (count_) {
    rows_[count_ - 1].item->SetDropFocus(0, 0);
    rows_[count_ - 1].item->InvalidateItem();
  }
  return action;
}

// One message per known format the drag carries, in the table's order. A payload is taken
// only from a drag of this process and only of its record's exact size.
void CHarrowgateCtrl::tellDrops(const QMimeData* data, const QObject* source, Qt::DropAction* action) {
  if (!data || !source) return;
  for (const ListDropFormat& f : listDropFormats()) {
    const QString mime = listDropMime(f.clipboardName);
    if (!data->hasFormat(mime)) continue;
    const QByteArray payload = data->data(mime);
    if (payload.size() != qsizetype(f.bytes)) continue;
    _ListDropNotify n;
    n.list = this;
    n.itemId = unsigned(count_);
    n.action = action;
    ControlMessageEvent::send(parentWidget(), msg::ItemDrop, reinterpret_cast<std::uintptr_t>(payload.constData()),
                              reinterpret_cast<std::intptr_t>(&n));
  }
}

void CHarrowgateCtrl::onShowMark(int n, bool upper) {
  for (int i = 0; i < count_; ++i) itemCall(rows_[i].item->SetDropFocus(0, 0), rows_[i].item.Get(), __LINE__);
  for (const RowMark& m : insertionMarks(n, upper, count_))
    itemCall(rows_[m.number - 1].item->SetDropFocus(m.show, m.upper), rows_[m.number - 1].item.Get(), __LINE__);
}

void CHarrowgateCtrl::onHideMark(int n, bool upper) {
  stopAutoScroll();
  for (int number : marksToClear(n, upper, count_)) {
    if (number < 1 || number > count_) return;  // no such row: the handler ends
    itemCall(rows_[number - 1].item->SetDropFocus(0, 0), rows_[number - 1].item.Get(), __LINE__);
  }
}

// A drag over a row near the list's top or bottom edge starts the timer of that edge, unless
// one runs already: moving from one zone into the other keeps the first direction.
void CHarrowgateCtrl::onDragOverRow() {
  const int top = mapToGlobal(QPoint(0, 0)).y();
  const int zone = autoScrollZone(QCursor::pos().y(), top, top + height());
  if (zone == 0) return stopAutoScroll();
  if (!autoScrollFlag_) (zone < 0 ? upTimer_ : downTimer_)->start();
  autoScrollFlag_ = true;
}

void CHarrowgateCtrl::stopAutoScroll() {
  upTimer_->stop();
  downTimer_->stop();
  autoScrollFlag_ = false;
}

HRESULT CHarrowgateCtrl::RevokeDragDrop() {
  VEYRA_COM_TRY
  for (int i = 0; i < count_; ++i) {
    unregisterRow(rows_[i]);
    itemCall(rows_[i].item->ReleaseAllComPointer(), rows_[i].item.Get(), __LINE__);
  }
  if (dropRegistered_) {
    setAcceptDrops(false);
    dropRegistered_ = false;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::controls::harrowgate
