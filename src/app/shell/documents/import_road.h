#pragma once
// The program's one road for importing a foreign image file: the import filter chosen by the
// file's kind reads the header, the design is made from it (NewFile), and the import command
// (module 4102) fills it as a job of the command manager, waited for from the event loop.
// File Open, the background import (-c) and the combined import all come this way.
#include <QString>
#include <functional>

#include "framework/interfaces/import_filter.h"
#include "funclib/design_utils/import_filters.h"
#include "platform/com_ptr.h"

struct IModuleMgr;
struct IPattern;

namespace veyra::app {

// The production calibration a file is read with; two empty names read it without one.
struct CalibrationChoice {
  QString customer, calibration;
  bool useForAll = false;  // the answer holds for the further files of one combined open
};
// Asks the user; unset, a file that needs a calibration is read without one.
using CalibrationAsker = std::function<CalibrationChoice()>;

struct ImportOptions {
  bool rotate = false;                // -r: the first import flag byte
  bool invert = false;                // -i: the second import flag byte
  std::function<void()> tick{};       // called about every 50 ms while the import job runs
  QString customer{}, calibration{};  // -customer, -calibration: the production calibration, if any
  CalibrationAsker askCalibration{};  // for a file that needs a calibration when none is given
};

// A filter of source's kind made with record (its file name set to source), its header read.
// Throws 4169 when no filter reads the kind, the filter's own error when the header is bad.
ComPtr<IImportFilter> openImportFilter(IModuleMgr* modules, const QString& source, _structImportParameters& record);
ImportHeader headerOf(IImportFilter* filter);
// Whether the filter's file must be read with a production calibration.
bool needsCalibration(IImportFilter* filter);

// Makes `design`, already named and set to write into its file, a new design from source's
// header and fills it; returns once the job has ended and its worker is gone. Throws
// CVeyraException: 4169 when no filter reads the file's kind, 5121 without an import command,
// the filter's or the job's own error when reading failed, 5120 when a termination signal
// ended the wait (the job aborted first). The design is then not a complete import.
void importIntoDesign(IPattern* design, const QString& source, const ImportOptions& options = {});

// Imports source into the design file target. When target exists the design is written
// beside it and takes its place only once the import and its save succeeded; a failure
// leaves no new file and target as it was.
void importToFile(const QString& source, const QString& target, const ImportOptions& options = {});

// Makes the design file target with fill, which gets the design named and set to write into
// its file and makes it (NewFile). As importToFile, a failure leaves no new file and an
// existing target as it was.
void writeDesignFile(const QString& target, const std::function<void(IPattern* design)>& fill);

// The design an import of source writes by default: its folder, the file name's last "."
// made "_", and ".ziz" (x/design.tif -> x/design_tif.ziz).
QString importDestination(const QString& source);

}  // namespace veyra::app
