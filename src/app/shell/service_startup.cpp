// The start-up steps of the calibration database and of the module manager.
#include "service_startup.h"

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/database/db_location.h"
#include "services/presker/service_registry.h"

namespace veyra::app {

namespace {

// A step's failure, logged as start-up logs every service it could not create.
void logFailure(const CVeyraException* e, const char* name) {
  // An exception of the program's own is logged with its number and the source place it carries;
  // for others e is null and only the service's name is known.
  if (e)
    platformLog(LogLevel::Error, e->sourceFile(), e->line(),
                QStringLiteral("Error: Number %1, failed to create %2 !").arg(e->errNumber()).arg(QLatin1String(name)));
  else
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create %1 !").arg(QLatin1String(name)));
}

// Keeps a failing step from ending start-up: the exception is logged under name and the caller
// gets null. The answer has the step's own return type, which must therefore be convertible from
// nullptr.
template <class Step>
auto guarded(const char* name, Step step) -> decltype(step()) {
  try {
    return step();
  } catch (const CVeyraException& e) {
    logFailure(&e, name);
  } catch (...) {
    logFailure(nullptr, name);
  }
  return nullptr;
}

}  // namespace

// If creating the calibrator fails, the step ends before DllSetCalibrator() and the local ComPtr
// gives up the record set, so nothing half made is published.
ComPtr<IVeyraDBRecSet> startCalibrator() {
  return guarded("Calibrator", [] {
    ComPtr<IVeyraDBRecSet> connection;
    const HRESULT made = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet, connection.ReleaseAndGetAddressOf());
    if (FAILED(made)) MakeException(made, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    VEYRA_CHECK(connection->SetConnection(DllGetDBConnectionString()), connection.Get());
    ComPtr<ICalibrator> calibrator;
    const HRESULT hr = createInstance<ICalibrator>(CLSID_Calibrator, calibrator.ReleaseAndGetAddressOf());
    if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    DllSetCalibrator(calibrator.Get());
    VEYRA_LOG(LogLevel::Success, QStringLiteral("Success: Calibrator creation started !"));
    return connection;
  });
}

// Only creating and publishing run inside guarded(). LoadPlugIns() comes after, on a manager
// already published, and its failure is logged without withdrawing the manager or answering null.
ComPtr<IModuleMgr> startModuleMgr() {
  ComPtr<IModuleMgr> modules = guarded("plugin manager", [] {
    CLSID clsid{};
    VEYRA_CHECK(CLSIDFromProgID(QStringLiteral("Tamblin.ModuleMgr.1"), &clsid), nullptr);
    ComPtr<IModuleMgr> created;
    const HRESULT hr = createInstance<IModuleMgr>(clsid, created.ReleaseAndGetAddressOf());
    if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    DllSetModuleMgr(created.Get());
    return created;
  });
  // Plug-ins that fail to load are reported; start-up goes on with those that loaded.
  if (modules && FAILED(modules->LoadPlugIns()))
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create plugin manager or loading plugins !"));
  return modules;
}

// Accepts null, as startCalibrator() answers after a failure: only the close is skipped then. The
// services go first, while the connection is still open, and a failing close is ignored.
void stopServices(IVeyraDBRecSet* connection) {
  DllReleaseModuleMgr();
  DllReleaseCalibrator();
  if (connection) (void)connection->CloseConnection();
}

}  // namespace veyra::app
