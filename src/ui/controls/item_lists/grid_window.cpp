// The two-dimensional list's window side: the header bars, the cells' messages, its keys, the
// mouse on its own ground and its frame.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "funclib/pixel_maths/colorref.h"
#include "grid_ctrl.h"
#include "grid_parts.h"
#include "platform/sys_colors.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::controls::harrowgate {

// --- header bars ----------------------------------------------------------------------------

HRESULT CVeyra2DListCtrl::GetNrOfHeaderRowItems(short* out) {
  if (!out) return E_POINTER;
  *out = short(rowBar_->count());
  return S_OK;
}

HRESULT CVeyra2DListCtrl::GetNrOfHeaderColumnItems(short* out) {
  if (!out) return E_POINTER;
  *out = short(columnBar_->count());
  return S_OK;
}

HRESULT CVeyra2DListCtrl::GetHeaderColumnItem(unsigned int pos, I2DListHeaderItem** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (pos >= unsigned(columnBar_->count())) return refuse(err::IndexOutOfRange, __LINE__);
  *out = columnBar_->entry(int(pos));
  // No reference is added here: the bar still owns the entry and will end it with KillItem.
  return S_OK;
}

HRESULT CVeyra2DListCtrl::GetHeaderRowItem(unsigned int pos, I2DListHeaderItem** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (pos >= unsigned(rowBar_->count())) return refuse(err::IndexOutOfRange, __LINE__);
  *out = rowBar_->entry(int(pos));
  return S_OK;
}

// Showing or hiding the header changes the room left for the cells, so the children are placed
// again before the pool is built and the items arranged. SetColumnHeaderHeight calls this with 1
// to redo the same steps after a new height.
HRESULT CVeyra2DListCtrl::ShowColumnHeader(char show) {
  VEYRA_COM_TRY
  showColumns_ = show != 0;
  placeChildren();
  columnBar_->setVisible(showColumns_);
  buildPool();
  arrange();
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyra2DListCtrl::ShowRowHeader(char show) {
  VEYRA_COM_TRY
  showRows_ = show != 0;
  placeChildren();
  rowBar_->setVisible(showRows_);
  buildPool();
  arrange();
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyra2DListCtrl::AttachColumnItem(I2DListHeaderItem* item) {
  if (!item) return E_POINTER;
  columnBar_->append(item);
  return S_OK;
}

HRESULT CVeyra2DListCtrl::AttachRowItem(I2DListHeaderItem* item) {
  if (!item) return E_POINTER;
  rowBar_->append(item);
  return S_OK;
}

HRESULT CVeyra2DListCtrl::AttachColumnItemAt(I2DListHeaderItem* item, unsigned int at) {
  if (!item) return E_POINTER;
  columnBar_->insert(item, at);
  return S_OK;
}

HRESULT CVeyra2DListCtrl::AttachRowItemAt(I2DListHeaderItem* item, unsigned int at) {
  if (!item) return E_POINTER;
  rowBar_->insert(item, at);
  return S_OK;
}

// The bar's remove() indexes without a check, so both ends are tested here.
HRESULT CVeyra2DListCtrl::RemoveColumnItem(int index) {
  if (index < 0 || index >= columnBar_->count()) return refuse(err::IndexOutOfRange, __LINE__);
  columnBar_->remove(index);
  return S_OK;
}

HRESULT CVeyra2DListCtrl::RemoveRowItem(int index) {
  if (index < 0 || index >= rowBar_->count()) return refuse(err::IndexOutOfRange, __LINE__);
  rowBar_->remove(index);
  return S_OK;
}

// The entry width follows itemW_, which keeps the headings in step with the columns of cells
// beneath.
HRESULT CVeyra2DListCtrl::SetColumnHeaderHeight(int h) {
  VEYRA_COM_TRY
  columnBar_->setEntryHeight(h);
  columnBar_->setEntryWidth(itemW_);
  if (showColumns_) ShowColumnHeader(1);
  arrange();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyra2DListCtrl::SetRowHeaderWidth(int w) {
  VEYRA_COM_TRY
  rowBar_->setEntryWidth(w);
  rowBar_->setEntryHeight(itemH_);
  if (showRows_) ShowRowHeader(1);
  arrange();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyra2DListCtrl::EnableHHeaderDrag(char on) {
  columnBar_->enableDrag(on != 0);
  return S_OK;
}

HRESULT CVeyra2DListCtrl::EnableVHeaderDrag(char on) {
  rowBar_->enableDrag(on != 0);
  return S_OK;
}

// repaint() draws at once, so the picture is current when the call returns; the update() calls
// then queue one more pass for the body and the window.
HRESULT CVeyra2DListCtrl::Update() {
  columnBar_->repaint();
  rowBar_->repaint();
  body_->repaint();
  repaint();
  body_->update();
  update();
  return S_OK;
}

HRESULT CVeyra2DListCtrl::RemoveAllHeaderColumnItems() {
  columnBar_->removeAll();
  update();
  return S_OK;
}

HRESULT CVeyra2DListCtrl::RemoveAllHeaderRowItems() {
  rowBar_->removeAll();
  update();
  return S_OK;
}

// --- messages and keys -------------------------------------------------------------------------

void CVeyra2DListCtrl::onCellLButton(int pos, int keys) {
  // Ctrl and Shift must both be down, on a multiselect list, for the others to stay selected; Ctrl
  // by itself still unselects them. The cell sends this within the press, after its own item has
  // taken the click, hence pos is left out of the loop.
  const bool keepOthers = multiselect_ && (keys & MK_CONTROL) && (keys & MK_SHIFT);
  if (!keepOthers)
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (int(i) != pos) itemCall(items_[i]->Unselect(), items_[i], __LINE__);
  body_->update();
  for (CGridCell* c : cells_) c->update();
  lButton_.fire(unsigned(pos));
}

// An empty list reports unsigned(-1), which is 4294967295, in place of a position. A multiselect
// list keeps its selection on a right click; otherwise everything but the clicked item is
// unselected before the event fires.
void CVeyra2DListCtrl::onCellRButton(int pos) {
  if (items_.empty()) return rButton_.fire(unsigned(-1));
  if (!multiselect_) {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (int(i) != pos) itemCall(items_[i]->Unselect(), items_[i], __LINE__);
    body_->update();
    for (CGridCell* c : cells_) c->update();
  }
  rButton_.fire(unsigned(pos));
}

void CVeyra2DListCtrl::message(ControlMessageEvent& m) {
  const int w = int(m.wParam);
  switch (m.number) {
    case grid_msg::CellLButton: return onCellLButton(w, int(m.lParam));
    case grid_msg::CellRButton: return onCellRButton(w);
    case grid_msg::CellDragStart: return dragging_.fire(unsigned(w));
    case grid_msg::CellDragEnd: return dragFinished_.fire(unsigned(w));
    case grid_msg::CellDropped: return dropped_.fire(unsigned(w));
    // Here wParam holds key flags, not a position, so the event reports the selected item instead.
    case kCellDoubleClick: return dblClk_.fire(unsigned(selection()));
    case kGridHScroll: return scroll(true, w, int(m.lParam));
    case kGridVScroll: return scroll(false, w, int(m.lParam));
    default: return;
  }
}

namespace {
// Must name the same keys as key(): event() consumes whatever is listed here, and a key handled
// there but absent here would not reach it.
bool isOwnKey(int k) {
  switch (k) {
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete: return true;
    default: return false;
  }
}
}  // namespace

// End, Home, the arrows and Delete are the list's own, claimed before any shortcut.
bool CVeyra2DListCtrl::event(QEvent* e) {
  if (auto* m = ControlMessageEvent::numberOf(e) >= 0 ? dynamic_cast<ControlMessageEvent*>(e) : nullptr) {
    VEYRA_HANDLER_TRY
    message(*m);
    VEYRA_HANDLER_CATCH
    return true;
  }
  // Qt offers a key as ShortcutOverride before it looks for shortcuts; accepting that makes the
  // key arrive as a KeyPress. The action waits for the KeyPress, otherwise one stroke would act
  // twice.
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (isOwnKey(k->key())) {
      k->accept();
      if (e->type() == QEvent::KeyPress) {
        VEYRA_HANDLER_TRY
        key(k->key());
        VEYRA_HANDLER_CATCH
      }
      return true;
    }
  }
  return QWidget::event(e);
}

void CVeyra2DListCtrl::deletePressed() {
  const int s = selection();
  if (s < 0) return;
  if (!multiselect_) {
    // The item hears of the key while it is still in the list; removeAt follows if deleting is
    // allowed.
    itemCall(items_[std::size_t(s)]->DeletePressed(), items_[std::size_t(s)], __LINE__);
    if (canDelete_) removeAt(s);
    removed_.fire(unsigned(s));
  } else {
    bool any = false;
    // Runs from the end so that a removal does not shift the positions still to be visited: with 1
    // and 3 selected, 3 goes first and 1 keeps its number.
    for (int i = int(items_.size()) - 1; i >= 0; --i) {
      char selected = 0;
      itemCall(items_[std::size_t(i)]->IsSelected(&selected), items_[std::size_t(i)], __LINE__);
      if (!selected) continue;
      any = true;
      itemCall(items_[std::size_t(i)]->DeletePressed(), items_[std::size_t(i)], __LINE__);
      if (!canDelete_) continue;
      // Fired before removeAt, while i still names the item.
      if (postDeleteOn_) postDelete_.fire(unsigned(i));
      removeAt(i);
    }
    // One event stands for the whole batch, with unsigned(-1) as no single position fits.
    if (any) removed_.fire(unsigned(-1));
  }
  body_->update();
}

bool CVeyra2DListCtrl::key(int qtKey) {
  const int n = int(items_.size()), C = columns_;
  switch (qtKey) {
    case Qt::Key_End:
      if (n >= 1) Select(n - 1);
      return true;
    case Qt::Key_Home:
      if (n >= 1) Select(0);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const int s = selection();
      // Positions run row by row. With 4 columns and 10 items, Up from 5 goes to 1 and Down to 9;
      // Down from 7 would be 11 and is dropped. Left from 4 goes to 3, the end of the row above.
      const int to = qtKey == Qt::Key_Left    ? s - 1
                     : qtKey == Qt::Key_Right ? s + 1
                     : qtKey == Qt::Key_Up    ? s - C
                                              : s + C;
      if (to >= 0 && to < n) Select(to);
      return true;
    }
    case Qt::Key_Delete: deletePressed(); return true;
    default: return false;
  }
}

void CVeyra2DListCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton && items_.empty()) rButton_.fire(unsigned(-1));
}

// Double clicks on a cell arrive as kCellDoubleClick instead; both paths report the selection.
void CVeyra2DListCtrl::mouseDoubleClickEvent(QMouseEvent*) {
  VEYRA_HANDLER_TRY
  dblClk_.fire(unsigned(selection()));
  VEYRA_HANDLER_CATCH
}

// Requests over a cell stop in the cell, so this serves the list's own ground, the body and the
// header bars.
void CVeyra2DListCtrl::contextMenuEvent(QContextMenuEvent* e) {
  VEYRA_HANDLER_TRY
  rButton_.fire(unsigned(selection()));
  VEYRA_HANDLER_CATCH
  e->accept();
}

void CVeyra2DListCtrl::paintEvent(QPaintEvent*) {
  const int t = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QColor face = QColor::fromRgb(RgbFromColorRef(GetSysColor(COLOR_BTNFACE)));
  QPainter p(this);
  drawEdge(p, Rect{0, 0, width(), height()}, EDGE_SUNKEN);
  // The square where the two scroll bars would meet, inside the 2-pixel edge: at 300 by 200 with t
  // = 16 it starts at (282, 182) and ends at the edge.
  p.fillRect(QRect(width() - t - 2, height() - t - 2, t, t), face);
  if (showColumns_ && showRows_) p.fillRect(QRect(2, 2, rowBar_->entryWidth(), columnBar_->entryHeight()), face);
}

}  // namespace veyra::controls::harrowgate
