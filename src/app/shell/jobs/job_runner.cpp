/*
 * Runs the jobs a command line asks for as one chain, from import to rasterising to flexo
 * pre-processing, and turns the outcome into an exit code. line_ is the chain's shared state: a
 * job clears its own flag in it, and fileList moves on to the design the next job opens.
 * finishFile() reads the remaining flags, since the 3.00 copy is made only after the last job. A
 * termination signal is kept in signal_ and outranks the jobs' result in run().
 */
#include "app/shell/jobs/job_runner.h"

#include <QFile>
#include <QFileInfo>
#include <iostream>

#include "app/shell/documents/destroy_pattern.h"
#include "app/shell/documents/import_road.h"
#include "app/shell/error_numbers.h"
#include "app/shell/jobs/background_job_parameters.h"
#include "app/shell/jobs/job_end.h"
#include "app/shell/jobs/job_progress.h"
#include "app/shell/jobs/termination_signal.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/byte_names.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "services/textmanager/message_catalog.h"
#include "tagfile/file_exception.h"

namespace veyra::app {
namespace {

// Puts _3_00 before the last suffix only: /a/b.tar.ziz gives /a/b.tar_3_00.ziz, and a name without
// a suffix, /a/b, gives /a/b_3_00.
QString copy3_00Of(const QString& name) {
  const QFileInfo info(name);
  const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  return info.path() + u'/' + info.completeBaseName() + QStringLiteral("_3_00") + suffix;
}

// A source whose name is no UTF-8 text: its design is named as the name is shown (its other
// bytes as U+FFFD, a name the program can write and open again), in its own folder, and the
// job's line says where it went.
void tellNameNotText(const QString& source, const QString& destination) {
  const QString shown = platform::shownText(source);
  if (shown == source) return;
  std::cerr << "veyra: " << shown.toStdString() << " is imported into "
            << platform::shownText(destination).toStdString()
            << " (a name's bytes that are no UTF-8 text are shown as \uFFFD)" << std::endl;
}

}  // namespace

// Both texts are filled by a single arg(design, source) call: it replaces every marker in one
// pass, so a %2 inside the design's name is left alone. Two chained calls would put the source
// there.
QString diskFullText(const QString& source, const QString& design, bool earlierDesignKept) {
  if (earlierDesignKept)
    return QStringLiteral(
               "%1 was not written: no space left on the device; the design %1 is kept as it was, and so "
               "is %2")
        .arg(design, source);
  return QStringLiteral("%1 was not made: no space left on the device; %2 is kept, and nothing of the design is left")
      .arg(design, source);
}

JobRunner::JobRunner(CVeyraCommandLineInfo line) : line_(std::move(line)) {}

// Writes one line such as "veyra: Error 12: message (text)". The text is added only when it is not
// empty and differs from the number's own message, and line feeds become spaces so that the line
// stays whole.
void JobRunner::tellFailure(int number, const QString& text) {
  if (number == err::JobAborted) return;  // the signal's exit code tells it
  QString message = GetErrorString(number);
  if (!text.isEmpty() && text != message) message += QStringLiteral(" (") + text + u')';
  message.replace(u'\n', u' ');
  message = platform::shownText(message);
  std::cerr << "veyra: Error " << number << ": " << message.toStdString() << std::endl;
}

// Must be called from inside a catch block: the bare throw raises the exception being handled
// again so that its type can be sorted out here, and with none being handled it would end the
// process through std::terminate.
void JobRunner::tellCaught() {
  try {
    throw;
  } catch (const CVeyraException& e) {
    if (e.errNumber() == err::JobAborted) signal_ = terminationSignal();
    if (e.text().isEmpty())
      VEYRA_LOG(LogLevel::Error, QStringLiteral("Error %1: Failed to execute Background Job !").arg(e.errNumber()));
    else
      VEYRA_LOG(LogLevel::Error,
                QStringLiteral("Error %1: Failed to execute Background Job [%2] !").arg(e.errNumber()).arg(e.text()));
    tellFailure(e.errNumber(), e.text());
  } catch (...) {
    const int number = caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__).inErrNumber;
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error %1: Failed to execute Background Job !").arg(number));
    tellFailure(number, {});
  }
}

int JobRunner::run() {
  bool ok = true;
  // Read before the import runs, because runImport() clears importJob and an import-only run would
  // then look like an unknown job.
  const bool anyJob = line_.importJob || line_.rasteriseJob || line_.flexoJob;
  if (line_.importJob) ok = runImport();
  if (!anyJob) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Unknown Background Job !"));
    ok = false;
  }
  // Only for an import with no job after it; otherwise the last command job makes the copy in its
  // own finishFile().
  if (ok && line_.save3_00 && anyJob && !line_.rasteriseJob && !line_.flexoJob) ok = copyImport3_00();
  if (ok && line_.rasteriseJob) ok = runCommandJob(true);
  if (ok && line_.flexoJob) ok = runCommandJob(false);
  // A signal that arrived without aborting a job still decides the exit code, even when every job
  // succeeded.
  if (signal_ == 0) signal_ = terminationSignal();
  if (signal_ != 0) return exitcode::SignalBase + signal_;
  return ok ? exitcode::Done : exitcode::JobFailed;
}

bool JobRunner::runImport() {
  const QString source = line_.fileList;
  VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: starting to execute Background Job (Import): '%1'.").arg(source));
  const QString destination = importDestination(source);
  JobProgress progress(JobProgress::modeFor(line_.quiet), QStringLiteral("Import"));
  // Asked before the import, which creates the destination: afterwards it could not be told
  // whether an earlier design was there.
  const bool earlier = QFileInfo::exists(destination);
  try {
    importToFile(
        source, destination,
        {line_.importOptionR, line_.importOptionI, [&] { progress.update(); }, line_.customer, line_.calibration});
  } catch (CVeyraException& e) {
    if (e.errNumber() == err::NoImportFilter && !e.text().isEmpty() && e.text().startsWith(QLatin1String("No import")))
      VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Background Job can not import an unknown file format"));
    // The file named is the design's side file, which is gone: the design is named instead.
    if (e.fileExceptionCause() == CFileException::diskFull) e.setText(diskFullText(source, destination, earlier));
    // e was caught by reference, so tellCaught(), which rethrows the same object, reports the text
    // set above.
    tellCaught();
    return false;
  } catch (...) {
    tellCaught();
    return false;
  }
  progress.show(100);
  progress.finish();
  tellNameNotText(source, destination);
  VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: Background Job successfully terminated !"));
  // The next job opens the imported design instead of the source, and the cleared flag tells
  // finishFile() that the import is done.
  line_.importJob = false;
  line_.fileList = destination;
  return true;
}

// Opens the design only to let finishFile() write the copy. runImport() has cleared importJob by
// then, so the flag test there passes; save is false because nothing in the design was changed.
bool JobRunner::copyImport3_00() {
  ComPtr<IPattern> design;
  try {
    VEYRA_CHECK(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), nullptr);
    VEYRA_REQUIRE_IN(design);
    VEYRA_CHECK(design->SetName(line_.fileList), design.Get());
    VEYRA_CHECK(design->OpenFile(PatternAccess_ReadWrite), design.Get());
  } catch (...) {
    tellCaught();
    // A second failure while closing is dropped, so the first one remains the one reported.
    try {
      if (design) CloseAndDestroyPattern(design);
    } catch (...) {
    }
    return false;
  }
  return finishFile(design, true, false);
}

bool JobRunner::runCommandJob(bool rasterise) {
  const int moduleNr = rasterise ? kRasteriseModuleNr : kFlexoModuleNr;
  ComPtr<IPattern> design;
  bool succeeded = false;
  QString result;
  try {
    VEYRA_CHECK(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), nullptr);
    VEYRA_REQUIRE_IN(design);
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: starting to execute Background Job (%1): '%2'.")
                                  .arg(rasterise ? QStringLiteral("Rasterize") : QStringLiteral("Flexo Preprocessing"),
                                       line_.fileList));
    VEYRA_CHECK(design->SetName(line_.fileList), design.Get());
    VEYRA_CHECK(design->OpenFile(PatternAccess_ReadWrite), design.Get());

    ComPtr<IModuleMgr> modules;
    DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
    VEYRA_REQUIRE_IN(modules);
    int index = -1;
    GUID clsid{};
    if (FAILED(modules->GetModuleIndex(moduleNr, &index)) || index < 0 ||
        FAILED(modules->GetModuleCLSID(index, &clsid)) || !ClassTable::instance().find(clsid)) {
      VEYRA_LOG(LogLevel::Error,
                QStringLiteral("Error: Plugin for current Background Job is not available (maybe not installed ?)"));
      VEYRA_THROW_TEXT(err::JobPlugInMissing, QStringLiteral("module %1").arg(moduleNr));
    }
    // Cleared before the job starts, so the flags finishFile() reads below name only jobs still to
    // come.
    if (rasterise)
      line_.rasteriseJob = false;
    else
      line_.flexoJob = false;

    // These two strings own the UTF-16 text that parameters points into, so they must live until
    // waitForJobEnd() has returned.
    const QString customer = line_.customer, calibration = line_.calibration;
    _structBackgroundJobParameters parameters{reinterpret_cast<const char16_t*>(customer.utf16()),
                                              reinterpret_cast<const char16_t*>(calibration.utf16())};
    const ComPtr<JobEndSink> sink = makeComObject<JobEndSink>();
    // Started under its own number: the command manager sets the design's colour
    // information mode only for the module's own number.
    const StartedJob job =
        startCommandJob(modules.Get(), clsid, index, moduleNr, design.Get(), &parameters, sink.Get());
    _QVComError failure;
    JobProgress progress(JobProgress::modeFor(line_.quiet),
                         rasterise ? QStringLiteral("Rasterise") : QStringLiteral("Flexo pre-processing"));
    const JobEnd end = waitForJobEnd(job.commands.Get(), job.cmdId, *sink, &failure, [&] { progress.update(); });
    if (!end.failed) progress.show(100);
    progress.finish();
    (void)job.commands->EndCmdOfPattern(design.Get());
    if (end.failed) {
      // This path throws nothing: the design still goes to finishFile() below, which closes it
      // without saving. A failure record with number 0 is told as err::JobFailed.
      const int number = failure.inErrNumber ? failure.inErrNumber : err::JobFailed;
      VEYRA_LOG(LogLevel::Error, QStringLiteral("Error %1: Background Job failed !").arg(number));
      tellFailure(number, failure.bstrLangIndependant);
    } else {
      succeeded = true;
      result = end.resultText;
      VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: Background Job successfully terminated !"));
    }
  } catch (...) {
    tellCaught();
    if (design) {
      try {
        CloseAndDestroyPattern(design);
      } catch (...) {
      }
    }
    return false;
  }
  // A rasteriser leaves its result in its own output file; its design is not saved.
  const bool finished = finishFile(design, succeeded, succeeded && !rasterise);
  if (!succeeded || !finished) return false;
  // The flexo job opens the file named by the rasteriser's result, so an empty name ends the chain
  // here; without a flexo job the name is not needed.
  if (rasterise && line_.flexoJob) {
    if (result.isEmpty()) {
      tellFailure(err::NoJobResult, {});
      return false;
    }
    line_.fileList = result;
  }
  return true;
}

bool JobRunner::finishFile(ComPtr<IPattern>& design, bool succeeded, bool save) {
  bool ok = true;
  QString name;
  QString copy;
  try {
    if (save) VEYRA_CHECK(design->SetModifiedFlag(1), design.Get());
    VEYRA_CHECK(design->GetName(&name), design.Get());
    if (succeeded && line_.save3_00 && !line_.importJob && !line_.rasteriseJob && !line_.flexoJob) {
      copy = copy3_00Of(name);
      // A failed copy is caught here so that the design is still saved and closed; the cleared
      // name and ok keep the design from being removed.
      try {
        VEYRA_CHECK(design->SaveFileAs_3_00(copy), design.Get());
      } catch (const CVeyraException& e) {
        VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to save background job file as 3.00 ZIZ format !"));
        tellFailure(e.errNumber(), e.text());
        copy.clear();
        ok = false;
      }
    }
    // Saved, then closed, each checked: a close does not save.
    if (save) VEYRA_CHECK(design->SaveFile(name), design.Get());
    VEYRA_CHECK(design->CloseFile(0), design.Get());
  } catch (const CVeyraException& e) {
    VEYRA_LOG(LogLevel::Error,
              QStringLiteral("Error: Failed to close background job file with error: %1 !").arg(e.errNumber()));
    tellFailure(e.errNumber(), e.text());
    ok = false;
  } catch (...) {
    const int number = caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__).inErrNumber;
    VEYRA_LOG(LogLevel::Error,
              number == CVeyraException::OutOfMemory
                  ? QStringLiteral("Error: Failed to close background job file with memory exception !")
                  : QStringLiteral("Error: Failed to close background job file with undefined critical error !"));
    tellFailure(number, {});
    ok = false;
  }
  // The 3.00 copy takes the design's place only when both are whole.
  if (ok && !copy.isEmpty() && QFileInfo::exists(copy) && QFileInfo::exists(name)) {
    // Nothing is renamed: of x.ziz and x_3_00.ziz the second is left, under its own name. If the
    // removal fails, both stay and the result is false.
    if (!QFile::remove(name)) {
      VEYRA_LOG(LogLevel::Error,
                QStringLiteral("Error: Failed to remove intermediate background job file during Save As 3.00 !"));
      ok = false;
    }
  }
  try {
    DestroyPattern(design);
  } catch (...) {
    tellCaught();
    ok = false;
  }
  return ok;
}

}  // namespace veyra::app
