#include "app/shell/documents/import_road.h"

#include <QFile>
#include <QFileInfo>

#include "app/shell/documents/destroy_pattern.h"
#include "app/shell/documents/document_names.h"
#include "app/shell/documents/file_checks.h"
#include "app/shell/documents/import_side_file.h"
#include "app/shell/error_numbers.h"
#include "app/shell/jobs/job_end.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "services/presker/service_registry.h"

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
ImportHeader readHeader(IModuleMgr* modules, const QString& source, _structImportParameters& record) {
  const ComPtr<IImportFilter> filter = openImportFilter(modules, source, record);
  const ImportHeader h = headerOf(filter.Get());
  // Unattended imports take the production calibration of the command line, or none.
  (void)filter->SetProductionCalibration(record.bstrCustomerName, record.bstrCalibrationName);
  (void)filter->CleanUp();
  return h;
}

// A reader's refusal names what in the file is wrong; the road adds which file, once.
[[noreturn]] void rethrowNamingFile(const QString& source) {
  try {
    throw;
  } catch (CVeyraException& e) {
    if (!e.text().contains(source))
      e.setText(e.text().isEmpty() ? source : QStringLiteral("%1: %2").arg(source, e.text()));
    throw;
  }
}

void removeWithCompanions(const QString& path) {
  for (const char* suffix : {"", ".tmp", ".tag"}) QFile::remove(path + QLatin1String(suffix));
}

void fillFromFile(IModuleMgr* modules, IPattern* design, const QString& source, _structImportParameters& record,
                  const ImportOptions& options) {
  const ImportHeader h = readHeader(modules, source, record);
  VEYRA_CHECK(design->SetImportName(source), design);
  VEYRA_CHECK(design->NewFile(h.width, h.height, h.drop, h.dropKind, h.resX, h.resY, kWhite, h.halftone, h.compress,
                              h.isVirtual),
              design);

  GUID commandClass{};
  if (FAILED(modules->GetModuleCLSID(kImportModuleIndex, &commandClass)) || !ClassTable::instance().find(commandClass))
    VEYRA_THROW(err::ImportCommandMissing);
  const ComPtr<JobEndSink> sink = makeComObject<JobEndSink>();
  const StartedJob job =
      startCommandJob(modules, commandClass, kImportModuleIndex, kImportModuleNr, design, &record, sink.Get());
  _QVComError failure;
  const JobEnd end = waitForJobEnd(job.commands.Get(), job.cmdId, *sink, &failure, options.tick);
  (void)job.commands->EndCmdOfPattern(design);
  if (end.failed) {
    if (failure.inErrNumber == 0) VEYRA_THROW(err::JobFailed);
    throw CVeyraException(failure);
  }
}

}  // namespace

ComPtr<IImportFilter> openImportFilter(IModuleMgr* modules, const QString& source, _structImportParameters& record) {
  VEYRA_REQUIRE_IN(modules);
  requireReadableFile(source);
  record.bstrFileName = source;  // the selector chooses its reader by the file's name
  GUID clsid{};
  VEYRA_CHECK(modules->GetImportFilterCLSID(source.right(4).toLower(), &clsid), modules);
  if (clsid == iid_of<IUnknown>() || !ClassTable::instance().find(clsid))
    VEYRA_THROW_TEXT(err::NoImportFilter, QStringLiteral("No import filter reads the file %1.").arg(source));
  ComPtr<IVeyraCreate> creator;
  VEYRA_CHECK(createInstance<IVeyraCreate>(clsid, creator.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(creator);
  VEYRA_CHECK(creator->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), creator.Get());
  ComPtr<IImportFilter> filter;
  VEYRA_CHECK(creator.As(filter.ReleaseAndGetAddressOf()), creator.Get());
  VEYRA_CHECK(filter->ReadImportHeader(), filter.Get());
  return filter;
}

ImportHeader headerOf(IImportFilter* filter) {
  VEYRA_REQUIRE_IN(filter);
  ImportHeader h;
  VEYRA_CHECK(filter->GetWidthPixel(&h.width), filter);
  VEYRA_CHECK(filter->GetHeightPixel(&h.height), filter);
  (void)filter->GetDropMM(&h.drop);
  (void)filter->GetDropKind(&h.dropKind);
  (void)filter->GetResX(&h.resX);
  (void)filter->GetResY(&h.resY);
  VEYRA_CHECK(filter->GetCreationModeForFirstModel(&h.halftone, &h.compress, &h.isVirtual), filter);
  return h;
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
  requireReadableFile(source);
  writeDesignFile(target, [&](IPattern* design) { importIntoDesign(design, source, options); });
}

void writeDesignFile(const QString& target, const std::function<void(IPattern* design)>& fill) {
  requireWritableFolder(target);
  removeStaleImportFiles(QFileInfo(target).absolutePath());
  // Written once, under a name of its own: the save completes it there and renames it onto
  // target, so a killed import never leaves a partial design under target's name.
  const QString written = createImportSideFile(target);
  if (written.isEmpty()) VEYRA_THROW_TEXT(CVeyraException::Unexpected, target);
  ComPtr<IPattern> design;
  VEYRA_CHECK(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(design);
  try {
    VEYRA_CHECK(design->SetName(written), design.Get());
    VEYRA_CHECK(design->SetWriteDirectlyIntoFile(1), design.Get());
    fill(design.Get());
    VEYRA_CHECK(design->SetModifiedFlag(true), design.Get());
    // Saved first, then closed: a close alone is no proof that anything was written.
    VEYRA_CHECK(design->SaveFile(target), design.Get());
    VEYRA_CHECK(design->CloseFile(0), design.Get());
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    try {
      CloseAndDestroyPattern(design, failure);
    } catch (...) {
      removeWithCompanions(written);
      throw;
    }
  }
  DestroyPattern(design);
  removeWithCompanions(written);
}

QString importDestination(const QString& source) { return importTargetName(source); }

}  // namespace veyra::app
