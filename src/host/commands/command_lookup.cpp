// How the command manager finds a command: by id, by the id of its job, by its view; and
// the services that answer from what it finds.
#include "command_mgr_p.h"
#include "command_preview_p.h"
#include "error_numbers.h"
#include "framework/interfaces/edit_basic_module.h"
#include "framework/observer_id.h"

namespace veyra::commands {
namespace {

// A design name as FindRunningCmd compares it: ':' '\' '/' written as {1} {2} {3}.
QString escapedName(IPattern* pattern) {
  QString name;
  if (pattern) pattern->GetName(&name);
  // A null name is returned as null, because FindRunningCmd tells a design without a name from one
  // with an empty name.
  if (name.isNull()) return name;
  // The replacements insert only braces and digits, so no later step touches what an earlier one
  // wrote: C:\a/b becomes C{1}{2}a{3}b.
  return name.replace(QLatin1Char(':'), QLatin1String("{1}"))
      .replace(QLatin1Char('\\'), QLatin1String("{2}"))
      .replace(QLatin1Char('/'), QLatin1String("{3}"));
}

}  // namespace

// Active records are searched before kept ones. No lock is taken here; callers that need one, such
// as patternOfCmd, hold reading() around the search.
CActivePlugIn* CCommandMgr::findOpen(unsigned int uiCmdId) {
  for (Records* list : {&active_, &kept_})
    for (CActivePlugIn& r : *list)
      if (r.uiHandle.uiCmdID == uiCmdId) return &r;
  return nullptr;
}

// Needs a real job id: records without a job hold kNoCmdID and would match that value.
CActivePlugIn* CCommandMgr::findOpenByJob(unsigned int jobCmdId) {
  for (Records* list : {&active_, &kept_})
    for (CActivePlugIn& r : *list)
      if (r.jobHandle.uiCmdID == jobCmdId) return &r;
  return nullptr;
}

// Finds ended jobs too as long as they are listed, so callers that want a running one must test
// IsTerminated themselves.
Job* CCommandMgr::findJob(unsigned int cmdId) {
  for (Job& j : jobs_)
    if (j.param->GetCmdID() == cmdId) return &j;
  return nullptr;
}

// Compares addresses only; a null pointer or a record of the kept list gives the end of active_.
CCommandMgr::Records::iterator CCommandMgr::activeOf(const CActivePlugIn* record) {
  return std::ranges::find_if(active_, [&](CActivePlugIn& r) { return &r == record; });
}

// Views are matched by observer id, not by pointer, and an id of 0 matches nothing. A moduleIndex
// of -1 accepts any module. Among the kept records, those showing an additional design are passed
// over.
CActivePlugIn* CCommandMgr::commandOfView(IVeyraView* view, int moduleIndex, const CActivePlugIn* excluded) {
  const unsigned long id = observerIdOf(view);
  if (id == 0) return nullptr;
  const auto matches = [&](CActivePlugIn& r) {
    return &r != excluded && r.plugIn && r.view && observerIdOf(r.view.Get()) == id &&
           (moduleIndex == -1 || r.moduleIndex == moduleIndex);
  };
  for (CActivePlugIn& r : active_)
    if (matches(r)) return &r;
  for (CActivePlugIn& r : kept_)
    if (!r.additionalDesign && matches(r)) return &r;
  return nullptr;
}

// Looks at the current command first, then at the jobs, then at the open records. An unknown id
// gives null whatever the file id is.
ComPtr<IPattern> CCommandMgr::patternOfCmd(const _CmdHandle& handle) {
  const auto read = reading();
  const unsigned int id = handle.uiCmdID;
  CActivePlugIn* open = current_ && current_->uiHandle.uiCmdID == id ? current_ : nullptr;
  if (!open) {
    // A job gets the file id unchanged, negative ones included: GetResultPattern reads a job's
    // resulting design under -1. For an open command a negative id is an error.
    if (Job* job = findJob(id)) return job->param->GetPattern(handle.FileID);
    open = findOpen(id);
  }
  if (!open) return {};
  if (handle.FileID == 0) return open->pattern;
  if (handle.FileID > 0) return open->GetAdditionalPattern(handle.FileID);
  VEYRA_THROW(err::UnknownName);
}

ComPtr<IVeyraView> CCommandMgr::viewOfHandle(const _CmdHandle& handle) { return viewOfCmd(handle.uiCmdID); }

// Searches in the same order as patternOfCmd, under the same lock, and gives null for an id that
// nobody holds.
ComPtr<IVeyraView> CCommandMgr::viewOfCmd(unsigned int cmdId) {
  const auto read = reading();
  if (current_ && current_->uiHandle.uiCmdID == cmdId) return current_->view;
  if (Job* job = findJob(cmdId)) return job->param->GetView();
  if (CActivePlugIn* open = findOpen(cmdId)) return open->view;
  return {};
}

// Returns a shared pointer rather than the list entry, so the caller can go on using the job after
// the lock is released, even if it ends or leaves the list meanwhile.
std::shared_ptr<CThreadParam> CCommandMgr::runningJob(unsigned int cmdId) {
  const auto read = reading();
  Job* job = findJob(cmdId);
  return job && !job->param->IsTerminated() ? job->param : nullptr;
}

// Expects the path in the form escapedName produces. Jobs still running are searched before active
// commands, kept ones not at all, and finding nothing is a success with a null result.
HRESULT CCommandMgr::FindRunningCmd(int u_inModuleNr, const QString& u_bstrPath, IVeyraCommand** u_ppCmd) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppCmd);
  *u_ppCmd = nullptr;
  for (Job& j : jobs_) {
    if (j.param->IsTerminated()) continue;
    const ComPtr<IVeyraCommand> worker = j.param->GetWorkerPlugIn();
    int nr = -1;
    if (!worker || FAILED(worker->GetModuleNr(&nr)) || nr != u_inModuleNr) continue;
    const QString name = escapedName(j.param->GetPattern(0).Get());
    // QString treats a null and an empty string as equal, so the second comparison is needed to
    // keep them apart.
    if (name == u_bstrPath && name.isNull() == u_bstrPath.isNull()) {
      *u_ppCmd = ComPtr<IVeyraCommand>(worker).Detach();
      return S_OK;
    }
  }
  for (CActivePlugIn& r : active_) {
    int nr = -1;
    if (!r.plugIn || FAILED(r.plugIn->GetModuleNr(&nr)) || nr != u_inModuleNr) continue;
    const QString name = escapedName(r.pattern.Get());
    if (name == u_bstrPath && name.isNull() == u_bstrPath.isNull()) {
      *u_ppCmd = ComPtr<IVeyraCommand>(r.plugIn).Detach();
      return S_OK;
    }
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::ActivateView(IVeyraView* u_pView, char u_boActive) {
  VEYRA_COM_TRY
  if (!u_boActive) return S_OK;
  const unsigned long id = observerIdOf(u_pView);
  // The commands of all other views are hidden before those of this view are shown; kept windows
  // are not hidden here.
  for (CActivePlugIn& r : active_)
    if (r.plugIn && observerIdOf(r.view.Get()) != id) r.Hide(false, false);
  for (CActivePlugIn& r : active_)
    if (r.plugIn && r.view && observerIdOf(r.view.Get()) == id && r.Show(false, false)) {
      // Show has already returned when the lock is taken, so it is held only for the assignment.
      // If several commands show themselves, the last one becomes current_.
      const auto changed = changing();
      current_ = &r;
    }
  // Kept windows are shown as well, but they never become the current command here.
  for (CActivePlugIn& r : kept_)
    if (r.plugIn && r.view && observerIdOf(r.view.Get()) == id) r.Show(false, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::GetResultPattern(IVeyraView* u_pView, int u_inModuleIndex, IPattern** u_ppPattern) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppPattern);
  *u_ppPattern = nullptr;
  CActivePlugIn* r = commandOfView(u_pView, u_inModuleIndex, nullptr);
  if (!r) return S_OK;
  char newDesign = 0, disable = 0;
  QString path;
  r->plugIn->IsResultingInNewDesign(&newDesign, &path, &disable);
  // The flag starts at 0, so a plug-in that leaves it alone is taken to change the existing
  // design. The result is then the main preview copy; for a new design it is the job's pattern -1.
  // Before either exists the answer is null.
  if (!newDesign) {
    if (r->previewCopies) *u_ppPattern = r->previewCopies->main().Detach();
  } else if (Job* job = findJob(r->jobHandle.uiCmdID)) {
    *u_ppPattern = job->param->GetPattern(-1).Detach();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Counts every kept record of the design, also those opened for a command's additional design,
// which GetKeptColorInfo leaves out. A 1 here can therefore go with a null there.
HRESULT CCommandMgr::IsColorInfoKept(IPattern* u_pPattern, char* u_pboKept) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboKept);
  const unsigned long id = observerIdOf(u_pPattern);
  *u_pboKept = std::ranges::any_of(kept_, [&](CActivePlugIn& r) { return r.patternObserverId == id; }) ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::GetKeptColorInfo(IPattern* u_pPattern, IVeyraCommand** u_ppCmd) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppCmd);
  *u_ppCmd = nullptr;
  const unsigned long id = observerIdOf(u_pPattern);
  for (CActivePlugIn& r : kept_)
    if (r.patternObserverId == id && !r.additionalDesign) {
      *u_ppCmd = ComPtr<IVeyraCommand>(r.plugIn).Detach();
      break;
    }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The design's active plug-in first (its dialog runs), else a job of the design that has not
// ended, else the colour information kept for the design (its windows are open: a print hides
// them).
HRESULT CCommandMgr::GetRunningCommand(IPattern* u_pPattern, IUnknown** u_ppCmd) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPattern);
  VEYRA_REQUIRE_OUT(u_ppCmd);
  const unsigned long id = observerIdOf(u_pPattern);
  for (CActivePlugIn& r : active_)
    if (r.patternObserverId == id && r.plugIn) {
      *u_ppCmd = ComPtr<IUnknown>(r.plugIn.Get()).Detach();
      return S_OK;
    }
  for (Job& j : jobs_) {
    // Only the main design, number 0, decides; a job that merely reads this design as a further
    // one is not reported.
    if (j.param->IsTerminated() || observerIdOf(j.param->GetPattern(0).Get()) != id) continue;
    if (const ComPtr<IVeyraCommand> worker = j.param->GetWorkerPlugIn()) {
      *u_ppCmd = ComPtr<IUnknown>(worker.Get()).Detach();
      return S_OK;
    }
  }
  for (CActivePlugIn& r : kept_)
    if (r.patternObserverId == id && !r.additionalDesign && r.plugIn) {
      *u_ppCmd = ComPtr<IUnknown>(r.plugIn.Get()).Detach();
      return S_OK;
    }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The vector-editing host running on the design, asked for its editing interface.
HRESULT CCommandMgr::GetEditBasicModule(IPattern* u_pPattern, IEditBasicModule** u_ppModule) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPattern);
  VEYRA_REQUIRE_OUT(u_ppModule);
  *u_ppModule = nullptr;
  ComPtr<IPatternCmds> cmds;
  VEYRA_CHECK(queryInterface(u_pPattern, cmds.ReleaseAndGetAddressOf()), u_pPattern);
  const unsigned long id = observerIdOf(cmds.Get());
  // InitModuleIndices leaves editIndex_ at -1 when the module is not loaded; the answer is then
  // null with success.
  if (editIndex_ < 0 || id == 0) return S_OK;
  for (CActivePlugIn& r : active_)
    if (r.patternObserverId == id && r.moduleIndex == editIndex_ && r.plugIn) {
      queryInterface(r.plugIn.Get(), u_ppModule);  // a host without the interface gives null
      break;
    }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Where the dialog of the view's previewing command goes; an empty place (and client area)
// when no command of the view previews.
QRect CCommandMgr::GetPlugInPosition(IVeyraView* u_pView, QRect* u_prcClientRect) {
  if (!u_prcClientRect) return {};
  const unsigned long id = observerIdOf(u_pView);
  for (CActivePlugIn& r : active_) {
    if (!id || !r.plugIn || !r.view || observerIdOf(r.view.Get()) != id) continue;
    char previewed = 0;
    if (FAILED(r.plugIn->IsPreviewed(&previewed)) || !previewed) continue;
    QRect window, client;
    // A previewing command that cannot give its position ends the search, and the caller gets the
    // empty rectangles instead of those of a later command.
    if (FAILED(r.plugIn->GetPosition(&window, &client))) break;
    *u_prcClientRect = client;
    return window;
  }
  *u_prcClientRect = QRect();
  return {};
}

// The first visible plug-in that takes the event ends the round, so later ones do not see it; 1
// tells the caller that the event was used.
long CCommandMgr::PreTranslateMessage(QEvent* u_pMsg) {
  for (Records* list : {&active_, &kept_})
    for (CActivePlugIn& r : *list)
      if (r.IsVisible() && r.plugIn->PreTranslateMessage(u_pMsg)) return 1;
  return 0;
}

// Only previews count. A do job of a command in this view leaves the answer at 0, whereas
// IsJobRunning asks by id and counts every kind.
char CCommandMgr::IsJobRunningInView(IVeyraView* u_pView) {
  const unsigned long id = observerIdOf(u_pView);
  for (Records* list : {&active_, &kept_})
    for (CActivePlugIn& r : *list) {
      if (!r.view || observerIdOf(r.view.Get()) != id || r.jobHandle.uiCmdID == kNoCmdID) continue;
      Job* job = findJob(r.jobHandle.uiCmdID);
      if (job && job->param->jobKind() == JobKind_Preview && !job->param->IsTerminated()) return 1;
    }
  return 0;
}

char CCommandMgr::IsJobRunning(unsigned int u_uiCmdID) {
  const auto read = reading();
  Job* job = findJob(u_uiCmdID);
  return job && !job->param->IsTerminated() ? 1 : 0;
}

// A command that cannot tell its number is skipped and the next one of the view is tried; 0 means
// that none was found.
int CCommandMgr::GetModuleNrOfView(IVeyraView* u_pView) {
  const unsigned long id = observerIdOf(u_pView);
  for (CActivePlugIn& r : active_) {
    int nr = 0;
    if (r.plugIn && r.view && observerIdOf(r.view.Get()) == id && SUCCEEDED(r.plugIn->GetModuleNr(&nr))) return nr;
  }
  return 0;
}

char CCommandMgr::SuppressPlugInContextMenu(IVeyraView* u_pView) {
  const unsigned long id = observerIdOf(u_pView);
  for (CActivePlugIn& r : active_)
    if (id && r.plugIn && r.view && observerIdOf(r.view.Get()) == id) return r.plugIn->SuppressModuleContextMenu();
  // With no command in the view the answer is to suppress the menu.
  return 1;
}

char CCommandMgr::IsPlugInContextCmdEnabled(IVeyraView* u_pView, unsigned int u_uiID, char* u_pboCheck) {
  // Cleared first, so the caller reads an unchecked entry when no command answers.
  if (u_pboCheck) *u_pboCheck = 0;
  const unsigned long id = observerIdOf(u_pView);
  for (CActivePlugIn& r : active_)
    if (id && r.plugIn && r.view && observerIdOf(r.view.Get()) == id)
      return r.plugIn->IsModuleContextMenuCmdEnabled(u_uiID, u_pboCheck);
  return 0;
}

HRESULT CCommandMgr::OnPlugInContextCmd(IVeyraView* u_pView, unsigned int u_uiID) {
  VEYRA_COM_TRY
  const unsigned long id = observerIdOf(u_pView);
  // Unlike the query above, the command goes to every active plug-in of the view, not just the
  // first, until one of them fails.
  for (CActivePlugIn& r : active_)
    if (id && r.plugIn && r.view && observerIdOf(r.view.Get()) == id)
      VEYRA_CHECK(r.plugIn->OnModuleContextMenuCmd(u_uiID), r.plugIn.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Has three answers: 0 when the view's command uses the quick mask, 1 when it does not or cannot
// tell, and 2 when no active command belongs to the view. It must not be read as a plain yes or
// no.
unsigned char CCommandMgr::IsNotUsingQuickMask(IVeyraView* u_pView) {
  const unsigned long id = observerIdOf(u_pView);
  for (CActivePlugIn& r : active_) {
    if (!id || !r.view || observerIdOf(r.view.Get()) != id) continue;
    char using_ = 0;
    if (!r.plugIn || FAILED(r.plugIn->IsUsingQuickMask(&using_))) return 1;
    return using_ ? 0 : 1;
  }
  return 2;
}

// The first match wins, so an active command's window comes before a kept one's.
QWidget* CCommandMgr::GetPlugInHwnd(IVeyraView* u_pView) {
  const unsigned long id = observerIdOf(u_pView);
  for (Records* list : {&active_, &kept_})
    for (CActivePlugIn& r : *list)
      if (id && r.plugIn && r.view && observerIdOf(r.view.Get()) == id) return r.plugIn->GetHwnd();
  return nullptr;
}

}  // namespace veyra::commands
