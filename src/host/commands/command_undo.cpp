// Undo and redo of commands: a chain of undo or redo jobs run one after another on the
// user-interface thread, and the release of a command's records when its design's command
// list forgets it.
#include <QThread>
#include <condition_variable>
#include <mutex>

#include "command_ids.h"
#include "command_mgr_p.h"
#include "error_numbers.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/text_manager.h"
#include "services/service_registry/service_registry.h"
#include "worker_p.h"

namespace veyra::commands {
namespace {

constexpr int kUndoJobText = 15;
constexpr int kRedoJobText = 16;

// Every failure of an undo or redo call carries the call's additional information.
[[noreturn]] void rethrowWithInfo(int info, int line) {
  try {
    rethrowAsVeyraException(kCommandMgrFile, line);
  } catch (CVeyraException& e) {
    addInfo(e, info);
    throw;
  }
}

QString jobName(bool undo, IModuleMgr* modules, int moduleIndex) {
  QString text;
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (texts) texts->GetString(undo ? kUndoJobText : kRedoJobText, &text);
  QString module;
  if (modules) modules->GetModuleMenuName(moduleIndex, &module);
  return text + QLatin1Char(' ') + module;
}

}  // namespace

CCommandParam* CCommandMgr::startUndoRedoJob(bool undo, CThreadParam& done, CCommandParam* previous, IVeyraView* view,
                                             IPattern* pattern, unsigned int index, unsigned int last, bool rollback) {
  Job& job = addJob();
  CThreadParam& param = *job.param;
  bool locked = false;
  try {
    param.setJobKind(undo ? JobKind_UndoCmd : JobKind_RedoCmd);
    VEYRA_CHECK(param.AddObserver(this), param.observing());
    if (view) {
      ComPtr<IObserverSink> viewSink;
      if (SUCCEEDED(queryInterface(view, viewSink.ReleaseAndGetAddressOf())) && viewSink)
        VEYRA_CHECK(param.AddObserver(viewSink.Get()), param.observing());
    }
    ComPtr<IPatternCmds> cmds;
    if (pattern) queryInterface(pattern, cmds.ReleaseAndGetAddressOf());
    const unsigned int id = newCmdId();
    {
      const auto changed = changing();  // lookups read the id
      param.SetCmdID(id);
    }
    param.SetModuleIndex(done.GetModuleIndex());
    param.SetRelatedCmdID(done.GetCmdID());
    param.setThreadSafe(done.threadSafe());
    param.SetPattern(0, pattern);
    if (view) param.SetView(view);
    param.UniteUpdateArea(done.GetUpdateMode(), done.GetCorner1(), done.GetCorner2());
    if (previous) param.UniteUpdateArea(previous->GetUpdateMode(), previous->GetCorner1(), previous->GetCorner2());
    param.setDependency(rollback ? &done : previous);
    if (index != last) param.ClearLockFlag();
    param.SetTargetCmdID(rollback ? done.GetTargetCmdID() : index > 0 && previous ? previous->GetTargetCmdID() : id);
    param.SetUndoPrepared(done.IsUndoPrepared());
    param.SetRedoPrepared(done.IsRedoPrepared());
    param.setParameterArchive(done.parameterArchive());
    param.setUndoArchive(done.undoArchive());
    if (const auto archive = param.parameterArchive()) archive->Seek(0, 0);
    param.setRollback(rollback);
    param.setUndoMode(undoMode_);
    if (cmds) {
      if (index == 0 && !rollback) {
        VEYRA_CHECK(cmds->LockByCmd(id), cmds.Get());
        locked = true;
      }
      param.SetPatternCmds(cmds.Get());
    }
    ComPtr<IProgress> progress;
    DllGetFenwarp(progress.ReleaseAndGetAddressOf());
    if (progress) progress->InitProgress(id, 1, jobName(undo, moduleMgr_, done.GetModuleIndex()), 0, 1);
    param.setForeground(true);
  } catch (...) {
    if (locked)
      if (const ComPtr<IPatternCmds> cmds = param.GetPatternCmds()) cmds->TerminateLocking(param.GetCmdID());
    dropJob(job);
    throw;
  }
  // A failure stays in the record; the next job of the chain refuses to run after it.
  runJob(param);
  return &param;
}

CThreadParam& CCommandMgr::doneRecord(unsigned int cmdId) {
  Job* job = cmdId == kNoCmdID ? nullptr : findJob(cmdId);
  if (!job) VEYRA_THROW(err::CommandNotOpen);
  return *job->param;
}

void CCommandMgr::runChain(bool undo, unsigned int count, const unsigned int* ids, IVeyraView* view, IPattern* pattern,
                           bool rollback) {
  // An oldest command without undo data is refused before anything changes: reverting the
  // design to its file would lose the work done since.
  if (undo && count > 0 && !isVectorCmdId(ids[count - 1]) && !doneRecord(ids[count - 1]).IsUndoPrepared())
    VEYRA_THROW(err::UndoDataIncomplete);
  CCommandParam* previous = nullptr;
  try {
    for (unsigned int i = 0; i < count; ++i) {
      if (isVectorCmdId(ids[i])) {
        previous = undoRedoVectorCmd(undo, ids[i], previous, view, pattern, i, count - 1, rollback);
        continue;
      }
      CThreadParam& done = doneRecord(ids[i]);
      if (undo ? !done.IsUndoPrepared() : !done.IsRedoPrepared()) VEYRA_THROW(err::UndoDataIncomplete);
      previous = startUndoRedoJob(undo, done, previous, view, pattern, i, count - 1, rollback);
    }
  } catch (...) {
    // A chain cut short never reaches the job that would unlock the design.
    if (previous && !previous->IsLockFlagSet() && !rollback && pattern) {
      ComPtr<IPatternCmds> cmds;
      if (SUCCEEDED(queryInterface(pattern, cmds.ReleaseAndGetAddressOf())) && cmds)
        cmds->TerminateLocking(previous->GetTargetCmdID());
    }
    throw;
  }
}

HRESULT CCommandMgr::UndoCmds(unsigned int u_uiNrOfCmds, unsigned int* u_puiCmdIDs, IVeyraView* u_pView,
                              IPattern* u_pPattern, char u_boRollback) {
  if (QThread::currentThread() != ui_->thread()) return undoFromWorker(u_uiNrOfCmds, u_puiCmdIDs, u_pView, u_pPattern);
  VEYRA_COM_TRY
  try {
    if (u_uiNrOfCmds) VEYRA_REQUIRE_IN(u_puiCmdIDs);
    runChain(true, u_uiNrOfCmds, u_puiCmdIDs, u_pView, u_pPattern, u_boRollback != 0);
  } catch (...) {
    // A roll-back that never ran leaves the failed job's lock to be lifted here.
    if (u_boRollback && u_uiNrOfCmds && u_pPattern) unlockAfterFailedRollback(u_puiCmdIDs[0], u_pPattern);
    rethrowWithInfo(kInfoUndo, __LINE__);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::RedoCmds(unsigned int u_uiNrOfCmds, unsigned int* u_puiCmdIDs, IVeyraView* u_pView,
                              IPattern* u_pPattern) {
  VEYRA_COM_TRY
  try {
    if (u_uiNrOfCmds) VEYRA_REQUIRE_IN(u_puiCmdIDs);
    runChain(false, u_uiNrOfCmds, u_puiCmdIDs, u_pView, u_pPattern, false);
  } catch (...) {
    rethrowWithInfo(kInfoRedo, __LINE__);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CCommandMgr::unlockAfterFailedRollback(unsigned int doneId, IPattern* pattern) {
  Job* done = findJob(doneId);
  if (!done) return;
  const unsigned int target = done->param->GetTargetCmdID();
  for (Job& j : jobs_)
    if (j.param->rollback() && j.param->GetRelatedCmdID() == doneId) return;  // its job unlocked
  ComPtr<IPatternCmds> cmds;
  if (SUCCEEDED(queryInterface(pattern, cmds.ReleaseAndGetAddressOf())) && cmds) cmds->TerminateLocking(target);
}

// A worker rolls its failed job back on the user-interface thread and waits for it there.
// A job the command manager aborts (its design or the manager ends) may find that thread
// waiting for its end: the roll-back is then given up and E_ABORT answered.
HRESULT CCommandMgr::undoFromWorker(unsigned int count, unsigned int* ids, IVeyraView* view, IPattern* pattern) {
  if (count != 1 || !ids) return E_INVALIDARG;
  struct Call {
    std::mutex m;
    std::condition_variable cv;
    int state = 0;  // 0 queued, 1 running, 2 done, 3 given up
    HRESULT hr = E_FAIL;
  };
  const auto call = std::make_shared<Call>();
  const unsigned int id = ids[0];
  CThreadParam* job = nullptr;
  {
    const auto read = reading();
    if (Job* j = findJob(id)) job = j->param.get();
  }
  if (!job) return E_INVALIDARG;
  // Through the relay: what the call carries is handed over under its mutex.
  ui_->post([this, call, id, v = ComPtr<IVeyraView>(view), p = ComPtr<IPattern>(pattern)]() mutable {
    {
      const std::lock_guard g(call->m);
      if (call->state == 3) return;
      call->state = 1;
    }
    unsigned int one = id;
    const HRESULT hr = UndoCmds(1, &one, v.Get(), p.Get(), 1);
    const std::lock_guard g(call->m);
    call->hr = hr;
    call->state = 2;
    call->cv.notify_all();
  });
  std::unique_lock g(call->m);
  while (call->state != 2) {
    if (call->state == 0 && job->IsAborted()) {
      call->state = 3;
      return E_ABORT;
    }
    call->cv.wait_for(g, std::chrono::milliseconds(20));
  }
  return call->hr;
}

HRESULT CCommandMgr::ReleaseCmd(unsigned int u_uiCmdID) {
  VEYRA_COM_TRY
  std::list<Job> taken;
  Job* job = findJob(u_uiCmdID);
  if (u_uiCmdID == kNoCmdID) return S_OK;
  if (!job) {
    releaseVectorCmd(u_uiCmdID);
    return S_OK;
  }
  if (!job->param->IsTerminated()) return S_FALSE;
  {
    const auto changed = changing();
    for (auto it = jobs_.begin(); it != jobs_.end();) {
      const auto next = std::next(it);
      if (it->param->GetRelatedCmdID() == u_uiCmdID && it->param->GetCmdID() != u_uiCmdID)
        taken.splice(taken.end(), jobs_, it);
      it = next;
    }
    taken.splice(taken.end(), jobs_, std::ranges::find_if(jobs_, [&](Job& j) { return &j == job; }));
  }
  // The storage's cached archives of the command and of its undo and redo jobs go too.
  ComPtr<IStorageAdmin> admin;
  if (storage_ && SUCCEEDED(queryInterface(storage_, admin.ReleaseAndGetAddressOf())) && admin)
    for (Job& j : taken) admin->ForgetCmd(j.param->GetCmdID());
  taken.clear();  // joins finished threads and removes the scratch files outside the lock
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::commands
