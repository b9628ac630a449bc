#pragma once
// Recording rows and cells for the lists' tests and the controls gallery. Each draws its
// number, writes every call it gets into a shared log ("row 3 SetItemID 3"), answers a height,
// a deletion mark and drops as told, and talks to its list with the messages real rows send.
//
//   auto log = std::make_shared<QStringList>();
//   auto* row = new FakeRow(3, log);        // a widget: the list parents it, KillItem ends it
//   list->AddItem(row, 1);
//   auto* cell = new FakeCell(7, log);     // born with the one reference KillItem drops
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/scroll_items.h"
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
  HRESULT IsDragable(char* out) override;
  HRESULT OnAcceptDrop(const QString& format, IPattern* design, char* answer) override;
  HRESULT OnDrop(const QMimeData* data, char* valid) override;
  HRESULT InitDragDropData(QMimeData** data) override;
  HRESULT ReleaseDragDropData() override;
  HRESULT DeletePressed() override;
  HRESULT IsSelectedAndDrawStdSelection(char* out) override;
  HRESULT CtrlSelect(char select) override;
  HRESULT SelectFromLButtonDown() override;
  HRESULT KillItem() override;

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
  HRESULT KillItem() override;

 private:
  QString prefix_;
  ItemLog log_;
};

}  // namespace veyra::test
