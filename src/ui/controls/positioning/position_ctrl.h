#pragma once
// The layout positioning control: a widget that is its own component (IZizPositionCtrl,
// IQVError), owned by its Qt parent. It lays designs out on one production area, draws each
// as a thumbnail of one screen, lets the user move and size them with the mouse, and tells
// its parent widget of every change by the LPN_* ControlMessageEvents.
//
//   ComPtr<IZizPositionCtrl> layout;  // from createControl(CLSID_ZizPositionCtrl, dialog, ...)
//   layout->SetArea(1600, 640, 10, 10);
//   layout->OpenFolderDlg();          // the parent hears LPN_OBJECTADDED for each design
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "area_model.h"
#include "framework/interfaces/ziz_position_ctrl.h"
#include "framework/qv_error.h"
#include "placed_design.h"
#include "platform/com_object.h"
#include "position_tracker.h"

class QMenu;
class QScrollBar;

namespace veyra::controls::positioning {

// The menu commands of the object and area menus.
enum LayoutCommand : int {
  kCmdRemove = 5012,
  kCmdDuplicate = 5013,
  kCmdHost0 = 5014,
  kCmdHost1 = 5017,
  kCmdHost2 = 5018,
  kCmdAddFromArea = 5020,
  kCmdHost3 = 5022,
  kCmdHost4 = 5024,
  kCmdRemoveAll = 5025,
  kCmdAdd = 5026,
  kCmdHost5 = 32847,
  kCmdAreaHost5 = 32848,
};

class CZizPositionCtrl : public QWidget, public ComEmbedded<CZizPositionCtrl, IZizPositionCtrl, CQVErrorImpl> {
 public:
  explicit CZizPositionCtrl(QWidget* parent = nullptr);
  ~CZizPositionCtrl() override;

  // IZizPositionCtrl
  HRESULT get_FetchMode(long* pVal) override;
  HRESULT put_FetchMode(long newVal) override;
  HRESULT get_Overlapping(long* pVal) override;
  HRESULT put_Overlapping(long newVal) override;
  HRESULT get_Zoom(double* pVal) override;
  HRESULT put_Zoom(double newVal) override;
  HRESULT get_AlignInRow(long* pVal) override;
  HRESULT put_AlignInRow(long newVal) override;
  HRESULT SetArea(double dbWidth, double dbHeight, double dbResX, double dbResY) override;
  HRESULT SetRes(double dbResX, double dbResY) override;
  HRESULT SetPattern(int* pPattern) override;
  HRESULT SetScreenNr(int u_iuObjNr, int u_uiScreenNr) override;
  HRESULT SetGeometry(int u_iuObjNr, double u_dbStartX, double u_dbStartY, double u_dbWidth, double u_dbHeight,
                      double u_dbOffsetX, double u_dbOffsetY) override;
  HRESULT SetRepeat(int u_iuObjNr, double u_dbWidth, double u_dbHeight, double u_dbDrop) override;
  HRESULT GetGeometry(int u_uiObjNr, double* u_pdbStartX, double* u_pdbStartY, double* u_pdbWidth, double* u_pdbHeight,
                      double* u_pdbOffsetX, double* u_pdbOffsetY) override;
  HRESULT GetNrOfObjects(int* pNr) override;
  HRESULT get_CurSel(short* pVal) override;
  HRESULT put_CurSel(short newVal) override;
  HRESULT DeleteObject(short u_shIndex) override;
  HRESULT GetDetail(short u_shObject, IUnknown** u_ppPattern, short* u_shScreen) override;
  HRESULT get_ResX(double* pVal) override;
  HRESULT put_ResX(double newVal) override;
  HRESULT get_ResY(double* pVal) override;
  HRESULT put_ResY(double newVal) override;
  HRESULT EnableWindow(long u_boEnable) override;
  HRESULT Update(int u_inObjNr) override;
  HRESULT LockObject(int u_inObjNr) override;
  HRESULT UnlockObject(int u_inObjNr) override;
  HRESULT UnlockAllObjects() override;
  HRESULT SetLeftOffset(double u_dbMM) override;
  HRESULT SetRightOffset(double u_dbMM) override;
  HRESULT SetTopOffset(double u_dbMM) override;
  HRESULT SetBottomOffset(double u_dbMM) override;
  HRESULT GetLeftOffset(double* u_pdbMM) override;
  HRESULT GetRightOffset(double* u_pdbMM) override;
  HRESULT GetTopOffset(double* u_pdbMM) override;
  HRESULT GetBottomOffset(double* u_pdbMM) override;
  HRESULT MarkObjectConflicting(short u_usNr, long boVal) override;
  HRESULT SetProgressLinePos(double u_dbPosMM) override;
  HRESULT GetProgressLinePos(double* u_pdbPosMM) override;
  HRESULT SetText(const QString& u_bstrText) override;
  HRESULT OpenFolderDlg() override;
  HRESULT SetEngravingMode(int u_inObjNr, _EEngravingMode u_eMode) override;
  HRESULT SetWarningRect(double u_dbStartX, double u_dbStartY, double u_dbWidth, double u_dbHeight) override;
  HRESULT ResetWarningRect() override;
  HRESULT AddingFilesAllowed(long u_bAllowed) override;
  HRESULT DeleteAllSelections() override;
  HRESULT SetProductionPreProcessing(int u_inObjNr, _EProductionPreProcessing u_eValue) override;
  HRESULT SetProgressHeadWidth(double u_dbWidthMM) override;
  HRESULT AddValidAreaToCanvas(double u_dbStartX, double u_dbStartY, double u_dbWidth, double u_dbHeight,
                               long* u_pboSuccess) override;
  HRESULT RemoveValidAreaFromCanvas(int u_uiIndex) override;
  HRESULT RemoveAllValidAreasFromCanvas() override;
  HRESULT ModifyValidAreaOfCanvas(int u_uiIndex, double u_dbStartX, double u_dbStartY, double u_dbWidth,
                                  double u_dbHeight, long* u_pboSuccess) override;
  HRESULT SetUseAlignment(long u_boUseAlignment, long u_boUseRightAlignment) override;

  // Adds the design file at path (a foreign file converted beside it first) with the
  // proposed X in mm and window row; the parent's answer to LPN_OBJECTADDED, 0 when nothing
  // was added.
  std::intptr_t addDesign(const QString& path, int proposedX, int proposedRow, const char options[2]);

  // For tests and the gallery.
  const AreaGeometry& geometry() const { return g_; }
  double minimumZoomValue() const { return minZoom_; }
  const CPlacedDesign* object(int i) const { return valid(i) ? objects_[std::size_t(i)].get() : nullptr; }
  QRect objectRect(int i) const;
  QScrollBar* horizontalBar() const { return hbar_; }
  QScrollBar* verticalBar() const { return vbar_; }
  int repaintCount() const { return repaints_; }
  bool crosshair() const { return crosshair_; }
  bool busy() const { return busy_; }
  const PositionTracker& tracker() const { return tracker_; }
  // The whole picture of a paint into an image of the widget's size.
  QImage picture();
  // Runs a command of the object menu (target: the object hit, -1 for the area menu).
  void runMenuCommand(int command, int target);
  // Replaces the menus' exec for tests: answers the chosen command, 0 for none.
  static std::function<int(QMenu&, QPoint)> menuRunnerForTests;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  friend class LayoutPainter;
  bool valid(int i) const { return i >= 0 && i < int(objects_.size()); }
  DisplayScale scale() const { return {g_.zoom, g_.resX, g_.resY}; }
  std::intptr_t notify(int number, std::uintptr_t w = 0, std::intptr_t l = 0);
  void repaintNow();
  void applyRowRule(CPlacedDesign& o) const;
  void rebuildThumbnail(int i);

  // position_paint.cpp
  void paintInto(QPainter& p, QSize bounds);
  void layoutBars();
  void updateBars();
  void changeZoom(double z);
  void scrollHorizontally(int action);
  void scrollVertically(int action);

  // position_input.cpp
  void leftButtonDown(QPoint pt);
  void finishTracking(bool changed);
  void commitGeometry();
  void rightButtonDown(QPoint pt);
  void updateTip(QPoint pt);
  void selectNeighbour(bool forward);
  int runMenu(QMenu& menu, QPoint pt);

  // position_add.cpp
  void addFromDialog();
  void duplicate(int k);
  void removeSelected();
  void removeAll();
  bool checkSuitable(const ComPtr<IPattern>& design);
  double totalWidth() const;

  AreaGeometry g_;
  double minZoom_ = 0;
  bool alignInRow_ = true;
  bool fetchMode_ = false;
  bool alignmentMark_ = false, rightAlignment_ = false;
  bool addingAllowed_ = true;
  bool enabled_ = true;
  bool busy_ = false;
  int curSel_ = -1;
  std::vector<std::unique_ptr<CPlacedDesign>> objects_;
  std::vector<MmRect> validAreas_;
  bool warning_ = false;
  double warnLeft_ = 0, warnTop_ = 0, warnRight_ = 0, warnBottom_ = 0;
  double progress_ = -1.0, headWidth_ = 0.0;
  QString text_;
  bool crosshair_ = false;
  bool dropAccepted_ = false;
  int tipObject_ = -1;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  PositionTracker tracker_;
  QRect trackerRect_;  // the selection's rectangle at the last paint
  int repaints_ = 0;
};

}  // namespace veyra::controls::positioning
