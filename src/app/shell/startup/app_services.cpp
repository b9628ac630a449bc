// Start-up's service table: each service created, published and logged in its row's order.
// A step that fails is logged and marks start-up as failed; all of them run before the
// failure is reported once.
#include "app/shell/startup/font_manager.h"
#include "app/shell/startup/mouse_hook.h"
#include "app/shell/startup/paint_cursors.h"
#include "app/shell/startup/service_startup.h"
#include "app/shell/startup/startup_messages.h"
#include "app/shell/startup/veyra_app.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/color_clipboard.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/time_registration.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/thread.h"
#include "services/observer/observer_service.h"
#include "services/protectmark/protect_mark_clipboard.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

namespace veyra::app {

namespace {

constexpr int kDatabaseUnreachable = 11;
constexpr int kDatabaseUnreachableMessage = 32;

CLSID pendingClass(const char* name) {
  for (const PendingService& s : pendingServices())
    if (qstrcmp(s.name, name) == 0) return s.clsid;
  return {};
}

void logSuccess(const char* text) { VEYRA_LOG(LogLevel::Success, QString::fromUtf8(text)); }

}  // namespace

CVeyraApp::Step CVeyraApp::startFontManager() {
  return runServiceStep("Font manager",
                        [&] {
                          fontManager_ = makeComObject<CFontManager>();
                          DllSetFontMgr(fontManager_.Get());
                          logSuccess("Success: Font manager mechanism started !");
                        })
             ? Step::GoOn
             : Step::Failed;
}

CVeyraApp::Step CVeyraApp::startObserver() {
  ComPtr<IObserver> observer;
  if (FAILED(createInstance<IObserver>(CLSID_ObserverService, observer.ReleaseAndGetAddressOf())) || !observer) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create observer mechanism !"));
    return Step::Failed;
  }
  try {
    DllSetObserver(observer.Get());
    if (textManager_) VEYRA_CHECK(textManager_->SetObserverMgr(), textManager_.Get());
    logSuccess("Success: Observer mechanism started !");
    ComPtr<IGeneralSettings> settings;
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
    if (settings) VEYRA_CHECK(settings->InitForObserving(), settings.Get());
    DllGetObserver(observer_.ReleaseAndGetAddressOf());
    return Step::GoOn;
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to set global observer mechanism !"));
    return Step::Failed;
  }
}

CVeyraApp::Step CVeyraApp::startMouseHook() {
  return runServiceStep("Mouse Hook Thread",
                        [&] {
                          mouseHook_ = std::make_unique<MouseHook>();
                          // The hook lives on the user-interface thread; requests are posted there.
                          DllSetMouseHookThreadID(GetCurrentThreadId());
                        })
             ? Step::GoOn
             : Step::Failed;
}

// Without an instrument the program goes on: the failure is logged and nothing is published.
CVeyraApp::Step CVeyraApp::startSpectrophotometer() {
  spectroWatcher_ = app::startSpectrophotometer();
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::startCalibrator() {
  bool failed = false;
  dbConnection_ = app::startCalibrator([&](const CVeyraException* e) {
    failed = true;
    if (e && e->errNumber() == kDatabaseUnreachable)
      showError(CVeyraException(kDatabaseUnreachableMessage, VEYRA_SOURCE_FILE, __LINE__));
  });
  return failed ? Step::Failed : Step::GoOn;
}

CVeyraApp::Step CVeyraApp::startSimulatorAccess() {
  return runServiceStep(
             "SimulatorAccess",
             [&] {
               ComPtr<ISimulatorAccess> access = createServiceObject<ISimulatorAccess>(pendingClass("SimulatorAccess"));
               if (!access) return;
               DllSetSimulatorAccess(access.Get());
               logSuccess("Success: SimulatorAccess creation started !");
             },
             [&](const CVeyraException* e) {
               if (e && e->errNumber() == kDatabaseUnreachable)
                 showError(CVeyraException(kDatabaseUnreachableMessage, VEYRA_SOURCE_FILE, __LINE__));
             })
             ? Step::GoOn
             : Step::Failed;
}

CVeyraApp::Step CVeyraApp::startColourSet() {
  return runServiceStep("ColorSet",
                        [&] {
                          ComPtr<IColorSet> set = createServiceObject<IColorSet>(pendingClass("ColorSet"));
                          if (!set) return;
                          DllSetColorSet(set.Get());
                          logSuccess("Success: ColorSet creation succeeded !");
                        })
             ? Step::GoOn
             : Step::Failed;
}

CVeyraApp::Step CVeyraApp::startCoordPool() {
  ComPtr<ICoordPool> pool;
  if (FAILED(createInstance<ICoordPool>(CLSID_CoordPool, pool.ReleaseAndGetAddressOf())) || !pool) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create coordinate pool !"));
    return Step::Failed;
  }
  try {
    DllSetCoordPool(pool.Get());
    logSuccess("Success: Coordinate pool created !");
    return Step::GoOn;
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to set global coordinate pool !"));
    return Step::Failed;
  }
}

CVeyraApp::Step CVeyraApp::startProgress() {
  return runServiceStep("Fenwarp",
                        [&] {
                          progress_ = createServiceObject<IProgress>(CLSID_ProgressBarMgr);
                          DllSetFenwarp(progress_.Get());
                          logSuccess("Success: Fenwarp creation started !");
                        })
             ? Step::GoOn
             : Step::Failed;
}

CVeyraApp::Step CVeyraApp::startPaintCursors() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  return app::startPaintCursors(settings.Get(), textManager_.Get(), brushletMgr_) ? Step::GoOn : Step::Failed;
}

CVeyraApp::Step CVeyraApp::startMemoryManager() {
  ComPtr<IMemMgr> created;
  if (FAILED(createInstance<IMemMgr>(CLSID_MemMgr, created.ReleaseAndGetAddressOf())) || !created) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create memory manager mechanism !"));
    return Step::Failed;
  }
  return runServiceStep("Memory manager",
                        [&] {
                          DllSetMemMgr(created.Get());
                          DllGetMemMgr(memMgr_.ReleaseAndGetAddressOf());
                          if (!memMgr_) {
                            VEYRA_LOG(LogLevel::Error,
                                      QStringLiteral("Error: Failed to set global memory manager mechanism !"));
                            VEYRA_THROW(CVeyraException::NullPointer);
                          }
                          logSuccess("Success: Memory manager mechanism started !");
                        })
             ? Step::GoOn
             : Step::Failed;
}

CVeyraApp::Step CVeyraApp::startTablet() {
  // Tablets reach the views as the desktop's tablet events, which each view reads and logs
  // itself; there is no tablet library to load and no table of its functions to hand out.
  return Step::GoOn;
}

CVeyraApp::Step CVeyraApp::startTimeRegistration() {
  ComPtr<ITimeRegistration> registration;
  const HRESULT hr = createInstance<ITimeRegistration>(CLSID_TimeRegistration, registration.ReleaseAndGetAddressOf());
  if (hr == REGDB_E_CLASSNOTREG) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: Time Registration plugin not installed !"));
    return Step::GoOn;
  }
  if (FAILED(hr) || !registration) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create Time Registration !"));
    return Step::Failed;
  }
  try {
    DllSetTimeReg(registration.Get());
    logSuccess("Success: TimeReg created !");
    return Step::GoOn;
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to set global TimeReg!"));
    return Step::Failed;
  }
}

CVeyraApp::Step CVeyraApp::startProtectMarkClipboard() {
  try {
    protectMarkClipboard_ = makeComObject<protectmark::CProtectMarkClipboard>();
    DllSetProtectMarkClipboard(protectMarkClipboard_.Get());
    return Step::GoOn;
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create IProtectMarkClipboard !"));
    return Step::Failed;
  }
}

CVeyraApp::Step CVeyraApp::startPrinterManager() {
  try {
    printerMgr_ = createServiceObject<IPrinterMgr>(pendingClass("printer manager"));
    unsigned int printers = 0;
    if (printerMgr_) VEYRA_CHECK(printerMgr_->LoadInstalledPrinters(&printers), printerMgr_.Get());
    return Step::GoOn;
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create printer manager !"));
    return Step::Failed;
  }
}

CVeyraApp::Step CVeyraApp::reportFailedServices() {
  if (!servicesFailed_) return Step::GoOn;
  tellServicesFailed(textManager_.Get(), logName_);
  return Step::End;
}

CVeyraApp::Step CVeyraApp::startColourClipboardAndPicker() {
  const bool clipboard = runServiceStep("ColorClipboard", [&] {
    ComPtr<IColorClipboard> created = createServiceObject<IColorClipboard>(pendingClass("ColorClipboard"));
    if (!created) return;
    DllSetColorClipboard(created.Get());
    // The card and its hidden window are made now; printing the card needs the printers.
    VEYRA_CHECK(created->SetPrinterMgr(printerMgr_.Get()), created.Get());
    logSuccess("Success: ColorClipboard creation started !");
  });
  const bool picker = runServiceStep("ColorPicker", [&] {
    colorPicker_ = createServiceObject<IColorPicker>(pendingClass("ColorPicker"));
    if (!colorPicker_) return;
    DllSetColorPicker(colorPicker_.Get());
    logSuccess("Success: ColorPicker creation started !");
  });
  if (clipboard && picker) return Step::GoOn;
  tellServicesFailed(textManager_.Get(), logName_);
  return Step::End;
}

}  // namespace veyra::app
