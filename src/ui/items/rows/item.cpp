// The row base: its interface, life and observers.
#include "item.h"

#include <QByteArray>
#include <QMetaObject>
#include <QMimeData>
#include <QThread>

#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::items {

using controls::ControlMessageEvent;

// Calls of a row that KillItem ended fail.
#define VEYRA_ITEM_ALIVE \
  if (killed_) return E_FAIL

CItem::CItem(int height, unsigned char option, QWidget* notify)
    : CObserverImpl<CItem>(true), height_(height), notify_(notify), option_(option) {
  // Qt no longer clears the background before painting, so a row's paintEvent has to fill its
  // whole area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // the hover and the shade under the cursor follow moves without a button
}

CItem::~CItem() {
  // A row deleted without its release would leave the observer service calling it.
  if (!released_) {
    unwatchAll();
    pattern_.Reset();
    released_ = true;
  }
}

// Concrete rows call this from their own destructors, because onReleaseAllComPointer is virtual
// and no longer reaches them once ~CItem runs.
void CItem::ensureReleased() {
  if (!released_) ReleaseAllComPointer();
}

HRESULT CItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Each cast selects the matching base subobject, whose address can differ from this. IUnknown is
  // answered through IScrollContainerItem because several bases could supply it, and the same
  // pointer must come back each time. No reference is added, since rows are not counted.
  if (riid == iid_of<IUnknown>() || riid == iid_of<IScrollContainerItem>())
    *ppv = static_cast<IScrollContainerItem*>(this);
  else if (riid == iid_of<IQVError>())
    *ppv = static_cast<IQVError*>(this);
  else if (riid == iid_of<IObserving>())
    *ppv = static_cast<IObserving*>(this);
  else if (riid == iid_of<IObserverSink>())
    *ppv = static_cast<IObserverSink*>(this);
  else
    return E_NOINTERFACE;
  return S_OK;
}

void CItem::createItemWindow(QWidget* parent, int windowId) {
  setParent(parent);
  setObjectName(QString::number(windowId));
  setGeometry(0, 0, 0, 0);
  // setParent hides a widget, so show has to follow it. The row has no area until MoveItem places
  // it, and onInitItem finds the parent already set.
  show();
  onInitItem();
}

// ---- IScrollContainerItem

HRESULT CItem::GetHeight(int* out) { return putOrPointer(out, height_); }

HRESULT CItem::MoveItem(int x, int y, int w, int h) {
  VEYRA_ITEM_ALIVE;
  setGeometry(x, y, w, h);
  update();
  return S_OK;
}

HRESULT CItem::InvalidateItem() {
  VEYRA_ITEM_ALIVE;
  update();
  return S_OK;
}

HRESULT CItem::SetItemParent(QWidget* parent) {
  VEYRA_ITEM_ALIVE;
  // setParent hides the row, so its state is saved first. isHidden looks at the row's own flag: a
  // row under an invisible parent still counts as shown and is shown again.
  const bool shown = !isHidden();
  setParent(parent);
  if (shown) show();
  return S_OK;
}

HRESULT CItem::GetNrOfItems(int** out) { return putOrPointer(out, count_); }

HRESULT CItem::SetNrOfItems(int* count) {
  VEYRA_ITEM_ALIVE;
  // The pointer is kept, not the number, so the owner's variable must stay alive until it is
  // replaced or KillItem clears it.
  count_ = count;
  return S_OK;
}

HRESULT CItem::SetSrcID(int* cell) {
  VEYRA_ITEM_ALIVE;
  srcId_ = cell;
  return S_OK;
}

HRESULT CItem::GetSrcID(int** out) { return putOrPointer(out, srcId_); }

HRESULT CItem::SetItemID(unsigned int id) {
  VEYRA_ITEM_ALIVE;
  id_ = id;
  return S_OK;
}

HRESULT CItem::GetItemID(unsigned int* out) { return putOrPointer(out, id_); }

HRESULT CItem::KillItem() {
  if (killed_) return S_OK;
  // The release runs while killed_ is still false, so the hook of a concrete row can still send
  // messages.
  ensureReleased();
  // Set before hide, so events caused by hiding the row can no longer send messages to the list,
  // host or notify window.
  killed_ = true;
  count_ = srcId_ = nullptr;
  list_.Reset();
  setAcceptDrops(false);
  hide();
  deleteLater();
  return S_OK;
}

HRESULT CItem::GetHWND(QWidget** out) {
  if (!out) return E_POINTER;
  *out = killed_ ? nullptr : this;
  return killed_ ? E_FAIL : S_OK;
}

HRESULT CItem::GetHWNDPointer(QWidget** out) { return GetHWND(out); }

HRESULT CItem::GetDropTarget(QWidget** out) { return GetHWND(out); }

HRESULT CItem::SetCustomInterface(ICustomHarrowgateCtrl* list) {
  VEYRA_ITEM_ALIVE;
  list_ = ComPtr<ICustomHarrowgateCtrl>(list);
  return S_OK;
}

HRESULT CItem::GetCustomInterface(ICustomHarrowgateCtrl** out) {
  // Here the list is lent without an added reference, unlike GetPattern, whose caller must release
  // what it gets.
  if (!out) return E_POINTER;
  *out = list_.Get();
  return S_OK;
}

HRESULT CItem::SetDragable(long on) {
  VEYRA_ITEM_ALIVE;
  draggable_ = on != 0;
  return S_OK;
}

HRESULT CItem::GetDragable(long* out) { return putOrPointer(out, draggable_); }

HRESULT CItem::SetDropable(long dropable, long onlyCopy) {
  VEYRA_ITEM_ALIVE;
  droppable_ = dropable != 0;
  onlyCopy_ = onlyCopy != 0;
  return S_OK;
}

HRESULT CItem::GetDropable(long* out) { return putOrPointer(out, droppable_); }

HRESULT CItem::SetDropFocus(long show, long upper) {
  VEYRA_ITEM_ALIVE;
  // A row that takes no drops never shows the mark, but the half is recorded anyway because
  // forwardDrop passes it on.
  dropFocusShown_ = droppable_ && show;
  dropFocusTop_ = upper != 0;
  update(QRect(0, 0, width(), 3));
  update(QRect(0, height() - 3, width(), 3));
  return S_OK;
}

HRESULT CItem::ReleaseAllComPointer() {
  VEYRA_COM_TRY
  released_ = true;
  unwatchAll();
  pattern_.Reset();
  onReleaseAllComPointer();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CItem::GetEnableItem(long* out) { return putOrPointer(out, enabled_); }

HRESULT CItem::SetEnableItem(long enable) {
  VEYRA_ITEM_ALIVE;
  enabled_ = enable != 0;
  update();
  return S_OK;
}

HRESULT CItem::GetMarkForDeleteItem(long* out) { return putOrPointer(out, marked_); }

HRESULT CItem::SetMarkForDeleteItem(long marked) {
  VEYRA_ITEM_ALIVE;
  marked_ = marked != 0;
  return S_OK;
}

HRESULT CItem::LockItem(long lock) {
  VEYRA_ITEM_ALIVE;
  VEYRA_COM_TRY
  if ((lock != 0) == locked_) return S_OK;
  locked_ = lock != 0;
  onLockItem();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CItem::GetAddDisplayMode(long* out) { return putOrPointer(out, addDisplay_); }

HRESULT CItem::SetAddDisplayMode(long mode) {
  VEYRA_ITEM_ALIVE;
  addDisplay_ = mode != 0;
  return S_OK;
}

HRESULT CItem::GetPattern(IPattern** out) {
  if (!out) return E_POINTER;
  *out = pattern_.Get();
  if (*out) (*out)->AddRef();
  return S_OK;
}

HRESULT CItem::PreTranslateMessageItem(QEvent*, long* handled) {
  if (handled) *handled = 0;
  return S_OK;
}

// ---- observers

HRESULT CItem::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  // thread() is the thread the widget belongs to; on it the event is handled directly, without a
  // copy.
  if (QThread::currentThread() != thread()) {
    // The worker's data lives only during its call: the copy travels with the event, and
    // the queue keeps the events in their order.
    const QByteArray copy(reinterpret_cast<const char*>(data), data && size > 0 ? size : 0);
    // Because the row is the context object, Qt drops a call still queued when the row is deleted.
    // The sender gets S_OK before the event is handled and learns nothing of a later failure.
    QMetaObject::invokeMethod(
        this,
        [this, source, event, copy] {
          // The captured copy is const inside the lambda, while the handler takes a writable
          // pointer, so it works on a second array. Empty data arrives as null with size 0.
          QByteArray bytes = copy;
          informNow(source, event, bytes.isEmpty() ? nullptr : reinterpret_cast<unsigned char*>(bytes.data()),
                    int(bytes.size()));
        },
        Qt::QueuedConnection);
    return S_OK;
  }
  informNow(source, event, data, size);
  return S_OK;
}

void CItem::informNow(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  // An event queued before KillItem may be delivered after it, while the row waits for its
  // deletion.
  if (killed_) return;
  InformedActionGuard guard(*this);
  if (!guard.entered()) return;
  try {
    onInformedAction(source, event, data, size);
  } catch (...) {
    // The exception ends here, since neither the event loop nor the sender of the event could
    // handle it; it is left in the row's error record.
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
  }
}

void CItem::watch(IUnknown* watched) {
  if (!watched) return;
  for (const ComPtr<IUnknown>& w : watched_)
    if (w.Get() == watched) return;
  // Registered before it is stored, so an exception leaves no entry that unwatchAll would try to
  // remove.
  AddObserverTo(watched, 1);
  watched_.emplace_back(watched);
}

void CItem::unwatchAll() {
  std::vector<ComPtr<IUnknown>> gone;
  // The list is emptied before the removals start, so a nested call finds nothing to remove twice.
  gone.swap(watched_);
  for (const ComPtr<IUnknown>& w : gone) {
    try {
      // Each removal has its own try, so one failure is recorded and the remaining objects are
      // still released.
      RemoveObserverFrom(w.Get(), 1);
    } catch (...) {
      recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    }
  }
}

// ---- the drag's objects

HRESULT CItem::GetDragObject(unsigned long id, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The list is tried before the design. After KillItem both pointers are null, so ids from an
  // older drag record end in E_INVALIDARG.
  if (list_ && drag::isObject(list_.Get(), id)) return list_->QueryInterface(riid, ppv);
  if (pattern_ && drag::isObject(pattern_.Get(), id)) return pattern_->QueryInterface(riid, ppv);
  return E_INVALIDARG;
}

// ---- messages

QWidget* CItem::listWindow() const {
  QWidget* w = parentWidget();
  // The parent is the first step and the loop adds two more; a shorter chain gives null. The walk
  // is repeated for each call because SetItemParent can move the row.
  for (int i = 0; w && i < 2; ++i) w = w->parentWidget();
  return w;
}

QWidget* CItem::hostWindow() const {
  QWidget* list = listWindow();
  return list ? list->parentWidget() : nullptr;
}

std::intptr_t CItem::sendToList(int number, std::uintptr_t w, std::intptr_t l) {
  return killed_ ? 0 : ControlMessageEvent::send(listWindow(), number, w, l);
}

std::intptr_t CItem::sendToHost(int number, std::uintptr_t w, std::intptr_t l) {
  return killed_ ? 0 : ControlMessageEvent::send(hostWindow(), number, w, l);
}

std::intptr_t CItem::sendToNotify(int number, std::uintptr_t w, std::intptr_t l) {
  // notify_ is a QPointer, so a window destroyed before the row reads as null and not as a
  // dangling pointer.
  return killed_ ? 0 : ControlMessageEvent::send(notify_.data(), number, w, l);
}

void CItem::forwardDrop(const void* record, Qt::DropAction* effect) {
  _ListDropNotify n;
  n.kind = kind_;
  n.list = list_.Get();
  n.itemId = id_;
  n.upperHalf = dropFocusTop_;
  // The receiver can change the drop's action through this pointer. The notification is a local,
  // so neither it nor its address may be kept after the call.
  n.action = effect;
  sendToNotify(item_msg::ItemDropped, reinterpret_cast<std::uintptr_t>(record), reinterpret_cast<std::intptr_t>(&n));
}

void CItem::onSetDataObject(QMimeData* data) {
  data->setText(QStringLiteral("ZUL DragDrop Data, you have forgot to overwrite the OnSetDataObject function"));
}

}  // namespace veyra::items
