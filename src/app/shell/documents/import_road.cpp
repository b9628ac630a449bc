/*
 * Imports an image file into a design in two steps: one filter is opened just for the header, then
 * an import command fills the design as a job. importToFile gives writeDesignFile a callback that
 * runs importIntoDesign, where fillFromFile reads the header, makes the design and waits for the
 * job. One parameter record goes by reference through these steps, so a calibration chosen during
 * the header step also reaches the job. Failures leave as exceptions, and importIntoDesign adds
 * the source's name to a CVeyraException that lacks it.
 */
#include "app/shell/documents/import_road.h"

#include <QFile>
#include <QFileInfo>

#include "app/shell/documents/destroy_pattern.h"
#include "app/shell/documents/document_names.h"
#include "app/shell/documents/file_checks.h"
#include "app/shell/error_numbers.h"
#include "app/shell/jobs/job_end.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/interfaces/veyra_create.h"
#include "funclib/design_utils/design_file_write.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::app {
namespace {

constexpr int kImportModuleNr = 4102;
constexpr int kImportModuleIndex = -2;
constexpr unsigned int kWhite = 0xFFFFFF;

_structImportParameters parametersFor(const ImportOptions& options) {
  _structImportParameters record;
  record.boRotate = options.rotate ? 1 : 0;
  record.boInvert = options.invert ? 1 : 0;
  record.bstrCustomerName = options.customer;
  record.bstrCalibrationName = options.calibration;
  return record;
}

// The header through a filter of its own, released before the import command makes its own.
// A file that needs a production calibration takes the given one; without one the user is
// asked where an asker is set (unattended imports read it without).
ImportHeader readHeader(IModuleMgr* modules, const QString& source, _structImportParameters& record,
                        const ImportOptions& options) {
  const ComPtr<IImportFilter> filter = openImportFilter(modules, source, record);
  const ImportHeader h = headerOf(filter.Get());
  // One of the two names is enough to count as given and to suppress the question.
  const bool given = !record.bstrCustomerName.isEmpty() || !record.bstrCalibrationName.isEmpty();
  if (!given && options.askCalibration && needsCalibration(filter.Get())) {
    const CalibrationChoice choice = options.askCalibration();
    record.bstrCustomerName = choice.customer;
    record.bstrCalibrationName = choice.calibration;
  }
  (void)filter->SetProductionCalibration(record.bstrCustomerName, record.bstrCalibrationName);
  (void)filter->CleanUp();
  return h;
}

// A reader's refusal names what in the file is wrong; the road adds which file, once.
[[noreturn]] void rethrowNamingFile(const QString& source) {
  // Call this only from a catch block: a bare throw with no exception in flight terminates the
  // program. The reference makes setText change the very exception that is rethrown; other types
  // pass through unchanged.
  try {
    throw;
  } catch (CVeyraException& e) {
    // With source b.tif, "bad header" becomes "b.tif: bad header", while a text holding "/x/b.tif"
    // already contains the name and stays as it is.
    if (!e.text().contains(source))
      e.setText(e.text().isEmpty() ? source : QStringLiteral("%1: %2").arg(source, e.text()));
    throw;
  }
}

void fillFromFile(IModuleMgr* modules, IPattern* design, const QString& source, _structImportParameters& record,
                  const ImportOptions& options) {
  const ImportHeader h = readHeader(modules, source, record, options);
  VEYRA_CHECK(design->SetImportName(source), design);
  VEYRA_CHECK(design->NewFile(h.width, h.height, h.drop, h.dropKind, h.resX, h.resY, kWhite, h.halftone, h.compress,
                              h.isVirtual),
              design);

  GUID commandClass{};
  // The index must yield a class id and the class table must know that class; otherwise no job is
  // started.
  if (FAILED(modules->GetModuleCLSID(kImportModuleIndex, &commandClass)) || !ClassTable::instance().find(commandClass))
    VEYRA_THROW(err::ImportCommandMissing);
  const ComPtr<JobEndSink> sink = makeComObject<JobEndSink>();
  // The job gets the record's address. The record lives in importIntoDesign's frame, which
  // outlasts the wait below.
  const StartedJob job =
      startCommandJob(modules, commandClass, kImportModuleIndex, kImportModuleNr, design, &record, sink.Get());
  _QVComError failure;
  const JobEnd end = waitForJobEnd(job.commands.Get(), job.cmdId, *sink, &failure, options.tick);
  (void)job.commands->EndCmdOfPattern(design);
  // Checked after EndCmdOfPattern, so the command is ended for this design on failure too. A
  // failure without an error number is reported as the general JobFailed.
  if (end.failed) {
    if (failure.inErrNumber == 0) VEYRA_THROW(err::JobFailed);
    throw CVeyraException(failure);
  }
}

}  // namespace

ComPtr<IImportFilter> openImportFilter(IModuleMgr* modules, const QString& source, _structImportParameters& record) {
  requireReadableFile(source);
  return OpenImportFilter(modules, source, record);
}

ImportHeader headerOf(IImportFilter* filter) { return ReadImportHeaderValues(filter); }

// A filter that fails to answer counts as needing no calibration, so no question is asked for it.
bool needsCalibration(IImportFilter* filter) {
  char needs = 0;
  return SUCCEEDED(filter->NeedsProductionCalibration(&needs)) && needs != 0;
}

void importIntoDesign(IPattern* design, const QString& source, const ImportOptions& options) {
  VEYRA_REQUIRE_IN(design);
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  if (!modules)
    VEYRA_THROW_TEXT(err::NoImportFilter, QStringLiteral("No import filter reads the file %1.").arg(source));
  _structImportParameters record = parametersFor(options);
  try {
    fillFromFile(modules.Get(), design, source, record, options);
  } catch (...) {
    rethrowNamingFile(source);
  }
}

void importToFile(const QString& source, const QString& target, const ImportOptions& options) {
  // Checked before writeDesignFile, so a bad source is reported before the target's folder is
  // looked at.
  requireReadableFile(source);
  writeDesignFile(target, [&](IPattern* design) { importIntoDesign(design, source, options); });
}

void writeDesignFile(const QString& target, const std::function<void(IPattern* design)>& fill) {
  requireWritableFolder(target);
  WriteDesignFile(target, fill);
}

QString importDestination(const QString& source) { return importTargetName(source); }

}  // namespace veyra::app
