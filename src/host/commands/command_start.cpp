// Starting an open command, and ending it by design, by view or at shut-down.
#include <QThread>

#include "command_mgr_p.h"
#include "error_numbers.h"
#include "framework/interfaces/text_manager.h"
#include "host/storage/scratch_files.h"
#include "module_numbers_p.h"
#include "services/service_registry/service_registry.h"
#include "worker_p.h"

namespace veyra::commands {
namespace {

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
  if (cmdId) *cmdId = -1;
  const unsigned long patternId = observerIdOf(pattern);
  CActivePlugIn* record = nullptr;
  int effectiveMode = startMode;
  if (colorInfoIndex_ >= 0 && moduleIndex == colorInfoIndex_) {
    auto found = std::ranges::find_if(kept_, [&](CActivePlugIn& r) { return r.patternObserverId == patternId; });
    if (found != kept_.end()) {
      CActivePlugIn& kept = *found;
      switch (startMode) {
        case 1:
          if (view) view->DisplayCIDockingWindow(1);
          kept.Show(true, false);
          break;
        case 2:
          endKept(found);
          if (view) view->DisplayCIDockingWindow(0);
          return nullptr;
        case 4: kept.Show(true, true); break;
        case 5:
          endKept(found);
          if (view) view->DisplayCIDockingWindow(1);
          return nullptr;
        case 6:
          if (cmdId) *cmdId = kept.plugIn->StartCmd(sink, cmdMode, parameter);
          break;
        default: break;
      }
      return &kept;
    }
  }
  // Only the colour information already kept for the design is started without a plug-in.
  VEYRA_REQUIRE_IN(cmd);
  if (colorInfoIndex_ >= 0 && moduleIndex == colorInfoIndex_) {
    const auto changed = changing();
    record = &kept_.emplace_back(true, startMode == 3);
    // A remote start (6) needs no dialog: the command records its job and runs it at once.
    effectiveMode = startMode == 3 ? 3 : startMode == 4 ? 4 : startMode == 6 ? 6 : 1;
  } else {
    if (startMode != 7) endCmdOfPattern(0);
    if (pattern) endCmdOfPattern(patternId);
    if (pattern) {
      ComPtr<IPatternCmds> cmds;
      if (SUCCEEDED(queryInterface(pattern, cmds.ReleaseAndGetAddressOf())) && cmds) {
        char locked = 0;
        VEYRA_CHECK(cmds->IsLockedByCmd(&locked), cmds.Get());
        if (locked) VEYRA_THROW(err::PatternLocked);
      }
    }
    const auto changed = changing();
    record = &active_.emplace_back(false, false);
    current_ = record;
  }
  // A record that fails to start leaves no trace in its list.
  try {
    if (pattern) AddObserverTo(pattern, 1);
    record->SetView(view);
    record->SetPattern(pattern);
    record->plugIn = ComPtr<IVeyraCommand>(cmd);
    record->moduleIndex = moduleIndex;
    record->connection = static_cast<int>(connection);
    {
      const unsigned int id = newCmdId();
      const auto changed = changing();
      record->uiHandle = _CmdHandle{id, 0};
    }
    record->patternObserverId = patternId;
    VEYRA_CHECK(cmd->InitCommand(&record->uiHandle, JobKind_UI), cmd);
    if (startMode != 7) cmd->SetParentHwnd(nullptr);  // no main window in this layer
    char newDesign = 0, disableOpen = 0;
    QString dstPath;
    cmd->IsResultingInNewDesign(&newDesign, &dstPath, &disableOpen);
    createScratchFiles(*record);
    int ownNr = 0;
    if (moduleMgr_ && SUCCEEDED(moduleMgr_->GetModuleNrOfIndex(moduleIndex, &ownNr)) && ownNr == moduleNr && pattern) {
      if (moduleNr == kColorInfoModuleNr && effectiveMode == 3) {
        VEYRA_CHECK(pattern->SetColorInfoMode(colorInfoMode), pattern);
      } else if (moduleNr != kColorInfoModuleNr) {
        _EColorInfoMode mode = ColorInfoMode_Plugin;
        if (SUCCEEDED(cmd->GetColorInfoMode(&mode))) VEYRA_CHECK(pattern->SetColorInfoMode(mode), pattern);
      }
    }
    const int started = record->StartUI(effectiveMode, parameter, sink, cmdMode);
    if (cmdId) *cmdId = started;
  } catch (...) {
    Records& list = record->kept ? kept_ : active_;
    Records gone;
    {
      const auto changed = changing();
      if (current_ == record) current_ = nullptr;
      gone.splice(gone.end(), list, std::ranges::find_if(list, [&](CActivePlugIn& r) { return &r == record; }));
    }
    throw;
  }
  return record;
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

void CCommandMgr::releaseRecord(CActivePlugIn& record) {
  try {
    for (int i = record.GetDependentRecordCount(); i >= 1; --i) {
      CActivePlugIn* d = record.GetDependentRecord(i);
      auto it = std::ranges::find_if(kept_, [&](CActivePlugIn& r) { return &r == d; });
      if (d && it != kept_.end()) endKept(it);
    }
    record.clearDependentRecords();
    if (record.cmds) record.ReleasePattern();
    if (record.plugIn) {
      record.plugIn->PreDisconnect();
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
  if (pendingPreview_ == &record) {
    pendingPreview_ = nullptr;
    pendingRefresh_ = true;
  }
  if (Job* job = findJob(record.jobHandle.uiCmdID)) {
    if (job->param->jobKind() == JobKind_Preview && !job->param->IsTerminated()) job->param->Abort();
    if (record.view) record.view->InformPreview(PreviewInform_Terminate, 0, PreviewMode_None, record.moduleIndex);
  }
  releaseRecord(record);
  Records gone;  // destroyed outside the lock: its end is announced to its observers
  {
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

void CCommandMgr::endCmdOfPattern(unsigned long observerId) {
  auto it = std::ranges::find_if(active_, [&](CActivePlugIn& r) { return r.patternObserverId == observerId; });
  if (it != active_.end()) endActive(it);
}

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
      const ComPtr<IPattern> p = j.param->GetPattern(0);
      if (p.Get() == pattern) running.push_back(j.param.get());
    }
  }
  // A job whose worker has not started yet ends here at once; a running worker needs
  // nothing of this thread to end, since its end reaches us as a queued call.
  for (CThreadParam* job : running) {
    auto queued = std::ranges::find_if(requests_, [&](Job* j) { return j->param.get() == job; });
    if (queued != requests_.end()) {
      requests_.erase(queued);
      endUnstarted(*job);
      continue;
    }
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
  for (CThreadParam* job : running) job->Abort();
  for (CThreadParam* job : running) job->GetTerminationEvent().wait();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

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
        patternDestroyed(r.patternObserverId);
        return S_OK;
      }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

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
