#pragma once
// A package's page of the colour-information window (template 6070): the list (6091) of the
// package's picture row and its screens' rows in the current colorway's order (the blotch last
// in package 0), as screen rows with their shades in the engraving view and as screen-colour
// rows in the colorway view. The page keeps where each screen stands in its list
// (screenListPos, 65535 for a screen of another package) and one current item, chosen when it
// is attached and told to the window (0x6ca). The rows' messages (clicks, toggles, keys, drags
// and drops, package_page_*.cpp) select items, write display state to the design at once and
// record the lasting changes as jobs. The property windows (package_page_properties.cpp) are
// made on first use and follow the current item while one is open.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/trash_cb.h"
#include "framework/observer_events.h"
#include "platform/com_ptr.h"
#include "plugins/colorinfo/job_trailer.h"

struct IScrollContainerItem;
struct ICostumTintwellCtl;
struct IBaseColor;
struct IColorwayColor;
struct _ListDropNotify;
class QMimeData;
class QMenu;

namespace veyra::controls::harrowgate {
class CHarrowgateCtrl;
}

namespace veyra::colorinfo {

class CColorInfoDialog;
class CColorInfoModifier;
class CInvertDlg;
class CMDialog;
class CPropertyWindow;
class CPropDialog;
class CPropDialogScreenColor;
class CPropDialogBackground;
class CPropDialogPicture;
class CPropDialogPackage;
struct ScreenProperties;

// A screen's colour as the exchange and the drops read and write it.
struct ScreenColour {
  float xyz[3] = {};
  int property = 0;
  QString name, book;
};

class CPackageDialog : public QWidget {
 public:
  static constexpr int kTemplate = 6070;

  CPackageDialog(CColorInfoModifier& command, CColorInfoDialog* owner, int dialogMode, QWidget* parent);
  ~CPackageDialog() override;

  void SetPattern(IPattern* design, unsigned short package, int mode, bool maskList);
  // The page's state for the command (slot packageNr of its tables, its screens' entries of the
  // two shared ones), and back on the next opening: the current item, the densities, the
  // screens' mark and protect flags.
  void StorePageState(JobTrailer& state) const;
  void RestorePageState(const JobTrailer& state);
  void ReleaseControls();
  void ReleasePattern();
  void RefreshLists();
  void SetViewMode(bool maskList);
  void SetPackageNr(unsigned short package) { package_ = package; }
  unsigned short packageNr() const { return package_; }

  // The current screen; -1 when the picture (or nothing) is current.
  short GetSelectedScreenNr() const { return currentKind_ == kCurrentScreen ? currentScreen_ : -1; }
  // The current item: kind 0 a screen (GetCurrentScreen), 2 the picture, 1 outside the page.
  int GetCurrentKind() const { return currentKind_; }
  short GetCurrentScreen() const { return currentScreen_; }
  bool ShowsPictureItem() const { return hasPicture_; }
  // Rows show the screens' shades (the engraving view) or their colours.
  bool screenDisplayMode() const { return screenDisplayMode_; }
  // The design's events, as the window passes them on (its sink brings a worker's events to
  // the user-interface thread in order): the rows follow the design's toggles, colours, marks,
  // compression, overlay protection and lock. Events between the start and the end of a
  // package transformation, and events told while one is handled, change nothing.
  void InformedAction(unsigned long source, _EObserverEvent event, const unsigned char* data, int size);
  // The row of screen (its list index), null for a screen the page does not show.
  ComPtr<IScrollContainerItem> rowOfScreen(int screen) const;
  bool editEnabled() const { return editEnabled_; }
  CColorInfoModifier& command() const { return command_; }
  // Makes screen or the picture current, marks its row and tells the window what it is.
  void SelectScreen(short screen);
  void SelectPicture();
  // The name of screen (a screen number) as the page shows it: one blank for a screen it does
  // not show, the ground-colour text for the blotch.
  QString GetScreenName(int screen) const { return GetScreenDisplayName(screen); }
  QString GetScreenDisplayName(int screen) const;
  // The screens the page shows (the package's count).
  unsigned short GetNrOfScreens() const { return nrOfScreensInPackage_; }
  unsigned short GetNrOfScreensInPackage() const { return nrOfScreensInPackage_; }
  bool GetPictureFlag() const { return hasPicture_; }
  // The first row flag (package 0 only: a background row) and the second (a blotch row).
  void GetRowFlags(bool* first, bool* second) const;
  // Package 0 shows every screen below the colorway's count; another package every screen but
  // screen 0 that stands in its list.
  bool IsScreenShown(int screen) const;
  // The list position of a screen's item (the picture first), -1 for a screen it does not show.
  int listIndexOf(int screen) const;
  const std::vector<unsigned short>& screenListPos() const { return screenListPos_; }
  // Tells the window whether the package's picture or one of its screens is shown (0x6cf).
  void ReportVisibility();
  // The window entering one-brush mode: the current screen alone stays selected.
  void ReapplySelection() { KeepOnlyCurrentScreen(); }
  // The window's colorway lock changed: the rows take the colorway's lock.
  void RefreshScreenItems();
  // The window's rule by position: package 0 every position below its count, another package
  // the positions of its own screens.
  bool IsScreenInPackage(int position) const;
  // The page's property windows hidden (the window's mask window takes their place).
  void HidePopups();
  // Another mask took the focus: the page's picture and screens are no longer current.
  void PrepareMaskChange();
  void RefreshSelectedScreenItems() { RefreshItemSelection(); }
  void SetCurrentMask(short mask) { currentMask_ = mask; }
  // The window's mask window shows the current mask where the page's property window was, or
  // where it stands when it is open; otherwise nothing opens.
  void ShowCurrentMask(bool show);
  // The picture menu's render command, also the window's package menu's.
  void HandleCommand32861() { OnItemCommand(32813); }
  void OnHotKey(unsigned int) {}
  void SetActive(bool active) { active_ = active; }
  void PrepareOneBrushChange() {}
  void ApplyDisplayMode() {}
  // The protect-and-mark window and the enlarged screen (package_tool_windows.cpp).
  void OpenPMDialog();
  void OpenSpecialDialog();
  // The values the view's pick found under the pointer (each once, the last found last), shown
  // on the current screen's row until the pick ends (none).
  void SetPickedValues(const unsigned short* values, int count);
  const std::vector<unsigned short>& pickedValues() const { return pickedValues_; }
  // Selection (the current item is the last entry; -1 stands for the picture).
  const std::vector<short>& selectedScreens() const { return selectedScreens_; }
  void ClearScreenSelection();
  void DeselectScreen(short screen);
  void DeselectPicture();
  bool IsPictureCurrent() const { return currentKind_ == kCurrentPicture; }
  bool IsBackgroundCurrent() const { return currentScreen_ == 0 && hasBackgroundScreen_; }
  bool IsBlotchCurrent() const { return hasBlotchItem_ && currentScreen_ == nrOfScreensInPackage_; }
  // The window entering one-brush mode keeps the current screen alone.
  void KeepOnlyCurrentScreen();
  // The marked edit toggles become the design's selection; the selected screens are shown.
  void ApplyOneBrushSelection();
  // The rows brought in line with the design: edit toggles, the colorway's lock, the picture.
  void RefreshItemSelection();
  void RefreshScreenItemLock(int screen);
  void RefreshAllScreenItemLocks();
  void RefreshPictureItem();
  void SyncBackgroundToggle();
  // The colour-information window's lock command (true after a colorway change: the new
  // colorway's own lock is taken).
  void ApplyColorwayLock(bool locked);
  // What the protect-and-mark and mark windows ask of the page; failures reach the caller.
  void HideProtectionOfAllScreens();
  void HideMarkOfAllScreens();
  void ToggleProtectionOfAllScreens();
  void ToggleMarkOfAllScreens();
  // The property windows' confirmations, each recorded as a job when something differs.
  void ApplyScreenProperties(unsigned short screen, const float xyz[3], const QString& name, const QString& book,
                             const QString& colourName, int property, bool compress, unsigned short opacity);
  void ApplyPictureProperties(const QString& name, bool compress);
  void ApplyPackageProperties(const QString& name, bool background);
  void AddBackgroundStructure(short screen, bool useCompression, unsigned short opacity);
  void RemoveBackgroundStructure();
  void SetBackgroundStructureLoaded(bool loaded);
  ComPtr<IPattern> OpenBackgroundSourceDesign(const QString& path);
  void CloseBackgroundSourceDesign();
  // The look-up's second half: the book's colours of that name (patterns of the database);
  // exactly one recolours the screen (job 29), none or several show 4846. The book is kept.
  void LookUpColor(unsigned short screen, const QString& book, const QString& name);
  const QString& lastColorBookName() const { return lastColorBookName_; }
  // The screen's base colour in a colorway; the exchange of two screens' colours (job 41).
  ScreenColour GetScreenColor(unsigned short colorway, unsigned short screen) const;
  void RecordColorExchange(unsigned short colorwayA, unsigned short screenA, const ScreenColour& a,
                           unsigned short colorwayB, unsigned short screenB, const ScreenColour& b);
  // A colour exchange begun by the screen menu: the next screen click completes it.
  void BeginColorExchange(unsigned short colorway) { exchangePending_ = true, exchangeColorway_ = colorway; }
  bool toggleDragActive() const { return toggleDragEdit_ || toggleDragMain_; }
  // Where the modifiers of a click's completion and a drop come from (tests put their own).
  static void setModifierSource(std::function<Qt::KeyboardModifiers()> source);

  // The invert window of the current screen (tool_invert_page.cpp): made anew when it is not
  // open, then shown; closing destroys it.
  void ShowInvertDialog();
  void CloseInvertDialog();
  CInvertDlg* invertDialog() const { return invertDialog_; }
  // The mark colour panel (tool_mark_page.cpp), for the current screen, where it was last
  // moved to; its reports: the opacity, the colour (a colour reference), its place, its end.
  void OpenMarkPanel();
  // Destroys the panel's window (the page's end).
  void CloseMarkPanel();
  void OnMarkWindowOpacity(unsigned int opacity);
  void OnMarkWindowColour(unsigned int colourReference);
  void OnMarkWindowMoved(const QPoint& topLeft) { mDialogPos_ = topLeft; }
  void OnMarkWindowDestroyed(CMDialog* panel) {
    if (mDialog_ == panel) mDialog_ = nullptr;
  }
  CMDialog* markPanel() const { return mDialog_; }
  // The property windows (package_page_properties.cpp). A screen number beyond the colorway's
  // count opens nothing; move puts the window where it was last (its left and top edges).
  IPattern* design() const { return design_.Get(); }
  void ShowScreenProperties(short screen, bool move);
  void ShowBackgroundProperties(short screen);
  void ShowPictureWindow();
  // The kept opacities refreshed, the picture made current, then its window.
  void ShowPictureProperties();
  void ShowPackageProperties();
  // The open property windows follow the current item (close: they are hidden).
  void SyncToolWindows(bool close);
  void CloseToolWindows();
  // The first opening's places for the tool windows, from the page's rectangle on the screen.
  void SetDefaultToolPositions();
  QString GetPackageNameOrBlank(unsigned short package) const;
  QString GetPictureNameOrBlank(unsigned short package) const;
  // What a secondary package's windows put back on Cancel: the picture's and the screens'
  // display opacities as they were when a window was opened.
  void RefreshKeptOpacities();
  void KeepScreenOpacity(unsigned short screen, int value);
  void RestoreKeptOpacities();
  CPropDialog* propertyWindow() const { return propertyDialog_; }
  CPropDialogScreenColor* screenColourWindow() const { return screenColorDialog_; }
  CPropDialogBackground* backgroundWindow() const { return backgroundDialog_; }
  CPropDialogPicture* pictureWindow() const { return pictureDialog_; }
  CPropDialogPackage* packageWindow() const { return packagePropertyDialog_; }
  std::optional<QPoint> propertyWindowPos() const { return propertyDialogPos_; }
  QString ChooseDesignFile(const QString& filter, const QString& title);

  // The item menus (package_item_menus.cpp): a right click on a row, or on the empty list
  // (context screen -1), shows the picture, background, screen or colour menu; their commands
  // (package_item_commands.cpp) record jobs the command runs, or write display state.
  void ShowContextMenu(const QPoint& global);
  void OnItemCommand(int command);
  // Records the job that removes the context item (a screen, the blotch, the picture, or the
  // package with its last item) and runs it.
  void DeleteContextItem();
  // The trash's calls while one of the page's rows is dragged: remove after confirmation, and
  // whether the current item may go.
  void DeleteDraggedItems();
  bool CanDeleteDraggedItems() const;
  // Tests look at the menu shown and answer the command picked (0 none) instead of a user.
  static std::function<int(QMenu&)>& menuHook();
  // The tool windows' side (package_tool_commands.cpp). The tone curve's table of the current
  // screen as job 32 (element 0 the opacity slider 0..100 scaled to 0..255, then the curve),
  // and its preview in the view; false without a curve. Commit records and runs it.
  struct ValueTableSource {
    int opacity = 100;
    std::vector<unsigned short> curve;
    bool previewChanged = false, previewChecked = false, curveChanged = false, previewOn = false;
    bool* previewActive = nullptr;
  };
  bool RecordValueTableJob(const ValueTableSource* source, bool updateView);
  void CommitValueTable(const ValueTableSource* source);
  void ShowOutputParamWindow();
  void ShowSimulationWindow();
  void HideToolWindows();
  void HidePropertyWindows();
  // The enlarged screen's and the protect-and-mark window's reports (display state straight
  // into the design): a screen's protect or mark choice from the window's display (null: error
  // 17), with the show flag unless areaOnly; the mark colour's colour part (with the state the
  // window shows it in) and its opacity part. Failures are shown.
  void OnSpecialProtectChanged(ICostumTintwellCtl* display, unsigned short screen, bool areaOnly);
  void OnSpecialMarkChanged(ICostumTintwellCtl* display, unsigned short screen, bool areaOnly);
  void OnSpecialMarkColour(unsigned int colourReference, int state);
  void OnToolMarkColour(unsigned int colourReference);
  void OnToolMarkOpacity(unsigned int opacity);

  // Both child dialogs are told they close with the design (no view refresh when they go).
  void MarkClosingWithDesign() { closingWithDesign_ = true; }
  controls::harrowgate::CHarrowgateCtrl* GetListControl() const { return list_; }
  bool pickFlag() const { return picking_; }
  void setPickFlag(bool on) { picking_ = on; }
  // As high as its rows: a window docked beside others opens showing them.
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // screenListPos, the counts and the blotch flag from the current colorway; an empty inverse
  // sequence keeps the positions as they were.
  void RebuildScreenPositions();
  void ClearItems();
  void FillItems();
  IScrollContainerItem* makeScreenRow(unsigned short screen, bool blotch);
  void configureRow(IScrollContainerItem* row, bool dropTarget);
  // The first opening's current item: the first switched-on screen of the sequence (from
  // position 1 in package 0), else the switched-on picture, else the first screen, else the
  // picture.
  void ChooseFirstCurrentItem();
  void markCurrentRow();
  // Each row with its screen number (-1 the picture), in list order.
  void forEachRow(const std::function<void(IScrollContainerItem*, int)>& visit) const;
  int selectionKind() const;
  // Whether the current screen is still one of the design's (a removal tells the page later).
  bool currentScreenExists() const;
  // Events (package_dialog_events.cpp).
  void handleEvent(bool fromDesign, bool fromInfo, _EObserverEvent event, const unsigned char* data, int size);
  void UpdateScreenToggle(unsigned short screen);
  void UpdatePictureToggle();
  void UpdateAllToggles();
  void ReloadScreen(unsigned short screen);
  void UpdateCompression(const unsigned char* data, int size);
  void SetEditEnabled(bool enabled);
  void NotifyCurrentItem();
  // The rows' messages (package_page_messages.cpp): true when the number is the page's.
  bool onMessage(int number, std::uintptr_t w, std::intptr_t l, std::intptr_t* result);
  // Clicks and selection (package_page_selection.cpp).
  void OnScreenClicked(bool colourMode, bool marked, short screen);
  // The output parameter window's screen list picked screen: the page selects it alone, and
  // the window is not told again.
  void FollowOutputWindowScreen(short screen);
  void ShiftSelect(bool colourMode, short screen);
  void OnPictureItemClicked();
  void OnScreenDoubleClick(short screen);
  void OnColorModeColorFocusChanged(bool on, short screen);
  void UpdateTouchFitFocus();
  bool isRowMarked(int screen) const;
  void setRowMark(int screen, bool on);
  bool oneBrushActive() const;
  void touchSelected(short entry);
  // Screen attributes (package_page_attributes.cpp).
  void OnProtectChanged(short screen, bool areaOnly, bool on);
  void OnMarkChanged(short screen, bool areaOnly, bool on, bool fromColourRow);
  void OnCompressionChanged(short screen, bool compress);
  void OnEditShadeChanged(int screen, int shade, bool keyPressed);
  void OnEditShadeSpread(int shade);
  void OnMarkColorChanged(int colour, int state);
  void OnOverlayProtectionChanged(short screen, bool on);
  void writeAllShades(unsigned short screen, bool protect);
  void refreshAfterAllScreens(bool protect, bool state);
  bool isVirtual(unsigned short screen) const;
  // Colours (package_page_colours.cpp).
  void OnColorModeColorChanged(short screen, const float* xyz);
  // rect: the row's text area (global), where the name dialog opens; none centres it.
  void OnColorModeLookUpColor(short screen, const QRect* rect = nullptr);
  void OnPictureCompressionToggled(bool compress);
  ComPtr<IBaseColor> newColour(unsigned short colorway, unsigned short screen, const ScreenColour& c) const;
  bool colorwayLockedWarned();
  // Drags and drops (package_page_drops.cpp).
  void OnItemDragStart(unsigned int itemId, int kind);
  void OnItemDragEnd();
  void OnItemDragOver(const QMimeData* data, _ListDropNotify* request);
  void OnItemDrop(const void* payload, const _ListDropNotify* drop);
  void dropScreen(const unsigned char* payload, bool colourRows, const _ListDropNotify* drop);
  void dropColour(const float xyz[3], const _ListDropNotify* drop);
  void copyFromElsewhere(IPattern* source, unsigned short package, unsigned short screen, short position);
  void moveInSequence(unsigned int from, unsigned int to, bool upper);
  int screenOfListItem(unsigned int index) const;
  // Toggle drags, hover and refreshes (package_page_toggles.cpp).
  void OnTogglePress(bool edit, bool fromScreen, bool fromPicture, long state, short screen);
  void endToggleDrag();
  void endEditDrag();
  void endMainDrag();
  void checkHover();
  void runJob();
  // Item menus and commands.
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool contextIsBackground() const;
  bool contextIsBlotch() const {
    return contextScreen_ >= 0 && isBlotchScreen(static_cast<unsigned short>(contextScreen_));
  }
  void showScreenMenu(const QPoint& global);
  void showPictureMenu(const QPoint& global);
  void showBackgroundMenu(const QPoint& global);
  void runItemMenu(QMenu& menu, const QPoint& global);
  void makeContextCurrent();
  void onScreenCommand(int command);
  void onPictureCommand(int command);
  void onBackgroundCommand(int command);
  void switchShowFlag(bool protect, bool updateRows);
  void compressSelected(bool all);
  void removeSelected();
  void removeAllScreens();
  void convertShades();
  void chooseCmykProfile();
  void beginExchange();
  void onRemoveShortcut(int kind);
  bool mayDeleteCurrent() const;
  void specialArea(ICostumTintwellCtl* display, unsigned short screen, bool areaOnly, bool protect);
  bool rowMenuShown_ = false;
  // Property windows.
  void gatherColour(unsigned short screen, ScreenProperties& p) const;
  ScreenProperties gatherScreen(unsigned short screen) const;
  bool isBlotchScreen(unsigned short screen) const;
  void hideScreenWindows();
  // The last of the page's property windows shown, by the order they are looked at.
  std::optional<QRect> shownPropertyRect() const;
  void SwapScreenWindows();
  // The view mode changed: the open mark window of the one mode gives its place to the other's
  // (package_tool_windows.cpp); the enlarged screen and the tone curve close, and the invert
  // window with them when colours are shown.
  void SwapMarkWindows();
  void RefreshBackgroundWindow();
  void postDefaultToolPositions();

  CColorInfoModifier& command_;
  CColorInfoDialog* owner_;
  int dialogMode_;
  ComPtr<IPattern> design_;
  unsigned short package_ = 0;
  bool maskList_ = true;
  bool hasPicture_ = false;
  bool hasBackgroundScreen_ = false;
  bool hasBlotchItem_ = false;
  unsigned short nrOfScreens_ = 0;
  unsigned short nrOfScreensInPackage_ = 0;
  std::vector<unsigned short> screenListPos_;
  bool active_ = false;
  bool closingWithDesign_ = false;
  bool screenDisplayMode_ = false;
  static constexpr int kCurrentScreen = 0, kCurrentOutside = 1, kCurrentPicture = 2;
  int currentKind_ = kCurrentPicture;
  short currentScreen_ = -1;
  unsigned int colorInfoMode_ = 2;
  bool eventLock_ = false;
  bool editEnabled_ = true;
  bool picking_ = false;
  short currentMask_ = -1;
  std::vector<unsigned short> pickedValues_;
  controls::harrowgate::CHarrowgateCtrl* list_ = nullptr;
  std::vector<short> selectedScreens_;
  bool exchangePending_ = false;
  bool followingOutputWindow_ = false;
  unsigned short exchangeColorway_ = 0;
  bool colorFocusFollows_ = false;
  short pictureOpacity_ = -1;
  std::vector<unsigned short> opacities_;
  short contextKind_ = 0, contextScreen_ = 0;
  int markColorState_ = 0;
  std::vector<unsigned char> l08Values_;
  QString lastColorBookName_;
  bool toggleDragEdit_ = false, toggleDragMain_ = false;
  unsigned char toggleDragEditValue_ = 0, toggleDragMainValue_ = 0;
  bool toggleDragFromScreen_ = false, toggleDragFromPicture_ = false;
  std::vector<std::pair<ComPtr<IScrollContainerItem>, QRect>> itemRects_;
  std::optional<QPoint> lastMousePos_;
  QTimer hoverTimer_;
  ComPtr<ITrashCB> trashClient_;
  // The invert window, while it is open; it follows the current screen.
  CInvertDlg* invertDialog_ = nullptr;
  CMDialog* mDialog_ = nullptr;
  void syncInvertDialog();
  CPropDialog* propertyDialog_ = nullptr;
  CPropDialogScreenColor* screenColorDialog_ = nullptr;
  CPropDialogBackground* backgroundDialog_ = nullptr;
  CPropDialogPicture* pictureDialog_ = nullptr;
  CPropDialogPackage* packagePropertyDialog_ = nullptr;
  std::optional<QPoint> propertyDialogPos_, screenColorDialogPos_, pmDialogPos_, mDialogPos_, toolWindowPos_;
  bool toolPositionsPosted_ = false;
  // This page's copy from another design holds that design (until the next copy, or the page's end).
  bool heldImport_ = false;
};

}  // namespace veyra::colorinfo
