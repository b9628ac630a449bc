#pragma once
// The colour-information window (template 6000 docked, 11147 as a window of its own): one tab per
// package whose page lists the package's picture and screens, and in the colorway view a colorway
// combo box over the colorway list; in the engraving view the list holds the masks. Below them
// the display mode, the blend opacity and the buttons of the view.
//
// It never changes the design's content itself: an edit is recorded as a job of the command,
// which the host runs; the window follows the design through its events. View settings (display
// mode, opacity, current package and colorway, the buttons' switches) go to the design at once.
//
// Events come on any thread: those of the user-interface thread are handled at once, the others
// are copied and queued to it in order (ColorInfoSink). One event is handled at a time, and none
// between the design's BeginPackageTransformation and EndPackageTransformation.
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/observer_impl.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace veyra::controls::slider {
class CGlideryCtrl;
}
namespace veyra::controls::harrowgate {
class CHarrowgateCtrl;
}
namespace veyra::dialogs {
class CDragDropTabCtrl;
}
namespace veyra::fields {
class CPicButton;
}
namespace veyra::widgets {
class CVeyraComboBox;
}

struct ITrashCB;
struct _ListDropNotify;

namespace veyra::colorinfo {

class CPropDialogColorway;
class CPropDialogMask;

class CAddDialog;
class CColorInfoModifier;
class CPackageDialog;
class ColorInfoSink;

class CColorInfoDialog : public dialogs::CResizingDialog, public CObserverEmbedded<CColorInfoDialog> {
 public:
  static constexpr int kDockedTemplate = 6000;
  static constexpr int kWindowTemplate = 11147;
  static constexpr int kHelpTopic = 1150;

  // Observes the command at once (a failure throws). Mode 0: a child of parent; 1 and 2 a
  // window of its own (2 stays on top).
  CColorInfoDialog(CColorInfoModifier& command, QWidget* parent, int dialogMode);
  ~CColorInfoDialog() override;

  void OnInitDialog();
  // Attaches the design (mode 1 when the command attaches it: the display controls are read).
  void SetPattern(IPattern* design, int mode, bool engraving);
  void SetColorInfoMode(unsigned int mode);
  void UpdateWindowIcon();
  void ReleaseControls();
  void ReleasePattern();
  // The pages' state handed to the command for the next opening on this design.
  void CollectPackageEntries();
  void RemoveModifierObserver();

  // The view controls.
  void EnableControls(bool enable);
  void SetListMode(bool masks);
  void ClearItemList(bool masks);
  void ToggleOpacity();
  void ApplyDisplayMode(int mode);
  bool CheckSimulationPrinter();

  // Tabs.
  void OnPackageAdded();
  void OnPackageRemoved(unsigned short package);
  void OnPackageSequenceChanged(unsigned short from, unsigned short to);
  void OnCurrentPackageChanged(unsigned short package);
  void OnPackageNameChanged();
  void UpdatePackageSelection();
  void RefreshCurrentPackage();

  // Colorways and the small display updates.
  void OnColorwayAdded();
  void OnColorwayRemoved(unsigned short colorway);
  void OnColorwayNameChanged(unsigned short colorway);
  void SelectColorway(unsigned short colorway);
  void UpdateQuickMaskButton();
  void UpdateOpacitySlider();
  void UpdateOpacityFromDesign();
  void UpdateDisplayModeCombo();
  void OnDisplayModeChanged();
  void RefreshColorwayItem(unsigned short colorway);
  void RefreshAllColorwayItems();
  // The add dialog and the colorway's name window brought up to date when they are shown.
  void RefreshAddDialog();
  void RefreshColorwayPropertyDialog(unsigned short colorway);
  // The colorway's name window, centred on the cursor (colorway_name_window.cpp).
  void ShowColorwayProperties(unsigned short colorway);
  CPropDialogColorway* colorwayWindow() const { return colorwayDialog_; }
  // The mask's name window (0x614, a double click on the mask's row), made at the first
  // opening; the package pages put it where their property window was (screen positions).
  void ShowMaskProperties(unsigned short mask);
  void ShowMaskPropertiesAt(int x, int y);
  bool IsMaskPropertiesVisible() const;
  QRect GetMaskPropertiesRect() const;
  void HideMaskProperties();
  CPropDialogMask* maskWindow() const { return maskDialog_; }
  // 0x61C: a mask row took the focus; it becomes the focused mask of every page.
  void OnMaskFocus(unsigned short mask);
  // 0x61A: a right click on a mask row.
  void OnMaskRightClick(unsigned short mask);

  // The view's value pick: its target (the current package's shown page and its current
  // screen) and the values picked, handed to that page (none: the pick ended).
  bool PickTarget(unsigned short* package, short* screen) const;
  void SetControlColor(const unsigned short* values, int count);

  // Queries of the sub-dialogs (all on the user-interface thread).
  void GetPattern(IPattern** out) const;
  unsigned short GetPackageCount() const { return packageCount_; }
  unsigned short GetCurrentPackageIndex() const { return currentPackage_; }
  unsigned short GetScreenCount(unsigned short package) const;
  unsigned short GetMaskCount();
  unsigned short GetColorwayCount() const { return colorwayCount_; }
  unsigned short GetCurrentColorwayNr() const { return currentColorway_; }
  QString GetScreenName(int screen);
  QString GetMaskName(int mask);
  QString GetColorwayName(int colorway) const;

  // Recording: each writes one job and lets the host run it.
  struct AddScreenRequest {
    QString screenName;
    float xyz[3] = {0, 0, 0};
    _EHalftoneMode halftoneMode = HalftoneMode_256;
    bool blotch = false;
    bool isVirtual = false;
    QString colorName;
    QString bookName;
    int property = 0;
  };
  void RecordAddScreen(const AddScreenRequest& request);
  void RecordAddColorway(const QString& name, int colorway);
  void RecordRemoveMask(int mask);
  void ConfirmRemovePackage(int package);
  void RecordPackageJob16(int package);
  void RecordJob39AndRun();
  void RecordPackageJob56(int package);
  void RecordMaskRename(unsigned short mask, const QString& name);
  void RecordColorwayRename(unsigned short colorway, const QString& name);

  // The tab control's messages (0x680, 0x682, 0x684, 0x685).
  void OnTabMoved(int from, int to);
  void OnTabSelected();
  void OnTabToggle(int onOff, int position);
  void OnTabProperties(int position);
  // The package pages' messages (0x6CA, 0x6CF).
  void OnPageSelectionKind(int kind, unsigned short package);
  void OnPageToggled(unsigned short package, bool on);
  // The buttons under the tabs (6054, 6056, 6058) and messages 0x6C8/0x6CB (add), 0x6D1 and
  // 0x6D2 (a mask row's edit toggle: its state in the engraving view, disabled in both).
  void OnAddButton();
  void OnButton6056();
  void OnButton6058();
  void OnMaskEditToggle(unsigned short mask, long state);
  void OnMaskEditToggleDisabled(unsigned short mask, long disabled);
  void SetMaskItemFocus(unsigned short mask);
  void ClearMaskItemFocus();
  // The add dialog, once the first add made it (null before).
  CAddDialog* addDialog() const;

  // The context menus (a right click: in the item list the mask or colorway menu, elsewhere the
  // package menu) and their commands (32856-32861, 32901-32908).
  void OnContextMenu(const QPoint& global);
  void ShowPackageMenu(const QPoint& at);
  void ShowColorwayMenu(const QPoint& at);
  void ShowMaskMenu(const QPoint& at);
  void OnPackageCommand(int command);
  void OnListCommand(int command);
  // The colorway under the colorway menu (-1 none).
  void setMenuColorway(short colorway) { menuColorway_ = colorway; }
  // For tests: answers the command a shown menu would give (0 none) in place of running it.
  std::function<int(QMenu&)> menuHook;
  // The colorway rows' clicks (0x5E0), double clicks (0x5E1, view: in the thumbnail) and right
  // clicks (0x5E2).
  void OnColorwayClicked(unsigned short colorway);
  void OnColorwayDoubleClick(bool view, unsigned short colorway);
  void OnColorwayRightClick(unsigned short colorway);
  // Copies the current colorway into another design file, asked for with the file dialog.
  void ExportColorwayToDesign();

  // Drags and drops: a row's drag (0x52F/0x530) or a tab's (0x681/0x683) makes the window the
  // trash's source; a drag over the list (0x531) is accepted for colorways; a drop (0x67A) moves
  // a colorway (job 42) or a mask (job 18), or imports a colorway of another window's design
  // (job 43). Records carry observer ids; the other window is the one whose row started the
  // drag.
  void OnItemDragStart(unsigned int itemId, int kind);
  void OnItemDragEnd();
  void OnPackageDragStart(int position);
  void OnPackageDragEnd();
  void OnItemDragOver(const QMimeData* data, _ListDropNotify* request);
  void OnItemDrop(const void* payload, const _ListDropNotify* drop);
  // The trash's two questions (ITrashCB).
  bool OnQueryRemoveItem() const;
  void OnRemoveItem();
  short draggedColorway() const { return menuColorway_; }
  short draggedMask() const { return draggedMask_; }
  short draggedPackage() const { return draggedPackage_; }
  // For tests: answer the name dialog in place of showing it (false: cancelled) and the export's
  // file dialog (empty: cancelled).
  std::function<bool(QString& name)> nameHook;
  std::function<QString()> exportFileHook;

  // The mask rows' toggle presses (0x615 edit, 0x618 main) start a drag over the other rows
  // with the mouse grabbed; the release ends it (a main drag sets in the design the masks
  // whose row now differs).
  void OnMaskEditPress(unsigned char value, unsigned short mask);
  void OnMaskMainPress(unsigned char value, unsigned short mask);
  void OnToggleDragMove(const QPoint& global);
  void OnToggleDragRelease();
  bool toggleDragActive() const { return editDrag_ || mainDrag_; }
  // Leaving the window hands the keyboard focus back to the design view (checked every 100 ms
  // once the pointer moved in the window).
  void OnMouseLeave();

  // A package page's pick from the list: runs until Escape, a right click or a left click
  // outside the list.
  void RunPickLoop();

  // IObserverSink, on the user-interface thread (ColorInfoSink queues the others).
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size);
  IObserverSink* sink() const;

  // State, for the command and tests.
  int dialogMode() const { return dialogMode_; }
  bool maskListFlag() const { return maskList_; }
  bool controlsEnabled() const { return controlsEnabled_; }
  unsigned int colorInfoMode() const { return colorInfoMode_; }
  bool oneBrushAvailable() const { return oneBrushAvailable_; }
  bool oneBrushOn() const { return oneBrushOn_; }
  int brushGroup() const { return brushGroup_; }
  int iconId() const { return iconId_; }
  CColorInfoModifier& command() const { return command_; }
  const std::vector<unsigned short>& tabTable() const { return tabTable_; }
  CPackageDialog* packageDialog(unsigned short package) const;
  dialogs::CDragDropTabCtrl* tabs() const { return tabs_; }
  controls::harrowgate::CHarrowgateCtrl* itemList() const { return list_; }
  // The button's picture, by its number.
  int pictureOf(const QWidget* button) const;
  // The command's close-first flag.
  void setCloseFirst(bool on) { closeFirst_ = on; }

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  friend class ColorInfoSink;
  void buildControls();
  void placeButtons();
  void setPicture(QAbstractButton* button, int id);
  void hideDocking(bool hide);
  void handleEvent(unsigned long source, _EObserverEvent event, const unsigned char* data, int size);
  bool fromDesign(unsigned long source) const { return design_ && source == designId_; }
  bool fromColorInfo(unsigned long source) const { return colorInfo_ && source == colorInfoId_; }
  bool fromCommand(unsigned long source) const { return source == commandId_; }
  // Whether a command holds the design (its job may be changing it on another thread).
  bool designHeldByCommand() const;
  void onDesignDestroyed();
  void onCommandDestroyed();
  void reattach(unsigned int mode);
  void onColorInfoModeEvent(unsigned int mode);
  void onJobSizeModeChanged();
  void onHotKey(unsigned int key);
  void onColorwaySequenceChanged();
  void onStartPaste();
  void onEndPaste();

  // Attaching (SetPattern's steps).
  void dropPackagePages();
  void ReadPackageOrder();
  void CreatePackagePages();
  CPackageDialog* makePackagePage(unsigned short package);
  void addTabFor(unsigned short package, int position);
  void ReadMaskOrder();
  void FillItemList(bool masks);
  // The list pane: in the engraving view the mask rows alone, shown while the design has masks.
  void updateListPane();
  // The mask rows made again once the handling that changed the masks returned (after a toggle
  // drag, when one runs).
  void scheduleMaskRows();
  void remakeMaskRows();
  void FillColorwayCombo();
  void InitDisplayControls();
  void readJobSizeMode(bool informWhenOff);
  void applyDialogModeEnabling();
  int tabOfPackage(unsigned short package) const;
  unsigned short packageOfSelectedTab() const;
  void showPage(int position);

  // Handlers of the controls.
  void OnListModeButton();
  void OnDisplayModeSelected(int index);
  void OnOpacityCheck();
  void OnOpacitySliderChanged(int value);
  void OnEyeDropperButton();
  void OnQuickMaskButton();
  void OnJobSizeButton();
  void OnFlashButton();
  void OnColorwaySelected(int index);
  void OnPackageTabChanged();
  void OnOneBrushButton();
  void OnBrushGroup(bool strokeButton);
  void OnMultiplyButton();
  void runJob();
  // The add dialog's state from the window: its page set, blotch and enabling.
  void prepareAddDialog(bool enable);
  bool blotchAllowed() const;
  void setButtonState(QToolButton* button, bool* active, int picture, bool on);
  ComPtr<IUnknown> maskRow(unsigned short mask) const;
  int runMenu(QMenu& menu, const QPoint& at);
  void ToggleColorwayLock();
  void openColorwayView(unsigned short colorway);
  void removeMenuColorway();
  // The rows' and the list's messages; false for one that is not the window's.
  bool onMessage(int number, std::uintptr_t w, std::intptr_t l);
  void registerAtTrash(bool on);
  void moveColorway(const unsigned char* payload, const _ListDropNotify* drop);
  void moveMask(const unsigned char* payload, const _ListDropNotify* drop);
  void importColorway(const unsigned char* payload);
  // The name check of an import or export: a clash shows information 30 and the name dialog
  // until a name is free; false when the dialog was cancelled.
  bool freeColorwayName(IPattern* target, QString& name);
  bool askName(QString& name);
  void exportInto(IPattern* target);
  void collectToggleRects(bool edit);
  void trackLeave(const QPoint& global);
  void checkLeave();

  CColorInfoModifier& command_;
  const int dialogMode_;
  ComPtr<ColorInfoSink> sink_;
  ComPtr<IPattern> design_;
  CPropDialogColorway* colorwayDialog_ = nullptr;
  CPropDialogMask* maskDialog_ = nullptr;
  ComPtr<IColorInfo> colorInfo_;
  unsigned long designId_ = 0, colorInfoId_ = 0, commandId_ = 0;
  bool observingDesign_ = false, observingColorInfo_ = false, observingCommand_ = false;
  bool handlingEvent_ = false;
  bool controlsEnabled_ = true;
  // The blend was held at the pictures alone while the design had no separation.
  bool pictureOnlyHeld_ = false;
  bool initialised_ = false;
  unsigned int colorInfoMode_ = ColorInfoMode_Edit;
  bool hiddenByMode_ = false;
  std::vector<CPackageDialog*> pages_;  // by package number; owned (Qt children of the stack)
  unsigned short packageCount_ = 0;
  std::vector<unsigned short> tabTable_;
  unsigned short currentPackage_ = 0;
  bool maskList_ = true;
  unsigned short colorwayCount_ = 0;
  unsigned short currentColorway_ = 0;
  short menuColorway_ = -1;
  short draggedMask_ = -1, draggedPackage_ = -1;
  ComPtr<ITrashCB> trashClient_;
  bool heldImport_ = false;  // a colorway import's source is held for its run
  unsigned char editToggleValue_ = 0, mainToggleValue_ = 0;
  bool editDrag_ = false, mainDrag_ = false;
  std::vector<QRect> toggleRects_;  // global, by list position, while a toggle drag runs
  QPoint lastMouse_{-1, -1};
  QTimer leaveTimer_;
  int brushGroup_ = 1;
  bool oneBrushAvailable_ = false, oneBrushOn_ = false;
  bool multiply_ = false;
  int iconId_ = 0;
  unsigned short maskCount_ = 0;
  bool maskRowsPending_ = false;
  std::vector<unsigned short> maskOrder_;
  bool addButtonActive_ = true, eyeDropperActive_ = true, jobSizeActive_ = false;
  bool eyeDropperOn_ = false, quickMaskActive_ = false, listModeActive_ = true;
  bool button6056Active_ = true, button6058Active_ = true, button6061Active_ = true;
  bool pasting_ = false;
  bool closeFirst_ = false;
  QEventLoop* pickLoop_ = nullptr;  // while RunPickLoop runs
  QPointer<CAddDialog> addDialog_;  // made at the first add, a window of its own

  dialogs::CDragDropTabCtrl* tabs_ = nullptr;
  QStackedWidget* pageStack_ = nullptr;
  QWidget* tabPane_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QWidget* listPane_ = nullptr;
  QLabel* colorwayLabel_ = nullptr;                        // 279
  widgets::CVeyraComboBox* colorways_ = nullptr;           // 258
  controls::harrowgate::CHarrowgateCtrl* list_ = nullptr;  // 11103
  QComboBox* displayModes_ = nullptr;                      // 6037
  controls::slider::CGlideryCtrl* slider_ = nullptr;       // 6101
  QCheckBox* opacityCheck_ = nullptr;                      // 202
  QToolButton* eyeDropper_ = nullptr;                      // 11115
  QToolButton* listMode_ = nullptr;                        // 11116
  QToolButton* oneBrush_ = nullptr;                        // 11117
  QToolButton* add_ = nullptr;                             // 6054
  QToolButton *button6056_ = nullptr, *button6058_ = nullptr, *button6061_ = nullptr;
  QToolButton *stroke_ = nullptr, *fill_ = nullptr;  // 6055, 6057
  fields::CPicButton* quickMask_ = nullptr;          // 295
  fields::CPicButton* jobSize_ = nullptr;            // 296
  fields::CPicButton* flash_ = nullptr;              // 297
  fields::CPicButton* multiplyButton_ = nullptr;     // 298
  QWidget* brushRow_ = nullptr;
};

}  // namespace veyra::colorinfo
