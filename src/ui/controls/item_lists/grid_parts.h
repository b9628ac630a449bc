#pragma once
// The two-dimensional list's parts: the body "116" that holds the pooled cells, the cells
// "300 + i" that each show one bound item and take part in drag and drop, and the header bars
// "200" (columns) and "201" (rows) that draw header entries and may start drags of them.
// Cells tell the list by ControlMessageEvents (grid_msg) to their grandparent.
#include <QImage>
#include <QWidget>
#include <vector>

#include "framework/drag_formats.h"
#include "framework/interfaces/scroll_items.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::controls::harrowgate {

// Double click of a cell, handed to the list with the key flags.
inline constexpr int kCellDoubleClick = 0x0203;
// The scroll messages the list posts itself (wParam the code, lParam the thumb's position).
inline constexpr int kGridHScroll = 0x0114;
inline constexpr int kGridVScroll = 0x0115;

class CGridBody : public QWidget {
 public:
  explicit CGridBody(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A cell is the source of its item's drags: the objects the item's record names are asked of
// the item (its IDragObjects).
class CGridCell : public QWidget, public ComEmbedded<CGridCell, drag::IDragObjects> {
 public:
  CGridCell(QWidget* body, int poolIndex);
  ~CGridCell() override;

  // Binds the item (a reference kept) at its position; null unbinds.
  void bind(I2DItem* item, int position);
  I2DItem* item() const { return item_.Get(); }
  int position() const { return position_; }
  bool dropTarget() const { return acceptDrops(); }
  // The look the cell paints (the item's picture, with the standard frame when asked).
  QImage picture();
  // A drag of data from source comes over the cell: the item's answer (0 refuses), kept for
  // the moves. Only a drag of this process (a source) with a payload of its exact size counts.
  char offerDrop(const QMimeData* data, const QObject* source);

  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  // The press already told the list (CellRButton): the menu request stops here.
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  QWidget* list() const;
  void startDrag();

  ComPtr<I2DItem> item_;
  ComPtr<I2DItem> dragged_;  // the item whose drag runs
  int position_ = -1;
  char dropAnswer_ = 0;
  bool dragable_ = false;
  QPoint pressAt_;
};

class CGridHeaderBar : public QWidget, public ComEmbedded<CGridHeaderBar, drag::IDragObjects> {
 public:
  CGridHeaderBar(Qt::Orientation o, QWidget* parent, const char* id);
  ~CGridHeaderBar() override;

  int count() const { return int(entries_.size()); }
  I2DListHeaderItem* entry(int pos) const { return entries_[pos]; }
  void append(I2DListHeaderItem* e);
  // Appends when pos is not below the count.
  void insert(I2DListHeaderItem* e, unsigned pos);
  // The entry gets KillItem.
  void remove(int pos);
  void removeAll();
  int entryWidth() const { return entryW_; }
  int entryHeight() const { return entryH_; }
  void setEntryWidth(int w);
  void setEntryHeight(int h);
  void setScrollOffset(int offset);
  void enableDrag(bool on);
  bool dragEnabled() const { return dragEnabled_; }
  // The entry under a point of the bar, -1 for none.
  int entryAt(QPoint p) const;

  // The objects of the dragged entry's record, asked of the entry.
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  Qt::Orientation orientation_;
  std::vector<I2DListHeaderItem*> entries_;
  I2DListHeaderItem* dragged_ = nullptr;
  int entryW_ = 80, entryH_ = 20;
  int offset_ = 0;
  bool dragEnabled_ = false;
  QPoint pressAt_;
};

// Ends a cell or a header entry as its owner must: ReleaseAllInterfaces, then KillItem.
void endItem(I2DItem* item);
void endEntry(I2DListHeaderItem* entry);

// The objects a drag's item offers by id, through its IDragObjects; E_INVALIDARG when it
// has none.
HRESULT dragObjectOf(IUnknown* item, unsigned long id, REFIID riid, void** ppv);

// The action of an item's answer: bit 4 moves, any other nonzero copies.
Qt::DropAction cellDropAction(char answer);

// The 5-pixel checkered frame in the highlight colour along the picture's edges.
void drawStandardSelection(QImage& picture);

}  // namespace veyra::controls::harrowgate
