#pragma once
// Recording rows and cells for the lists' tests and the controls gallery. Each draws its
// number, writes every call it gets into a shared log ("row 3 SetItemID 3"), answers a height,
// a deletion mark and drops as told, and talks to its list with the messages real rows send.
//
//   auto log = std::make_shared<QStringList>();
//   auto* row = new FakeRow(3, log);        // a widget: the list parents it, KillItem ends it
//   list->AddItem(row, 1);
//   auto* cell = new FakeCell(7, log);     // born with the one reference KillItem drops
//
// And a recording list for the rows' tests: it has the list's widget shape (list, viewport
// "201", canvas "202"), keeps the rows it is given and writes down the messages rows send it
// ("1656 3 1"); a MessageRecorder does the same for a host or notify window.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/scroll_items.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"

namespace veyra::test {

using ItemLog = std::shared_ptr<QStringList>;

// The kind a fake row gives in its drop records and drag payloads (a screen item).
inline constexpr int kFakeRowKind = 1;
// The clipboard format a fake row offers when dragged, with a payload of its right size.
inline constexpr const char* kFakeRowFormat = "CF_VEYRASCREENITEM";
inline constexpr int kFakeRowPayload = 64;  // a screen item record

class FakeRow : public QWidget, public ComEmbedded<FakeRow, IScrollContainerItem> {
 public:
  FakeRow(int label, ItemLog log, int height = 35);

  HRESULT GetHeight(int* h) override;
  HRESULT MoveItem(int x, int y, int w, int h) override;
  HRESULT InvalidateItem() override;
  HRESULT SetItemParent(QWidget* parent) override;
  HRESULT SetNrOfItems(int* count) override;
  HRESULT SetSrcID(int* cell) override;
  HRESULT SetItemID(unsigned int id) override;
  HRESULT GetHWND(QWidget** w) override;
  HRESULT GetDropTarget(QWidget** w) override;
  HRESULT SetCustomInterface(ICustomHarrowgateCtrl* list) override;
  HRESULT SetDropFocus(long show, long upper) override;
  HRESULT SetDropable(long dropable, long onlyCopy) override;
  HRESULT SetEnableItem(long enable) override;
  HRESULT LockItem(long lock) override;
  HRESULT SetAddDisplayMode(long mode) override;
  HRESULT GetMarkForDeleteItem(long* marked) override;
  HRESULT PreTranslateMessageItem(QEvent* e, long* handled) override;
  HRESULT ReleaseAllComPointer() override;
  HRESULT KillItem() override;
  // Plain reads and writes, not logged.
  HRESULT GetNrOfItems(int** count) override;
  HRESULT GetSrcID(int** cell) override;
  HRESULT GetItemID(unsigned int* id) override;
  HRESULT GetCustomInterface(ICustomHarrowgateCtrl** list) override;
  HRESULT SetDragable(long) override { return S_OK; }
  HRESULT GetDragable(long* d) override { return d ? (*d = 1, S_OK) : E_POINTER; }
  HRESULT GetDropable(long* d) override { return d ? (*d = 1, S_OK) : E_POINTER; }
  HRESULT GetEnableItem(long* e) override { return e ? (*e = 1, S_OK) : E_POINTER; }
  HRESULT SetMarkForDeleteItem(long m) override { return marked_ = m != 0, S_OK; }
  HRESULT GetAddDisplayMode(long* m) override { return m ? (*m = 0, S_OK) : E_POINTER; }
  HRESULT GetHWNDPointer(QWidget** w) override { return GetHWND(w); }
  HRESULT GetPattern(IPattern** p) override { return p ? (*p = nullptr, S_OK) : E_POINTER; }

  int label() const { return label_; }
  unsigned id() const { return id_; }
  long markShown() const { return mark_; }
  long markUpper() const { return markUpper_; }
  void setHeight(int h) { height_ = h; }
  void setMarked(bool m) { marked_ = m; }
  // A key the row takes when offered (0 none).
  void setOwnKey(int key) { ownKey_ = key; }
  // The call that fails next with E_FAIL (by name), once.
  void failNext(const QString& call) { failing_ = call; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  HRESULT note(const QString& call, const QString& args = {});
  QWidget* list() const;
  bool upperHalf(int y) const;

  int label_;
  ItemLog log_;
  int height_;
  unsigned id_ = 0;
  int* count_ = nullptr;
  int* srcId_ = nullptr;
  ICustomHarrowgateCtrl* list_ = nullptr;
  long mark_ = 0, markUpper_ = 0;
  bool marked_ = false;
  int ownKey_ = 0;
  QString failing_;
  bool upper_ = false;
  QPoint pressAt_;
};

class FakeCell : public ComObject<FakeCell, I2DItem> {
 public:
  FakeCell(int label, ItemLog log);

  HRESULT DrawItem(QPainter* dc, short w, short h) override;
  HRESULT Select() override;
  HRESULT Unselect() override;
  HRESULT IsSelected(char* out) override;
  HRESULT IsDropable(char* out) override;
  HRESULT EnableDrop(char on) override;
  HRESULT IsDragable(char* out) override;
  HRESULT EnableDrag(char on) override;
  HRESULT OnAcceptDrop(const QString& format, IPattern* design, char* answer) override;
  HRESULT OnDrop(const QMimeData* data, const QObject* source, char* valid) override;
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT InitDragDropData(QMimeData** data) override;
  HRESULT ReleaseDragDropData() override;
  HRESULT DeletePressed() override;
  HRESULT IsSelectedAndDrawStdSelection(char* out) override;
  HRESULT CtrlSelect(char select, const QPoint& at) override;
  HRESULT SelectFromLButtonDown(const QPoint& at) override;
  HRESULT KillItem() override;
  HRESULT ReleaseAllInterfaces() override;

  int label() const { return label_; }
  bool selected() const { return selected_; }
  void setDropable(bool on) { dropable_ = on; }
  void setDragable(bool on) { dragable_ = on; }
  void setAcceptAnswer(char a) { accept_ = a; }
  // Whether selection draws the list's standard frame.
  void setStandardFrame(bool on) { standard_ = on; }
  // The calls DrawItem logs (off for grids of many cells).
  void setQuietDrawing(bool on) { quietDrawing_ = on; }

 private:
  void note(const QString& call, const QString& args = {});

  int label_;
  ItemLog log_;
  bool selected_ = false, dropable_ = false, dragable_ = false, standard_ = true, quietDrawing_ = false;
  char accept_ = 1;
};

class FakeHeaderItem : public ComObject<FakeHeaderItem, I2DListHeaderItem> {
 public:
  FakeHeaderItem(QString prefix, ItemLog log);
  HRESULT DrawItem(int number, QPainter* dc, const QRect& r) override;
  HRESULT InitDragDropData(QMimeData** data) override;
  HRESULT ReleaseDragDropData() override;
  HRESULT ReleaseAllInterfaces() override { return S_OK; }
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT KillItem() override;

 private:
  QString prefix_;
  ItemLog log_;
};

// A widget that writes down every ControlMessageEvent it gets as "number wParam lParam"; a
// hook sees each first (to answer or to act).
class MessageRecorder : public QWidget {
 public:
  explicit MessageRecorder(QWidget* parent = nullptr) : QWidget(parent) {}
  QStringList messages;
  std::function<void(int number, std::uintptr_t w, std::intptr_t l)> hook;
  // The messages of one number.
  QStringList of(int number) const;

 protected:
  bool event(QEvent* e) override;
};

class FakeList : public MessageRecorder,
                 public ComEmbedded<FakeList, ICustomHarrowgateCtrl, CQVErrorImpl, CObserverImpl<FakeList>> {
 public:
  explicit FakeList(QWidget* host);

  // Parents the row on the canvas, numbers it (1-based) and hands it the list's cells.
  void adopt(IScrollContainerItem* row, QRect geometry);
  QWidget* canvas() const { return canvas_; }
  int count = 0;
  int srcId = -1;
  long dropFocusVisible = 1;

  HRESULT AddItem(IScrollContainerItem*, long) override { return E_NOTIMPL; }
  HRESULT AddItems(IScrollContainerItem**, long) override { return E_NOTIMPL; }
  HRESULT AddItemAt(IScrollContainerItem*, unsigned int, long) override { return E_NOTIMPL; }
  HRESULT DeleteItem(unsigned int) override { return E_NOTIMPL; }
  HRESULT DeleteItems(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetItem(unsigned int pos, IScrollContainerItem** out) override;
  HRESULT GetHWND(QWidget** out) override;
  HRESULT ReDraw() override { return S_OK; }
  HRESULT SetCustomSrc(ICustomHarrowgateCtrl*) override { return E_NOTIMPL; }
  HRESULT GetCustomSrc(ICustomHarrowgateCtrl**) override { return E_NOTIMPL; }
  HRESULT SetSrcItem(IScrollContainerItem*) override { return E_NOTIMPL; }
  HRESULT GetSrcItem(IScrollContainerItem**) override { return E_NOTIMPL; }
  HRESULT SendRemoveItemEvent(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetHarrowgateType(_EHarrowgateType) override { return E_NOTIMPL; }
  HRESULT SetDropable(long, long) override { return E_NOTIMPL; }
  HRESULT RevokeDragDrop() override { return E_NOTIMPL; }
  HRESULT SetVisibleDropFocus(long show) override { return dropFocusVisible = show, S_OK; }
  HRESULT IsDropFocusVisible(long* out) override { return out ? (*out = dropFocusVisible, S_OK) : E_POINTER; }
  HRESULT ScrollToTop() override { return E_NOTIMPL; }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  QWidget* canvas_;
  std::vector<IScrollContainerItem*> rows_;
};

}  // namespace veyra::test
