// Start-up: the ordered table of steps and the steps that are not a service of their own.
#include "app/shell/startup/veyra_app.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <iostream>
#include <string>
#include <thread>

#include "app/shell/documents/doc_template.h"
#include "app/shell/documents/veyra_doc.h"
#include "app/shell/frame/design_view.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/workspace/workspace_menus.h"
#include "app/shell/jobs/job_runner.h"
#include "app/shell/jobs/termination_signal.h"
#include "app/shell/startup/app_designs_class.h"
#include "app/shell/startup/app_interface.h"
#include "app/shell/startup/data_files.h"
#include "app/shell/startup/display_probe.h"
#include "app/shell/startup/hand_over.h"
#include "app/shell/startup/install_folder.h"
#include "app/shell/startup/instance_lock.h"
#include "app/shell/startup/lost_windows.h"
#include "app/shell/startup/main_window.h"
#include "app/shell/startup/mouse_hook.h"
#include "app/shell/startup/service_startup.h"
#include "app/shell/startup/startup_messages.h"
#include "app/shell/startup/user_folders.h"
#include "colour/icc/icc_manager.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/logger.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/protect_mark_clipboard.h"
#include "framework/interfaces/simulation.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/veyra_version.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/design_utils/design_file_write.h"
#include "funclib/design_utils/version_info.h"
#include "platform/byte_names.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "plugins/print/print_dialog/marrowin_print_dialog.h"
#include "services/database/db_conversion.h"
#include "services/logger/logger.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "services/textmanager/unattended.h"

namespace veyra::app {

namespace {

constexpr int kUnstableInstallation = 5520;
constexpr int kPlugInsFailed = 4570;
constexpr int kOutputDevicesFailed = 6022;
constexpr int kUserDeclinedUpgrade = 2;
constexpr int kHelpMapWarning = 12;
constexpr int kColourDepthConfirmation = 2;

std::atomic<CVeyraApp*> g_app{nullptr};

bool answeredUnattended() {
  const CVeyraApp* app = g_app.load();
  return app && (app->isBackgroundJobMode() || veyra::app::windowlessPlatform());
}

QString hyphens() { return QString(77, u'-'); }

// Whether process PID runs a background job of this program (its command line says so).
bool runsABackgroundJob(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
  if (pid <= 0 || !file.open(QIODevice::ReadOnly)) return false;
  QStringList arguments;
  for (const QByteArray& a : file.readAll().split('\0')) arguments << QFile::decodeName(a);
  if (arguments.size() < 2) return false;
  arguments.removeFirst();
  if (arguments.last().isEmpty()) arguments.removeLast();
  return parseCommandLine(arguments).backgroundJobMode;
}

// A job started while a workstation or another job runs says what it waits for, and a
// termination signal (read from the event loop's signal pipe) ends the wait at once.
bool waitForWorkstation(InstanceLock& lock, std::chrono::milliseconds interval) {
  if (lock.tryTake()) return true;
  if (!lock.heldByOther()) return false;
  const qint64 pid = lock.holder();
  std::cerr << "veyra: waiting for the running " << (runsABackgroundJob(pid) ? "job" : "workstation")
            << (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) << " to end (its lock is "
            << lock.path().toStdString() << "); the job starts then. SIGINT or SIGTERM ends the wait." << std::endl;
  const bool taken = lock.takeWaiting(interval, [] {
    QCoreApplication::processEvents();
    return terminationSignal() != 0;
  });
  if (!taken && terminationSignal() != 0)
    std::cerr << "veyra: the wait for the workstation was interrupted; the job did not run." << std::endl;
  return taken;
}

// The open of a handed-over file may show its user a box, which stays as long as the user
// takes; past the hand-over's time-out the second start says once that it waits on, and a
// termination signal ends the wait.
HandOverWaiting waitingToldOnce(const QString& path) {
  return [path, told = false]() mutable {
    if (!told)
      std::cerr << "veyra: the running workstation has not answered yet for " << platform::shownText(path).toStdString()
                << " (a message there may wait for its user's answer); waiting for it. SIGINT or SIGTERM ends the "
                   "wait."
                << std::endl;
    told = true;
    QCoreApplication::processEvents();
    return terminationSignal() == 0;
  };
}

// A second start hands its file over once the running instance serves, which it does from its
// main window on: a file manager that opens several files starts the program once for each,
// all at once, and the later starts come while the first still starts. Their wait ends when
// the answer comes, when the instance ends (then this start takes the lock and opens its file
// itself: S_FALSE), after a minute without a listener, or at a termination signal.
HRESULT handOverWhenServed(InstanceLock& lock, const QString& path, QString& told) {
  constexpr std::chrono::seconds kServingWait{60};
  constexpr std::chrono::milliseconds kRetry{100};
  const QDeadlineTimer deadline(kServingWait);
  for (;;) {
    // The answer follows the open, which may take long for a large design or a box's answer.
    const HRESULT handed =
        handOverFile(handOverSocketPath(lock.path()), path, kHandOverTimeout, &told, waitingToldOnce(path));
    if (handed != CONNECT_E_CANNOTCONNECT) return handed;
    if (lock.tryTake()) return S_FALSE;
    QCoreApplication::processEvents();
    if (deadline.hasExpired() || terminationSignal() != 0) return handed;
    std::this_thread::sleep_for(kRetry);
  }
}

// The name a second start hands over: its file, or, when no file of that name exists, every
// plain parameter joined (a name with blanks the shell split). A relative name is the second
// start's own: the running instance works in another folder.
QString handedOverPath(const CVeyraCommandLineInfo& line) {
  const QString name = QFileInfo::exists(line.fileName) || line.fileList.isEmpty() ? line.fileName : line.fileList;
  return QFileInfo(name).absoluteFilePath();
}

}  // namespace

const CVeyraApp::StartStep CVeyraApp::kStartSteps[] = {
    {"single instance", &CVeyraApp::takeInstanceLock},
    {"user folders", &CVeyraApp::checkUserFolders},
    {"splash", &CVeyraApp::createSplash, "Initializing..."},
    {"settings", &CVeyraApp::startSettings, "Loading user settings..."},
    {"colour conversion", &CVeyraApp::startColourConversion},
    {"logging", &CVeyraApp::startLogging},
    {"data files", &CVeyraApp::copyDataFiles},
    {"text manager", &CVeyraApp::startTextManager},
    {"installation check", &CVeyraApp::reportUnstableInstallation},
    {"colour depth", &CVeyraApp::checkColourDepth},
    {"font manager", &CVeyraApp::startFontManager, "Initializing..."},
    {"observer", &CVeyraApp::startObserver},
    {"mouse hook", &CVeyraApp::startMouseHook},
    {"spectrophotometer", &CVeyraApp::startSpectrophotometer, "Loading Spectrophotometer drivers..."},
    {"calibrator", &CVeyraApp::startCalibrator},
    {"simulator access", &CVeyraApp::startSimulatorAccess},
    {"colour set", &CVeyraApp::startColourSet},
    {"coordinate pool", &CVeyraApp::startCoordPool},
    {"progress manager", &CVeyraApp::startProgress},
    {"paint cursors", &CVeyraApp::startPaintCursors, "Loading Cursors..."},
    {"memory manager", &CVeyraApp::startMemoryManager, "Initializing..."},
    {"tablet", &CVeyraApp::startTablet},
    {"time registration", &CVeyraApp::startTimeRegistration},
    {"protect-mark clipboard", &CVeyraApp::startProtectMarkClipboard},
    {"printer manager", &CVeyraApp::startPrinterManager},
    {"failed services", &CVeyraApp::reportFailedServices},
    {"plug-ins", &CVeyraApp::startModules, "Loading Plugins..."},
    {"context menus", &CVeyraApp::addContextMenus, "Initializing..."},
    {"dummy pattern", &CVeyraApp::createDummyPattern},
    {"overlay simulation", &CVeyraApp::startSimulation, "Initializing overlay simulation..."},
    {"database conversion", &CVeyraApp::convertDatabase, "Converting Database..."},
    {"main window", &CVeyraApp::createMainWindow},
    {"help topic map", &CVeyraApp::readHelpMap},
    {"colour clipboard and picker", &CVeyraApp::startColourClipboardAndPicker},
    {"close splash", &CVeyraApp::closeSplash},
    {"show main window", &CVeyraApp::showMainWindow},
    {"plug-in errors", &CVeyraApp::reportPlugInErrors},
    {"new plug-ins", &CVeyraApp::showNewPlugIns},
};

CVeyraApp::CVeyraApp(StartOptions options)
    : options_(std::move(options)),
      appItf_(std::make_unique<CVeyraAppInterface>(
          options_.commandLine.installDir.isEmpty() ? installationFolder() : options_.commandLine.installDir,
          options_.backgroundJob)) {
  DllSetVeyraAppItf(appItf_.get());
}

CVeyraApp::~CVeyraApp() {
  exitInstance();
  if (DllGetVeyraAppItf() == appItf_.get()) DllSetVeyraAppItf(nullptr);
  CVeyraApp* self = this;
  g_app.compare_exchange_strong(self, nullptr);
}

bool CVeyraApp::initInstance() {
  g_app.store(this);
  textmanager::setBackgroundJobModeQuery(&answeredUnattended);
  for (const StartStep& step : kStartSteps) {
    if (step.splashText) showSplashText(QString::fromLatin1(step.splashText));
    const Step result = (this->*step.run)();
    if (result == Step::End) {
      closeSplash();
      return false;
    }
    if (result == Step::Failed) servicesFailed_ = true;
    // A termination signal read in a step's own event loop (a start-up question's) closed
    // that loop: no later step runs, and run() ends the program as after its main loop.
    if (terminationSignal() != 0) {
      closeSplash();
      break;
    }
  }
  return true;
}

int CVeyraApp::run() {
  if (!initInstance()) {
    exitInstance();
    if (options_.backgroundJob && terminationSignal() != 0) return exitcode::SignalBase + terminationSignal();
    if (handOverOpenFailed_) return exitcode::JobFailed;
    return handedOver_ ? exitcode::Done : kStartupEnded;
  }
  int code = exitcode::Done;
  // A signal that came before the main loop was taken in a start-up question's or an error
  // box's loop: QCoreApplication::exec() would forget it and run on, so it is not entered.
  if (terminationSignal() != 0) {
    if (options_.backgroundJob) code = exitcode::SignalBase + terminationSignal();
  } else if (options_.backgroundJob) {
    code = JobRunner(options_.commandLine).run();
  } else if (QCoreApplication::instance()) {
    if (!options_.commandLine.fileName.isEmpty()) appItf_->OpenDocument(options_.commandLine.fileName);
    if (terminationSignal() == 0) {
      // Every start-up question has been answered: what drives the program (the end-to-end
      // scripts) waits for this line instead of guessing how long the start takes.
      VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: Start-up complete, waiting for the user !"));
      QCoreApplication::exec();
    }
  }
  // Ended by SIGTERM or SIGINT: the main window closes as File Exit closes it, asking nothing,
  // and, as at the end of File Exit's loop (QCoreApplication::exec deletes what the loop let
  // go), the design windows its close let go are deleted while the main window still stands,
  // not among the children of a main window being destroyed.
  if (terminationSignal() != 0 && mainWindow_) {
    mainWindow_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  exitInstance();
  return code;
}

void CVeyraApp::showError(const CVeyraException& e) {
  if (textManager_)
    (void)textManager_->SetErrorDialogExt(e.record());
  else
    platformLog(LogLevel::Error, e.sourceFile(), e.line(),
                QStringLiteral("Error: Number %1: %2").arg(e.errNumber()).arg(e.text()));
}

CVeyraApp::Step CVeyraApp::takeInstanceLock() {
  instanceLock_ = std::make_unique<InstanceLock>();
  if (options_.backgroundJob) {
    // A background job waits for the interactive instance to end; only a live one holds
    // the lock, so a killed instance's lock never keeps it waiting.
    if (waitForWorkstation(*instanceLock_, options_.instanceWait)) return Step::GoOn;
    if (terminationSignal() != 0) return Step::End;
  } else if (instanceLock_->tryTake()) {
    return Step::GoOn;
  }
  if (!instanceLock_->heldByOther()) {
    // No other instance holds it: the lock file cannot be made. The program runs, as it
    // would where the system cannot create the named mutex.
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The instance lock %1 cannot be taken; the program runs "
                                                "without it.")
                                     .arg(instanceLock_->path()));
    return Step::GoOn;
  }
  // Another instance runs: it opens this start's file; any other start has nothing to hand over.
  secondInstance_ = true;
  CVeyraCommandLineInfo& line = options_.commandLine;
  if (line.fileName.isEmpty()) {
    tellStartupError(OwnMessage::OtherInstanceRuns, ownMessageText(OwnMessage::OtherInstanceRuns));
    return Step::End;
  }
  const QString path = handedOverPath(line);
  QString told;
  const HRESULT handed = handOverWhenServed(*instanceLock_, path, told);
  if (handed == S_FALSE) {  // the instance ended first: this start is the instance now
    secondInstance_ = false;
    return Step::GoOn;
  }
  line.fileName.clear();
  if (terminationSignal() != 0) return Step::End;
  if (handed == E_FAIL) {
    // The running instance took the file and its open failed: it has told its user, so this
    // start shows nothing more and tells its caller what was said there.
    std::cerr << "veyra: the running workstation could not open " << platform::shownText(path).toStdString() << ": "
              << (told.isEmpty() ? std::string("it said why in its window") : told.toLocal8Bit().toStdString())
              << std::endl;
    handOverOpenFailed_ = true;
    return Step::End;
  }
  if (FAILED(handed)) {
    tellStartupError(OwnMessage::HandOverFailed, ownMessageText(OwnMessage::HandOverFailed));
    return Step::End;
  }
  VEYRA_LOG(LogLevel::Info,
            QStringLiteral("Info: %1 was handed to the running instance").arg(platform::shownText(path)));
  handedOver_ = true;
  return Step::End;
}

// The settings, the log and the database are written from the next steps on: a folder of them
// that takes no file ends the start before any of them is tried, named with its cause (a job's
// one line on standard error, the workstation's box), not as a failed service whose log could
// not be written either. A start that hands its file over has already ended.
CVeyraApp::Step CVeyraApp::checkUserFolders() {
  const QString fault = userFolderFault();
  if (fault.isEmpty()) return Step::GoOn;
  if (options_.backgroundJob) {
    std::cerr << "veyra: " << fault.toLocal8Bit().toStdString()
              << " The program keeps its settings, its log and its database there; the job did not run." << std::endl;
  } else {
    tellStartupError(OwnMessage::UserFolderUnwritable,
                     fault + QStringLiteral("\nThe program keeps its settings, its log and its database there and "
                                            "cannot start."));
  }
  return Step::End;
}

CVeyraApp::Step CVeyraApp::startSettings() {
  try {
    // The store takes the monitors and the display's profile when it is made.
    installDisplayProbe();
    ComPtr<IVeyraCreate> creator = createServiceObject<IVeyraCreate>(CLSID_VeyraRegistry);
    unsigned char record[8] = {};  // creation mode 0
    VEYRA_CHECK(creator->Create(record, sizeof record), creator.Get());
    ComPtr<IGeneralSettings> settings;
    VEYRA_CHECK(creator.As(settings.ReleaseAndGetAddressOf()), creator.Get());
    DllSetVeyraRegistry(settings.Get());
    int intent = 0;
    VEYRA_CHECK(settings->GetRenderingIntent(&intent), settings.Get());
    DllSetRenderingIntent(intent);
    DllSetProofRenderingIntent(intent);
    // Imports killed before their end left their side files in the design folder, or in the
    // folders the record of side files names.
    QString designs;
    if (SUCCEEDED(settings->GetPatternDir(&designs))) RemoveStaleImportFiles(designs);
    RemoveRecordedStaleImportFiles();
    return Step::GoOn;
  } catch (const CVeyraException& e) {
    tellStartupError(OwnMessage::SettingsFailed,
                     ownMessageText(OwnMessage::SettingsFailed) + QStringLiteral("\n") + QString::fromUtf8(e.what()));
  } catch (...) {
    tellStartupError(OwnMessage::SettingsFailed, ownMessageText(OwnMessage::SettingsFailed));
  }
  return Step::End;
}

CVeyraApp::Step CVeyraApp::startColourConversion() {
  try {
    colourConversion_ = CCM_Initialize() != 0;
  } catch (const CVeyraException& e) {
    // Ends start-up without a message, as a library that answers 0.
    platformLog(LogLevel::Error, e.sourceFile(), e.line(),
                QStringLiteral("Error: Number %1, failed to initialise the colour conversion !").arg(e.errNumber()));
  }
  return colourConversion_ ? Step::GoOn : Step::End;
}

namespace {

// The logger and its log file; the start line. Failures are logged and start-up goes on,
// except an unstable installation, which is thrown as error 5520 once the line is written.
void startLogger(const QString& logName) {
  unsigned char unstable = 0;
  int patch = 0;
  try {
    patch = GetVeyraPatchNr(&unstable);
    ComPtr<ILogger> logger;
    if (SUCCEEDED(createInstance<ILogger>(CLSID_Logger, logger.ReleaseAndGetAddressOf())) && logger) {
      try {
        DllSetLogger(logger.Get());
      } catch (...) {
      }
      if (FAILED(logger->Open(logName))) {
        VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create logging listener !"));
      } else {
        (void)logger->WriteLog(
            LogLevel_Normal, QLatin1String(VEYRA_SOURCE_FILE), __LINE__,
            QStringLiteral("--- Weftorane Version %1 started ").arg(versionWithPatch(patch)) + hyphens());
        VEYRA_LOG(LogLevel::Success, QStringLiteral("Success: Logging mechanism started !"));
        if (unstable)
          VEYRA_LOG(
              LogLevel::Error,
              QStringLiteral("Error: This is a instable software configuration (older patch over newer software) !"));
      }
    }
  } catch (const CVeyraException& e) {
    platformLog(LogLevel::Error, e.sourceFile(), e.line(),
                QStringLiteral("Error number %1, Failed to connect logging listener !").arg(e.errNumber()));
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to connect logging listener !"));
  }
  if (unstable) VEYRA_THROW(kUnstableInstallation);
}

}  // namespace

CVeyraApp::Step CVeyraApp::startLogging() {
  try {
    ComPtr<IGeneralSettings> settings;
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
    VEYRA_REQUIRE_IN(settings);
    QString name;
    if (FAILED(settings->GetLogName(&name)) || name.isEmpty())
      VEYRA_CHECK(settings->GetDefaultLogName(&name), settings.Get());
    logName_ = name;
    startLogger(logName_);
    return Step::GoOn;
  } catch (const CVeyraException& e) {
    if (e.errNumber() == kUnstableInstallation) {
      unstableInstallation_.emplace(e);
      return Step::GoOn;
    }
    tellStartupError(OwnMessage::LoggingFailed, ownMessageText(OwnMessage::LoggingFailed) + QStringLiteral("\n") +
                                                    QString::fromUtf8(e.what()) + QStringLiteral("!\n"));
  } catch (...) {
    tellStartupError(OwnMessage::LoggingFailed, ownMessageText(OwnMessage::LoggingFailed));
  }
  return Step::End;
}

CVeyraApp::Step CVeyraApp::startTextManager() {
  const bool ok = runServiceStep("text manager", [&] {
    textManager_ = createServiceObject<ITextManager>(CLSID_TextManager);
    DllSetLexivar(textManager_.Get());
    VEYRA_LOG(LogLevel::Success, QStringLiteral("Success: Text manager mechanism started !"));
  });
  return ok ? Step::GoOn : Step::Failed;
}

CVeyraApp::Step CVeyraApp::reportUnstableInstallation() {
  if (!unstableInstallation_) return Step::GoOn;
  showError(*unstableInstallation_);
  unstableInstallation_.reset();
  return Step::End;
}

CVeyraApp::Step CVeyraApp::checkColourDepth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (textManager_ && screen && screen->depth() < 24)
    (void)textManager_->SetConfirmationDialog(kColourDepthConfirmation);
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::createDummyPattern() {
  if (FAILED(createInstance<IPattern>(CLSID_Pattern, dummyPattern_.ReleaseAndGetAddressOf())) || !dummyPattern_)
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Creation of Dummy-Pattern in InitInstance() failed!"));
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::startSimulation() {
  if (!ClassTable::instance().find(CLSID_COMOverlithFactory)) {
    // A program without the overprint simulation logs it as not installed.
    (void)createServiceObject<ICOMOverlithFactory>(CLSID_COMOverlithFactory);
    return Step::GoOn;
  }
  simulation_ = DllGetSimulation(OverlayCalcMethod_XYZ_Remission);
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::convertDatabase() {
  try {
    DllConvertDB();
  } catch (const CVeyraException& e) {
    if (e.errNumber() == kUserDeclinedUpgrade) {
      VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: Weftorane was aborted by user before starting database upgrade"));
      return Step::End;
    }
    showError(e);
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: DB downgrade not supported!"));
    return Step::End;
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: DB conversion failed!"));
  }
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::createMainWindow() {
  if (!options_.backgroundJob) lostWindows_ = std::make_unique<LostWindowWatch>();
  mainWindow_ = veyra::app::createMainWindow();
  connectAppInterface();
  // From here on a second start's file opens in this instance.
  if (mainWindow_ && !options_.backgroundJob && instanceLock_ && instanceLock_->held())
    handOver_ = std::make_unique<HandOverServer>(handOverSocketPath(instanceLock_->path()),
                                                 [this](const QString& path) { return appItf_->OpenDocument(path); });
  return mainWindow_ ? Step::GoOn : Step::End;
}

void CVeyraApp::connectAppInterface() {
  appItf_->setPrinterMgr(printerMgr_.Get());
  veyra::shell::RegisterAppDesignsClass();
  // New colour transform managers follow the last used printer and its profile.
  veyra::icc::SetPrinterMgrAccessor([](CVeyraAppItf* app) { return app ? app->GetPrinterMgr() : nullptr; });
  if (auto* frame = dynamic_cast<veyra::shell::CMainFrame*>(mainWindow_.get())) {
    appItf_->setPrintDialogQuery([frame = QPointer(frame)] { return frame && frame->printDialogOpen(); });
    veyra::shell::registerPrintDialogClass(&veyra::print::MakeMarrowinDialog, true);
    appItf_->setCommandStarter(
        [frame = QPointer(frame)](int module, int mode, void* parameter, IObserverSink* sink, _ECmdMode cmdMode) {
          return frame ? frame->StartCommand(module, mode, parameter, sink, cmdMode) : -1;
        });
  }
  CDocTemplate* docs = documentTemplateOf(mainWindow_.get());
  if (!docs) return;
  // The active design is that of the main frame's active view (the file dialogs' save options
  // read it).
  auto* frame = dynamic_cast<veyra::shell::CMainFrame*>(mainWindow_.get());
  appItf_->setDocuments({[docs] { return docs->GetPatternDocCount(); },
                         [docs](int i) { return docs->GetPatternOfDoc(i); },
                         [docs](const QString& path) { return docs->OpenDocumentFile(path) != nullptr; },
                         [frame = QPointer(frame)]() -> IPattern* {
                           veyra::shell::CVeyraView* view = frame ? frame->GetActiveVeyraView() : nullptr;
                           return view ? view->pattern() : nullptr;
                         },
                         [docs](int i, const QString& path, bool fullModel) {
                           if (CVeyraDoc* doc = docs->GetPatternDoc(i)) {
                             doc->m_bFullModel = fullModel;
                             doc->SetPathName(path);
                           }
                         }});
}

// A fresh user's data folder gets the program's help map, user images, predefined paint
// cursors and default CMYK profile, so that the first start shows no message for files nobody made.
CVeyraApp::Step CVeyraApp::copyDataFiles() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  QString dataDir;
  if (settings && SUCCEEDED(settings->GetDataDir(&dataDir)) && !dataDir.isEmpty())
    provideDataFiles(programDataFolder(), dataDir);
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::readHelpMap() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  QString dataDir;
  if (settings && SUCCEEDED(settings->GetDataDir(&dataDir))) helpMap_ = readHelpTopicMap(dataDir);
  if (!helpMap_.complete && textManager_) (void)textManager_->SetWarningDialog(kHelpMapWarning);
  if (auto* frame = dynamic_cast<veyra::shell::CMainFrame*>(mainWindow_.get()))
    frame->helpDesk().setTopics(helpMap_.topics, veyra::shell::helpFolder(*appItf_->GetInstallDir()));
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::showMainWindow() {
  if (options_.backgroundJob || !mainWindow_) return Step::GoOn;
  // The colour picker and clipboard came after the frame: their entries follow them now.
  auto* frame = dynamic_cast<veyra::shell::CMainFrame*>(mainWindow_.get());
  if (frame) frame->updateCommandStates();
  mainWindow_->show();
  // Timer 153: the plug-in entries' texts are read once more when the frame has settled.
  if (frame) frame->StartButtonTextTimer();
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::reportPlugInErrors() {
  if (!plugInError_) return Step::GoOn;
  if (!options_.backgroundJob && textManager_)
    (void)textManager_->SetErrorDialogExt(plugInError_->record());
  else
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create plugin manager or loading plugins !"));
  plugInError_.reset();
  return Step::GoOn;
}

// The user is asked whether to see the plug-ins that came since the last run.
CVeyraApp::Step CVeyraApp::showNewPlugIns() {
  if (options_.backgroundJob) return Step::GoOn;
  if (auto* frame = dynamic_cast<veyra::shell::CMainFrame*>(mainWindow_.get())) frame->ShowNewPlugIns();
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::startModules() {
  std::optional<CVeyraException> failure;
  moduleMgr_ = startModuleMgr(&failure);
  handFirmwarePainter();
  if (!failure) return Step::GoOn;
  if (failure->errNumber() == kPlugInsFailed) {
    plugInError_ = std::move(failure);
    return Step::GoOn;
  }
  if (failure->errNumber() == kOutputDevicesFailed) {
    if (textManager_)
      (void)textManager_->SetErrorDialogExt(failure->record());
    else
      VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Creation of CAM-Devices failed !"));
  } else {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Load of Plugins failed ! Unexpected error occurs !"));
  }
  tellServicesFailed(textManager_.Get(), logName_, true);
  return Step::End;
}

CVeyraApp::Step CVeyraApp::addContextMenus() {
  if (!moduleMgr_) return Step::GoOn;
  try {
    int count = 0;
    VEYRA_CHECK(moduleMgr_->GetNrOfModules(&count), moduleMgr_.Get());
    for (int i = 0; i < count; ++i) {
      QMenu* menu = nullptr;
      int nr = 0;
      VEYRA_CHECK(moduleMgr_->GetPlugInContextMenu(i, &menu, &nr), moduleMgr_.Get());
      shell::WorkspaceMenus::add(nr, menu);
    }
    VEYRA_CHECK(moduleMgr_->GetNrOfEditPlugIns(&count), moduleMgr_.Get());
    for (int i = 0; i < count; ++i) {
      QMenu* menu = nullptr;
      int nr = 0;
      VEYRA_CHECK(moduleMgr_->GetEditPlugInContextMenu(i, &menu, &nr), moduleMgr_.Get());
      shell::WorkspaceMenus::add(nr, menu);
    }
  } catch (...) {
    // The plug-ins whose menus were added keep them; the program starts without the rest.
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to load plugin context menu !"));
  }
  return Step::GoOn;
}

}  // namespace veyra::app
