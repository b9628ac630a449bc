#include "scroll_item_fakes.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <cstring>

#include "framework/drag_formats.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::test {

namespace msg = veyra::harrowgate_msg;
using controls::ControlMessageEvent;

namespace {

QString mimeOf(const char* clipboardName) { return drag::mimeType(clipboardName); }

int keyFlags(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  int k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

}  // namespace

// --- rows --------------------------------------------------------------------------------

FakeRow::FakeRow(int label, ItemLog log, int height) : label_(label), log_(std::move(log)), height_(height) {
  setObjectName(QStringLiteral("row %1").arg(label));
  setAutoFillBackground(true);
}

HRESULT FakeRow::note(const QString& call, const QString& args) {
  if (log_) *log_ << QStringLiteral("row %1 %2%3").arg(label_).arg(call, args.isEmpty() ? QString() : " " + args);
  if (!failing_.isEmpty() && failing_ == call) {
    failing_.clear();
    return E_FAIL;
  }
  return S_OK;
}

QWidget* FakeRow::list() const {
  const QWidget* canvas = parentWidget();
  const QWidget* viewport = canvas ? canvas->parentWidget() : nullptr;
  return viewport ? viewport->parentWidget() : nullptr;
}

HRESULT FakeRow::GetHeight(int* h) {
  *h = height_;
  return note(QStringLiteral("GetHeight"));
}
HRESULT FakeRow::MoveItem(int x, int y, int w, int h) {
  setGeometry(x, y, w, h);
  return note(QStringLiteral("MoveItem"), QStringLiteral("%1 %2 %3 %4").arg(x).arg(y).arg(w).arg(h));
}
HRESULT FakeRow::InvalidateItem() {
  update();
  return note(QStringLiteral("InvalidateItem"));
}
HRESULT FakeRow::SetItemParent(QWidget* parent) {
  setParent(parent);
  show();
  return note(QStringLiteral("SetItemParent"), parent ? parent->objectName() : QString());
}
HRESULT FakeRow::SetNrOfItems(int* count) {
  count_ = count;
  return note(QStringLiteral("SetNrOfItems"));
}
HRESULT FakeRow::SetSrcID(int* cell) {
  srcId_ = cell;
  return note(QStringLiteral("SetSrcID"));
}
HRESULT FakeRow::SetItemID(unsigned int id) {
  id_ = id;
  update();
  return note(QStringLiteral("SetItemID"), QString::number(id));
}
HRESULT FakeRow::GetNrOfItems(int** count) { return count ? (*count = count_, S_OK) : E_POINTER; }
HRESULT FakeRow::GetSrcID(int** cell) { return cell ? (*cell = srcId_, S_OK) : E_POINTER; }
HRESULT FakeRow::GetItemID(unsigned int* id) { return id ? (*id = id_, S_OK) : E_POINTER; }
HRESULT FakeRow::GetCustomInterface(ICustomHarrowgateCtrl** list) { return list ? (*list = list_, S_OK) : E_POINTER; }

HRESULT FakeRow::GetHWND(QWidget** w) {
  *w = this;
  return note(QStringLiteral("GetHWND"));
}
HRESULT FakeRow::GetDropTarget(QWidget** w) {
  *w = this;
  return note(QStringLiteral("GetDropTarget"));
}
HRESULT FakeRow::SetCustomInterface(ICustomHarrowgateCtrl* list) {
  list_ = list;
  return note(QStringLiteral("SetCustomInterface"));
}
HRESULT FakeRow::SetDropFocus(long show, long upper) {
  if (mark_ != show || markUpper_ != upper) update();
  mark_ = show;
  markUpper_ = upper;
  return note(QStringLiteral("SetDropFocus"), QStringLiteral("%1 %2").arg(show).arg(upper));
}
HRESULT FakeRow::SetDropable(long d, long c) {
  return note(QStringLiteral("SetDropable"), QStringLiteral("%1 %2").arg(d).arg(c));
}
HRESULT FakeRow::SetEnableItem(long v) { return note(QStringLiteral("SetEnableItem"), QString::number(v)); }
HRESULT FakeRow::LockItem(long v) { return note(QStringLiteral("LockItem"), QString::number(v)); }
HRESULT FakeRow::SetAddDisplayMode(long v) { return note(QStringLiteral("SetAddDisplayMode"), QString::number(v)); }
HRESULT FakeRow::GetMarkForDeleteItem(long* marked) {
  *marked = marked_ ? 1 : 0;
  return note(QStringLiteral("GetMarkForDeleteItem"));
}
HRESULT FakeRow::PreTranslateMessageItem(QEvent* e, long* handled) {
  const int key = static_cast<QKeyEvent*>(e)->key();
  *handled = ownKey_ && key == ownKey_ ? 1 : 0;
  return note(QStringLiteral("PreTranslateMessageItem"),
              QStringLiteral("%1 %2").arg(e->type() == QEvent::ShortcutOverride ? "override" : "press").arg(key));
}
HRESULT FakeRow::ReleaseAllComPointer() {
  list_ = nullptr;
  return note(QStringLiteral("ReleaseAllComPointer"));
}
// Detached at once, deleted later: the list may still be inside a call of this row.
HRESULT FakeRow::KillItem() {
  const HRESULT hr = note(QStringLiteral("KillItem"));
  hide();
  setParent(nullptr);
  deleteLater();
  return hr;
}

void FakeRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Row %1").arg(label_));
  if (mark_) p.fillRect(markUpper_ ? QRect(0, 0, width(), 3) : QRect(0, height() - 3, width(), 3), Qt::red);
}

void FakeRow::mousePressEvent(QMouseEvent* e) {
  pressAt_ = e->position().toPoint();
  if (e->button() != Qt::LeftButton) return;
  if (srcId_) *srcId_ = int(id_);
  ControlMessageEvent::send(list(), msg::ItemClicked, id_, keyFlags(e->modifiers(), e->buttons()));
}

void FakeRow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) ControlMessageEvent::send(list(), msg::ItemContextMenu, id_);
}

void FakeRow::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  if ((e->position().toPoint() - pressAt_).manhattanLength() < 8) return;
  QByteArray payload(kFakeRowPayload, '\0');
  const std::int32_t kind = kFakeRowKind;
  std::memcpy(payload.data(), &kind, sizeof kind);
  const std::int32_t label = label_;
  std::memcpy(payload.data() + 24, &label, sizeof label);
  auto* data = new QMimeData;
  data->setData(mimeOf(kFakeRowFormat), payload);
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  note(QStringLiteral("drag"));
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

bool FakeRow::upperHalf(int y) const { return height() / 2 >= y; }

void FakeRow::dragEnterEvent(QDragEnterEvent* e) {
  upper_ = upperHalf(e->position().toPoint().y());
  ControlMessageEvent::send(list(), msg::ShowDropFocus, id_, upper_);
  ControlMessageEvent::send(list(), msg::DragOverItem, id_);
  e->acceptProposedAction();
}

void FakeRow::dragMoveEvent(QDragMoveEvent* e) {
  const bool upper = upperHalf(e->position().toPoint().y());
  if (upper != upper_) {
    upper_ = upper;
    ControlMessageEvent::send(list(), msg::ShowDropFocus, id_, upper_);
  }
  ControlMessageEvent::send(list(), msg::DragOverItem, id_);
  e->setDropAction(e->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
  e->accept();
}

void FakeRow::dragLeaveEvent(QDragLeaveEvent*) { ControlMessageEvent::send(list(), msg::HideDropFocus, id_, upper_); }

void FakeRow::dropEvent(QDropEvent* e) {
  QWidget* l = list();
  ControlMessageEvent::send(l, msg::HideDropFocus, id_, upper_);
  Qt::DropAction action = e->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
  _ListDropNotify n;
  n.kind = kFakeRowKind;
  n.list = list_;
  n.itemId = id_;
  n.upperHalf = upper_;
  n.action = &action;
  const QByteArray payload = e->mimeData()->data(mimeOf(kFakeRowFormat));
  if (l && e->source())
    ControlMessageEvent::send(l->parentWidget(), msg::ItemDrop, reinterpret_cast<std::uintptr_t>(payload.constData()),
                              reinterpret_cast<std::intptr_t>(&n));
  e->setDropAction(action);
  e->accept();
}

// --- cells -------------------------------------------------------------------------------

FakeCell::FakeCell(int label, ItemLog log) : label_(label), log_(std::move(log)) { AddRef(); }

void FakeCell::note(const QString& call, const QString& args) {
  if (log_) *log_ << QStringLiteral("cell %1 %2%3").arg(label_).arg(call, args.isEmpty() ? QString() : " " + args);
}

HRESULT FakeCell::DrawItem(QPainter* dc, short w, short h) {
  if (!quietDrawing_) note(QStringLiteral("DrawItem"), QStringLiteral("%1 %2").arg(w).arg(h));
  dc->fillRect(0, 0, w, h, selected_ && !standard_ ? QColor(0x33, 0x99, 0xFF) : QColor(Qt::white));
  dc->setPen(Qt::black);
  dc->drawRect(0, 0, w - 1, h - 1);
  dc->drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString::number(label_));
  return S_OK;
}
HRESULT FakeCell::Select() {
  selected_ = true;
  note(QStringLiteral("Select"));
  return S_OK;
}
HRESULT FakeCell::Unselect() {
  selected_ = false;
  return S_OK;
}
HRESULT FakeCell::IsSelected(char* out) {
  *out = selected_ ? 1 : 0;
  return S_OK;
}
HRESULT FakeCell::IsDropable(char* out) {
  *out = dropable_ ? 1 : 0;
  return S_OK;
}
HRESULT FakeCell::EnableDrop(char on) {
  dropable_ = on != 0;
  return S_OK;
}
HRESULT FakeCell::IsDragable(char* out) {
  *out = dragable_ ? 1 : 0;
  return S_OK;
}
HRESULT FakeCell::EnableDrag(char on) {
  dragable_ = on != 0;
  return S_OK;
}
HRESULT FakeCell::OnAcceptDrop(const QString& format, IPattern* design, char* answer) {
  *answer = accept_;
  note(QStringLiteral("OnAcceptDrop"), QStringLiteral("%1 %2").arg(format, design ? "design" : "none"));
  return S_OK;
}
HRESULT FakeCell::OnDrop(const QMimeData*, const QObject*, char* valid) {
  *valid = 1;
  note(QStringLiteral("OnDrop"));
  return S_OK;
}
HRESULT FakeCell::InitDragDropData(QMimeData** data) {
  auto* d = new QMimeData;
  d->setData(mimeOf("CF_VEYRA2DLISTITEM_CURSOR"), QByteArray(8, '\0'));
  *data = d;
  note(QStringLiteral("InitDragDropData"));
  return S_OK;
}
HRESULT FakeCell::ReleaseDragDropData() {
  note(QStringLiteral("ReleaseDragDropData"));
  return S_OK;
}
HRESULT FakeCell::DeletePressed() {
  note(QStringLiteral("DeletePressed"));
  return S_OK;
}
HRESULT FakeCell::IsSelectedAndDrawStdSelection(char* out) {
  *out = selected_ && standard_ ? 1 : 0;
  return S_OK;
}
HRESULT FakeCell::CtrlSelect(char select, const QPoint&) {
  selected_ = select != 0;
  note(QStringLiteral("CtrlSelect"), QString::number(int(select)));
  return S_OK;
}
HRESULT FakeCell::SelectFromLButtonDown(const QPoint&) {
  selected_ = true;
  note(QStringLiteral("SelectFromLButtonDown"));
  return S_OK;
}
HRESULT FakeCell::ReleaseAllInterfaces() {
  note(QStringLiteral("ReleaseAllInterfaces"));
  return S_OK;
}
// The list counts no references: its end is the creation's reference.
HRESULT FakeCell::KillItem() {
  note(QStringLiteral("KillItem"));
  Release();
  return S_OK;
}

FakeHeaderItem::FakeHeaderItem(QString prefix, ItemLog log) : prefix_(std::move(prefix)), log_(std::move(log)) {
  AddRef();
}

HRESULT FakeHeaderItem::DrawItem(int number, QPainter* dc, const QRect& r) {
  dc->setPen(Qt::black);
  dc->drawRect(r.adjusted(0, 0, -1, -1));
  dc->drawText(r, Qt::AlignCenter, prefix_ + QString::number(number));
  return S_OK;
}
HRESULT FakeHeaderItem::InitDragDropData(QMimeData** data) {
  auto* d = new QMimeData;
  d->setData(mimeOf("CF_VEYRA2DLISTHEADERITEM_MODEL"), QByteArray(12, '\0'));
  *data = d;
  if (log_) *log_ << QStringLiteral("header %1 InitDragDropData").arg(prefix_);
  return S_OK;
}
HRESULT FakeHeaderItem::ReleaseDragDropData() { return S_OK; }
HRESULT FakeHeaderItem::KillItem() {
  if (log_) *log_ << QStringLiteral("header %1 KillItem").arg(prefix_);
  Release();
  return S_OK;
}

// ---- the recording list

QStringList MessageRecorder::of(int number) const {
  QStringList out;
  for (const QString& m : messages)
    if (m.section(u' ', 0, 0).toInt() == number) out << m;
  return out;
}

bool MessageRecorder::event(QEvent* e) {
  if (controls::ControlMessageEvent::numberOf(e) < 0) return QWidget::event(e);
  auto* m = dynamic_cast<controls::ControlMessageEvent*>(e);
  if (!m) return QWidget::event(e);
  messages << QStringLiteral("%1 %2 %3").arg(m->number).arg(m->wParam).arg(m->lParam);
  if (hook) hook(m->number, m->wParam, m->lParam);
  return true;
}

FakeList::FakeList(QWidget* host) : MessageRecorder(host) {
  auto* viewport = new QWidget(this);
  viewport->setObjectName(QStringLiteral("201"));
  canvas_ = new QWidget(viewport);
  canvas_->setObjectName(QStringLiteral("202"));
  viewport->setGeometry(0, 0, 400, 400);
  canvas_->setGeometry(0, 0, 400, 400);
}

void FakeList::adopt(IScrollContainerItem* row, QRect g) {
  rows_.push_back(row);
  count = int(rows_.size());
  row->SetItemID(unsigned(count));
  row->SetNrOfItems(&count);
  row->SetSrcID(&srcId);
  row->SetCustomInterface(this);
  row->SetItemParent(canvas_);
  row->MoveItem(g.x(), g.y(), g.width(), g.height());
}

HRESULT FakeList::GetItem(unsigned int pos, IScrollContainerItem** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (pos >= rows_.size()) return E_INVALIDARG;
  *out = rows_[pos];
  (*out)->AddRef();
  return S_OK;
}

HRESULT FakeList::GetHWND(QWidget** out) {
  if (!out) return E_POINTER;
  *out = this;
  return S_OK;
}

}  // namespace veyra::test
