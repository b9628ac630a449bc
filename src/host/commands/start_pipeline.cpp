// The start pipeline: a new command and a preview or do job of an open command go through
// these steps in this order, each step doing what the start's policy asks of it. A failed
// step takes back what the start did so far: its list entry, the design lock it took and
// the designs it opened.
#include "app_designs_p.h"
#include "command_mgr_p.h"
#include "command_preview_p.h"
#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/progress.h"
#include "framework/scope_exit.h"
#include "module_numbers_p.h"
#include "services/service_registry/service_registry.h"
#include "start_p.h"
#include "worker_p.h"

namespace veyra::commands {
namespace {

// A design that a running command has locked refuses a new command.
void refuseLockedDesign(IPattern* design) {
  if (!design) return;
  ComPtr<IPatternCmds> cmds;
  if (FAILED(queryInterface(design, cmds.ReleaseAndGetAddressOf())) || !cmds) return;
  char locked = 0;
  VEYRA_CHECK(cmds->IsLockedByCmd(&locked), cmds.Get());
  if (locked) VEYRA_THROW(err::PatternLocked);
}

}  // namespace

void CCommandMgr::runStart(Start& s) {
  if (s.policy->entry == StartPolicy::Entry::Kept && actOnKeptRecord(s)) return;
  checkStart(s);
  // While its job starts, the open command starts no preview.
  if (s.policy->job()) s.record->jobStarting = true;
  ScopeExit started([&] {
    if (s.policy->job()) s.record->jobStarting = false;
  });
  try {
    enlist(s);
    makeRoomForUndo(s);
    bind(s);
    observe(s);
    takeDesigns(s);
    handOver(s);
    lockDesign(s);
    activate(s);
  } catch (...) {
    undoStart(s);
    throw;
  }
}

bool CCommandMgr::actOnKeptRecord(Start& s) {
  const auto found = std::ranges::find_if(kept_, [&](CActivePlugIn& r) { return r.patternObserverId == s.designId; });
  if (found == kept_.end()) return false;
  CActivePlugIn& kept = *found;
  s.record = &kept;
  switch (s.startMode) {
    // A selection's job (a remote start) keeps the record without a window: the menu entry's
    // or the button's start (0) then shows it as a first start would, and leaves a shown
    // window as it is (and the record of an additional design to its command).
    case 0:
      if (kept.IsVisible() || kept.additionalDesign) break;
      [[fallthrough]];
    case 1:
      if (s.view) s.view->DisplayCIDockingWindow(1);
      kept.Show(true, false);
      break;
    case 2:
      s.record = nullptr;
      endKept(found);
      if (s.view) s.view->DisplayCIDockingWindow(0);
      break;
    case 4: kept.Show(true, true); break;
    case 5:
      s.record = nullptr;
      endKept(found);
      if (s.view) s.view->DisplayCIDockingWindow(1);
      break;
    case 6:
      if (s.cmdId) *s.cmdId = kept.plugIn->StartCmd(s.sink, s.cmdMode, s.parameter);
      break;
    default: break;
  }
  return true;
}

void CCommandMgr::checkStart(Start& s) {
  if (s.policy->job()) {
    s.record = findOpen(s.uiCmdId);
    if (!s.record) VEYRA_THROW(err::NoOpenCommandForJob);
    return;
  }
  // Only the colour information already kept for the design is started without a plug-in.
  VEYRA_REQUIRE_IN(s.plugIn);
  if (s.policy->endsDesignsCommand) {
    if (s.startMode != 7) endCmdOfPattern(0);
    if (s.design) endCmdOfPattern(s.designId);
  }
  if (s.policy->lock == DesignLock::Refuse) refuseLockedDesign(s.design);
}

void CCommandMgr::enlist(Start& s) {
  if (s.policy->job()) {
    s.job = &addJob();
    s.job->param->setJobKind(s.policy->kind);
    return;
  }
  const auto changed = changing();
  if (s.policy->entry == StartPolicy::Entry::Kept) {
    s.record = &kept_.emplace_back(true, s.startMode == 3);
    // A remote start (6) needs no dialog: the command records its job and runs it at once.
    s.uiMode = s.startMode == 3 ? 3 : s.startMode == 4 ? 4 : s.startMode == 6 ? 6 : 1;
    return;
  }
  s.record = &active_.emplace_back(false, false);
  current_ = s.record;
  s.uiMode = s.startMode;
}

void CCommandMgr::makeRoomForUndo(Start& s) {
  if (s.policy->makesRoomForUndo) checkDiskSpace(s.record->cmds.Get());
}

void CCommandMgr::bind(Start& s) {
  CActivePlugIn& r = *s.record;
  if (!s.policy->job()) {
    r.plugIn = ComPtr<IVeyraCommand>(s.plugIn);
    r.moduleIndex = s.moduleIndex;
    r.connection = static_cast<int>(s.connection);
    r.patternObserverId = s.designId;
    return;
  }
  // The job runs on the parameters the dialog holds now.
  IVeyraCommand* plugIn = r.plugIn.Get();
  if (r.parameterArchive) r.parameterArchive->Seek(0, 0);
  VEYRA_CHECK(plugIn->UpdateParameter(), plugIn);
  if (r.parameterArchive) r.parameterArchive->Seek(0, 0);
  char threadSafe = 0;
  plugIn->IsThreadsafe(&threadSafe);
  CThreadParam& param = *s.job->param;
  param.SetModuleIndex(r.moduleIndex);
  param.SetCmdID(r.uiHandle.uiCmdID);
  param.SetTargetCmdID(r.uiHandle.uiCmdID);
  param.setThreadSafe(threadSafe != 0);
  param.setPreviousPreview(s.previous);
  param.setParameterArchive(r.parameterArchive);
  param.setUndoArchive(r.undoArchive);
  param.setUndoMode(undoMode_);
  VEYRA_CHECK(param.GetCorner1()->SetRes(r.resX, r.resY), param.GetCorner1());
  VEYRA_CHECK(param.GetCorner2()->SetRes(r.resX, r.resY), param.GetCorner2());
}

void CCommandMgr::observe(Start& s) {
  if (!s.policy->job()) {
    if (s.design) AddObserverTo(s.design, 1);  // its end ends its commands
    return;
  }
  CThreadParam& param = *s.job->param;
  if (IVeyraView* view = s.record->view.Get()) {
    param.SetView(view);
    ComPtr<IObserverSink> viewSink;
    if (SUCCEEDED(queryInterface(view, viewSink.ReleaseAndGetAddressOf())) && viewSink)
      VEYRA_CHECK(param.AddObserver(viewSink.Get()), param.observing());
  }
  VEYRA_CHECK(param.AddObserver(this), param.observing());
  param.SetTerminationSink(s.sink);
}

void CCommandMgr::takeDesigns(Start& s) {
  CActivePlugIn& r = *s.record;
  if (!s.policy->job()) {
    r.SetView(s.view);
    r.SetPattern(s.design);
    return;
  }
  CThreadParam& param = *s.job->param;
  if (!s.policy->ownDesigns) {
    preparePreviewJob(r, param, s.refresh);
    return;
  }
  param.SetPattern(0, r.pattern.Get());
  // The job works on its own instances of the dialog's additional designs.
  for (int i = 1; i <= r.additionalPatternCount(); ++i) {
    const ComPtr<IPattern> shown = r.GetAdditionalPattern(i);
    if (!shown) continue;
    QString path;
    VEYRA_CHECK(shown->GetName(&path), shown.Get());
    ComPtr<IPattern> own = openAdditionalDesign(path);
    param.SetPattern(i, own.Get());
  }
}

void CCommandMgr::handOver(Start& s) {
  CActivePlugIn& r = *s.record;
  IVeyraCommand* plugIn = r.plugIn.Get();
  {
    const unsigned int next = newCmdId();
    const auto changed = changing();
    if (s.policy->job())
      r.jobHandle = r.uiHandle;  // the job goes on under the dialog's id and files
    else
      r.uiHandle.FileID = 0;  // a new command's handle names its main design
    r.uiHandle.uiCmdID = next;
  }
  VEYRA_CHECK(plugIn->InitCommand(&r.uiHandle, JobKind_UI), plugIn);
  if (!s.policy->job()) {
    if (s.startMode != 7) plugIn->SetParentHwnd(nullptr);  // no main window in this layer
    char newDesign = 0, disableOpen = 0;
    QString dstPath;
    plugIn->IsResultingInNewDesign(&newDesign, &dstPath, &disableOpen);
  }
  createScratchFiles(r);
}

void CCommandMgr::lockDesign(Start& s) {
  IPatternCmds* cmds = s.record->cmds.Get();
  if (!s.policy->job() || !cmds) return;
  CThreadParam& param = *s.job->param;
  param.SetPatternCmds(cmds);
  if (s.policy->lock != DesignLock::Take) return;
  VEYRA_CHECK(cmds->LockByCmd(param.GetCmdID()), cmds);
  s.designLocked = true;
}

void CCommandMgr::activate(Start& s) {
  if (s.policy->job()) {
    ComPtr<IProgress> progress;
    DllGetFenwarp(progress.ReleaseAndGetAddressOf());
    QString name;
    if (moduleMgr_) moduleMgr_->GetModuleMenuName(s.record->moduleIndex, &name);
    s.jobId = s.job->param->GetCmdID();
    if (s.policy->kind == JobKind_DoCmd && s.cmdMode == CmdMode_Foreground)
      runInForeground(s, progress.Get(), name);
    else
      queueInBackground(s, progress.Get(), name);
    return;
  }
  setDesignsColorInfoMode(s);
  const int started = s.record->StartUI(s.uiMode, s.parameter, s.sink, s.cmdMode);
  if (s.cmdId) *s.cmdId = started;
}

// A plug-in that runs as its own module sets its design's colour information mode.
void CCommandMgr::setDesignsColorInfoMode(Start& s) {
  int ownNr = 0;
  if (!moduleMgr_ || FAILED(moduleMgr_->GetModuleNrOfIndex(s.moduleIndex, &ownNr)) || ownNr != s.moduleNr || !s.design)
    return;
  if (s.moduleNr == kColorInfoModuleNr) {
    if (s.uiMode == 3) VEYRA_CHECK(s.design->SetColorInfoMode(s.colorInfoMode), s.design);
    return;
  }
  _EColorInfoMode mode = ColorInfoMode_Plugin;
  if (SUCCEEDED(s.plugIn->GetColorInfoMode(&mode))) VEYRA_CHECK(s.design->SetColorInfoMode(mode), s.design);
}

void CCommandMgr::runInForeground(Start& s, IProgress* progress, const QString& name) {
  CThreadParam& param = *s.job->param;
  const int moduleIndex = s.record->moduleIndex;
  if (progress) {
    if (moduleIndex == kImportIndex)
      progress->InitProgressForView(s.jobId, 1, name, 0, 1, kProgressNoView);
    else
      progress->InitProgress(s.jobId, 1, name, 0, 1);
  }
  param.setForeground(true);
  s.record->plugIn->PreDoCommandUIThread();
  const int failed = runJob(param);
  // An import fails to its caller; any other failure stays in the job record.
  if (failed && moduleIndex == kImportIndex)
    if (const auto e = param.GetException()) throw CVeyraException(*e);
}

void CCommandMgr::queueInBackground(Start& s, IProgress* progress, const QString& name) {
  s.record->plugIn->PreDoCommandUIThread();
  // Only a do job that may be aborted and undone is shown as a job.
  const char asJob =
      s.policy->kind == JobKind_DoCmd && s.cmdMode == CmdMode_Background && undoMode_ != UndoMode_None ? 1 : 0;
  if (progress) progress->InitProgress(s.jobId, 1, name, asJob, 1);
  s.job->param->setForeground(false);
  try {
    queueWorker(*s.job);
    s.queued = true;
  } catch (...) {
    if (progress) progress->EndProgress(s.jobId, 1);
    throw;
  }
}

void CCommandMgr::undoStart(Start& s) {
  if (!s.policy->job()) {
    if (s.record) dropRecord(*s.record);
    return;
  }
  if (!s.job) return;
  CThreadParam& param = *s.job->param;
  if (s.queued || param.GetState() || param.IsTerminated()) return;  // the job ran: its record stays
  if (ComPtr<IPatternCmds> cmds = param.GetPatternCmds(); cmds && s.designLocked)
    cmds->TerminateLocking(param.GetCmdID());
  // The failure that stopped the start is the one passed on; this one is only logged.
  if (s.policy->ownDesigns)
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("A failed job start did not release its designs"),
               [&] { releaseJobAdditionalPatterns(param); });
  dropJob(*s.job);
}

Job& CCommandMgr::addJob() {
  const auto changed = changing();
  return jobs_.emplace_back();
}

void CCommandMgr::dropJob(Job& job) {
  std::list<Job> gone;  // destroyed outside the lock
  const auto changed = changing();
  gone.splice(gone.end(), jobs_, std::ranges::find_if(jobs_, [&](Job& j) { return &j == &job; }));
}

void CCommandMgr::dropRecord(CActivePlugIn& record) {
  Records& list = record.kept ? kept_ : active_;
  Records gone;
  const auto changed = changing();
  if (current_ == &record) current_ = nullptr;
  gone.splice(gone.end(), list, std::ranges::find_if(list, [&](CActivePlugIn& r) { return &r == &record; }));
}

}  // namespace veyra::commands
