/*
 * Declares a grid widget that is driven through two COM interfaces and reports back through
 * control events. The items and their order live in items_, while cells_ are just the windows onto
 * the part in view, and h_ and v_ say which part that is. Public calls change this state and leave
 * the placing to the private arrange(), which needs a pool_ that fits the body. Because arrange()
 * also writes back columns, item width and positions, these fields hold the result of the last
 * arrangement and not only what the host set.
 */
#pragma once
// The two-dimensional list (Veyra2DListCtrl): a widget that is its own component, a grid of
// equal cells showing the host's cell items row by row. Children: the scroll bars "114" and
// "115" (always shown), the body "116" with the pooled cells, the header bars "200" and "201".
// The Delete key, End, Home and the arrows are its own. Events run the host's handlers:
//
//   auto* grid = static_cast<CVeyra2DListCtrl*>(custom.Get());
//   grid->itemLButton().connect([](unsigned i) { ... });
#include <QWidget>
#include <vector>

#include "framework/interfaces/veyra_2d_list_ctrl.h"
#include "framework/qv_error.h"
#include "grid_arrange.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

class QScrollBar;

namespace veyra::controls {
class ControlMessageEvent;
}

namespace veyra::controls::harrowgate {

class CGridBody;
class CGridCell;
class CGridHeaderBar;

class CVeyra2DListCtrl : public QWidget,
                         public ComEmbedded<CVeyra2DListCtrl, IVeyra2DListCtrl, ICustomVeyra2DListCtrl, CQVErrorImpl> {
 public:
  explicit CVeyra2DListCtrl(QWidget* parent = nullptr);
  ~CVeyra2DListCtrl() override;

  // IVeyra2DListCtrl
  HRESULT get_Columns(short* out) override;
  // With auto-arrange on and items present, the arrangement replaces the value at once by as many
  // columns as fit the body.
  HRESULT put_Columns(short v) override;
  HRESULT get_Rows(short* out) override;
  HRESULT put_Rows(short v) override;
  HRESULT GetNrOfItems(short* out) override;
  HRESULT GetItemDimension(short* w, short* h) override;
  HRESULT SetItemDimension(short w, short h) override;

  // ICustomVeyra2DListCtrl
  HRESULT GetNrOfHeaderRowItems(short* out) override;
  HRESULT GetNrOfHeaderColumnItems(short* out) override;
  HRESULT GetHeaderColumnItem(unsigned int pos, I2DListHeaderItem** out) override;
  HRESULT GetHeaderRowItem(unsigned int pos, I2DListHeaderItem** out) override;
  HRESULT GetItem(unsigned int pos, I2DItem** out) override;
  // The list ends these items itself in DeleteItem, Clear and its destructor, so the pointers must
  // stay good until then.
  HRESULT AddItems(I2DItem** items, int n) override;
  HRESULT InsertItem(I2DItem* item, int where) override;
  HRESULT DeleteItem(int index) override;
  HRESULT Clear() override;
  HRESULT GetSelection(int* out) override;
  // Makes index the only selected item and scrolls to it if it is not wholly in view.
  HRESULT Select(int index) override;
  HRESULT ShowColumnHeader(char show) override;
  HRESULT ShowRowHeader(char show) override;
  HRESULT AttachColumnItem(I2DListHeaderItem* item) override;
  HRESULT AttachRowItem(I2DListHeaderItem* item) override;
  HRESULT AttachColumnItemAt(I2DListHeaderItem* item, unsigned int at) override;
  HRESULT AttachRowItemAt(I2DListHeaderItem* item, unsigned int at) override;
  HRESULT RemoveColumnItem(int index) override;
  HRESULT RemoveRowItem(int index) override;
  HRESULT SetColumnHeaderHeight(int h) override;
  HRESULT SetRowHeaderWidth(int w) override;
  HRESULT EnableHHeaderDrag(char on) override;
  HRESULT EnableVHeaderDrag(char on) override;
  HRESULT Update() override;
  HRESULT RemoveAllHeaderColumnItems() override;
  HRESULT RemoveAllHeaderRowItems() override;
  HRESULT ItemsCanBeDeleted(char on) override;
  HRESULT EnableMultiselectMode(char on) override;
  HRESULT EnablePostDelete(char on) override;
  HRESULT EnableAutoArrange(char on) override;
  HRESULT EnableAutoStretching(char on) override;

  ControlEvent<unsigned>& itemLButton() { return lButton_; }
  ControlEvent<unsigned>& itemRButton() { return rButton_; }
  ControlEvent<unsigned>& itemDragging() { return dragging_; }
  ControlEvent<unsigned>& itemDragFinished() { return dragFinished_; }
  ControlEvent<unsigned>& itemDropped() { return dropped_; }
  ControlEvent<unsigned>& itemRemoved() { return removed_; }
  ControlEvent<unsigned>& itemPostDelete() { return postDelete_; }
  ControlEvent<unsigned>& itemLButtonDblClk() { return dblClk_; }

  // For tests, the gallery and the benchmark.
  const std::vector<CGridCell*>& cells() const { return cells_; }
  CGridBody* body() const { return body_; }
  CGridHeaderBar* columnHeader() const { return columnBar_; }
  CGridHeaderBar* rowHeader() const { return rowBar_; }
  // Both states follow the last arrangement; until items have been arranged, the range still ends
  // at the starting 499.
  const ScrollState& hScroll() const { return h_; }
  const ScrollState& vScroll() const { return v_; }
  // What a scroll code of a bar does (the position for SB_THUMBPOSITION).
  void scroll(bool horizontal, int code, int thumb = 0);
  // The key handling of the list; true when the key is one of its own.
  bool key(int qtKey);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void message(ControlMessageEvent& m);
  void onCellLButton(int pos, int keys);
  void onCellRButton(int pos);
  void deletePressed();
  void placeChildren();
  void buildPool();
  // Called from arrange() only when there are items, so cells() can be empty although the pool has
  // a size.
  void makeCells();
  void arrange();
  int selection();
  bool fullyShown(int index) const;
  // Must run before an item is ended, or a cell would go on pointing at it.
  void unbindCellsOf(int index);
  void removeAt(int index);
  HRESULT refuse(int errNumber, int line);
  void itemCall(HRESULT hr, IUnknown* item, int line);
  // Both offsets are 2 without a header, otherwise the header's width or height plus 2.
  int bodyLeft() const;
  int bodyTop() const;

  // Row by row: with 10 columns, item 23 stands in row 2, column 3, both counted from 0.
  std::vector<I2DItem*> items_;
  // Must stay at 1 or more, because rows and positions are found by dividing by it; put_Columns
  // refuses less and auto-arrange never goes below 1.
  short columns_ = 10;
  // Stretching in a one-column grid overwrites itemW_ with the body's width; itemH_ changes only
  // through SetItemDimension.
  short itemW_ = 80, itemH_ = 40;
  // With multiselect_ on, as it starts, deleting an item does not select the one that moves into
  // its place.
  bool canDelete_ = true, multiselect_ = true, postDeleteOn_ = false;
  bool autoArrange_ = false, autoStretch_ = false;
  bool showColumns_ = false, showRows_ = false;
  ScrollState h_{0, 499, 0, 0}, v_{0, 499, 0, 0};
  int claimedKey_ = 0;
  QScrollBar* vBar_ = nullptr;
  QScrollBar* hBar_ = nullptr;
  CGridBody* body_ = nullptr;
  CGridHeaderBar* columnBar_ = nullptr;
  CGridHeaderBar* rowBar_ = nullptr;
  // Deleted and emptied by buildPool, then filled again by the next arrangement that has items; a
  // pointer taken from here does not outlive a resize.
  std::vector<CGridCell*> cells_;
  // Columns and rows of cells as last computed by buildPool, not the grid's own columns and rows.
  GridPool pool_;
  ControlEvent<unsigned> lButton_, rButton_, dragging_, dragFinished_, dropped_, removed_, postDelete_, dblClk_;
};

}  // namespace veyra::controls::harrowgate
