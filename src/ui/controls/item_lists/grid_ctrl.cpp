/*
 * Shows a host's items through a pool of reused cells and keeps the scroll and header bars in step
 * with them. Changes to the items, the columns or the item size end in arrange(), which hands the
 * held state to arrangeGrid, takes back columns, width and scroll states, and binds the cells. The
 * pool depends on the body and the item size, so a resize and SetItemDimension call buildPool
 * first. Items are held as plain pointers and ended by the list, after their cells have let them
 * go.
 */
#include "grid_ctrl.h"

#include <QScrollBar>
#include <QStyle>

#include "error_numbers.h"
#include "framework/out_param.h"
#include "grid_parts.h"
#include "thumb_scroll_bar.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::harrowgate {

VEYRA_REGISTER_CONTROL(CVeyra2DListCtrl, CLSID_Veyra2DListCtrl, "Harrowgate.Veyra2DListCtrl.1",
                       "Harrowgate.Veyra2DListCtrl")

namespace {

QScrollBar* scrollBar(QWidget* parent, Qt::Orientation o, const char* id) {
  auto* bar = new ThumbScrollBar(o, parent);
  bar->setObjectName(QString::fromLatin1(id));
  return bar;
}

}  // namespace

CVeyra2DListCtrl::CVeyra2DListCtrl(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  vBar_ = scrollBar(this, Qt::Vertical, "114");
  hBar_ = scrollBar(this, Qt::Horizontal, "115");
  for (QScrollBar* bar : {vBar_, hBar_}) {
    const bool horizontal = bar == hBar_;
    // actionTriggered comes before the bar takes its new value, so the position wanted is read
    // from sliderPosition. An action without a scroll code gives a negative number and is passed
    // over.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, horizontal](int action) {
      int code = scrollCodeOfAction(action);
      if (code == SB_THUMBTRACK && !bar->isSliderDown()) code = SB_THUMBPOSITION;  // the thumb's release
      if (code >= 0) scroll(horizontal, code, bar->sliderPosition());
    });
  }
  body_ = new CGridBody(this);
  columnBar_ = new CGridHeaderBar(Qt::Horizontal, this, "200");
  rowBar_ = new CGridHeaderBar(Qt::Vertical, this, "201");
  // Has to come before the lines below: the pages are read from the bars' sizes and the pool from
  // the body's.
  placeChildren();
  // First values only; once there are items, arrange() replaces both states with figures taken
  // from the body.
  h_.page = hBar_->width() + 1;
  v_.page = vBar_->height() + 1;
  showScrollState(*hBar_, h_);
  showScrollState(*vBar_, v_);
  buildPool();
}

// Tear-down in the body: the cells let their items go before the items are killed, and the
// header bars kill their entries while the list still stands.
CVeyra2DListCtrl::~CVeyra2DListCtrl() {
  for (CGridCell* c : cells_) delete c;
  cells_.clear();
  std::vector<I2DItem*> gone;
  // The member is emptied before the first item is ended, so a call that comes back into the list
  // meanwhile finds no ended item in it.
  gone.swap(items_);
  for (I2DItem* item : gone) endItem(item);
  delete columnBar_;
  delete rowBar_;
}

// Records the error under the caller's line and gives the result to return, so a check can refuse
// in one statement.
HRESULT CVeyra2DListCtrl::refuse(int errNumber, int line) {
  AddError(errNumber, line, VEYRA_SOURCE_FILE);
  return E_INVALIDARG;
}

void CVeyra2DListCtrl::itemCall(HRESULT hr, IUnknown* item, int line) {
  if (FAILED(hr)) MakeException(hr, item, VEYRA_SOURCE_FILE, line);
}

int CVeyra2DListCtrl::bodyLeft() const { return showRows_ ? rowBar_->entryWidth() + 2 : 2; }
int CVeyra2DListCtrl::bodyTop() const { return showColumns_ ? columnBar_->entryHeight() + 2 : 2; }

void CVeyra2DListCtrl::placeChildren() {
  // At a width of 400 with bars 16 thick and no row header, the body starts at 2 and is 380 wide,
  // up to the vertical bar at 382. The lengths are held at 0 when the widget is smaller than its
  // bars.
  const int t = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int W = width(), H = height(), L0 = bodyLeft(), T0 = bodyTop();
  vBar_->setGeometry(W - t - 2, 2, t, std::max(H - t - 2, 0));
  hBar_->setGeometry(2, H - t - 2, std::max(W - t - 2, 0), t);
  body_->setGeometry(L0, T0, std::max(W - t - 2 - L0, 0), std::max(H - t - 2 - T0, 0));
  columnBar_->setGeometry(L0, 2, std::max(W - t - 2 - L0, 0), std::max(T0 - 2, 0));
  rowBar_->setGeometry(2, T0, std::max(L0 - 2, 0), std::max(H - t - 2 - T0, 0));
}

// The pool takes the body's shape; its cells are made when items are bound to them
// (makeCells), so that an empty list makes no widget: a list emptied while its window goes (a
// dialog's end inside the destruction of a main window, a floating bar) would otherwise make
// windows among ancestors Qt is tearing down, which ends the program with SIGSEGV.
void CVeyra2DListCtrl::buildPool() {
  for (CGridCell* c : cells_) delete c;
  cells_.clear();
  pool_ = gridPool(body_->width(), body_->height(), itemW_, itemH_);
}

// Makes only the cells that are still absent, so calling it on every arrangement costs nothing
// once the pool is full. The index given to a cell is its place in the arrangement's cells.
void CVeyra2DListCtrl::makeCells() {
  cells_.reserve(std::size_t(pool_.size()));
  for (int i = int(cells_.size()); i < pool_.size(); ++i) cells_.push_back(new CGridCell(body_, i));
}

void CVeyra2DListCtrl::arrange() {
  GridInput in;
  in.Wb = body_->width();
  in.Hb = body_->height();
  in.itemW = itemW_;
  in.itemH = itemH_;
  in.columns = columns_;
  in.count = int(items_.size());
  in.autoStretch = autoStretch_;
  in.autoArrange = autoArrange_;
  in.hpos = h_.pos;
  in.vpos = v_.pos;
  in.pool = pool_;
  const GridArrangement a = arrangeGrid(in);
  // Leaves before anything is taken over: with no items the columns, the width and the scroll
  // positions stay as they are and no cell is made.
  if (items_.empty()) return;
  makeCells();
  // The computed columns and width replace the set ones, so they remain after auto-arrange or
  // stretching is switched off.
  columns_ = short(a.columns);
  itemW_ = short(a.itemW);
  h_ = a.h;
  v_ = a.v;
  showScrollState(*hBar_, h_);
  showScrollState(*vBar_, v_);
  for (std::size_t i = 0; i < cells_.size() && i < a.cells.size(); ++i) {
    CGridCell* cell = cells_[i];
    const CellPlace& p = a.cells[i];
    if (p.item < 0) {
      // The cell drops its item before it is hidden, so a hidden cell holds no pointer to an item
      // that may be ended later.
      cell->bind(nullptr, -1);
      if (!cell->isHidden()) cell->hide();
      continue;
    }
    const QRect place(p.x, p.y, itemW_, itemH_);
    if (cell->geometry() != place) cell->setGeometry(place);
    cell->bind(items_[std::size_t(p.item)], p.item);  // repaints when the item changes
    if (cell->isHidden()) cell->show();
  }
  columnBar_->setScrollOffset(h_.pos);
  rowBar_->setScrollOffset(v_.pos);
}

void CVeyra2DListCtrl::resizeEvent(QResizeEvent*) {
  // The order matters: the pool is computed from the body's new size, and the arrangement from the
  // new pool.
  placeChildren();
  buildPool();
  arrange();
  update();
}

void CVeyra2DListCtrl::scroll(bool horizontal, int code, int thumb) {
  ScrollState& s = horizontal ? h_ : v_;
  int to = 0;
  if (!gridScrollTarget(code, s, horizontal ? itemW_ : itemH_, thumb, &to)) return;
  // s refers to h_ or v_, so arrange() reads this position and writes the clamped one back into
  // it.
  s.pos = to;
  arrange();
  // arrange() returns early on an empty list without touching the bars, so the position is shown
  // here as well.
  showScrollState(horizontal ? *hBar_ : *vBar_, s);
}

// --- properties -------------------------------------------------------------------------

HRESULT CVeyra2DListCtrl::get_Columns(short* out) { return putOrPointer(out, columns_); }

HRESULT CVeyra2DListCtrl::put_Columns(short v) {
  VEYRA_COM_TRY
  // The arrangement, Rows and the keys divide by the columns.
  if (v < 1) return refuse(err::ValueOutOfKind, __LINE__);
  columns_ = v;
  arrange();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyra2DListCtrl::get_Rows(short* out) {
  if (!out) return E_POINTER;
  // Rounded up: 23 items in 10 columns make 3 rows.
  const int n = int(items_.size());
  *out = short(n == 0 ? 0 : n <= columns_ ? 1 : (n + columns_ - 1) / columns_);
  return S_OK;
}

// The number given is not used, since the rows follow from the items and the columns; the call
// just arranges again.
HRESULT CVeyra2DListCtrl::put_Rows(short) {
  VEYRA_COM_TRY
  arrange();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyra2DListCtrl::GetNrOfItems(short* out) {
  if (!out) return E_POINTER;
  *out = short(items_.size());
  return S_OK;
}

HRESULT CVeyra2DListCtrl::GetItemDimension(short* w, short* h) {
  VEYRA_COM_TRY
  if (!w || !h) return E_POINTER;
  *w = itemW_;
  *h = itemH_;
  arrange();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The column bar's entries are as wide as the cells, the row bar's as high.
HRESULT CVeyra2DListCtrl::SetItemDimension(short w, short h) {
  VEYRA_COM_TRY
  if (w < 1 || h < 1) return refuse(err::ValueOutOfKind, __LINE__);
  itemW_ = w;
  itemH_ = h;
  columnBar_->setEntryWidth(w);
  rowBar_->setEntryHeight(h);
  buildPool();
  arrange();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The pool and the arrangement are redone only when such a flag is switched on. Switching it off
// keeps the grid as it stands until the next arrangement.
#define VEYRA_FLAG(name, field, rebuild)    \
  HRESULT CVeyra2DListCtrl::name(char on) { \
    VEYRA_COM_TRY                           \
    field = on != 0;                        \
    if (rebuild && field) {                 \
      buildPool();                          \
      arrange();                            \
      update();                             \
    }                                       \
    return S_OK;                            \
    VEYRA_COM_CATCH(*this)                  \
  }
VEYRA_FLAG(ItemsCanBeDeleted, canDelete_, false)
VEYRA_FLAG(EnableMultiselectMode, multiselect_, false)
VEYRA_FLAG(EnablePostDelete, postDeleteOn_, false)
VEYRA_FLAG(EnableAutoArrange, autoArrange_, true)
VEYRA_FLAG(EnableAutoStretching, autoStretch_, true)
#undef VEYRA_FLAG

// --- items ------------------------------------------------------------------------------

HRESULT CVeyra2DListCtrl::GetItem(unsigned int pos, I2DItem** out) {
  // The pointer handed out is the stored one, with no reference added here.
  if (!out) return E_POINTER;
  *out = nullptr;
  if (pos >= items_.size()) return refuse(err::IndexOutOfRange, __LINE__);
  *out = items_[pos];
  return S_OK;
}

HRESULT CVeyra2DListCtrl::AddItems(I2DItem** items, int n) {
  VEYRA_COM_TRY
  if (n > 0 && !items) return E_POINTER;
  // The whole array is checked before anything is inserted, so one null entry leaves the list
  // unchanged. A negative n adds nothing.
  for (int i = 0; i < n; ++i)
    if (!items[i]) return E_POINTER;
  items_.insert(items_.end(), items, items + std::max(n, 0));
  arrange();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyra2DListCtrl::InsertItem(I2DItem* item, int where) {
  VEYRA_COM_TRY
  if (!item) return E_POINTER;
  // A position equal to the item count is allowed and appends.
  if (where < 0 || std::size_t(where) > items_.size()) return refuse(err::IndexOutOfRange, __LINE__);
  items_.insert(items_.begin() + where, item);
  arrange();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVeyra2DListCtrl::unbindCellsOf(int index) {
  for (CGridCell* c : cells_)
    if (c->position() == index) {
      c->bind(nullptr, -1);
      c->hide();
    }
}

// The cell lets go first, then the item leaves the list, and only then is it ended. The item that
// followed now has the same index and, outside multiselect mode, becomes selected; removing the
// last item selects nothing.
void CVeyra2DListCtrl::removeAt(int index) {
  unbindCellsOf(index);
  I2DItem* item = items_[std::size_t(index)];
  items_.erase(items_.begin() + index);
  endItem(item);
  arrange();
  if (!multiselect_ && std::size_t(index) < items_.size()) Select(index);
}

HRESULT CVeyra2DListCtrl::DeleteItem(int index) {
  VEYRA_COM_TRY
  if (index < 0 || std::size_t(index) >= items_.size()) return refuse(err::IndexOutOfRange, __LINE__);
  removeAt(index);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyra2DListCtrl::Clear() {
  VEYRA_COM_TRY
  for (CGridCell* c : cells_) {
    c->bind(nullptr, -1);
    c->hide();
  }
  std::vector<I2DItem*> gone;
  gone.swap(items_);
  for (I2DItem* item : gone) endItem(item);
  // Reset by hand, because arrange() on an empty list changes neither the positions nor the bars.
  h_.pos = v_.pos = 0;
  showScrollState(*hBar_, h_);
  showScrollState(*vBar_, v_);
  buildPool();
  arrange();
  update();
  body_->update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The items themselves hold the selected state, so they are asked in order. With several selected,
// the first counts; with none, the answer is -1.
int CVeyra2DListCtrl::selection() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    char selected = 0;
    itemCall(items_[i]->IsSelected(&selected), items_[i], __LINE__);
    if (selected) return int(i);
  }
  return -1;
}

HRESULT CVeyra2DListCtrl::GetSelection(int* out) {
  VEYRA_COM_TRY
  if (!out) return E_POINTER;
  *out = selection();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// False also when no cell shows the item at all, which is how Select learns that it has to scroll.
bool CVeyra2DListCtrl::fullyShown(int index) const {
  for (const CGridCell* c : cells_)
    if (c->position() == index && c->isVisibleTo(body_)) return body_->rect().contains(c->geometry());
  return false;
}

HRESULT CVeyra2DListCtrl::Select(int index) {
  VEYRA_COM_TRY
  if (index < 0 || std::size_t(index) >= items_.size()) return refuse(err::IndexOutOfRange, __LINE__);
  // Read before the loop below changes the items, as the scroll steps start from the old
  // selection. The steps are posted, so they run after this call has set the new one.
  const int o = selection();
  if (!fullyShown(index))
    for (const GridScrollStep& s : selectionScroll(o, index, columns_, itemW_, itemH_, h_.page, v_.page))
      ControlMessageEvent::post(this, s.horizontal ? kGridHScroll : kGridVScroll, std::uintptr_t(s.code), s.thumb);
  // Unselects all the other items, in multiselect mode too.
  for (std::size_t i = 0; i < items_.size(); ++i)
    itemCall(int(i) == index ? items_[i]->Select() : items_[i]->Unselect(), items_[i], __LINE__);
  body_->update();
  for (CGridCell* c : cells_) c->update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::controls::harrowgate
