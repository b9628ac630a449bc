/*
 * Draws the cells and header entries of a two-dimensional list and carries their mouse and drag
 * traffic. A cell holds one item at a time through bind(), lets it draw itself and answer presses
 * and drops, and reports to the list two parents up by posted or sent messages. A header bar owns
 * its entries, ends them on removal, and maps between pixels and entries with one scroll offset.
 * Drags from both go through runDrag, which blocks until the drag is over; meanwhile GetDragObject
 * answers from dragged_, which is cleared once the loop returns.
 */
#include "grid_parts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

#include "framework/drag_formats.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_2d_list_ctrl.h"
#include "funclib/pixel_maths/colorref.h"
#include "list_drop_formats.h"
#include "platform/sys_colors.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::controls::harrowgate {

namespace grid_msg = veyra::grid_msg;

namespace {

QColor buttonFace() { return QColor::fromRgb(RgbFromColorRef(GetSysColor(COLOR_BTNFACE))); }

// Packs Qt's state into the Windows MK_ bits the list tests: a left press with Ctrl gives
// MK_LBUTTON | MK_CONTROL, 1 | 8 = 9. Alt and the middle button leave no trace.
int keyFlags(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  int k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

// Runs the drag loop over data, which the drag owns; the widget is the drag's source.
void runDrag(QWidget* source, QMimeData* data, Qt::DropActions allowed) {
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  // Blocks in a nested event loop until the drop or cancel, so other events, even a rebind of the
  // source cell, can run before it returns. Qt disposes of the QDrag afterwards.
  drag->exec(allowed, Qt::CopyAction);
}

}  // namespace

void endItem(I2DItem* item) {
  item->ReleaseAllInterfaces();
  item->KillItem();
}

void endEntry(I2DListHeaderItem* entry) {
  entry->ReleaseAllInterfaces();
  entry->KillItem();
}

HRESULT dragObjectOf(IUnknown* item, unsigned long id, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ComPtr<drag::IDragObjects> objects;
  if (!item || FAILED(queryInterface(item, &objects)) || !objects) return E_INVALIDARG;
  return objects->GetDragObject(id, riid, ppv);
}

CGridBody::CGridBody(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("116")); }

void CGridBody::paintEvent(QPaintEvent*) {
  // The cells cover the rest: what shows here is the ground no cell takes.
  QPainter p(this);
  p.fillRect(rect(), buttonFace());
}

void drawStandardSelection(QImage& picture) {
  const QRgb highlight = RgbFromColorRef(GetSysColor(COLOR_HIGHLIGHT));
  const int w = picture.width(), h = picture.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // On a 20 by 20 picture the frame covers x and y from 0 to 4 and from 15 to 19; at 10 pixels
      // or less in either direction the whole picture counts as frame.
      const bool frame = x < 5 || y < 5 || x >= w - 5 || y >= h - 5;
      if (frame && (x + y) % 2 == 0) picture.setPixel(x, y, highlight);
    }
}

// --- cells -------------------------------------------------------------------------------

CGridCell::CGridCell(QWidget* body, int poolIndex) : QWidget(body) {
  setObjectName(QString::number(300 + poolIndex));
  hide();
}

CGridCell::~CGridCell() { bind(nullptr, -1); }

QWidget* CGridCell::list() const { return parentWidget() ? parentWidget()->parentWidget() : nullptr; }

void CGridCell::bind(I2DItem* item, int position) {
  // Set before the early return, as an item can move without changing. If an insert shifts it from
  // 3 to 4, bind(item, 4) alters just this number, and later messages carry 4.
  position_ = item ? position : -1;
  if (item_.Get() == item) return;
  item_ = item;
  // Asked once per binding; a later change in the item's answers goes unnoticed until a different
  // item, or null, has been bound in between.
  char dropable = 0, dragable = 0;
  if (item) {
    item->IsDropable(&dropable);
    item->IsDragable(&dragable);
  }
  setAcceptDrops(dropable != 0);
  dragable_ = dragable != 0;
  update();
}

QImage CGridCell::picture() {
  QImage img(size(), QImage::Format_RGB32);
  img.fill(buttonFace());
  if (!item_) return img;
  {
    // The inner block ends this painter before drawStandardSelection writes pixels straight into
    // the image.
    QPainter p(&img);
    item_->DrawItem(&p, short(width()), short(height()));
  }
  char standard = 0;
  if (SUCCEEDED(item_->IsSelectedAndDrawStdSelection(&standard)) && standard) drawStandardSelection(img);
  return img;
}

// The backing store is the cell's memory picture: the item draws straight into it, and only
// the standard frame, which lies over the item's pixels, takes a picture of its own.
void CGridCell::paintEvent(QPaintEvent*) {
  VEYRA_HANDLER_TRY
  if (!item_) return;
  char standard = 0;
  QPainter p(this);
  if (SUCCEEDED(item_->IsSelectedAndDrawStdSelection(&standard)) && standard) {
    p.drawImage(0, 0, picture());
    return;
  }
  p.fillRect(rect(), buttonFace());
  item_->DrawItem(&p, short(width()), short(height()));
  VEYRA_HANDLER_CATCH
}

void CGridCell::mousePressEvent(QMouseEvent* e) {
  pressAt_ = e->position().toPoint();
  if (QWidget* l = list()) l->setFocus(Qt::MouseFocusReason);
  if (e->button() == Qt::RightButton) {
    ControlMessageEvent::post(list(), grid_msg::CellRButton, std::uintptr_t(position_));
    return;
  }
  if (e->button() != Qt::LeftButton || !item_) return;
  VEYRA_HANDLER_TRY
  char selected = 0;
  item_->IsSelected(&selected);
  // CtrlSelect is reached just for an item already selected with Ctrl down; a Ctrl click on an
  // unselected one goes through SelectFromLButtonDown like a plain click.
  if (!selected || !(e->modifiers() & Qt::ControlModifier))
    item_->SelectFromLButtonDown(pressAt_);
  else
    item_->CtrlSelect(0, pressAt_);
  update();
  // Sent: the others are unselected within the click, before anything the item posted runs
  // (a vector cell's fold rebuilds the list from its selection).
  ControlMessageEvent::send(list(), grid_msg::CellLButton, std::uintptr_t(position_),
                            keyFlags(e->modifiers(), e->buttons()));
  VEYRA_HANDLER_CATCH
}

// Replaces QWidget's default, which would run mousePressEvent again for the second click. The
// message carries key flags in wParam, not the cell's position.
void CGridCell::mouseDoubleClickEvent(QMouseEvent* e) {
  ControlMessageEvent::post(list(), kCellDoubleClick, std::uintptr_t(keyFlags(e->modifiers(), e->buttons())));
}

void CGridCell::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void CGridCell::mouseMoveEvent(QMouseEvent* e) {
  if (!item_ || !dragable_ || !(e->buttons() & Qt::LeftButton)) return;
  if ((e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
  VEYRA_HANDLER_TRY
  startDrag();
  VEYRA_HANDLER_CATCH
}

void CGridCell::startDrag() {
  // Copied now, since a rebind during the drag would change position_, and the end message must
  // name the same position as the start.
  const int pos = position_;
  const ComPtr<I2DItem> item = item_;  // the drop may rebind this cell
  QWidget* l = list();
  ControlMessageEvent::post(l, grid_msg::CellDragStart, std::uintptr_t(pos));
  QMimeData* data = nullptr;
  const HRESULT hr = item->InitDragDropData(&data);
  if (FAILED(hr)) MakeException(hr, item.Get(), VEYRA_SOURCE_FILE, __LINE__);
  // From here GetDragObject answers for this item, even if the cell shows another by the time the
  // target asks.
  dragged_ = item;
  if (data) runDrag(this, data, Qt::CopyAction | Qt::MoveAction);
  dragged_.Reset();
  item->ReleaseDragDropData();
  ControlMessageEvent::post(l, grid_msg::CellDragEnd, std::uintptr_t(pos));
}

HRESULT CGridCell::GetDragObject(unsigned long id, REFIID riid, void** ppv) {
  return dragObjectOf(dragged_ ? dragged_.Get() : item_.Get(), id, riid, ppv);
}

// The bit of value 16 wins over the rest: 1 copies, 16 and 17 both move, 0 refuses.
Qt::DropAction cellDropAction(char answer) {
  if (!answer) return Qt::IgnoreAction;
  return answer & 16 ? Qt::MoveAction : Qt::CopyAction;
}

// The first format the drag offers decides; the item answers whether it takes it. The design
// the record names comes from the drag's source (none when the source does not answer for it).
char CGridCell::offerDrop(const QMimeData* data, const QObject* source) {
  // Cleared first so that an early return cannot leave the previous drag's answer for
  // dragMoveEvent.
  dropAnswer_ = 0;
  if (!item_ || !data || !source) return 0;
  for (const ListDropFormat& f : cellDropFormats()) {
    const QString mime = listDropMime(f.clipboardName);
    if (!data->hasFormat(mime)) continue;
    const QByteArray payload = data->data(mime);
    // A payload of the wrong size ends the search: later formats are not tried and the answer
    // stays 0.
    if (payload.size() != qsizetype(f.bytes)) break;
    ComPtr<IPattern> design;
    if (const std::uint64_t id = payloadDesign(f, payload)) drag::dragObject(source, id, design);
    item_->OnAcceptDrop(QString::fromLatin1(f.clipboardName), design.Get(), &dropAnswer_);
    break;
  }
  return dropAnswer_;
}

void CGridCell::dragEnterEvent(QDragEnterEvent* e) {
  // The item is asked once, on entry; the moves that follow reuse dropAnswer_.
  offerDrop(e->mimeData(), e->source());
  dragMoveEvent(e);
}

void CGridCell::dragMoveEvent(QDragMoveEvent* e) {
  const Qt::DropAction a = cellDropAction(dropAnswer_);
  if (a == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(a);
  e->accept();
}

void CGridCell::dropEvent(QDropEvent* e) {
  if (!item_) return e->ignore();
  VEYRA_HANDLER_TRY
  char valid = 0;
  item_->OnDrop(e->mimeData(), e->source(), &valid);
  repaint();
  if (valid) ControlMessageEvent::send(list(), grid_msg::CellDropped, std::uintptr_t(position_));
  e->acceptProposedAction();
  VEYRA_HANDLER_CATCH
}

// --- header bars --------------------------------------------------------------------------

CGridHeaderBar::CGridHeaderBar(Qt::Orientation o, QWidget* parent, const char* id) : QWidget(parent), orientation_(o) {
  setObjectName(QString::fromLatin1(id));
  hide();
}

CGridHeaderBar::~CGridHeaderBar() { removeAll(); }

// The bar stores the bare pointer and from now on owes it endEntry.
void CGridHeaderBar::append(I2DListHeaderItem* e) {
  entries_.push_back(e);
  update();
}

void CGridHeaderBar::insert(I2DListHeaderItem* e, unsigned pos) {
  if (pos >= entries_.size()) return append(e);
  entries_.insert(entries_.begin() + pos, e);
  update();
}

// pos must lie in 0 to count() - 1; the list checks it before calling. The entry leaves the vector
// before it is ended, so a callback from KillItem would find a consistent list.
void CGridHeaderBar::remove(int pos) {
  I2DListHeaderItem* e = entries_[pos];
  entries_.erase(entries_.begin() + pos);
  endEntry(e);
  update();
}

void CGridHeaderBar::removeAll() {
  std::vector<I2DListHeaderItem*> gone;
  gone.swap(entries_);
  for (I2DListHeaderItem* e : gone) endEntry(e);
  update();
}

void CGridHeaderBar::setEntryWidth(int w) {
  entryW_ = w;
  update();
}
void CGridHeaderBar::setEntryHeight(int h) {
  entryH_ = h;
  update();
}
void CGridHeaderBar::setScrollOffset(int offset) {
  offset_ = offset;
  update();
}

void CGridHeaderBar::enableDrag(bool on) {
  dragEnabled_ = on;
  setAcceptDrops(on);
}

// Works along one axis. With width 80 and offset 30, x = 60 gives 90 / 80 = entry 1.
int CGridHeaderBar::entryAt(QPoint p) const {
  const bool horizontal = orientation_ == Qt::Horizontal;
  const int side = horizontal ? entryW_ : entryH_;
  if (side <= 0) return -1;
  const int at = offset_ + (horizontal ? p.x() : p.y());
  // Integer division rounds toward zero, so -5 / 80 would otherwise pass as entry 0.
  if (at < 0) return -1;
  const int i = at / side;
  return i < count() ? i : -1;
}

void CGridHeaderBar::paintEvent(QPaintEvent*) {
  VEYRA_HANDLER_TRY
  QPainter p(this);
  p.fillRect(rect(), buttonFace());
  const bool horizontal = orientation_ == Qt::Horizontal;
  const int w = horizontal ? entryW_ : width();
  const int h = horizontal ? height() : entryH_;
  for (int i = 0; i < count(); ++i) {
    // The inverse of entryAt: at width 80 and offset 30, entry 1 starts at 80 - 30 = 50.
    const QRect r = horizontal ? QRect(w * i - offset_, 0, w, h) : QRect(0, h * i - offset_, w, h);
    p.save();
    entries_[i]->DrawItem(i, &p, r);
    p.restore();
  }
  VEYRA_HANDLER_CATCH
}

void CGridHeaderBar::mousePressEvent(QMouseEvent* e) { pressAt_ = e->position().toPoint(); }

void CGridHeaderBar::mouseMoveEvent(QMouseEvent* e) {
  if (!dragEnabled_ || !(e->buttons() & Qt::LeftButton)) return;
  if ((e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
  // Looked up where the button went down, as the pointer may already be over a neighbour.
  const int i = entryAt(pressAt_);
  if (i < 0) return;
  VEYRA_HANDLER_TRY
  I2DListHeaderItem* entry = entries_[i];
  QMimeData* data = nullptr;
  const HRESULT hr = entry->InitDragDropData(&data);
  if (FAILED(hr)) MakeException(hr, entry, VEYRA_SOURCE_FILE, __LINE__);
  dragged_ = entry;
  if (data) runDrag(this, data, Qt::CopyAction);
  dragged_ = nullptr;
  entry->ReleaseDragDropData();
  VEYRA_HANDLER_CATCH
}

HRESULT CGridHeaderBar::GetDragObject(unsigned long id, REFIID riid, void** ppv) {
  return dragObjectOf(dragged_, id, riid, ppv);
}

// The bar is a drop target while drags are enabled, and refuses every drop.
void CGridHeaderBar::dragEnterEvent(QDragEnterEvent* e) { e->ignore(); }
void CGridHeaderBar::dragMoveEvent(QDragMoveEvent* e) { e->ignore(); }
void CGridHeaderBar::dropEvent(QDropEvent* e) { e->ignore(); }

}  // namespace veyra::controls::harrowgate
