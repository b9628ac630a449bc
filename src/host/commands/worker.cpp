// The worker routine of a job: a fresh plug-in instance connected to the host runs the job's
// steps; its end is told to the record's observers with the termination record.
#include <sys/resource.h>
#include <unistd.h>

#include <QThread>

#include "error_numbers.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/progress.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "worker_p.h"

namespace veyra::commands {
namespace {

constexpr const char* kThreadParamFile = "ThreadParam";

// What the job learned on its way, for the termination record.
struct JobOutcome {
  // The defaults matter: terminate reads this record even when the job failed before the plug-in
  // was asked.
  char resultInNewDesign = 0;
  char disableOpen = 0;
  QString dstPath;
  QString moduleName;
  int modification = PluginModificationMode_PictureAndSeperationsMod;
  char noCmdList = 0;
};

// Just failing codes throw. Positive results such as 1 pass, so a caller that cares about them has
// to look at the value itself.
void check(HRESULT hr, IUnknown* callee, int line) {
  if (FAILED(hr)) MakeException(hr, callee, kThreadParamFile, line);
}

// A plug-in that answers E_ABORT saw the job's progress stopped: the job was aborted.
void doCmd(CThreadParam& job, IVeyraCommand* plugIn, QString* jobName) {
  const HRESULT hr = plugIn->DoCmd(job.foreground() ? 1 : 0, jobName);
  if (hr == E_ABORT) throw CVeyraException(err::JobAborted, kThreadParamFile, __LINE__);
  check(hr, plugIn, __LINE__);
}

// Creates the plug-in by the module's class id and connects it to the host. The job learns the
// connection and the plug-in here, so that disconnect and endPlugIn can undo both from the job's
// own state.
ComPtr<IVeyraCommand> createWorkerPlugIn(CThreadParam& job, IModuleMgr* modules, int moduleIndex) {
  if (!modules) throw CVeyraException(CVeyraException::Unexpected, kThreadParamFile, __LINE__);
  GUID clsid{};
  check(modules->GetModuleCLSID(moduleIndex, &clsid), modules, __LINE__);
  ComPtr<IVeyraCommand> plugIn;
  try {
    check(createInstance<IVeyraCommand>(clsid, plugIn.ReleaseAndGetAddressOf()), nullptr, __LINE__);
    int connection = -1;
    check(modules->ConnectPlugIn(plugIn.Get(), &connection), modules, __LINE__);
    // Kept at once, because on a later failure the job is the place where disconnect finds the
    // connection.
    job.setConnection(connection);
  } catch (...) {
    // The lookup serves the log message alone; a class without a known name is logged as a
    // question mark and the error goes on unchanged.
    const std::optional<ClassInfo> info = ClassTable::instance().find(clsid);
    const QString progId = info && !info->progId.isEmpty() ? info->progId : QStringLiteral("?");
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Creation of PlugIn CLSID=%1, ProgID=%2 failed !")
                                   .arg(QString::fromStdString(clsid.toString()), progId));
    throw;
  }
  job.SetWorkerPlugIn(plugIn.Get());
  return plugIn;
}

void disconnect(CThreadParam& job, IVeyraCommand* plugIn, IModuleMgr* modules) {
  const int connection = job.connection();
  // -1 means not connected, so a second call does nothing. That happens when a job fails after it
  // has disconnected and handleFailure comes through here again.
  if (connection == -1) return;
  if (plugIn) plugIn->PreDisconnect();
  // Reset before the call that can throw, so the failure path does not try the same connection
  // twice.
  job.setConnection(-1);
  if (modules) check(modules->DisconnectPlugIn(connection), modules, __LINE__);
}

void endPlugIn(CThreadParam& job, ComPtr<IVeyraCommand>& plugIn) {
  job.RevokeWorkerPlugIn();
  destroyPlugIn(plugIn);
  job.ReleaseRegistrations();
}

// A failed do job is taken back by the command manager's undo of its one command, whose job
// also lifts the design's lock.
void rollBack(CThreadParam& job, IModuleMgr* modules) {
  const ComPtr<IVeyraView> view = job.GetView();
  const ComPtr<IPattern> pattern = job.GetPattern(0);
  ComPtr<IAdminCmdMgr> cmdMgr;
  if (modules) modules->GetCommandMgr(cmdMgr.ReleaseAndGetAddressOf());
  // The undo job takes over the unlocking; with the flag cleared, releaseLock in handleFailure
  // does not unlock a second time.
  job.ClearLockFlag();
  unsigned int id = job.GetCmdID();
  // A missing command manager is treated like an undo that was given up, so the design is unlocked
  // in that case too.
  const HRESULT hr = cmdMgr ? cmdMgr->UndoCmds(1, &id, view.Get(), pattern.Get(), 1) : E_ABORT;
  // Given up (the design or the command manager ends): the design is unlocked here.
  if (hr == E_ABORT) {
    if (const ComPtr<IPatternCmds> cmds = job.GetPatternCmds())
      check(cmds->TerminateLocking(job.GetTargetCmdID()), cmds.Get(), __LINE__);
    return;
  }
  check(hr, cmdMgr.Get(), __LINE__);
}

// Runs the command itself. On a design with a command list, undo data is prepared first, so that a
// command failing halfway can be rolled back; the command is entered in the list after it has
// succeeded.
void runDo(CThreadParam& job, IVeyraCommand* plugIn, IModuleMgr* modules, JobOutcome& outcome, bool& updateView) {
  const int moduleIndex = job.GetModuleIndex();
  const ComPtr<IPatternCmds> cmds = job.GetPatternCmds();
  if (!cmds) outcome.noCmdList = 1;
  // An export, or a design without a command list, gets no redraw, and through the test below no
  // undo data either. An import skips the undo data but keeps the redraw.
  if (moduleIndex == kExportIndex || !cmds) updateView = false;
  bool prepared = false;
  try {
    if (updateView && moduleIndex != kImportIndex) {
      check(plugIn->PrepareForUndo(), plugIn, __LINE__);
      // Marks the point from which a rollback has data to work with; a failure of PrepareForUndo
      // itself is passed on as it is.
      prepared = true;
      _EUpdateMode mode = UpdateMode_None;
      check(plugIn->GetUpdateRect(job.GetCorner1(), job.GetCorner2(), &mode), plugIn, __LINE__);
      job.SetUpdateMode(mode);
    }
    // Without a command list there is nothing through which the design could be unlocked later.
    if (!cmds) job.ClearLockFlag();
    QString jobName;
    doCmd(job, plugIn, &jobName);
    char undoList = 0;
    plugIn->IsUndoListSupported(&undoList);
    if (moduleIndex >= 0 && undoList && job.undoMode() == UndoMode_All && cmds)
      check(cmds->AddCmdEntry(jobName, job.GetCmdID()), cmds.Get(), __LINE__);
  } catch (const CVeyraException&) {
    // Without prepared undo data, or for a negative module index, nothing is rolled back and the
    // error goes straight on.
    if (!prepared || moduleIndex < 0) throw;
    // Held over the rollback, which has its own exceptions. When the rollback works, this first
    // error is what the job reports; when it fails, the rollback's error takes its place with
    // kInfoRollback added.
    std::exception_ptr first = std::current_exception();
    try {
      rollBack(job, modules);
    } catch (CVeyraException& e) {
      addInfo(e, kInfoRollback);
      throw;
    }
    std::rethrow_exception(first);
  }
}

// Computes a preview after the previous one has ended. For a result in the same design it first
// waits until the view is ready and lets the plug-in do its work before the image; a result in a
// new design skips both.
void runPreview(CThreadParam& job, IVeyraCommand* plugIn, const JobOutcome& outcome) {
  if (CThreadParam* previous = job.previousPreview(); previous && !previous->IsTerminated())
    throw CVeyraException(err::PreviewStillRunning, kThreadParamFile, __LINE__);
  check(plugIn->SetPreviewDisplayMode(job.previewValues().displayMode), plugIn, __LINE__);
  if (!outcome.resultInNewDesign) {
    const ComPtr<IVeyraView> view = job.GetView();
    if (view) {
      HRESULT hr = S_OK;
      // A view that never gets its preview ready must not keep the worker: the wait ends
      // with the job's abort (Cancel, a newer preview, the end of the command).
      while ((hr = view->IsPreviewRenderPipelinePrepared()) == 1) {
        job.checkAbort(__LINE__);
        QThread::msleep(50);
      }
      // The loop ends on anything but 1; a failure code is thrown here.
      check(hr, view.Get(), __LINE__);
    }
    check(plugIn->PreRenderBeforePreviewImage(), plugIn, __LINE__);
    if (view) view->InformPreview(PreviewInform_DrawSrc, 0, PreviewMode_None, 0);
  }
  job.checkAbort(__LINE__);
  job.SetState(JobState_PreviewComputing);
  QString jobName;
  doCmd(job, plugIn, &jobName);
}

// Undoes or redoes one command through its plug-in. The job it depends on must have ended without
// an error, except for a rollback, which has to take back work that failed.
void runUndoOrRedo(CThreadParam& job, IVeyraCommand* plugIn, bool undo, bool& updateView) {
  CCommandParam* done = job.dependency();
  const bool unfinished = done && (!done->IsTerminated() || done->GetException());
  const ComPtr<IPatternCmds> cmds = job.GetPatternCmds();
  if (undo) {
    if (unfinished && !job.rollback()) throw CVeyraException(err::UndoOfUnfinishedJob, kThreadParamFile, __LINE__);
    // Must come before UndoCmd, while the state to be redone still exists. A rollback stores none,
    // and it leaves the done and undone lists alone.
    if (!job.rollback() && !job.IsRedoPrepared()) check(plugIn->PrepareForRedo(), plugIn, __LINE__);
    check(plugIn->UndoCmd(), plugIn, __LINE__);
    if (!job.rollback() && cmds) check(cmds->SetLastDoneToUndone(job.GetTargetCmdID()), cmds.Get(), __LINE__);
  } else {
    if (unfinished) throw CVeyraException(err::RedoOfUnfinishedJob, kThreadParamFile, __LINE__);
    check(plugIn->RedoCmd(), plugIn, __LINE__);
    if (cmds) check(cmds->SetLastUndoneToDone(job.GetTargetCmdID()), cmds.Get(), __LINE__);
  }
  // In a chain of jobs the one that keeps the lock flag does the redraw; the others leave it to
  // that one.
  if (!job.IsLockFlagSet()) updateView = false;
}

void updateViewOf(CThreadParam& job, bool updateView) {
  const ComPtr<IVeyraView> view = job.GetView();
  if (!updateView || !view) return;
  // The view's results are not checked, so a failed redraw does not turn a finished command into a
  // failed one.
  switch (job.GetUpdateMode()) {
    case UpdateMode_All: view->UpdateView(); break;
    case UpdateMode_Rect: view->UpdateViewForFilePart(job.GetCorner1(), job.GetCorner2()); break;
    case UpdateMode_None: break;
  }
}

void releaseLock(CThreadParam& job) {
  if (!job.IsLockFlagSet()) return;
  if (const ComPtr<IPatternCmds> cmds = job.GetPatternCmds())
    check(cmds->TerminateLocking(job.GetTargetCmdID()), cmds.Get(), __LINE__);
}

int infoOf(CThreadParam& job) {
  // Tested before the job kind, since a rollback runs as an undo job and would otherwise be
  // reported as a plain undo. The 0 for unknown kinds makes handleFailure add nothing.
  if (job.rollback()) return kInfoRollback;
  switch (job.jobKind()) {
    case JobKind_Preview: return kInfoPreview;
    case JobKind_DoCmd:
      return job.GetModuleIndex() == kImportIndex   ? kInfoImport
             : job.GetModuleIndex() == kExportIndex ? kInfoExport
                                                    : kInfoDo;
    case JobKind_UndoCmd: return kInfoUndo;
    case JobKind_RedoCmd: return kInfoRedo;
    default: return 0;
  }
}

// The job's error in the record; the plug-in is let go and the design unlocked.
void handleFailure(CThreadParam& job, ComPtr<IVeyraCommand>& plugIn, IModuleMgr* modules, CVeyraException error) {
  // Two separate blocks, so a failing disconnect does not keep the second from recording the error
  // and unlocking the design.
  try {
    disconnect(job, plugIn.Get(), modules);
  } catch (const std::exception&) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during exception handling of worker thread occured !"));
  }
  try {
    if (const int info = infoOf(job)) addInfo(error, info);
    if (const ComPtr<IVeyraView> view = job.GetView())
      view->InformPreview(PreviewInform_ReleasePattern, 0, PreviewMode_None, 0);
    // Stored before the unlocking and the plug-in's end, which can throw themselves; terminate
    // reads the job's error from here.
    job.SetException(std::make_shared<const CVeyraException>(error));
    releaseLock(job);
    endPlugIn(job, plugIn);
  } catch (const std::exception&) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during exception handling of worker thread occured !"));
  }
}

// Tells the observers how the job ended, then removes them and marks the job as terminated. The
// record points to the strings in outcome, so its contents hold during the call alone and an
// observer must copy what it keeps.
HRESULT terminate(CThreadParam& job, const JobOutcome& outcome) {
  _ThreadTerminatedRecord record;
  record.uiCmdID = job.GetCmdID();
  const std::shared_ptr<const CVeyraException> e = job.GetException();
  // An exception with the error number 0 is not reported as an error.
  record.boError = e && e->errNumber() != 0 ? 1 : 0;
  record.boResultInNewDesign = outcome.resultInNewDesign;
  record.boPreview = job.jobKind() == JobKind_Preview ? 1 : 0;
  record.boDisableOpenResult = outcome.disableOpen;
  record.pbstrModuleName = outcome.moduleName.isNull() ? nullptr : &outcome.moduleName;
  record.pbstrDstPath = &outcome.dstPath;
  record.eModificationMode = outcome.modification;
  record.eUndoMode = job.undoMode();
  record.boNoCmdList = outcome.noCmdList;
  if (!outcome.resultInNewDesign || outcome.disableOpen) job.clearMainSourcePath();
  job.SetState(JobState_Terminating);
  HRESULT hr = job.InformObservers(ObserverEvent_ThreadTerminated, reinterpret_cast<unsigned char*>(&record),
                                   static_cast<int>(sizeof record));
  if (FAILED(hr)) {
    // Set on this path as well, or whoever waits for the job's end would wait for good.
    job.SetTerminated();
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Plugin's InformObservers for event ThreadTerminated failed !"));
    return hr;
  }
  hr = job.RemoveAllObservers();
  // Comes after the observers are removed, because a waiter may go on as soon as it sees the job
  // terminated.
  job.SetTerminated();
  if (FAILED(hr)) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: RemoveAllObservers for plugin's thread parameter failed !"));
    return hr;
  }
  return S_OK;
}

}  // namespace

// Puts the value into the first slot that is still 0: {5, 0, 0} with 3 becomes {5, 3, 0}. When all
// slots are taken the value is dropped, so the earlier entries stay.
void addInfo(CVeyraException& e, int info) {
  const auto& values = e.additionalInfo();
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    if (values[i] == 0) {
      e.setAdditionalInfo(i, info);
      return;
    }
  }
}

// Runs a job from start to end on the calling thread and returns 0, or 1 after a failure.
// Exceptions of the work end in handleFailure, and terminate is reached on both paths, so the
// observers hear of the end either way.
int runJob(CThreadParam& job) {
  JobOutcome outcome;
  ComPtr<IModuleMgr> modules;
  ComPtr<IVeyraCommand> plugIn;
  int result = 0;
  try {
    job.SetState(JobState_Running);
    // On Linux the thread id limits the change to this thread. The result is ignored: if it fails,
    // the job runs at normal priority.
    if (!job.foreground()) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 1);  // below normal
    ComPtr<IProgress> progress;
    DllGetFenwarp(progress.ReleaseAndGetAddressOf());
    // Progress display is optional, but once there is a progress object, failing to connect it
    // fails the job.
    if (progress) {
      ComPtr<IObserverSink> progressSink;
      check(queryInterface(progress.Get(), progressSink.ReleaseAndGetAddressOf()), progress.Get(), __LINE__);
      check(job.AddObserver(progressSink.Get()), job.observing(), __LINE__);
    }
    job.checkAbort(__LINE__);
    const int moduleIndex = job.GetModuleIndex();
    DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
    // Throws when there is no module manager, which is why modules can be used without a test from
    // here on.
    plugIn = createWorkerPlugIn(job, modules.Get(), moduleIndex);
    if (moduleIndex >= 0) modules->GetModuleMenuName(moduleIndex, &outcome.moduleName);

    _CmdHandle handle{job.GetCmdID(), 0};
    check(plugIn->InitCommand(&handle, job.jobKind()), plugIn.Get(), __LINE__);
    job.checkAbort(__LINE__);
    // The parameters are loaded before the plug-in is asked about its result and modification, as
    // both answers may depend on them.
    check(plugIn->LoadParameter(), plugIn.Get(), __LINE__);
    plugIn->IsResultingInNewDesign(&outcome.resultInNewDesign, &outcome.dstPath, &outcome.disableOpen);
    job.checkAbort(__LINE__);
    _EPluginModificationMode modification = PluginModificationMode_PictureAndSeperationsMod;
    plugIn->GetModificationState(&modification);
    outcome.modification = modification;

    bool updateView = true;
    switch (job.jobKind()) {
      case JobKind_Preview:
        runPreview(job, plugIn.Get(), outcome);
        updateView = false;
        break;
      case JobKind_DoCmd: runDo(job, plugIn.Get(), modules.Get(), outcome, updateView); break;
      case JobKind_UndoCmd:
      case JobKind_RedoCmd: runUndoOrRedo(job, plugIn.Get(), job.jobKind() == JobKind_UndoCmd, updateView); break;
      default: updateView = false; break;
    }
    updateViewOf(job, updateView);
    if (job.jobKind() == JobKind_Preview) {
      if (const ComPtr<IVeyraView> view = job.GetView()) {
        ComPtr<IObserverSink> viewSink;
        if (SUCCEEDED(queryInterface(view.Get(), viewSink.ReleaseAndGetAddressOf())) && viewSink)
          viewSink->InformedAction(job.observerId(), ObserverEvent_UpdatePreview, nullptr, 0);
        view->InformPreview(PreviewInform_ReleasePattern, 0, PreviewMode_None, 0);
      }
    }
    // The order matters: the view is redrawn while the plug-in is still connected and the design
    // locked, then the connection goes, then the lock, and the plug-in is destroyed last.
    disconnect(job, plugIn.Get(), modules.Get());
    releaseLock(job);
    endPlugIn(job, plugIn);
  } catch (...) {
    handleFailure(job, plugIn, modules.Get(), caughtException(kThreadParamFile, __LINE__));
    result = 1;
  }
  // Nothing of the program may be held past the end's signal: whoever waits for it may let
  // go of the module manager at once, and its last reference must not go on this thread.
  plugIn = nullptr;
  modules = nullptr;
  try {
    terminate(job, outcome);
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Exception during Background Thread termination occured !"));
  }
  return result;
}

}  // namespace veyra::commands
