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
#include <QImage>
#include <QMainWindow>
#include <memory>
#include <vector>

#include "command_router.h"
#include "command_table.h"
#include "command_target.h"
#include "framework/interfaces/cmd_types.h"
#include "platform/com_ptr.h"
#include "repeat_guard.h"

class QComboBox;
class QMdiArea;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;
struct IAdminCmdMgr;
struct IModuleMgr;
struct IObserverSink;
struct IPattern;

namespace veyra::shell {

class CVeyraView;
class FrameMessageEvent;

class CMainFrame : public QMainWindow, public CommandTarget {
 public:
  struct Options {
    // Both null: the published module manager and its command manager are taken.
    IModuleMgr* modules = nullptr;
    IAdminCmdMgr* commands = nullptr;
    // The repeat check's clock; a monotonic one when empty.
    MillisecondClock clock;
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
  // Zoom boxes. A view reports its zoom (with its own "#"-separated list when useList, which
  // is also its acceptance of fractional zoom); only the active view's report shows.
  void UpdateZoomCombo(CVeyraView* view, double zoom, bool useList, const QString& zoomList);
  void SelectZoomComboItem(int index);
  void EnableZoomCombos(bool enable);
  int GetZoomModeSelection() const;
  // What the user typed or picked in the zoom box (its first copy) goes to the active view.
  void OnZoomComboSelEndOk();
  void OnZoomModeSelEndOk(QComboBox* source);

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

  bool handlesCommand(int id) const override;
  void onCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

 protected:
  bool event(QEvent* e) override;
  // Every design window is closed first; one whose user cancels keeps the frame open.
  void closeEvent(QCloseEvent* e) override;

 private:
  class Disabled;

  // Creation steps.
  void applyReInitRequest();
  void loadUserImages();
  bool InitMenuBar();
  bool InitToolBar();
  bool InitToolbarMenuButtons(int resource);
  bool InitStatusBar();
  void dockBars();
  void DockControlBarLeftOf(QToolBar* bar, QToolBar* neighbour);
  QToolBar* makeToolBar(int id, int title, const int* buttons, std::size_t count);
  void replaceByMenuButton(QToolBar* bar, int command, int menu);
  void replaceByCombo(QToolBar* bar, int command, QComboBox* combo);
  void watchMenu(QMenu* menu);
  QList<QComboBox*> comboButtons(int id) const;
  void watchZoomBoxes(QComboBox* zoom, QComboBox* mode);

  // The start.
  int startCommand(int moduleNr, int startMode, void* parameter, IObserverSink* sink, _ECmdMode cmdMode,
                   CVeyraView* view);
  void showStartFailure();
  void releaseDeferred();

  // Handlers.
  void OnPlugInCommand(int id);
  void updatePlugInCommand(int id, CommandState& state);
  void startFixedEntry(int id);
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
  RepeatGuard repeat_;
  CommandTarget* app_ = nullptr;

  QMdiArea* mdi_ = nullptr;
  QToolBar* mainBar_ = nullptr;
  QToolBar* ext0_ = nullptr;
  QToolBar* ext1_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* abort_ = nullptr;
  QImage userImages_;
  int userImageCount_ = 0;
  bool toolbarsCreated_ = false;

  double zoomShown_ = 1.0;
  bool zoomUseList_ = false;
  bool zoomViewList_ = false;
  bool zoomFilled_ = false;
  bool zoomBusy_ = false;
  QString zoomList_;

  int startDepth_ = 0;
  int disabledDepth_ = 0;
  std::vector<std::unique_ptr<FrameMessageEvent>> deferred_;
};

}  // namespace veyra::shell
