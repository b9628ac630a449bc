#pragma once
// The application's MDI main window: menu bar, the three fixed toolbars with their menu
// buttons and zoom combos, the status bar's ten panes, and the one road on which every
// plug-in command starts (StartCommand). Every failure of a start is told to the user and
// leaves the window usable.
//
// Start-up creates it once, then calls create() and show():
//   auto frame = std::make_unique<veyra::shell::CMainFrame>();
//   if (!frame->create()) return false;  // already shown to the user
//   frame->show();
#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "app/shell/frame/commands/command_router.h"
#include "app/shell/frame/commands/command_table.h"
#include "app/shell/frame/commands/command_target.h"
#include "app/shell/frame/commands/repeat_guard.h"
#include "app/shell/frame/help/help_desk.h"
#include "app/shell/frame/plugins/plugin_catalog.h"
#include "control_site.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/frame_tool_windows.h"
#include "framework/observer_events.h"
#include "platform/com_ptr.h"

class QComboBox;
class QKeyEvent;

class QLabel;
class QMdiSubWindow;
class QMdiArea;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QToolBar;
struct IAdminCmdMgr;
struct IColorViewManager;
struct IModuleMgr;
struct IObserverSink;
struct IObserving;
struct IQueryProgress;
struct IPattern;
struct IPrinterMgr;

namespace veyra::setup {
class CSetupDialog;
}

namespace veyra::shell {

class CCursorDialog;
class CSelectCursorDialog;
class CVeyraView;
class FrameMessageEvent;
class PaneAnimation;
class PrintEntries;
class ProgressObserver;
class SelectionOptions;

struct PlugInRow {
  int moduleNr = 0;
  QString name;     // the menu name's last part, without mnemonic marks
  QString kind;     // the class's plug-in kind
  QString library;  // the library it came from; empty: linked in
};

class CMainFrame : public QMainWindow, public CommandTarget {
 public:
  struct Options {
    // Both null: the published module manager and its command manager are taken.
    IModuleMgr* modules = nullptr;
    IAdminCmdMgr* commands = nullptr;
    // The repeat check's clock; a monotonic one when empty.
    MillisecondClock clock;
    // The application's printer manager (no reference); the application interface's when empty.
    std::function<IPrinterMgr*()> printers = {};
  };

  CMainFrame() : CMainFrame(Options{}) {}
  explicit CMainFrame(Options options);
  ~CMainFrame() override;
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // Builds the bars and panes; false when creation failed (the failure has been shown).
  bool create();

  // Starts a plug-in command: the command id the command manager gives back, or -1.
  // A null view means the active view.
  int StartCommand(int moduleNr, int startMode = 0, void* parameter = nullptr, IObserverSink* sink = nullptr,
                   _ECmdMode cmdMode = CmdMode_Foreground, CVeyraView* view = nullptr);

  // The active child frame's view when it is a design view, else null.
  CVeyraView* GetActiveVeyraView() const;
  // The design view inside a child window, or null.
  static CVeyraView* designViewOf(QMdiSubWindow* child);

  // The paint-cursor window: the cursor-selection dialog when the predefined cursor file can
  // be read, else (after warning 13, once per run) the cursor dialog. Made at creation.
  bool CreateCursorDialog();
  QDialog* cursorDialog() const;
  CSelectCursorDialog* selectCursorDialog() const { return selectCursor_; }
  // The help files of the help topic map (start-up hands them over).
  HelpDesk& helpDesk() { return help_; }
  // The print dialog's entries and the direct print of the active design.
  PrintEntries& printEntries() { return *print_; }
  bool printDialogOpen() const;
  // The rows of the plug-in list (Help > Plug-ins).
  std::vector<PlugInRow> plugInRows() const;
  // A key before the accelerators: the running plug-ins, the flexo calibration window, the
  // cursor list's arrows; true when one took it.
  bool PreTranslateKey(QKeyEvent* key, QWidget* receiver = nullptr);
  // The active view's hot keys (at most 32 pairs; more are cut and logged). Nothing consults
  // them yet.
  void SetSuppressedHotKeys(const unsigned int* keys, const unsigned int* flags, unsigned short count);
  static constexpr unsigned short kMaxSuppressedHotKeys = 32;
  unsigned short suppressedHotKeyCount() const { return suppressedCount_; }
  unsigned int suppressedHotKey(int i) const { return suppressedKeys_.at(i); }
  // The ruler switch of every design window (32814) and the frame messages 1751 and 1134.
  void OnToggleRulers();
  bool rulersShown() const { return rulersShown_; }
  void OnSetViewColorInfoEnabled(bool on);
  void OnMoveMinimizedFrames(int x, int y);
  // Zoom boxes. A view reports its zoom (with its own "#"-separated list when useList, which
  // is also its acceptance of fractional zoom); only the active view's report shows.
  void UpdateZoomCombo(CVeyraView* view, double zoom, bool useList, const QString& zoomList);
  void SelectZoomComboItem(int index);
  void EnableZoomCombos(bool enable);
  int GetZoomModeSelection() const;
  // What the user typed or picked in the zoom box (its first copy) goes to the active view.
  void OnZoomComboSelEndOk();
  void OnZoomModeSelEndOk(QComboBox* source);

  // After start-up loaded the plug-ins: adds the buttons and entries of plug-ins that are new
  // since the last run, removes buttons of modules no longer loaded (and toolbars left
  // empty), builds the plug-in popups and stores the known plug-ins and the toolbar count.
  // Failures throw (out of memory as error 1, anything else as error 3).
  bool UpdatePlugInToolbars();
  // The commands the kit's menus always showed: the fixed list and the given modules (none for
  // a count below 1).
  bool SetBasicCommands(const int* moduleNrs, int count);
  bool isBasicCommand(int id) const;
  // Timer 153: 1.5 s after start-up has shown the frame, once, the plug-in entries take their
  // status texts, texts and tooltips from the module manager again.
  void StartButtonTextTimer();
  void RefreshPlugInButtonTexts();
  bool buttonTextTimerActive() const { return buttonTextTimer_ != nullptr; }
  // The plug-in toolbars in their order (control ids 58624 + place).
  const std::vector<QToolBar*>& plugInToolBars() const { return plugInBars_; }
  // Toolbar t (every one with -1) made again from the descriptions: the place takes the
  // toolbar titled with the module manager's name t (the two toolbars change places and ids)
  // and holds exactly the buttons of that name's modules. False before the plug-in bars are
  // built or when it failed (the failure has been shown).
  bool ResetPlugInToolbar(int toolbar);
  // The plug-in popups made again from the descriptions; false before the toolbars exist.
  bool ResetPlugInMenus();
  // The toolbar list: one entry per bar, checked while it shows, and Customise.
  QMenu* createPopupMenu() override;

  // Customisation (32770): a modeless dialog of its own; while it is open the bars take
  // buttons dragged onto them and give up buttons dragged off them.
  void OnViewCustomize();
  QDialog* customizeDialog() const { return customize_; }

  // The setup sheet (32856): made on the first command and kept to the end (OK and Cancel
  // hide it); the frame hears each Apply of its general page (event 94) and tells every
  // design view.
  void OnSetup();
  setup::CSetupDialog* setupSheet() const { return setup_; }
  // A page of another module (the old message 0x4AF): the sheet is made, unshown, first.
  void OnAddSetupTab(QWidget* page);
  void OnRegistrySettingsChanged();
  // When customisation ends: the user images are written and every bar's state is stored.
  HRESULT OnCustomizeToolbar(bool starts);
  // Every bar in the order the customisation lists them: the fixed, the plug-in, the user ones.
  std::vector<QToolBar*> allToolBars() const;
  const std::vector<QToolBar*>& userToolBars() const { return userBars_; }
  bool isUserToolBar(const QToolBar* bar) const;
  // A new user toolbar, shown on a row of its own; null when ten exist.
  QToolBar* CreateUserToolbar(const QString& title);
  void DeleteUserToolbar(QToolBar* bar);
  // The bar gets its resource's buttons again (user toolbars have none: false); then the
  // frame's reset of that resource: the menu buttons and boxes of 128 and 246, the plug-in
  // toolbar of 156 + place.
  bool ResetToolBar(QToolBar* bar);
  int OnResetToolbar(int resource);
  int resourceOf(const QToolBar* bar) const;
  // The command's button on the bar, before `before` (at the end when null): menu buttons
  // and the zoom boxes as they are on the fixed bars.
  void placeButton(QToolBar* bar, int command, QAction* before);
  static bool isButtonCommand(int id);

  // User images: the strip as loaded or drawn, and the image each command shows.
  static constexpr QSize kUserImageSize{16, 15};
  int userImageCount() const;
  QImage userImage(int index) const;
  QImage commandImage(int command);
  void setCommandImage(int command, const QImage& image);
  bool SaveUserImages();
  // At the frame's end: a configured language other than the one the texts are in throws
  // the stored layout away (and the dialog placements with it); true when it did.
  bool ResetToolbarStateOnLanguageChange();
  // A popup about to open gets its contents (edit plug-ins, tool menus).
  void OnShowPopupMenu(QMenu* popup);

  // Status indicators (frame messages 0x4A0, 0x4A8, 0x4A1/0x4A2, 0x4A5, 0x4A6).
  void SetLockIndicator(bool locked);
  bool lockIndicatorOn() const { return designLocked_; }
  // The lock of the design window taking over (null: the one giving way resets it). The
  // pane changes only when the state does, so it shows nothing until a design was locked.
  void ShowLockOf(IPattern* design);
  // Frame message 0x4AA: the spectrophotometer front end is published (active) or not.
  void SetSpectroIndicator(bool active);
  void SetModelIndicator(bool full);
  void SetBusyAnimation(bool on);
  void ShowDocumentStatus(QMdiSubWindow* child);
  void ShowActiveDocumentStatus();
  void SetStatusPositionX(const QString& text);
  void SetStatusPositionY(const QString& text);
  // A status message of a design view (msg::LockIndicator ... msg::SetIdleText).
  void handleStatusMessage(int message, long long wParam);
  // The progress display, driven by the progress manager's events on this thread.
  void OnProgressStarted(int index);
  void OnProgressUpdate(int index);
  void OnProgressEnded(int index);
  void RefreshTaskAnimation();
  bool progressShown() const { return progressShown_; }

  // Pane 0: the idle text (a string id, kNoIdleText for the standard one) and sent texts;
  // with idleInstead the idle text shows when one is set.
  void OnSetIdleText(int id);
  void OnSetStatusText(const QString& text, bool idleInstead = false);
  void EnableSelectionOptionsForTool(bool enable);
  // The selection-option window, shown as its Window menu entry shows it.
  void ShowSelectionOptionDialog();
  // The buttons of a menu-button command (32901, 32920) show the image of another command.
  void SetMenuButtonImage(int command, int imageCommand);
  // The selection-option window once it exists (not owned; it lives as long as the frame).
  void setSelectionOptions(SelectionOptions* options) { selectionOptions_ = options; }
  SelectionOptions* selectionOptions() const { return selectionOptions_; }
  static constexpr int kNoIdleText = -1;
  static constexpr int kSelectionIdleText = 57349;

  // At start-up: asks whether to list the plug-ins installed since the last run (question 1)
  // and lists them in a window of their own.
  void ShowNewPlugIns();

  // The combo box that stands for a toolbar command (107, 108), or null.
  QComboBox* GetComboButton(int id) const;
  QToolBar* toolBar(int id) const;
  QMdiArea* mdiArea() const { return mdi_; }
  CommandTable& commands() { return table_; }
  // Runs the update rules of every entry: called when the active window, a design's lock,
  // the module flags or the copy buffer changed (and before a menu opens).
  void updateCommandStates();
  // The application: the last stop on the road of a command.
  void setApplicationTarget(CommandTarget* app) { app_ = app; }
  // The site of every control the frame hosts (see controlSiteOf).
  IServiceProvider* controlSite() const { return controlSite_.Get(); }

  bool handlesCommand(int id) const override;
  void onCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

 protected:
  bool event(QEvent* e) override;
  // Every design window is closed first; one whose user cancels keeps the frame open.
  void closeEvent(QCloseEvent* e) override;
  // Files dropped on the window open as File Open opens them (frame_drops.cpp).
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  class Disabled;

  // Creation steps.
  void applyReInitRequest();
  void throwLayoutAway(const QString& reason);
  void saveCurrentLanguage();
  void InitUserToolbars();
  QToolBar* makeUserToolBar(int id, const QString& title);
  void restoreStoredButtons(QToolBar* bar);
  void restoreWorkspaceState();
  // Its size and place before it first shows, and their keeping when it closes.
  void placeFrame();
  void keepFramePlacement();
  void saveToolbarStates();
  void clearBar(QToolBar* bar);
  void fillBar(QToolBar* bar, std::span<const int> buttons);
  static std::span<const int> resourceButtons(int resource);
  void loadCommandImageMap();
  void applyCommandImages();
  void loadUserImages();
  bool InitMenuBar();
  bool InitToolBar();
  bool InitToolbarMenuButtons(int resource);
  bool InitStatusBar();
  // The font manager's display font for the menus, the three fixed bars and the status bar.
  void applyDisplayFont();
  void dockBars();
  void DockControlBarLeftOf(QToolBar* bar, QToolBar* neighbour);
  QToolBar* makeToolBar(int id, int title, const int* buttons, std::size_t count);
  void replaceByMenuButton(QToolBar* bar, int command, int menu);
  void fillToolMenu(QMenu* popup, int menu);
  void replaceByCombo(QToolBar* bar, QAction* button, QComboBox* combo);
  QComboBox* makeZoomCombo();
  QComboBox* makeZoomModeCombo();
  void applyButtonKinds(QToolBar* bar);
  void watchMenu(QMenu* menu);
  QList<QComboBox*> comboButtons(int id) const;
  void watchZoomBox(QComboBox* zoom);
  void watchZoomModeBox(QComboBox* mode);

  // Status bar.
  QLabel* statusPane(int index) const;
  // A click on pane 0: the task animation read again and the task list shown.
  void OnTaskPaneClicked();
  // A click on the spectrophotometer's picture: a connected instrument is calibrated; one that
  // is not ready says why.
  void OnSpectroPaneClicked();
  // The picture follows the instrument's state without a menu opened.
  void followSpectrophotometer(QWidget* pane);
  void showPicture(int index, const QString& name);
  void connectProgress();
  void disconnectProgress();
  void onProgressEvent(_EObserverEvent event, int index);
  int viewlessProgress() const;
  int activeViewProgress() const;
  bool backgroundProgress(int index) const;
  void ShowProgress(bool backgroundJob);
  void HideProgress();
  void showProgressValue(int value, const QString& remaining, bool backgroundJob);
  void OnProgressAbort();
  void OnWindowsDialog();
  bool showIdleForEmptyTip(QEvent* e);

  // Plug-in toolbars, popups and the command lists.
  bool InitUserToolBar(bool imagesOnly);
  void applyPlugInLooks();
  QAction* plugInButton(const PlugInDesc& desc);
  QToolBar* createPlugInToolBar(int place, const QString& title);
  QToolBar* findPlugInToolBar(const QString& title) const;
  void addNewPlugInButton(const PlugInDesc& desc);
  bool RemoveUnavailableButtons(QToolBar* bar);
  void removeEmptyToolBars();
  void savePlugInToolBars();
  bool UpdatePlugInMenus();
  void AddModuleToMenu(QMenu* popup, const QString& path, int moduleNr);
  void fillEditPlugIns(QMenu* popup);
  void renewToolMenuEntries(QMenu* popup, int command, int menu);
  void resetPlugInPlace(int place);
  static bool isBarCommand(int id);
  QToolBar* barOfCommand(int id) const;
  void OnToggleBar(int id);
  void updateBarCommand(int id, CommandState& state);
  void fillCommandList(QMenu* popup, bool done);

  // The start.
  int startCommand(int moduleNr, int startMode, void* parameter, IObserverSink* sink, _ECmdMode cmdMode,
                   CVeyraView* view);
  void showStartFailure();
  void releaseDeferred();

  // Handlers.
  static bool isToolCommand(int id);
  void createColourViewManager();
  void releaseColourViewManager();
  void onToolCommand(int id);
  void updateToolCommand(int id, CommandState& state);
  void updateToggleRulers(CommandState& state);
  void OnFocusActiveView();
  void OnHotKeyCommand(std::uint32_t keyCode);
  static bool isKeyCommand(int id);
  void onKeyCommand(int id);
  void updateEyeDropper(CommandState& state);
  void OnEyeDropper();
  void OnMagnifierFollow();
  void OnSimulateMouse(int id);
  void InitAccelerators();
  HelpDesk help_;
  void OnPluginInfo();
  void OnFilePrintSetup();
  std::unique_ptr<QPrinter> printer_;  // the page set-up's, kept for the run
  void OnPlugInCommand(int id);
  void updatePlugInCommand(int id, CommandState& state);
  void updateFixedEntry(int id, CommandState& state);
  int missingEditModule(int id) const;
  void startFixedEntry(int id);
  void OnAppAbout();
  void OnCheckForUpdate();
  void startCopy(int module, int kind, _ECmdMode cmdMode);
  void OnCopyPaste(int kind);
  void OnEditPaste();
  bool updateEditCommand(int id, CommandState& state);
  void handleFrameMessage(const FrameMessageEvent& m);
  void printPreviewColorInfoOff(CVeyraView* view);
  bool moduleLoaded(int moduleNr) const;
  bool designLocked(IPattern* design) const;
  bool childFrameOpen() const;

  ComPtr<IModuleMgr> modules_;
  ComPtr<IAdminCmdMgr> cmdMgr_;
  bool servicesGiven_;
  CommandTable table_;
  CommandRouter router_;
  ComPtr<CCustomControlSite> controlSite_ = makeComObject<CCustomControlSite>();
  RepeatGuard repeat_;
  std::unique_ptr<PrintEntries> print_;
  CommandTarget* app_ = nullptr;

  QMdiArea* mdi_ = nullptr;
  QToolBar* mainBar_ = nullptr;
  QToolBar* ext0_ = nullptr;
  QToolBar* ext1_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* abort_ = nullptr;
  ComPtr<IQueryProgress> progressQuery_;
  ComPtr<IObserving> progressSource_;
  ComPtr<ProgressObserver> progressObserver_;
  setup::CSetupDialog* setup_ = nullptr;  // a child of the frame, kept to the end
  ComPtr<IObserving> setupObserved_;
  void makeSetupSheet();
  bool progressShown_ = false;
  bool progressBackground_ = false;
  QString savedRemaining_;
  PaneAnimation* task_ = nullptr;
  class QTimer* buttonTextTimer_ = nullptr;
  std::vector<int> basicCommands_;
  class CTaskListDialog* taskList_ = nullptr;  // made on the first click on pane 0
  PaneAnimation* busy_ = nullptr;
  bool designLocked_ = false;
  bool spectroActive_ = false;
  int idleText_ = kNoIdleText;
  SelectionOptions* selectionOptions_ = nullptr;
  QPointer<QWidget> newPlugIns_;  // the list of new plug-ins, a window of its own
  QImage userImages_;
  int userImageCount_ = 0;
  bool userImagesChanged_ = false;
  std::map<int, int> commandImages_;  // command id -> user image index
  std::vector<QToolBar*> userBars_;
  QPointer<QDialog> customize_;
  bool toolbarsCreated_ = false;
  std::vector<QToolBar*> plugInBars_;
  std::vector<QMenu*> plugInPopups_;
  bool plugInUiBuilt_ = false;

  double zoomShown_ = 1.0;
  bool zoomUseList_ = false;
  bool zoomViewList_ = false;
  bool zoomFilled_ = false;
  bool zoomBusy_ = false;
  QString zoomList_;

  bool cursorListKey(QKeyEvent* key);
  bool designEditKey(QKeyEvent* key, QWidget* receiver);
  std::array<unsigned int, kMaxSuppressedHotKeys> suppressedKeys_{};
  std::array<unsigned int, kMaxSuppressedHotKeys> suppressedFlags_{};
  unsigned short suppressedCount_ = 0;
  bool rulersShown_ = true;
  QPoint lastFramePosition_{-1, -1};
  ComPtr<IHarmony> harmony_;
  // The colour-book windows' manager, made with the frame and published (none when its
  // class is not installed).
  ComPtr<IColorViewManager> colourViews_;
  ComPtr<IDovovIdazuration> flexo_;
  bool curveCalculatorChecked_ = false;
  bool curveCalculatorOffered_ = false;
  CSelectCursorDialog* selectCursor_ = nullptr;  // children of the frame
  CCursorDialog* plainCursor_ = nullptr;

  int startDepth_ = 0;
  int disabledDepth_ = 0;
  std::vector<std::unique_ptr<FrameMessageEvent>> deferred_;
};

}  // namespace veyra::shell
