#pragma once
// What every row of the dialogs' lists shares (CItem): the widget that is its own component,
// the list protocol of IScrollContainerItem, the clicks it reports, the drag of its record
// and the drop target with its insertion mark.
//
// A row finds its list as its widget's third ancestor (row, canvas, viewport, list) and the
// list's host as the fourth; drag-enter and drop records go to the notify window, the parent
// the factory was given. A concrete row sets its kind in onInitItem, writes its record in
// onSetDataObject and takes its formats in onDropData:
//
//   class CFooItem : public CItem {
//     void onInitItem() override { setItemKind(drag::ItemKind_Text); }
//     void onSetDataObject(QMimeData* data) override { drag::writeDragRecord(data, ...); }
//   };
//
// Rows are not counted (AddRef and Release answer 1, as the embedded objects do, so that the
// observer service never releases a row it holds during a delivery). KillItem detaches the row at once (it
// hides, sends nothing more, its calls fail) and deletes it when the event loop is next idle,
// so a host may end a row from inside that row's own message.
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "framework/drag_formats.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/scroll_items.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "ui/controls/frame/leave_tracking.h"

class QMimeData;
class QPainter;

namespace veyra::items {

// The messages of the rows (ControlMessageEvent numbers), beside the list's (harrowgate_msg).
namespace item_msg {
inline constexpr int DragStart = 1327;      // row → host: item id, kind
inline constexpr int DragEnd = 1328;        // row → host, posted: item id, kind (0 after a failure)
inline constexpr int DragEnter = 1329;      // row → notify window: QMimeData*, _ListDropNotify*
inline constexpr int ShowDropFocus = 1330;  // row → list: item id, upper half
inline constexpr int DragOver = 1333;       // row → list: item id
inline constexpr int ItemDropped = 1658;    // row → notify window: the record, _ListDropNotify*
inline constexpr int ItemClicked = 1656;    // row → list: item id, MK_ flags
inline constexpr int ContextMenu = 1659;    // row → list: item id
inline constexpr int HideDropFocus = 1661;  // row → list: item id, upper half
inline constexpr int MouseMove = 0x200;     // row → notify window: 0, 0 when the hover ends
}  // namespace item_msg

class CItem : public QWidget,
              public IScrollContainerItem,
              public drag::IDragObjects,
              public CQVErrorImpl,
              public CObserverImpl<CItem> {
 public:
  ~CItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  // IScrollContainerItem
  HRESULT GetHeight(int* out) override;
  HRESULT MoveItem(int x, int y, int w, int h) override;
  HRESULT InvalidateItem() override;
  HRESULT SetItemParent(QWidget* parent) override;
  HRESULT GetNrOfItems(int** out) override;
  HRESULT SetNrOfItems(int* count) override;
  HRESULT SetSrcID(int* cell) override;
  HRESULT GetSrcID(int** out) override;
  HRESULT SetItemID(unsigned int id) override;
  HRESULT GetItemID(unsigned int* out) override;
  HRESULT KillItem() override;
  HRESULT GetHWND(QWidget** out) override;
  HRESULT GetDropTarget(QWidget** out) override;
  HRESULT SetCustomInterface(ICustomHarrowgateCtrl* list) override;
  HRESULT GetCustomInterface(ICustomHarrowgateCtrl** out) override;
  HRESULT SetDragable(long on) override;
  HRESULT GetDragable(long* out) override;
  HRESULT SetDropable(long dropable, long onlyCopy) override;
  HRESULT GetDropable(long* out) override;
  HRESULT SetDropFocus(long show, long upper) override;
  HRESULT ReleaseAllComPointer() override;
  // Most rows: the enabled flag, with a repaint.
  HRESULT GetEnableItem(long* out) override;
  HRESULT SetEnableItem(long enable) override;
  HRESULT GetMarkForDeleteItem(long* out) override;
  HRESULT SetMarkForDeleteItem(long marked) override;
  HRESULT LockItem(long lock) override;
  HRESULT GetAddDisplayMode(long* out) override;
  HRESULT SetAddDisplayMode(long mode) override;
  HRESULT GetHWNDPointer(QWidget** out) override;
  HRESULT GetPattern(IPattern** out) override;
  HRESULT PreTranslateMessageItem(QEvent* e, long* handled) override;

  // IObserverSink: an event from another thread is copied and handled on the row's thread,
  // in order; one that arrives while another is handled is dropped.
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // drag::IDragObjects: the list and the design of the row's records.
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;

  // Runs a drag: the data (the drag's to delete) and the allowed actions, answering the
  // action taken. Tests put a runner of their own; null runs QDrag.
  using DragRunner = std::function<Qt::DropAction(CItem* source, QMimeData* data, Qt::DropActions allowed)>;
  static void setDragRunner(DragRunner runner);

  // The drop target's four steps (the drag events run them; tests call them with a source).
  void enterDrag(const QMimeData* data, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
  Qt::DropAction moveDrag(QPoint at, Qt::KeyboardModifiers mods);
  void leaveDrag();
  Qt::DropAction drop(const QMimeData* data, const QObject* source, QPoint at, Qt::KeyboardModifiers mods);

  int itemKind() const { return kind_; }
  unsigned itemId() const { return id_; }
  bool killed() const { return killed_; }
  bool dropFocusShown() const { return dropFocusShown_; }
  bool dropFocusAtTop() const { return dropFocusTop_; }
  bool mouseDown() const { return mouseDown_; }
  // The pictures of the insertion mark's ends and of the exchange drag's cursor.
  static const QPixmap& endMark(int which);  // 0 upper left … 3 lower right
  static const QPixmap& exchangeCursor();

  // The factories' step: the widget under parent with the window id as its object name, then
  // onInitItem.
  void createItemWindow(QWidget* parent, int windowId);

 protected:
  // notify: the factory's parent, which also receives drag-enter and drop records.
  CItem(int height, unsigned char option, QWidget* notify);

  virtual void onInitItem() {}
  virtual void onInformedAction(unsigned long, _EObserverEvent, unsigned char*, int) {}
  virtual void onRButtonUpItem() {}
  virtual void onSetDataObject(QMimeData* data);
  virtual void onLockItem() {}
  virtual void onReleaseAllComPointer() {}
  // A drop on an enabled row: read the formats taken and forward them (forwardDrop); effect
  // is what the drag over the row gave and may be changed.
  virtual void onDropData(const QMimeData*, const QObject* /*source*/, Qt::DropAction* /*effect*/) {}

  // For the destructors of concrete rows: their release, when the owner did not run it.
  void ensureReleased();

  // The parts of the mouse protocol, also for hosted controls that take the mouse.
  void pressItem(int keyFlags);
  // A press that only arms the drag (rows that tell the list nothing of it).
  void armPress(QPoint at);
  void doubleClickItem();
  void releaseItem();
  void startDrag(Qt::KeyboardModifiers mods);
  // A hosted control that takes the mouse: the row follows its mouse events (watchHostedMouse),
  // a press it reports arms the drag (pressFromHostedControl) and a move it reports starts the
  // drag as from the row itself, with the left button held past the start distance.
  void watchHostedMouse(QWidget* control);
  void pressFromHostedControl() { armPress(hostedAt_); }
  void moveFromHostedControl();

  // Hover tracking of the rows that report its end: call from mouseMoveEvent; leaving the
  // row sends WM_MOUSEMOVE (0, 0) to the notify window.
  void trackHover();

  // Sends a record taken from a drop to the notify window (ItemDropped).
  void forwardDrop(const void* record, Qt::DropAction* effect);

  std::intptr_t sendToList(int number, std::uintptr_t w, std::intptr_t l);
  std::intptr_t sendToHost(int number, std::uintptr_t w, std::intptr_t l);
  std::intptr_t sendToNotify(int number, std::uintptr_t w, std::intptr_t l);
  QWidget* listWindow() const;
  QWidget* hostWindow() const;

  // Observes watched (its events come to onInformedAction) until the release; once each.
  void watch(IUnknown* watched);
  void unwatchAll();

  void setItemKind(int kind) { kind_ = kind; }
  void setPattern(IPattern* design) { pattern_ = ComPtr<IPattern>(design); }
  IPattern* pattern() const { return pattern_.Get(); }
  ICustomHarrowgateCtrl* list() const { return list_.Get(); }
  QWidget* notifyWindow() const { return notify_; }
  unsigned char option() const { return option_; }
  bool enabled() const { return enabled_; }
  void setEnabledFlag(bool on) { enabled_ = on; }
  bool locked() const { return locked_; }
  bool addDisplayMode() const { return addDisplay_; }
  bool droppable() const { return droppable_; }
  bool onlyCopy() const { return onlyCopy_; }
  bool draggable() const { return draggable_; }
  void setDragArmed(bool on) { armed_ = on; }
  bool upperHalf(int y) const { return y <= height() / 2; }

  void paintItemBackground(QPainter& p) const;
  void paintItemFrame(QPainter& p) const;
  void paintDropFocus(QPainter& p) const;

  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void leaveEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void informNow(unsigned long source, _EObserverEvent event, unsigned char* data, int size);
  Qt::DropAction overEffect(Qt::KeyboardModifiers mods) const;

  int* count_ = nullptr;
  int* srcId_ = nullptr;
  unsigned id_ = 0;
  bool armed_ = true;
  ComPtr<ICustomHarrowgateCtrl> list_;
  int height_;
  bool mouseDown_ = false;
  QPoint pressAt_;
  bool draggable_ = true;
  bool droppable_ = true, onlyCopy_ = false;
  int kind_ = 0;
  QPointer<QWidget> notify_;
  bool dropFocusShown_ = false, dropFocusTop_ = false;
  ComPtr<IPattern> pattern_;
  bool enabled_ = true, addDisplay_ = false, marked_ = false, locked_ = false;
  unsigned char option_;
  bool released_ = false, killed_ = false;
  controls::LeaveTracking hover_;
  QPoint hostedAt_;
  Qt::MouseButtons hostedButtons_;
  Qt::KeyboardModifiers hostedMods_;
  std::vector<ComPtr<IUnknown>> watched_;
};

}  // namespace veyra::items
