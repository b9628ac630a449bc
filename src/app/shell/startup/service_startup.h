#pragma once
// The creation steps of start-up's service table, shared by the application object and
// the tests: each step catches its own failure and logs it with the service's name; the
// services of subsystems that are not built yet are logged as not installed and skipped.
#include <functional>
#include <optional>
#include <span>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

struct IModuleMgr;

namespace veyra::app {

// Runs one step of the service table. A CVeyraException is logged as "Error: Number %d,
// failed to create <name> !" with the exception's own file and line, anything else as
// "Error: Failed to create <name> !"; onFailure then sees the exception (null for a
// foreign one). Answers whether the step succeeded.
bool runServiceStep(const char* name, const std::function<void()>& body,
                    const std::function<void(const CVeyraException*)>& onFailure = {});

// A service whose component is not part of the program yet: its class id and ProgID.
struct PendingService {
  const char* name;
  CLSID clsid;
  const char* progId;
};

// The one table of such services.
std::span<const PendingService> pendingServices();

// Creates the class. A pending service whose class is not registered answers null after
// an "Info:" line with its class id and ProgID; any other failure throws CVeyraException
// (a registered class that fails stays a failure).
template <class T>
ComPtr<T> createServiceObject(REFCLSID clsid);
void* createServiceObject(REFCLSID clsid, REFIID iid);

template <class T>
ComPtr<T> createServiceObject(REFCLSID clsid) {
  ComPtr<T> p;
  p.Attach(static_cast<T*>(createServiceObject(clsid, iid_of<T>())));
  return p;
}

// Creates the record set on the service registry's connection string, then the calibration
// database, publishes it (DllSetCalibrator) and logs its start. Answers the record set, the
// program's database connection, which start-up keeps until shut-down; null, with the
// failure logged and handed to onFailure, when either could not be created.
ComPtr<IVeyraDBRecSet> startCalibrator(const std::function<void(const CVeyraException*)>& onFailure = {});

// Creates the module manager, publishes it (DllSetModuleMgr) and lets it load the
// plug-ins. Every failure comes back in `failure` (out of memory as error 1, a foreign
// exception as 3); the manager is answered whenever it was created, also when some of its
// plug-ins failed.
ComPtr<IModuleMgr> startModuleMgr(std::optional<CVeyraException>* failure = nullptr);

// Shut-down: withdraws the module manager and the calibration database, then closes the
// database connection.
void stopServices(IVeyraDBRecSet* connection);

}  // namespace veyra::app
