/*
 * Keeps a vertical list of item objects whose widgets sit on a canvas inside a viewport. Adding a
 * row first checks its height, then hooks the item up, numbers it from 1 and calls layOut and
 * moveRows; deleteAt undoes this and renumbers what follows. rows_ and count_ must change
 * together, as the loops run to count_ and index rows_. The items are given the addresses of
 * count_ and srcId_, so both must stay put while a row exists. Scroll bar actions and the two line
 * timers end in scroll().
 */
#include "list_ctrl.h"

#include <QPalette>
#include <QScrollBar>
#include <QTimer>

#include "error_numbers.h"
#include "framework/out_param.h"
#include "funclib/pixel_maths/colorref.h"
#include "platform/sys_colors.h"
#include "thumb_scroll_bar.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/property_stream.h"

namespace veyra::controls::harrowgate {

VEYRA_REGISTER_CONTROL(CHarrowgateCtrl, CLSID_HarrowgateCtrl, "Harrowgate.HarrowgateCtrl.1",
                       "Harrowgate.HarrowgateCtrl")

namespace {

// A plain child filled with the button face, as the viewport and canvas are.
QWidget* plainChild(QWidget* parent, const char* id) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(id));
  QPalette p = w->palette();
  p.setColor(QPalette::Window, QColor::fromRgb(RgbFromColorRef(GetSysColor(COLOR_BTNFACE))));
  w->setPalette(p);
  w->setAutoFillBackground(true);
  w->setFont(parent->font());
  return w;
}

QTimer* timer(QObject* parent, const char* id, int ms) {
  auto* t = new QTimer(parent);
  t->setObjectName(QString::fromLatin1(id));
  t->setInterval(ms);
  return t;
}

}  // namespace

CHarrowgateCtrl::CHarrowgateCtrl(QWidget* parent) : QWidget(parent) {
  setAcceptDrops(true);
  dropRegistered_ = true;
  if (parent) setFont(parent->font());
  bar_ = new ThumbScrollBar(Qt::Vertical, this);
  bar_->setObjectName(QStringLiteral("1234"));
  bar_->hide();
  showScrollState(*bar_, scroll_);
  // Qt emits this before value() changes, so the new place is read from sliderPosition().
  QObject::connect(bar_, &QAbstractSlider::actionTriggered, bar_, [this](int action) {
    const int code = scrollCodeOfAction(action);
    // A tracking action while the slider is not held down has no release to follow, so it is
    // handled as the final position.
    if (code == SB_THUMBTRACK && !bar_->isSliderDown()) return scroll(SB_THUMBPOSITION, bar_->sliderPosition());
    if (code >= 0) scroll(code, bar_->sliderPosition());
  });
  viewport_ = plainChild(this, "201");
  canvas_ = plainChild(viewport_, "202");
  // Leaves 2 pixels for the frame on each side: 100 wide gives 96, and the clamp keeps a tiny
  // control from asking for a negative size.
  viewport_->setGeometry(2, 2, std::max(width() - 4, 0), std::max(height() - 4, 0));
  canvas_->setGeometry(0, 0, 0, 0);
  setMouseTracking(true);
  // Both cover the control, so their mouse events come back to it through the filter; without
  // tracking, moves with no button down would not be seen.
  for (QWidget* ground : {viewport_, canvas_}) {
    ground->setMouseTracking(true);
    ground->installEventFilter(this);
  }
  rows_.reserve(20);
  leaveTimer_ = timer(this, "2", 100);
  QObject::connect(leaveTimer_, &QTimer::timeout, this, [this] { pollLeave(); });
  upTimer_ = timer(this, "3453", 500);
  downTimer_ = timer(this, "3454", 500);
  QObject::connect(upTimer_, &QTimer::timeout, this, [this] { scroll(SB_LINEUP); });
  QObject::connect(downTimer_, &QTimer::timeout, this, [this] { scroll(SB_LINEDOWN); });
}

// Tear-down in the body, while the canvas still exists: each row is killed (its widget
// detached) before Qt would delete the canvas's children.
CHarrowgateCtrl::~CHarrowgateCtrl() {
  if (dropRegistered_) {
    RevokeDragDrop();
    dropRegistered_ = false;
  }
  // A first pass over the rows before the first is killed. deleteAt calls ReleaseAllComPointer
  // once more per row, so an item must bear the second call.
  for (Row& r : rows_) r.item->ReleaseAllComPointer();
  for (int n = count_; n > 0; --n) deleteAt(0);
  srcItem_.Reset();
  customSrc_.Reset();
}

// Reports a failed item call with the item as its source and the caller's line, which is why
// callers pass __LINE__.
HRESULT CHarrowgateCtrl::itemCall(HRESULT hr, IUnknown* item, int line) {
  if (FAILED(hr)) MakeException(hr, item, VEYRA_SOURCE_FILE, line);
  return hr;
}

// --- properties -------------------------------------------------------------------------

HRESULT CHarrowgateCtrl::get_Frame3D(long* out) { return putOrPointer(out, frame3D_); }
HRESULT CHarrowgateCtrl::get_DragDrop(long* out) { return putOrPointer(out, dragDrop_); }
HRESULT CHarrowgateCtrl::get_MultiSelect(long* out) { return putOrPointer(out, multiSelect_); }
HRESULT CHarrowgateCtrl::GetNrOfItems(long* out) { return putOrPointer(out, count_); }
HRESULT CHarrowgateCtrl::GetCurSel(long* out) { return putOrPointer(out, selection_); }
HRESULT CHarrowgateCtrl::GetEnableControl(long* out) { return putOrPointer(out, enable_); }
HRESULT CHarrowgateCtrl::GetAddDisplayMode(long* out) { return putOrPointer(out, addDisplayMode_); }
HRESULT CHarrowgateCtrl::get_EnableDragDrop(long* out) { return putOrPointer(out, dropRegistered_ ? 1 : 0); }
HRESULT CHarrowgateCtrl::get_EnableAutoScroll(long* out) { return putOrPointer(out, autoScroll_); }
HRESULT CHarrowgateCtrl::IsDropFocusVisible(long* out) { return putOrPointer(out, dropFocusVisible_); }

HRESULT CHarrowgateCtrl::put_Frame3D(long v) {
  frame3D_ = v;
  return S_OK;
}
HRESULT CHarrowgateCtrl::put_DragDrop(long v) {
  dragDrop_ = v;
  return S_OK;
}
HRESULT CHarrowgateCtrl::put_MultiSelect(long v) {
  multiSelect_ = v;
  return S_OK;
}
HRESULT CHarrowgateCtrl::put_EnableAutoScroll(long v) {
  autoScroll_ = v;
  return S_OK;
}
HRESULT CHarrowgateCtrl::get_ColorFocus(short* out) { return putOrPointer(out, colorFocus_); }
HRESULT CHarrowgateCtrl::put_ColorFocus(short v) {
  colorFocus_ = v;
  return S_OK;
}
// Flag and widget state move together, as the destructor goes by the flag to decide on
// RevokeDragDrop. Reading back gives 1 for a nonzero v, not v itself.
HRESULT CHarrowgateCtrl::put_EnableDragDrop(long v) {
  dropRegistered_ = v != 0;
  setAcceptDrops(dropRegistered_);
  return S_OK;
}
HRESULT CHarrowgateCtrl::SetHarrowgateType(_EHarrowgateType type) {
  kind_ = type;
  return S_OK;
}
HRESULT CHarrowgateCtrl::SetDropable(long dropable, long onlyCopy) {
  dropable_ = dropable;
  onlyCopy_ = onlyCopy;
  return S_OK;
}
HRESULT CHarrowgateCtrl::SetVisibleDropFocus(long show) {
  dropFocusVisible_ = show;
  return S_OK;
}

// Each row gets the value in order; the first that fails ends it (the stored value stays).
#define VEYRA_PASS_ON(name, field, call)                                                              \
  HRESULT CHarrowgateCtrl::name(long v) {                                                             \
    VEYRA_COM_TRY                                                                                     \
    field = v;                                                                                        \
    for (int i = 0; i < count_; ++i) itemCall(rows_[i].item->call(v), rows_[i].item.Get(), __LINE__); \
    return S_OK;                                                                                      \
    VEYRA_COM_CATCH(*this)                                                                            \
  }
VEYRA_PASS_ON(SetEnableControl, enable_, SetEnableItem)
VEYRA_PASS_ON(LockControl, lock_, LockItem)
VEYRA_PASS_ON(SetAddDisplayMode, addDisplayMode_, SetAddDisplayMode)
#undef VEYRA_PASS_ON

HRESULT CHarrowgateCtrl::RemoveAllDropFocus() {
  VEYRA_COM_TRY
  for (int i = 0; i < count_; ++i) itemCall(rows_[i].item->SetDropFocus(0, 0), rows_[i].item.Get(), __LINE__);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CHarrowgateCtrl::DeleteAllMarkedItems() {
  VEYRA_COM_TRY
  for (int i = count_ - 1; i >= 0; --i) {
    long marked = 0;
    itemCall(rows_[i].item->GetMarkForDeleteItem(&marked), rows_[i].item.Get(), __LINE__);
    // Deletion is queued, highest index first. With 1 and 4 marked, 4 is posted before 1, so
    // handling it leaves 1 in place; the other way round, 4 would have become 3 by its turn.
    if (marked) ControlMessageEvent::post(this, harrowgate_msg::DeleteItem, unsigned(i));
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CHarrowgateCtrl::IsItemVisible(long pos, long* out) {
  if (!out) return E_POINTER;
  // Both rectangles go to screen coordinates, since the canvas is a child of the viewport and its
  // own geometry is not relative to the control.
  const QRect a(mapToGlobal(QPoint(0, 0)), size());
  const QRect c(canvas_->mapToGlobal(QPoint(0, 0)), canvas_->size());
  *out = rowVisible(pos, count_, rowHeight_, a, c) ? 1 : 0;
  return S_OK;
}

HRESULT CHarrowgateCtrl::UpdateUI() {
  update();
  viewport_->update();
  canvas_->update();
  return S_OK;
}

HRESULT CHarrowgateCtrl::ReDraw() {
  viewport_->update();
  if (parentWidget()) parentWidget()->update();
  return S_OK;
}

HRESULT CHarrowgateCtrl::GetHWND(QWidget** out) { return putOrPointer(out, this); }

HRESULT CHarrowgateCtrl::SetCustomSrc(ICustomHarrowgateCtrl* src) {
  customSrc_ = src;
  return S_OK;
}
// The temporary copy takes a reference and Detach passes it to the caller, who must release it;
// the member keeps its own.
HRESULT CHarrowgateCtrl::GetCustomSrc(ICustomHarrowgateCtrl** out) {
  if (!out) return E_POINTER;
  *out = ComPtr<ICustomHarrowgateCtrl>(customSrc_).Detach();
  return S_OK;
}
HRESULT CHarrowgateCtrl::SetSrcItem(IScrollContainerItem* item) {
  srcItem_ = item;
  return S_OK;
}
HRESULT CHarrowgateCtrl::GetSrcItem(IScrollContainerItem** out) {
  if (!out) return E_POINTER;
  *out = ComPtr<IScrollContainerItem>(srcItem_).Detach();
  return S_OK;
}
HRESULT CHarrowgateCtrl::SendRemoveItemEvent(unsigned int data) {
  itemRemove_.fire(data);
  return S_OK;
}

HRESULT CHarrowgateCtrl::saveProperties(QDataStream& out) {
  VEYRA_COM_TRY
  PropertyWriter w(out, size());
  // loadProperties reads in this order: frame, drag, multi, after the size.
  w << int(frame3D_) << int(dragDrop_) << int(multiSelect_);
  return w.ok() ? S_OK : E_FAIL;
  VEYRA_COM_CATCH(*this)
}

HRESULT CHarrowgateCtrl::loadProperties(QDataStream& in) {
  VEYRA_COM_TRY
  PropertyReader r(in);
  const int frame = r.next(), drag = r.next(), multi = r.next();  // whole before any is set
  resize(r.extent());
  put_Frame3D(frame);
  put_DragDrop(drag);
  put_MultiSelect(multi);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// --- rows ------------------------------------------------------------------------------

bool CHarrowgateCtrl::takeHeight(IScrollContainerItem* item) {
  int h = 0;
  itemCall(item->GetHeight(&h), item, __LINE__);
  // Every row shares one height, which the visibility test divides by.
  if (h <= 0) return false;
  rowHeight_ = h;
  return true;
}

void CHarrowgateCtrl::adopt(IScrollContainerItem* item, int number) {
  itemCall(item->SetCustomInterface(this), item, __LINE__);
  itemCall(item->SetItemParent(canvas_), item, __LINE__);
  // The address goes over, not the number, so a later change of count_ can be read without another
  // call.
  itemCall(item->SetNrOfItems(&count_), item, __LINE__);
  itemCall(item->SetSrcID(&srcId_), item, __LINE__);
  itemCall(item->SetItemID(unsigned(number)), item, __LINE__);
}

void CHarrowgateCtrl::registerRow(Row& row, bool registerIt) {
  QWidget* w = nullptr;
  QWidget* target = nullptr;
  itemCall(row.item->GetHWND(&w), row.item.Get(), __LINE__);
  itemCall(row.item->GetDropTarget(&target), row.item.Get(), __LINE__);
  row.widget = w;
  if (w) w->installEventFilter(this);
  if (registerIt && target) {
    target->setAcceptDrops(true);
    row.registered = true;
  }
}

void CHarrowgateCtrl::unregisterRow(Row& row) {
  if (!row.registered) return;
  QWidget* target = nullptr;
  if (SUCCEEDED(row.item->GetDropTarget(&target)) && target) target->setAcceptDrops(false);
  row.registered = false;
}

HRESULT CHarrowgateCtrl::AddItem(IScrollContainerItem* item, long registerItem) {
  VEYRA_COM_TRY
  if (!item) return E_POINTER;
  const ComPtr<IScrollContainerItem> hold(item);
  // Tested before anything changes, so a refused item leaves marks and rows untouched.
  if (!takeHeight(item)) {
    AddError(err::ValueOutOfKind, __LINE__, VEYRA_SOURCE_FILE);
    return E_INVALIDARG;
  }
  clearAllMarks();
  rows_.push_back({hold, false, {}});
  // Only the height may fail an append.
  item->SetCustomInterface(this);
  item->SetItemParent(canvas_);
  item->SetNrOfItems(&count_);
  item->SetSrcID(&srcId_);
  // Numbers start at 1 and count_ is raised after this, so the first row gets 0 + 1 = 1.
  item->SetItemID(unsigned(count_ + 1));
  ++count_;
  const int w = layOut();
  registerRow(rows_.back(), registerItem != 0);
  moveRows(w);
  canvas_->update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CHarrowgateCtrl::AddItems(IScrollContainerItem**, long) { return S_OK; }
HRESULT CHarrowgateCtrl::DeleteItems(unsigned int*) { return S_OK; }

HRESULT CHarrowgateCtrl::AddItemAt(IScrollContainerItem* item, unsigned int pos, long registerItem) {
  VEYRA_COM_TRY
  if (!item) return E_POINTER;
  // pos equal to count_ is allowed and puts the item last.
  if (pos > unsigned(count_)) {
    AddError(err::IndexOutOfRange, __LINE__, VEYRA_SOURCE_FILE);
    return E_INVALIDARG;
  }
  const ComPtr<IScrollContainerItem> hold(item);
  if (!takeHeight(item)) {
    AddError(err::ValueOutOfKind, __LINE__, VEYRA_SOURCE_FILE);
    return E_INVALIDARG;
  }
  clearAllMarks();
  rows_.push_back({hold, false, {}});
  adopt(item, count_ + 1);
  ++count_;
  const int w = layOut();
  registerRow(rows_.back(), registerItem != 0);
  // A copy rather than a reference, which pop_back would leave dangling; it also holds the item
  // while it is out of the vector.
  Row moved = rows_.back();
  rows_.pop_back();
  rows_.insert(rows_.begin() + pos, moved);
  moveRows(w);
  // Inserting at 1 into four rows: the new item came in as number 5 and becomes 2 here, while the
  // old 2 to 4 become 3 to 5.
  for (int i = 0; i < count_; ++i) itemCall(rows_[i].item->SetItemID(unsigned(i + 1)), rows_[i].item.Get(), __LINE__);
  repaint();
  canvas_->update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CHarrowgateCtrl::deleteAt(unsigned int pos) {
  // A position past the end is passed over in silence, so DeleteItem answers S_OK for it while
  // GetItem refuses.
  if (pos >= unsigned(count_)) return;
  // The copy keeps a reference, so the item outlives its place in rows_ until this function ends.
  Row row = rows_[pos];
  if (srcItem_ && srcItem_.Get() == row.item.Get()) srcItem_.Reset();
  unregisterRow(row);
  // The filter comes off before KillItem, after which the widget pointer is not used.
  if (row.widget) row.widget->removeEventFilter(this);
  row.item->ReleaseAllComPointer();
  row.item->KillItem();
  rows_.erase(rows_.begin() + pos);
  --count_;
  // Rows before pos keep their numbers: deleting index 1 of four turns numbers 3 and 4 into 2 and
  // 3.
  for (int i = int(pos); i < count_; ++i) rows_[i].item->SetItemID(unsigned(i + 1));
  moveRows(layOut());
  viewport_->update();  // the strip the row left is the viewport's ground again
}

HRESULT CHarrowgateCtrl::DeleteItem(unsigned int pos) {
  VEYRA_COM_TRY
  deleteAt(pos);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// On success the caller gets a reference of its own, as in GetCustomSrc; on a refused position
// *out is null.
HRESULT CHarrowgateCtrl::GetItem(unsigned int pos, IScrollContainerItem** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (pos >= unsigned(count_)) {
    AddError(err::IndexOutOfRange, __LINE__, VEYRA_SOURCE_FILE);
    return E_INVALIDARG;
  }
  *out = ComPtr<IScrollContainerItem>(rows_[pos].item).Detach();
  return S_OK;
}

// Makes the same calls as RemoveAllDropFocus but ignores their results, so a failing row cannot
// stop an add.
void CHarrowgateCtrl::clearAllMarks() {
  for (int i = 0; i < count_; ++i) rows_[i].item->SetDropFocus(0, 0);
}

}  // namespace veyra::controls::harrowgate
