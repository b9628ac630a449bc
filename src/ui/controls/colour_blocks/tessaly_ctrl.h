#pragma once
// The colour block view (Tessaly): one widget that is its own component (ITessalyCtrl), with
// the browser of the blocks and the 20-pixel page bar below as children. The three share the
// list and the grid settings (TessalyGrid) and call one another directly; hosts create the view
// by class id and hear it through its events, whose handlers run in connection order:
//
//   ComPtr<ITessalyCtrl> view;  // from createControl(CLSID_Tessaly, window, ...)
//   auto* c = static_cast<CTessalyCtrl*>(view.Get());
//   c->changeSel().connect([&](long) { long sel; view->get_Sel(&sel); ... });
//
// The control's methods and record preparation are in tessaly_ctrl.cpp, the browser's
// painting and gamut marks in tessaly_browser.cpp, its mouse, keys, tool tip and drag and
// drop in tessaly_browser_input.cpp, the bar in tessaly_page_bar.cpp.
#include <QPointer>
#include <QWidget>
#include <vector>

#include "framework/interfaces/tessaly_ctrl.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

namespace veyra::controls::colour_blocks {

class CBBrowserWnd;
class CBPageBarWnd;

// An entry's colour values in the current colour model, formatted by its text (220 to 222);
// empty for an unknown model.
QString colourValuesText(const ColorEntry& e);

// What the control, the browser and the bar share: the list (block numbers are its indices)
// and the grid settings; the browser writes the block size and the total column count.
struct TessalyGrid {
  std::vector<ColorEntry> list;
  short rows = 6, columns = 5;
  short totalColumns = 0;
  int blockWidth = 0, blockHeight = 0;
};

class CTessalyCtrl : public QWidget, public ComEmbedded<CTessalyCtrl, ITessalyCtrl> {
 public:
  explicit CTessalyCtrl(QWidget* parent = nullptr);
  ~CTessalyCtrl() override;

  HRESULT get_Sel(long* u_ploSel) override;
  HRESULT put_Sel(long u_loSel) override;
  HRESULT AddColor(ColorEntry* u_pvColor) override;
  HRESULT SetRows(short u_shRows) override;
  HRESULT SetColumns(short u_shColumns) override;
  HRESULT ShowColorSlider(long u_boShow) override;
  HRESULT RemoveColor(long u_loIdx) override;
  HRESULT GoToPage(long u_loNr) override;
  HRESULT ShowText(long u_boShow) override;
  HRESULT AddColors(ColorEntry* u_ploColors, short u_shSize) override;
  HRESULT RemoveAllColors() override;
  HRESULT GetRows(short* u_pshRows) override;
  HRESULT GetColumns(short* u_pshColumns) override;
  HRESULT InsertColor(ColorEntry* u_ploColor, short u_shPos) override;
  HRESULT ChangeColor(ColorEntry* u_ploColorRef, short u_shPos) override;
  HRESULT EnableColorToolTips(long u_boEnable) override;
  HRESULT SetDropFeature(long u_boOn) override;
  HRESULT GetFirstBlockNr(short* u_pshNr) override;
  HRESULT ShowLAB(long u_boShowLAB) override;
  HRESULT JumpToSel(long u_loSel) override;
  HRESULT SelectAll() override;
  HRESULT GetNrOfSel(long* u_ploCount) override;
  HRESULT IsBlockSelected(long u_loIndex, char* u_pboSelected) override;
  HRESULT ShowMonitorable(long u_boShow) override;
  HRESULT ShowPrintable(long u_boShow) override;
  HRESULT IsMonitorGamutAvailable(long* u_pboAvailable) override;
  HRESULT IsPrinterGamutAvailable(long* u_pboAvailable) override;

  // Events.
  ControlEvent<long>& changeSel() { return changeSel_; }
  ControlEvent<long>& rBtnDown() { return rBtnDown_; }
  // The entry is valid only while the handlers run.
  ControlEvent<const ColorEntry&>& dropColor() { return dropColor_; }
  ControlEvent<long>& lBtnDblClk() { return lBtnDblClk_; }
  ControlEvent<long>& startDragging() { return startDragging_; }
  ControlEvent<>& stopDragging() { return stopDragging_; }
  ControlEvent<long>& deletePressed() { return deletePressed_; }
  ControlEvent<>& wantHelp() { return wantHelp_; }

  // From the children.
  void totalColumnsChanged();          // the browser's painting changed the total
  void firstColumnChanged(int first);  // the bar scrolled
  void blockPressed() { changeSel_.fire(0); }
  void blockRightPressed(long i) { rBtnDown_.fire(i); }
  void blockDoubleClicked(long i);  // queued, as the click was posted
  void dragStarted(long i) { startDragging_.fire(i); }
  void dragEnded() { stopDragging_.fire(); }
  void deleteKey(int row, int column) { deletePressed_.fire(row + long(column) * grid_.rows); }
  void dropped(const ColorEntry& e) { dropColor_.fire(e); }
  void helpWanted() { wantHelp_.fire(); }
  // The tool tip of the block at row r, column c, shown at the global point.
  void toolTipAt(int row, int column, QPoint global);
  void clearToolTip();

  // For the host's tests and the gallery.
  CBBrowserWnd* browser() const { return browser_; }
  CBPageBarWnd* pageBar() const { return bar_; }
  const TessalyGrid& grid() const { return grid_; }
  QString toolTipText() const { return toolTipText_; }
  long toolTipIndex() const { return toolTipIndex_; }

  // The record preparation of every added entry: colour reference and display name (the
  // names emptied where either is missing); the first entry of an empty list becomes current.
  static void prepareRecord(ColorEntry& e, bool firstOfList);
  // The three tool tip lines of an entry.
  static QString toolTipFor(const ColorEntry& e);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void added();    // the list grew: both children told
  void changed();  // an entry was replaced
  void repaintChildren();
  bool inList(long i) const { return i >= 0 && std::size_t(i) < grid_.list.size(); }

  TessalyGrid grid_;
  CBBrowserWnd* browser_ = nullptr;
  CBPageBarWnd* bar_ = nullptr;
  QString toolTipText_;
  long toolTipIndex_ = -1;
  bool toolTips_ = true;

  ControlEvent<long> changeSel_, rBtnDown_, lBtnDblClk_, startDragging_, deletePressed_;
  ControlEvent<const ColorEntry&> dropColor_;
  ControlEvent<> stopDragging_, wantHelp_;
};

}  // namespace veyra::controls::colour_blocks
