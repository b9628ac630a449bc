// The starts of a command (through the start pipeline), and its end by design, by view or at
// shut-down.
#include <QThread>

#include "command_mgr_p.h"
#include "error_numbers.h"
#include "framework/interfaces/text_manager.h"
#include "host/storage/scratch_files.h"
#include "services/service_registry/service_registry.h"
#include "start_p.h"
#include "worker_p.h"

namespace veyra::commands {
namespace {

// A null object gives 0 instead of an exception, so a command can be started without a design. An
// object that can't hand out its observer sink makes this throw.
unsigned long observerIdOf(IUnknown* object) {
  if (!object) return 0;
  ComPtr<IObserverSink> sink;
  VEYRA_CHECK(queryInterface(object, sink.ReleaseAndGetAddressOf()), object);
  unsigned long id = 0;
  VEYRA_CHECK(sink->GetObserverID(&id), sink.Get());
  return id;
}

// A failure while a command ends is shown to the user; the removal goes on.
void showFailure() {
  // Reads the exception now being handled, so this may be called only from inside a catch block,
  // as releaseRecord does.
  const _QVComError record = caughtExceptionRecord(kCommandMgrFile, __LINE__);
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (texts) texts->SetErrorDialogExt(record);
}

}  // namespace

void CCommandMgr::createScratchFiles(CActivePlugIn& record) {
  try {
    ComPtr<CBinFileArchiver> parameters = storage::createParameterArchive(scratchDir_, record.uiHandle.uiCmdID);
    ComPtr<CBinFileArchiver> undo = storage::createUndoStorageArchive(scratchDir_, record.uiHandle.uiCmdID);
    // Both archives exist before the lock is taken. If the second creation throws, the record
    // keeps the archives it had, and no lock is held during file work.
    const auto changed = changing();
    record.parameterArchive = std::move(parameters);
    record.undoArchive = std::move(undo);
  } catch (CVeyraException& e) {
    addInfo(e, storage::kScratchFileCreationInfo);
    throw;
  }
}

CActivePlugIn* CCommandMgr::startCommand(IVeyraCommand* cmd, int moduleIndex, long connection, int moduleNr,
                                         IPattern* pattern, IVeyraView* view, int startMode, void* parameter,
                                         IObserverSink* sink, _ECmdMode cmdMode, int* cmdId,
                                         _EColorInfoMode colorInfoMode) {
  // Set before anything can throw, so a caller whose start fails reads -1 and not a stale id.
  if (cmdId) *cmdId = -1;
  // A negative colorInfoIndex_ stands for no such module. Without the first test, a moduleIndex of
  // -1 would match an unset index of -1 and pick the wrong policy.
  const bool colorInfo = colorInfoIndex_ >= 0 && moduleIndex == colorInfoIndex_;
  Start s{.policy = colorInfo ? &kColorInfoStart : &kCommandStart,
          .plugIn = cmd,
          .moduleIndex = moduleIndex,
          .connection = connection,
          .moduleNr = moduleNr,
          .design = pattern,
          .designId = observerIdOf(pattern),
          .view = view,
          .startMode = startMode,
          .parameter = parameter,
          .colorInfoMode = colorInfoMode,
          .sink = sink,
          .cmdMode = cmdMode,
          .cmdId = cmdId};
  runStart(s);
  return s.record;
}

HRESULT CCommandMgr::StartCommand(IVeyraCommand* u_pCmd, int u_inModuleIndex, long u_inConnection, int u_inModuleNr,
                                  IPattern* u_pPattern, IVeyraView* u_pView, int u_inStartMode, void* u_pvParameter,
                                  IObserverSink* u_pObserverSinkForTerminationEvent, _ECmdMode u_eCmdMode,
                                  int* u_pinCmdID) {
  VEYRA_COM_TRY
  startCommand(u_pCmd, u_inModuleIndex, u_inConnection, u_inModuleNr, u_pPattern, u_pView, u_inStartMode, u_pvParameter,
               u_pObserverSinkForTerminationEvent, u_eCmdMode, u_pinCmdID, ColorInfoMode_PluginDst);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::StartCommandForPattern(IVeyraCommand* u_pCmd, int u_inModuleIndex, long u_inConnection,
                                            int u_inModuleNr, IPattern* u_pPattern, int u_inStartMode,
                                            _ECmdMode u_eCmdMode) {
  VEYRA_COM_TRY
  startCommand(u_pCmd, u_inModuleIndex, u_inConnection, u_inModuleNr, u_pPattern, nullptr, u_inStartMode, nullptr,
               nullptr, u_eCmdMode, nullptr, ColorInfoMode_PluginDst);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Lets go of everything a record holds but leaves it in its list; endActive and endKept unlink it
// afterwards. A throw skips the remaining steps here, yet is only shown, so the callers still
// remove the record.
void CCommandMgr::releaseRecord(CActivePlugIn& record) {
  try {
    for (int i = record.GetDependentRecordCount(); i >= 1; --i) {
      CActivePlugIn* d = record.GetDependentRecord(i);
      // The dependent is looked up by address and not dereferenced, so one that is null or not in
      // kept_ is passed over. endKept comes back into releaseRecord, which ends the dependent's
      // own dependents too.
      auto it = std::ranges::find_if(kept_, [&](CActivePlugIn& r) { return &r == d; });
      if (d && it != kept_.end()) endKept(it);
    }
    record.clearDependentRecords();
    if (record.cmds) record.ReleasePattern();
    if (record.plugIn) {
      record.plugIn->PreDisconnect();
      // A negative connection means there is nothing to disconnect. The manager pointer is null
      // once patternDestroyed has seen the module manager end.
      if (moduleMgr_ && record.connection >= 0)
        VEYRA_CHECK(moduleMgr_->DisconnectPlugIn(record.connection), moduleMgr_);
      destroyPlugIn(record.plugIn);
    }
    record.NotifyClosed();
    record.CloseAllAdditionalPatterns();
    record.parameterArchive = nullptr;
    record.undoArchive = nullptr;
  } catch (...) {
    showFailure();
  }
}

void CCommandMgr::endActive(Records::iterator it) {
  CActivePlugIn& record = *it;
  // The pending preview is a plain pointer to this record and would dangle after the removal.
  if (pendingPreview_ == &record) {
    pendingPreview_ = nullptr;
    pendingRefresh_ = true;
  }
  if (Job* job = findJob(record.jobHandle.uiCmdID)) {
    // Only a preview is aborted here; a job of another kind runs on after its record has gone.
    if (job->param->jobKind() == JobKind_Preview && !job->param->IsTerminated()) job->param->Abort();
    if (record.view) record.view->InformPreview(PreviewInform_Terminate, 0, PreviewMode_None, record.moduleIndex);
  }
  releaseRecord(record);
  Records gone;  // destroyed outside the lock: its end is announced to its observers
  {
    // Clearing current_ and unlinking share one lock, so no reader finds current_ pointing to a
    // record outside the list. The splice moves the node itself, which keeps the reference valid
    // until gone is destroyed.
    const auto changed = changing();
    if (current_ == &record) current_ = nullptr;
    gone.splice(gone.end(), active_, it);
  }
}

void CCommandMgr::endKept(Records::iterator it) {
  releaseRecord(*it);
  Records gone;
  {
    const auto changed = changing();
    gone.splice(gone.end(), kept_, it);
  }
}

// Ends the first active match only; kept records are not searched.
void CCommandMgr::endCmdOfPattern(unsigned long observerId) {
  auto it = std::ranges::find_if(active_, [&](CActivePlugIn& r) { return r.patternObserverId == observerId; });
  if (it != active_.end()) endActive(it);
}

// The job is run with its abort already set, on the calling thread, so it passes through runJob's
// ordinary end instead of vanishing from the queue.
void CCommandMgr::endUnstarted(CThreadParam& job) {
  job.Abort();
  job.setForeground(true);
  runJob(job);
}

void CCommandMgr::endJobsOfPattern(IPattern* pattern) {
  if (!pattern) return;
  std::vector<CThreadParam*> running;
  {
    for (Job& j : jobs_) {
      if (j.param->IsTerminated()) continue;
      // Only the job's main design, index 0, is compared.
      const ComPtr<IPattern> p = j.param->GetPattern(0);
      if (p.Get() == pattern) running.push_back(j.param.get());
    }
  }
  // A job whose worker has not started yet ends here at once; a running worker needs
  // nothing of this thread to end, since its end reaches us as a queued call.
  for (CThreadParam* job : running) {
    auto queued = std::ranges::find_if(requests_, [&](Job* j) { return j->param.get() == job; });
    if (queued != requests_.end()) {
      // Taken off the queue before it is run, so it can't be started a second time.
      requests_.erase(queued);
      endUnstarted(*job);
      continue;
    }
    // The abort must precede the wait. A worker in undoFromWorker may itself be waiting for this
    // thread; it gives up its queued roll-back only when it sees the abort.
    job->Abort();
    job->GetTerminationEvent().wait();
  }
}

HRESULT CCommandMgr::EndCmdOfPattern(IPattern* u_pPattern) {
  VEYRA_COM_TRY
  endJobsOfPattern(u_pPattern);
  endCmdOfPattern(observerIdOf(u_pPattern));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::EndAllJobs() {
  VEYRA_COM_TRY
  for (Job* job : std::exchange(requests_, {})) endUnstarted(*job->param);
  std::vector<CThreadParam*> running;
  for (Job& j : jobs_)
    if (!j.param->IsTerminated()) running.push_back(j.param.get());
  // All jobs are aborted before the first wait, so they wind down side by side and not one after
  // another.
  for (CThreadParam* job : running) job->Abort();
  for (CThreadParam* job : running) job->GetTerminationEvent().wait();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Unlike EndCmdOfPattern, this doesn't wait for the design's jobs.
HRESULT CCommandMgr::EndActivePlugIn(IPattern* u_pPattern) {
  VEYRA_COM_TRY
  endCmdOfPattern(observerIdOf(u_pPattern));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::EndCmdsOfView(IVeyraView* u_pView) {
  VEYRA_COM_TRY
  const unsigned long id = observerIdOf(u_pView);
  for (Records* list : {&active_, &kept_})
    for (CActivePlugIn& r : *list)
      if (r.view && r.pattern && observerIdOf(r.view.Get()) == id) {
        // Ending records changes the lists being walked, so the walk stops at the first match.
        patternDestroyed(r.patternObserverId);
        return S_OK;
      }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The search restarts after each removal, because ending one record can remove others from kept_.
// With one active and one plain kept record of the design, pass one ends the active record, pass
// two the kept one, and pass three finds nothing and stops.
void CCommandMgr::patternDestroyed(unsigned long source) {
  bool matched = false;
  for (bool again = true; again;) {
    again = false;
    for (auto it = active_.begin(); it != active_.end(); ++it) {
      if (it->patternObserverId != source) continue;
      if (Job* job = findJob(it->jobHandle.uiCmdID)) job->param->Abort();
      it->ReleasePattern();
      endActive(it);
      matched = again = true;
      break;
    }
    for (auto it = kept_.begin(); !again && it != kept_.end(); ++it) {
      if (it->patternObserverId != source) continue;
      it->ReleasePattern();
      matched = true;
      // A record with an additional design stays in kept_ without its pattern; again stays false,
      // so it isn't found over and over.
      if (!it->additionalDesign) {
        endKept(it);
        again = true;
      }
      break;
    }
  }
  // The owner is compared by the id taken at Init: it announces its end from its destructor.
  if (!matched && moduleMgr_ && moduleMgrId_ == source) {
    moduleMgr_ = nullptr;
    storage_ = nullptr;
  }
}

}  // namespace veyra::commands
