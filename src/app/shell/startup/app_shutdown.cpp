// Shut-down: withdraws every service in its fixed order, writes the log's end line and lets
// the instance lock go. Runs once, after the event loop or after an ended start-up; what
// start-up never created is skipped.
#include <QCoreApplication>

#include "app/shell/documents/destroy_pattern.h"
#include "app/shell/frame/workspace/workspace_menus.h"
#include "app/shell/startup/app_interface.h"
#include "app/shell/startup/display_probe.h"
#include "app/shell/startup/hand_over.h"
#include "app/shell/startup/instance_lock.h"
#include "app/shell/startup/mouse_hook.h"
#include "app/shell/startup/spectro_handshake.h"
#include "app/shell/startup/veyra_app.h"
#include "colour/icc/icc_manager.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/logger.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/protect_mark_clipboard.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "services/textmanager/unattended.h"
#include "settings/managers/color_model_manager.h"
#include "settings/managers/cursor_manager.h"

namespace veyra::app {

void CVeyraApp::endCommands() {
  // No service may go while a worker still runs a command: the jobs end first.
  if (!moduleMgr_) return;
  ComPtr<IAdminCmdMgr> commands;
  if (SUCCEEDED(moduleMgr_->GetCommandMgr(commands.ReleaseAndGetAddressOf())) && commands)
    if (FAILED(commands->EndAllJobs()))
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The running commands could not be ended !"));
}

void CVeyraApp::releaseServices() {
  if (colorPicker_) {
    // The picker and its dialog hold each other: the picker lets go first.
    (void)colorPicker_->ReleaseAllInterfaces();
    DllReleaseColorPicker();
    colorPicker_ = nullptr;
  }
  // The watcher may still be creating the front end: it is ended whether or not it published one.
  if (spectroWatcher_) {
    if (!endSpectrophotometerThread())
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The spectrophotometer did not end in time !"));
    spectroWatcher_.reset();
    ComPtr<ISpectroPhotoMeter> spectro;
    DllGetLumetra(spectro.ReleaseAndGetAddressOf());
    if (spectro) {
      spectro = nullptr;
      DllReleaseLumetra();
    }
  }
  endCommands();
  // No hidden design outlives shut-down.
  appItf_->clearAtShutdown();
  DllReleaseModuleMgr();
  DllReleaseCalibrator();
  moduleMgr_ = nullptr;
  if (dbConnection_) {
    (void)dbConnection_->CloseConnection();
    dbConnection_ = nullptr;
  }
  DllReleaseSimulatorAccess();
  DllReleaseBrushletMgr();
  brushletMgr_ = nullptr;
  DllReleaseFenwarp();
  progress_ = nullptr;
  try {
    DestroyPattern(dummyPattern_);
  } catch (const CVeyraException& e) {
    platformLog(LogLevel::Warning, e.sourceFile(), e.line(),
                QStringLiteral("Warning: The dummy pattern could not be destroyed (error %1) !").arg(e.errNumber()));
    dummyPattern_ = nullptr;
  }
  DllReleaseVeyraRegistry(false);
  DllReleaseObserver(false);
  // The cursor look keeps its own reference to the observer service for its end.
  GCursorManager::DestroyInstance();
  DllReleaseColorClipboard();
  veyra::icc::SetPrinterMgrAccessor(nullptr);
  printerMgr_ = nullptr;
  DllReleaseColorSet();
  DllReleaseCoordPool(false);
  DllReleaseProtectMarkClipboard();
  protectMarkClipboard_ = nullptr;
  if (colourConversion_ && CCM_ReleaseAll() == 0)
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: CCCMWrapperApp has not been released successfully !"));
  colourConversion_ = false;

  ComPtr<ILogger> logger;
  DllGetLogger(logger.ReleaseAndGetAddressOf());
  if (logger)
    (void)logger->WriteLog(LogLevel_Normal, QLatin1String(VEYRA_SOURCE_FILE), __LINE__,
                           QStringLiteral("--- Weftorane terminated successfully ") + QString(77, u'-'));
  logger = nullptr;
  DllReleaseLogger();
  DllReleaseSimulation();
  simulation_ = nullptr;
  DllReleaseLexivar(false);
  textManager_ = nullptr;
  GColorModelManager::DestroyInstance();
  DllReleaseFontMgr();
  fontManager_ = nullptr;
  DllReleaseMemMgr(false);
  memMgr_ = nullptr;
  DllReleaseTimeReg();
}

void CVeyraApp::exitInstance() {
  if (exited_) return;
  exited_ = true;
  // No second start hands over to a program that ends; the main window goes before the
  // services it may use.
  handOver_.reset();
  mainWindow_.reset();
  mouseHook_.reset();
  if (!secondInstance_) releaseServices();
  ReleaseGIT();
  helpMap_ = {};
  shell::WorkspaceMenus::clear();
  if (observer_) {
    // The application's own observers: those registered with it as their source.
    if (FAILED(observer_->RemoveAllObservers(reinterpret_cast<unsigned long>(this))))
      VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: ObserverMgr can't remove all observer !"));
    observer_ = nullptr;
  }
  textmanager::setBackgroundJobModeQuery(nullptr);
  removeDisplayProbe();
  instanceLock_.reset();
}

}  // namespace veyra::app
