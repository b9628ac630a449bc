#pragma once
// The process-wide services that start-up creates and publishes for every component, and
// their release at shut-down: the calibration database on the system database's
// connection, and the module manager with its plug-ins.
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/com_ptr.h"

struct IModuleMgr;

namespace veyra::app {

// Creates the record set on the service registry's connection string, then the calibration
// database, publishes it (DllSetCalibrator) and logs its start. Answers the record set, the
// program's database connection, which start-up keeps until shut-down; null, with the
// failure logged, when either could not be created.
ComPtr<IVeyraDBRecSet> startCalibrator();

// Creates the module manager, publishes it (DllSetModuleMgr) and lets it load the plug-ins.
// Answers it, or null with the failure logged.
ComPtr<IModuleMgr> startModuleMgr();

// Shut-down: withdraws the module manager and the calibration database, then closes the
// database connection.
void stopServices(IVeyraDBRecSet* connection);

}  // namespace veyra::app
