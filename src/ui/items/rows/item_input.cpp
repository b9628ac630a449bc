// The row base and the mouse: clicks told to the list, the drag of the row's record, and
// the row as a drop target with its insertion mark.
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "framework/handler_catch.h"
#include "framework/interfaces/trash.h"
#include "framework/scope_exit.h"
#include "item.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::items {

namespace {

// The runner is a local static, created empty at the first use and returned by reference so that
// setDragRunner can replace it. While it is empty, startDrag runs a real QDrag.
CItem::DragRunner& runner() {
  static CItem::DragRunner r;
  return r;
}

// Packs Qt's buttons and modifiers into the Windows MK_ bits: left button with Ctrl gives 1 | 8 =
// 9. Alt has no MK_ bit and is lost here, so code that needs it reads the Qt modifiers.
int keyFlags(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  int k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

QPixmap picture(const char* name) { return QPixmap(QStringLiteral(":/rollshelf/") + QLatin1String(name)); }

}  // namespace

void CItem::setDragRunner(DragRunner r) { runner() = std::move(r); }

// The pixmaps are local statics because a QPixmap needs a running QGuiApplication; at namespace
// scope they would be built too early. Index bit 1 selects lower, bit 0 right, and the mask keeps
// the index in range: 5 becomes 1.
const QPixmap& CItem::endMark(int which) {
  static const QPixmap marks[4] = {picture("endmark_ul.xpm"), picture("endmark_ur.xpm"), picture("endmark_ll.xpm"),
                                   picture("endmark_lr.xpm")};
  return marks[which & 3];
}

const QPixmap& CItem::exchangeCursor() {
  static const QPixmap cursor = picture("exchange.xpm");
  return cursor;
}

// ---- clicks

void CItem::pressItem(int flags) {
  // The list hears of the click before the drag is armed, so an exception from the message skips
  // the arming. The press position is not set here; mousePressEvent stores it first.
  sendToList(item_msg::ItemClicked, id_, flags);
  if (srcId_) *srcId_ = int(id_);
  mouseDown_ = true;
}

// Arms a drag without telling the list of a click or writing the source id; moveFromHostedControl
// writes that id later.
void CItem::armPress(QPoint at) {
  pressAt_ = at;
  mouseDown_ = true;
}

// Reports a further click with the left button alone, whatever modifiers are held, and does not
// arm a drag.
void CItem::doubleClickItem() { sendToList(item_msg::ItemClicked, id_, MK_LBUTTON); }

void CItem::releaseItem() { mouseDown_ = false; }

void CItem::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  pressAt_ = e->position().toPoint();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { pressItem(keyFlags(e->modifiers(), e->buttons())); });
}

void CItem::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { doubleClickItem(); });
}

void CItem::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) return releaseItem();
  if (e->button() != Qt::RightButton) return;
  // The row's own hook runs before the list is asked for the context menu, and an exception in the
  // hook means that no menu is requested.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    onRButtonUpItem();
    sendToList(item_msg::ContextMenu, id_, 0);
  });
}

// A drag needs the left button held now: a release the row never saw leaves no drag armed.
void CItem::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton) || !mouseDown_ || !armed_ || !enabled_ || killed_) return;
  // The distance is |dx| + |dy| from the press: with a start distance of 10, a move by (6, 4)
  // starts the drag and one by (5, 4) does not.
  if ((e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
  startDrag(e->modifiers());
}

void CItem::trackHover() { hover_.move(); }

void CItem::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (!hover_.running()) return;
  hover_.ended();
  // A leave with the cursor still inside the row's rectangle is not reported; only a real exit
  // sends the notify window its message.
  if (!rect().contains(mapFromGlobal(QCursor::pos()))) sendToNotify(item_msg::MouseMove, 0, 0);
}

void CItem::watchHostedMouse(QWidget* control) {
  if (control) control->installEventFilter(this);
}

bool CItem::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type t = e->type();
  if (t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease) {
    const auto* m = static_cast<QMouseEvent*>(e);
    // Positions are mapped to the row's coordinates so that they compare with pressAt_. The
    // watched object must be a widget inside this row, as both the cast and mapTo rely on it. The
    // event is only recorded and still reaches the control.
    hostedAt_ = static_cast<QWidget*>(watched)->mapTo(this, m->position().toPoint());
    hostedButtons_ = m->buttons();
    hostedMods_ = m->modifiers();
  }
  return QWidget::eventFilter(watched, e);
}

// Does for a hosted control what mouseMoveEvent does for the row, using the position, buttons and
// modifiers that eventFilter stored last.
void CItem::moveFromHostedControl() {
  if (!(hostedButtons_ & Qt::LeftButton) || !mouseDown_ || !armed_ || !enabled_ || killed_) return;
  if ((hostedAt_ - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
  if (srcId_) *srcId_ = int(id_);
  startDrag(hostedMods_);
}

// ---- the drag

void CItem::startDrag(Qt::KeyboardModifiers mods) {
  // A drag runs its own event loop, in which the row or its host can be destroyed. The guarded
  // pointers and the copies of id and kind allow the end to be reported without touching a dead
  // row.
  const QPointer<CItem> self(this);
  const QPointer<QWidget> host(hostWindow());
  const unsigned id = id_;
  const int kind = kind_;
  try {
    ComPtr<ITrash> trash;  // held while the drag runs
    DllGetTrash(trash.ReleaseAndGetAddressOf());
    auto* data = new QMimeData;
    // The guard frees the data if filling it throws. After that the data goes to the runner or to
    // the QDrag, which takes ownership in setMimeData.
    ScopeExit dropData([&] { delete data; });
    onSetDataObject(data);
    dropData.dismiss();
    sendToHost(item_msg::DragStart, id, kind);
    Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
    // Linking is offered only if Alt is held without Ctrl when the drag starts, and not for
    // colorway rows; pressing Alt later does not add it.
    if (!(mods & Qt::ControlModifier) && (mods & Qt::AltModifier) && kind != drag::ItemKind_Colorway)
      allowed |= Qt::LinkAction;
    if (runner()) {
      runner()(this, data, allowed);
    } else {
      auto* d = new QDrag(this);
      d->setMimeData(data);
      d->setDragCursor(exchangeCursor(), Qt::LinkAction);
      d->exec(allowed, Qt::MoveAction);
    }
  } catch (...) {
    // After a failure the end is sent at once and with 0 in place of the kind, before the error is
    // shown; a normal end is posted with the kind.
    if (self) self->mouseDown_ = false;
    if (host) controls::ControlMessageEvent::send(host.data(), item_msg::DragEnd, id, 0);
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
    return;
  }
  // The host may have ended the row during the drag: what the end needs was kept aside.
  if (host) controls::ControlMessageEvent::post(host.data(), item_msg::DragEnd, id, kind);
  if (self) self->mouseDown_ = false;
}

// ---- the drop target

Qt::DropAction CItem::overEffect(Qt::KeyboardModifiers mods) const {
  if (!enabled_ || !droppable_) return Qt::IgnoreAction;
  // Ctrl or a copy-only row wins over Alt, so Ctrl+Alt copies.
  if ((mods & Qt::ControlModifier) || onlyCopy_) return Qt::CopyAction;
  if (mods & Qt::AltModifier) return Qt::LinkAction;
  return Qt::MoveAction;
}

void CItem::enterDrag(const QMimeData* data, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  if (!enabled_ || killed_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    dropFocusShown_ = droppable_;
    ComPtr<IScrollContainerItem> self;
    // Ids count from 1 and list positions from 0: row 3 is GetItem(2). With id 0 or no list the
    // record carries a null item.
    if (list_ && id_ >= 1) list_->GetItem(id_ - 1, self.ReleaseAndGetAddressOf());
    _ListDropNotify n;
    n.kind = kind_;
    n.list = list_.Get();
    n.itemId = id_;
    n.item = self.Get();
    n.keyState = keyFlags(mods, buttons);
    // The record lives on this stack frame and travels as a bare pointer, so a receiver may read
    // it only during the call.
    sendToNotify(item_msg::DragEnter, reinterpret_cast<std::uintptr_t>(data), reinterpret_cast<std::intptr_t>(&n));
    dropFocusTop_ = upperHalf(at.y());
    if (droppable_) sendToList(item_msg::ShowDropFocus, id_, dropFocusTop_);
  });
}

Qt::DropAction CItem::moveDrag(QPoint at, Qt::KeyboardModifiers mods) {
  const Qt::DropAction effect = overEffect(mods);
  if (effect == Qt::IgnoreAction || killed_) return Qt::IgnoreAction;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const bool upper = upperHalf(at.y());
    // The mark is sent again only when the cursor crosses to the other half, while DragOver goes
    // out on every accepted move.
    if (upper != dropFocusTop_) {
      dropFocusTop_ = upper;
      sendToList(item_msg::ShowDropFocus, id_, upper);
    }
    sendToList(item_msg::DragOver, id_, 0);
  });
  return effect;
}

void CItem::leaveDrag() {
  if (droppable_) sendToList(item_msg::HideDropFocus, id_, dropFocusTop_);
}

Qt::DropAction CItem::drop(const QMimeData* data, const QObject* source, QPoint at, Qt::KeyboardModifiers mods) {
  if (killed_) return Qt::IgnoreAction;
  Qt::DropAction effect = overEffect(mods);
  dropFocusTop_ = upperHalf(at.y());
  const QPointer<CItem> self(this);
  // The handler gets the effect by pointer and may change it. It may also end the row, hence the
  // check of self before members are used again; effect is a local and can still be returned.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onDropData(data, source, &effect); });
  if (self) {
    sendToList(item_msg::HideDropFocus, id_, dropFocusTop_);
    mouseDown_ = false;
  }
  return effect;
}

void CItem::dragEnterEvent(QDragEnterEvent* e) {
  if (killed_) return e->ignore();
  // A disabled row takes the drag as offered; moving over it is refused.
  e->acceptProposedAction();
  enterDrag(e->mimeData(), e->position().toPoint(), e->buttons(), e->modifiers());
}

void CItem::dragMoveEvent(QDragMoveEvent* e) {
  const Qt::DropAction effect = moveDrag(e->position().toPoint(), e->modifiers());
  if (effect == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(effect);
  e->accept();
}

void CItem::dragLeaveEvent(QDragLeaveEvent*) { leaveDrag(); }

void CItem::dropEvent(QDropEvent* e) {
  const Qt::DropAction effect = drop(e->mimeData(), e->source(), e->position().toPoint(), e->modifiers());
  if (effect == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(effect);
  e->accept();
}

// ---- painting

void CItem::paintItemBackground(QPainter& p) const { p.fillRect(rect(), controls::qcolor(GetSysColor(COLOR_BTNFACE))); }

// The shadow edges are drawn last and so own the shared corner pixels at top right and bottom
// left.
void CItem::paintItemFrame(QPainter& p) const {
  const int w = width(), h = height();
  p.fillRect(QRect(0, 0, w, 1), controls::qcolor(GetSysColor(COLOR_3DLIGHT)));
  p.fillRect(QRect(0, 0, 1, h), controls::qcolor(GetSysColor(COLOR_3DLIGHT)));
  p.fillRect(QRect(0, h - 1, w, 1), controls::qcolor(GetSysColor(COLOR_BTNSHADOW)));
  p.fillRect(QRect(w - 1, 0, 1, h), controls::qcolor(GetSysColor(COLOR_BTNSHADOW)));
}

void CItem::paintDropFocus(QPainter& p) const {
  long visible = 0;
  if (!list_ || FAILED(list_->IsDropFocusVisible(&visible)) || !visible || !dropFocusShown_) return;
  const int y = dropFocusTop_ ? 0 : height_ - 1;
  // The bar is three pixels high around y, and the row clips one of them: at height 25 the lower
  // bar covers 23 to 25, of which 23 and 24 show. The lower end marks start at 21 and use pictures
  // 2 and 3, the upper ones start at 0 and use 0 and 1.
  p.fillRect(QRect(0, y - 1, width(), 3), Qt::black);
  const int markY = dropFocusTop_ ? 0 : height_ - 4;
  const int first = dropFocusTop_ ? 0 : 2;
  p.drawPixmap(QPoint(0, markY), endMark(first), QRect(0, 0, 3, 3));
  p.drawPixmap(QPoint(width() - 3, markY), endMark(first + 1), QRect(0, 0, 3, 3));
}

}  // namespace veyra::items
