/*
 * Imports missing default calibrations from an XML file in the data folder, then makes sure that
 * output devices have a flagged machine group. convertDatabase calls it on every start after the
 * last step, in a transaction of its own, so both parts check what exists before they write. A
 * missing calibrator or device peer skips its part with a warning.
 */
#include "default_data_sync_p.h"

#include <fcntl.h>
#include <QFile>
#include <cerrno>

#include "conversion_steps_p.h"
#include "unique_fd_p.h"

namespace veyra::sysdb {
namespace {

// Present unless opening fails because the file or its folder is missing.
bool filePresent(const QString& path) {
  // errno is read only when the open failed. A file that exists but may not be read counts as
  // present, so the import is attempted and not silently left out.
  const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
  return fd.valid() || (errno != ENOENT && errno != ENOTDIR);
}

void importDefaultCalibrations(CalibrationPeer& calibrator, const QString& file) {
  const QStringList customers = calibrator.customerNamesFromXMLFile(file);
  if (customers.isEmpty()) return;
  // Only the first customer in the file is imported. A calibration that already exists under that
  // name is left as it is.
  const QString& customer = customers.front();
  for (const QString& calibration : calibrator.calibNamesFromXMLFile(file, customer))
    if (!calibrator.calibrationExists(customer, calibration))
      calibrator.importCalibrationSingle(customer, calibration, calibration, file);
}

void markOutputDeviceGroups(DbSession& db, OutputDevicePeer& devices) {
  const ComPtr<IUnknown> selected = devices.selectedOutputDevice();  // held until the end
  const int n = devices.outputDeviceCount();
  // Indexes 0 to 2 are left out: with five devices only 3 and 4 are handled, with three or fewer
  // none.
  for (int i = 3; i < n; ++i) {
    const QString name = devices.outputDeviceName(i);
    const auto rows = db.query(QStringLiteral("SELECT is_vorndev FROM maschinen_group WHERE maschinen_group_name = ?"),
                               {name}, {QStringLiteral("is_vorndev")});
    // No row inserts the group already flagged, a false or NULL flag is updated, and a set flag
    // writes nothing, so a repeated run changes nothing.
    if (rows.empty())
      insertOutputDeviceGroup(db, name);
    else if (!asBool(rows.front()[0]))
      db.exec(QStringLiteral("UPDATE maschinen_group SET is_vorndev = ? WHERE maschinen_group_name = ?"), {true, name});
  }
}

}  // namespace

void syncDefaultData(DbSession& db, const ConversionEnv& env) {
  const QString file = joinDataPath(env.dataDir ? env.dataDir() : QString(), QStringLiteral("defaultCMYK.xml"));
  if (filePresent(file)) {
    if (env.calibrator)
      importDefaultCalibrations(*env.calibrator, file);
    else
      logSkipped("no calibration database, the default calibrations are not imported.");
  }
  if (env.outputDevices)
    markOutputDeviceGroups(db, *env.outputDevices);
  else
    logSkipped("no module manager, the machine groups of the output devices are not checked.");
}

}  // namespace veyra::sysdb
