#pragma once
// The application object: start-up creates and publishes every process-wide service in a
// fixed order, loads the plug-ins and shows the main window; shut-down withdraws them in
// its own order. Start-up is one ordered table of steps, each of which goes on, marks
// start-up as failed (reported together once the last service step ran) or ends it.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "app/shell/jobs/command_line.h"
#include "app/shell/startup/help_map.h"
#include "app/shell/startup/spectro_watcher.h"
#include "app/shell/startup/splash_window.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

struct IColorPicker;
struct IFontManager;
struct IGeneralSettings;
struct IMemMgr;
struct IModuleMgr;
struct IObserver;
struct IPattern;
struct IPrinterMgr;
struct IProgress;
struct IProtectMarkClipboard;
struct ITextManager;
struct IBrushletMgr;
struct IVeyraDBRecSet;
struct ICOMSimulation;
class QMenu;

namespace veyra::app {

class CVeyraAppInterface;
class InstanceLock;
class HandOverServer;
class MouseHook;
class LostWindowWatch;

// What the program was started for; the command line fills it.
struct StartOptions {
  bool backgroundJob = false;
  CVeyraCommandLineInfo commandLine;  // its jobs run when backgroundJob is set
  // Between two tests of the instance lock while a background job waits for it: short, so
  // that jobs started together run one after the other without a pause between them.
  std::chrono::milliseconds instanceWait{100};
};

class CVeyraApp {
 public:
  explicit CVeyraApp(StartOptions options = {});
  ~CVeyraApp();
  CVeyraApp(const CVeyraApp&) = delete;
  CVeyraApp& operator=(const CVeyraApp&) = delete;

  // Start-up; false when it ended (shut-down must still run).
  bool initInstance();
  // Shut-down; runs once, after the event loop or after an ended start-up.
  void exitInstance();
  // Start-up, the event loop (or the background jobs) while it succeeded, shut-down; the
  // process's exit code (see exitcode).
  int run();

  bool isBackgroundJobMode() const { return options_.backgroundJob; }
  bool isSecondInstance() const { return secondInstance_; }
  QMainWindow* mainWindow() const { return mainWindow_.get(); }
  const QString& logFileName() const { return logName_; }
  const HelpTopicMap& helpTopicMap() const { return helpMap_; }
  // The interface for components, published from construction to destruction.
  CVeyraAppInterface& appInterface() const { return *appItf_; }

  // The exit code of a start-up that ended.
  static constexpr int kStartupEnded = exitcode::StartupEnded;

 private:
  enum class Step { GoOn, Failed, End };
  struct StartStep {
    const char* name;
    Step (CVeyraApp::*run)();
    const char* splashText = nullptr;  // shown on the splash before the step runs
  };
  static const StartStep kStartSteps[];

  Step takeInstanceLock();
  Step checkUserFolders();
  Step createSplash();
  Step closeSplash();
  void showSplashText(const QString& text);
  Step startSettings();
  Step startColourConversion();
  Step startLogging();
  Step startTextManager();
  Step reportUnstableInstallation();
  Step checkColourDepth();
  Step startFontManager();
  Step startObserver();
  Step startMouseHook();
  void handFirmwarePainter();
  Step startSpectrophotometer();
  Step startCalibrator();
  Step startSimulatorAccess();
  Step startColourSet();
  Step startCoordPool();
  Step startProgress();
  Step startPaintCursors();
  Step startMemoryManager();
  Step startTablet();
  Step startTimeRegistration();
  Step startProtectMarkClipboard();
  Step startPrinterManager();
  Step reportFailedServices();
  Step startModules();
  Step addContextMenus();
  Step createDummyPattern();
  Step startSimulation();
  Step convertDatabase();
  Step createMainWindow();
  Step copyDataFiles();
  Step readHelpMap();
  Step startColourClipboardAndPicker();
  Step showMainWindow();
  Step reportPlugInErrors();
  Step showNewPlugIns();

  void releaseServices();
  void endCommands();
  void showError(const CVeyraException& e);

  void connectAppInterface();

  StartOptions options_;
  std::unique_ptr<CVeyraAppInterface> appItf_;
  bool exited_ = false;
  bool secondInstance_ = false;
  bool servicesFailed_ = false;
  std::unique_ptr<InstanceLock> instanceLock_;
  QPointer<veyra::shell::CSplashWindow> splash_;  // null when none is shown or the user closed it
  std::unique_ptr<HandOverServer> handOver_;
  bool handedOver_ = false;          // a second start whose file the running instance opened
  bool handOverOpenFailed_ = false;  // a second start whose file the running instance took and failed to open
  bool colourConversion_ = false;
  QString logName_;
  std::optional<CVeyraException> unstableInstallation_;  // 5520, shown once the text manager exists
  std::optional<CVeyraException> plugInError_;           // 4570, shown once the main window is up
  ComPtr<ITextManager> textManager_;
  ComPtr<IFontManager> fontManager_;
  ComPtr<IObserver> observer_;  // the application's own observer link
  std::unique_ptr<MouseHook> mouseHook_;
  std::unique_ptr<LostWindowWatch> lostWindows_;  // from the main window on
  std::unique_ptr<app::SpectroWatcher> spectroWatcher_;
  ComPtr<IVeyraDBRecSet> dbConnection_;
  ComPtr<IProgress> progress_;
  ComPtr<IBrushletMgr> brushletMgr_;
  ComPtr<IMemMgr> memMgr_;
  ComPtr<IProtectMarkClipboard> protectMarkClipboard_;
  ComPtr<IPrinterMgr> printerMgr_;
  ComPtr<IModuleMgr> moduleMgr_;
  ComPtr<IPattern> dummyPattern_;
  ICOMSimulation* simulation_ = nullptr;  // the registry keeps it; no reference of ours
  ComPtr<IColorPicker> colorPicker_;
  std::unique_ptr<QMainWindow> mainWindow_;
  HelpTopicMap helpMap_;
};

}  // namespace veyra::app
