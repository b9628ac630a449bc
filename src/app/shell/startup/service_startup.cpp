// The creation steps of the service table, the calibration database and the module manager.
#include "app/shell/startup/service_startup.h"

#include <new>

#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/simulation.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/database/db_location.h"
#include "services/service_registry/service_registry.h"
#include "settings/cam_device_selector.h"

namespace veyra::app {

namespace {

// A null e stands for an exception of a foreign type, which has no number to print. Otherwise the
// entry carries the place where the exception arose, not this one.
void logFailure(const CVeyraException* e, const char* name) {
  if (e)
    platformLog(LogLevel::Error, e->sourceFile(), e->line(),
                QStringLiteral("Error: Number %1, failed to create %2 !").arg(e->errNumber()).arg(QLatin1String(name)));
  else
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create %1 !").arg(QLatin1String(name)));
}

// Being listed here is what turns a missing class from a failure into an Info line. The name and
// the ProgID only feed that line; the lookup goes by class id alone.
constexpr PendingService kPendingServices[] = {
    {"SimulatorAccess", GUID::parse("{6E572A91-2A81-46EB-8602-290475A0A037}"), "Ivonel.SimulatorAccess.1"},
    {"ColorSet", GUID::parse("{6DB54BC6-5260-4C31-B8FC-32E67D5A75D6}"), "Inkroll.ColorSet.1"},
    {"ColorClipboard", GUID::parse("{BCCE90F4-321C-4763-8EBE-BA3C11802CB2}"), "Swatchery.ColorClipboard.1"},
    {"ColorPicker", GUID::parse("{5118685F-307E-11D4-953E-00902788D7C1}"), "Dabblepot.ColorPicker.1"},
    {"overlay simulation", CLSID_COMOverlithFactory, "Overlith.OverlithFactory.1"},
    {"printer manager", GUID::parse("{D929352E-1D10-11D5-8967-00104B4A123F}"), "Kestrum.PrinterMgr.1"},
    {"BrushletMgr", CLSID_BrushletMgr, "Brushlet.BrushletMgr.1"},
    {"PreDefCursor", CLSID_PreDefCursor, "Brushlet.PreDefCursor.1"},
};

// Null means that the class is not in the table, so its absence counts as a real failure. A hit
// points into the static table and stays valid.
const PendingService* findPending(REFCLSID clsid) {
  for (const PendingService& s : kPendingServices)
    if (s.clsid == clsid) return &s;
  return nullptr;
}

}  // namespace

std::span<const PendingService> pendingServices() { return kPendingServices; }

// Nothing that body throws gets past this function, so one failed service does not stop the steps
// after it. The handlers run outside the try block, though: what onFailure throws reaches the
// caller.
bool runServiceStep(const char* name, const std::function<void()>& body,
                    const std::function<void(const CVeyraException*)>& onFailure) {
  try {
    body();
    return true;
  } catch (const CVeyraException& e) {
    logFailure(&e, name);
    if (onFailure) onFailure(&e);
  } catch (...) {
    logFailure(nullptr, name);
    if (onFailure) onFailure(nullptr);
  }
  return false;
}

// The result is an untyped pointer that already holds a reference, which the template overload
// takes over with Attach. A direct caller has to release it.
void* createServiceObject(REFCLSID clsid, REFIID iid) {
  void* p = nullptr;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &p);
  if (SUCCEEDED(hr) && p) return p;
  const PendingService* pending = findPending(clsid);
  // Both conditions are needed: a listed class that is registered but fails still throws, and so
  // does an unregistered class that is not listed.
  if (hr == REGDB_E_CLASSNOTREG && pending) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: %1 is not installed (class %2, %3) !")
                                  .arg(QLatin1String(pending->name), QString::fromStdString(clsid.toString()),
                                       QLatin1String(pending->progId)));
    return nullptr;
  }
  // Success with a null pointer also ends here. S_OK is no failure code, so E_POINTER is reported
  // in its place.
  MakeException(FAILED(hr) ? hr : E_POINTER, nullptr, VEYRA_SOURCE_FILE, __LINE__);
}

ComPtr<IVeyraDBRecSet> startCalibrator(const std::function<void(const CVeyraException*)>& onFailure) {
  ComPtr<IVeyraDBRecSet> connection;
  runServiceStep(
      "Calibrator",
      [&] {
        // Neither class of this step is in the pending table, so creation gives an object or
        // throws, and the pointers need no null test.
        ComPtr<IVeyraDBRecSet> opened = createServiceObject<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
        VEYRA_CHECK(opened->SetConnection(DllGetDBConnectionString()), opened.Get());
        ComPtr<ICalibrator> calibrator = createServiceObject<ICalibrator>(CLSID_Calibrator);
        DllSetCalibrator(calibrator.Get());
        VEYRA_LOG(LogLevel::Success, QStringLiteral("Success: Calibrator creation started !"));
        // Handed over last, so a failure in any earlier line leaves connection null and the opened
        // record set is released on the way out.
        connection = std::move(opened);
      },
      onFailure);
  return connection;
}

namespace {

// The general settings' output-device choice goes to the module manager, which makes the device
// active or refuses a name it does not know (its error 6). Without a module manager the name is
// stored as it is.
HRESULT selectAtModuleMgr(const QString& name, IUnknown** errorSource) {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  if (!modules) return S_OK;
  const HRESULT hr = modules->SelectCAMDevice(name);
  // Detach passes the reference on to the caller with the pointer, so the error source outlives
  // this function.
  if (FAILED(hr)) *errorSource = modules.Detach();
  return hr;
}

}  // namespace

ComPtr<IModuleMgr> startModuleMgr(std::optional<CVeyraException>* failure) {
  ComPtr<IModuleMgr> modules;
  try {
    CLSID clsid{};
    VEYRA_CHECK(CLSIDFromProgID(QStringLiteral("Tamblin.ModuleMgr.1"), &clsid), nullptr);
    modules = createServiceObject<IModuleMgr>(clsid);
    DllSetModuleMgr(modules.Get());
    // Every choice of the settings goes through the module manager from here on: the loading's
    // own (the connected device) too, and also after plug-ins that failed to load.
    settings::setCamDeviceSelector(&selectAtModuleMgr);
    // A failure here leaves modules set, so the manager stays published and the selector stays
    // installed.
    VEYRA_CHECK(modules->LoadPlugIns(), modules.Get());
  } catch (const CVeyraException& e) {
    if (failure) failure->emplace(e);
  } catch (...) {
    if (failure) failure->emplace(caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__));
  }
  // Without a manager no selector may remain, not even one from an earlier call.
  if (!modules) settings::setCamDeviceSelector(nullptr);
  return modules;
}

// The selector goes first, so that no settings choice is sent to a manager being withdrawn. The
// connection closes last and may be null, as after a failed startCalibrator; it is closed here but
// not released.
void stopServices(IVeyraDBRecSet* connection) {
  settings::setCamDeviceSelector(nullptr);
  DllReleaseModuleMgr();
  DllReleaseCalibrator();
  if (connection) (void)connection->CloseConnection();
}

}  // namespace veyra::app
