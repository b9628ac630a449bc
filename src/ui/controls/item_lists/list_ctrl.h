#pragma once
// The list control (HarrowgateCtrl): a widget that is its own component, a column of rows
// the host hands over. Its children are the scroll bar "1234", the viewport "201" and inside
// it the canvas "202" that holds the rows' widgets; rows find the list as their widget's third
// ancestor and send it their messages (harrowgate_msg). Events run the host's handlers:
//
//   auto* list = static_cast<CHarrowgateCtrl*>(custom.Get());
//   list->itemClicked().connect([](unsigned n) { ... });
#include <QByteArray>
#include <QDataStream>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "list_layout.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

class QMimeData;
class QScrollBar;
class QTimer;

namespace veyra::controls {
class ControlMessageEvent;
}

namespace veyra::controls::harrowgate {

class CHarrowgateCtrl : public QWidget,
                        public ComEmbedded<CHarrowgateCtrl, IHarrowgateCtrl, ICustomHarrowgateCtrl, CQVErrorImpl,
                                           CObserverImpl<CHarrowgateCtrl>> {
 public:
  explicit CHarrowgateCtrl(QWidget* parent = nullptr);
  ~CHarrowgateCtrl() override;

  // IHarrowgateCtrl
  HRESULT get_Frame3D(long* out) override;
  HRESULT put_Frame3D(long v) override;
  HRESULT get_DragDrop(long* out) override;
  HRESULT put_DragDrop(long v) override;
  HRESULT get_MultiSelect(long* out) override;
  HRESULT put_MultiSelect(long v) override;
  HRESULT GetNrOfItems(long* out) override;
  HRESULT GetCurSel(long* out) override;
  HRESULT SetEnableControl(long enable) override;
  HRESULT GetEnableControl(long* out) override;
  HRESULT DeleteAllMarkedItems() override;
  HRESULT LockControl(long lock) override;
  HRESULT SetAddDisplayMode(long mode) override;
  HRESULT GetAddDisplayMode(long* out) override;
  HRESULT RemoveAllDropFocus() override;
  HRESULT IsItemVisible(long pos, long* out) override;
  HRESULT UpdateUI() override;
  HRESULT get_ColorFocus(short* out) override;
  HRESULT put_ColorFocus(short v) override;
  HRESULT get_EnableDragDrop(long* out) override;
  HRESULT put_EnableDragDrop(long v) override;
  HRESULT get_EnableAutoScroll(long* out) override;
  HRESULT put_EnableAutoScroll(long v) override;

  // ICustomHarrowgateCtrl
  HRESULT AddItem(IScrollContainerItem* item, long registerItem) override;
  HRESULT AddItems(IScrollContainerItem** items, long registerItems) override;
  HRESULT AddItemAt(IScrollContainerItem* item, unsigned int pos, long registerItem) override;
  HRESULT DeleteItem(unsigned int pos) override;
  HRESULT DeleteItems(unsigned int* positions) override;
  HRESULT GetItem(unsigned int pos, IScrollContainerItem** out) override;
  HRESULT GetHWND(QWidget** out) override;
  HRESULT ReDraw() override;
  HRESULT SetCustomSrc(ICustomHarrowgateCtrl* src) override;
  HRESULT GetCustomSrc(ICustomHarrowgateCtrl** out) override;
  HRESULT SetSrcItem(IScrollContainerItem* item) override;
  HRESULT GetSrcItem(IScrollContainerItem** out) override;
  HRESULT SendRemoveItemEvent(unsigned int data) override;
  HRESULT SetHarrowgateType(_EHarrowgateType type) override;
  HRESULT SetDropable(long dropable, long onlyCopy) override;
  HRESULT RevokeDragDrop() override;
  HRESULT SetVisibleDropFocus(long show) override;
  HRESULT IsDropFocusVisible(long* out) override;
  HRESULT ScrollToTop() override;

  // IObserverSink: every notice is accepted and changes nothing.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  // The saved set-up: the extent, then Frame3D, DragDrop and MultiSelect.
  HRESULT saveProperties(QDataStream& out);
  HRESULT loadProperties(QDataStream& in);

  ControlEvent<unsigned>& itemClicked() { return itemClicked_; }
  ControlEvent<unsigned>& contextMenu() { return contextMenu_; }
  ControlEvent<unsigned>& itemRemove() { return itemRemove_; }
  ControlEvent<QWidget*>& killFocus() { return killFocus_; }
  ControlEvent<>& mouseLeave() { return mouseLeave_; }
  // Declared for hosts; the list never fires them (drops reach the host as messages).
  ControlEvent<unsigned>& itemDragging() { return itemDragging_; }
  ControlEvent<unsigned>& itemDrop() { return itemDrop_; }
  ControlEvent<unsigned>& itemAdd() { return itemAdd_; }

  // For tests and the gallery.
  int rowHeight() const { return rowHeight_; }
  const ScrollState& scrollState() const { return scroll_; }
  QWidget* canvas() const { return canvas_; }
  QWidget* viewport() const { return viewport_; }
  QScrollBar* scrollBar() const { return bar_; }
  int dragSourceCell() const { return srcId_; }
  bool autoScrollRunning() const { return autoScrollFlag_; }
  // What a scroll code of the bar does (the thumb's position for SB_THUMBTRACK).
  void scroll(int code, int thumb = 0);
  // What a drop of data on the list's own area does: the messages to the host, and the action
  // (after the host's say). source is the drag's source, null for another process.
  Qt::DropAction drop(const QMimeData* data, const QObject* source, Qt::KeyboardModifiers keys);
  // The action a drag over the list's own area gets.
  Qt::DropAction dropAction(Qt::KeyboardModifiers keys) const;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  struct Row {
    ComPtr<IScrollContainerItem> item;
    bool registered = false;
    QPointer<QWidget> widget;
  };

  void message(ControlMessageEvent& m);
  bool offerKey(QEvent* e);
  bool takeHeight(IScrollContainerItem* item);
  void adopt(IScrollContainerItem* item, int number);
  void registerRow(Row& row, bool registerIt);
  void unregisterRow(Row& row);
  int layOut();
  void moveRows(int itemWidth);
  void moveCanvas();
  void clearAllMarks();
  void deleteAt(unsigned int pos);
  void onClicked(int n);
  void onScrollToItem(int n);
  void onDeletePosted(unsigned int pos);
  void onShowMark(int n, bool upper);
  void onHideMark(int n, bool upper);
  void onDragOverRow();
  void stopAutoScroll();
  void pollLeave();
  void trackMove(QPoint p);
  void tellDrops(const QMimeData* data, const QObject* source, Qt::DropAction* action);
  HRESULT itemCall(HRESULT hr, IUnknown* item, int line);

  std::vector<Row> rows_;
  int count_ = 0;
  int rowHeight_ = 35;
  int selection_ = 1;
  int srcId_ = -1;
  long frame3D_ = 1, dragDrop_ = 0, multiSelect_ = 0;
  short colorFocus_ = -1;
  long autoScroll_ = 0;
  bool dropRegistered_ = false;
  long enable_ = 0, addDisplayMode_ = 0, lock_ = 0;
  _EHarrowgateType kind_ = eHarrowgateScreens;
  long dropable_ = 1, onlyCopy_ = 0, dropFocusVisible_ = 1;
  ComPtr<IScrollContainerItem> srcItem_;
  ComPtr<ICustomHarrowgateCtrl> customSrc_;
  bool autoScrollFlag_ = false;
  bool tracking_ = false;
  QPoint lastMouse_{-1, -1};
  int claimedKey_ = 0;
  ScrollState scroll_{1, 300, 100, 1};
  QScrollBar* bar_ = nullptr;
  QWidget* viewport_ = nullptr;
  QWidget* canvas_ = nullptr;
  QTimer* leaveTimer_ = nullptr;
  QTimer* upTimer_ = nullptr;
  QTimer* downTimer_ = nullptr;
  ControlEvent<unsigned> itemClicked_, contextMenu_, itemRemove_, itemDragging_, itemDrop_, itemAdd_;
  ControlEvent<QWidget*> killFocus_;
  ControlEvent<> mouseLeave_;
};

}  // namespace veyra::controls::harrowgate
