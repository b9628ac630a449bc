// The plug-in's calls of the command manager: preview and do jobs (started through the start
// pipeline), the disk-space check, the worker's start from a one-shot timer and the end of a
// job.
#include <sys/statvfs.h>

#include <QFile>
#include <QTimer>

#include "command_mgr_p.h"
#include "error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/text_manager.h"
#include "services/service_registry/service_registry.h"
#include "start_p.h"
#include "worker_p.h"

namespace veyra::commands {
namespace {

// Free space of the folder for this user, in megabytes. Throws the system's error.
unsigned long long freeMegabytes(const QString& dir) {
  struct statvfs s {};
  if (statvfs(QFile::encodeName(dir).constData(), &s) != 0)
    throw CVeyraException(CVeyraException::Unexpected, kCommandMgrFile, __LINE__).setFileExceptionCause(errno);
  // f_bavail counts blocks of f_frsize bytes. Widening before the multiplication keeps the product
  // in 64 bits, and the shift rounds down to whole megabytes: 262144 blocks of 4096 bytes give
  // 1024.
  return (static_cast<unsigned long long>(s.f_bavail) * s.f_frsize) >> 20;
}

}  // namespace

// Gives up the oldest done steps one at a time, measuring again after each, until minFreeSpaceMB_
// is reached. With a null cmds nothing can be given up, and a shortage leads straight to the
// question for the user.
void CCommandMgr::checkDiskSpace(IPatternCmds* cmds) {
  unsigned long long free = freeMegabytes(scratchDir_);
  while (free < minFreeSpaceMB_ && cmds) {
    const HRESULT hr = cmds->RemoveOldestDone();
    VEYRA_CHECK(hr, cmds);
    // S_FALSE is a success code, so the check above lets it pass; without this test the loop could
    // go on with nothing left to remove.
    if (hr == S_FALSE) break;
    free = freeMegabytes(scratchDir_);
  }
  if (free >= minFreeSpaceMB_) return;
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  // Without the text service nobody can be asked, and the job goes on despite the shortage.
  if (!texts) return;
  QString text;
  VEYRA_CHECK(texts->GetConfirmationText(9, &text), texts.Get());
  VEYRA_CHECK(texts->SetConfirmationDialogEx(9, text.replace(QLatin1String("%d"), QString::number(minFreeSpaceMB_))),
              texts.Get());
  int answer = 0;
  VEYRA_CHECK(texts->GetResult(&answer), texts.Get());
  // Only answer 2 stops the job; any other answer lets it run with less space than wanted.
  if (answer == 2) VEYRA_THROW(err::JobAborted);
}

// The Start record carries the arguments into runStart and the new job's id back out, so jobId is
// read only after the call.
unsigned int CCommandMgr::startPreviewJob(unsigned int uiCmdId, CThreadParam* previous, bool refresh) {
  Start s{.policy = &kPreviewJobStart, .uiCmdId = uiCmdId, .previous = previous, .refresh = refresh};
  runStart(s);
  return s.jobId;
}

unsigned int CCommandMgr::startDoJob(unsigned int uiCmdId, IObserverSink* sink, _ECmdMode cmdMode) {
  Start s{.policy = &kDoJobStart, .uiCmdId = uiCmdId, .sink = sink, .cmdMode = cmdMode};
  runStart(s);
  return s.jobId;
}

// Queues the job and arms one timer for it, so the caller returns before the thread exists. The
// timer's context is ui_, which means that a firing still due is dropped once the destructor has
// reset ui_.
void CCommandMgr::queueWorker(Job& job) {
  requests_.push_back(&job);
  QTimer::singleShot(1, ui_.get(), [this] { startQueuedWorker(); });
}

void CCommandMgr::startQueuedWorker() {
  // There is one timer for each queued job, so each firing takes one job, the oldest first,
  // whichever timer it was.
  if (requests_.empty()) return;
  Job* job = requests_.front();
  requests_.pop_front();
  if (!moduleMgr_) job->param->Abort();  // ends at once, unlocking its design
  // The thread holds its own shared pointer to the parameters, so they outlive the job's entry in
  // the list if that goes first.
  job->thread = std::thread([param = job->param] { runJob(*param); });
}

// Handles the end in a fixed order: the job's further designs are let go, then the dialog's
// plug-in is told, then a preview that waited for this end is started. InformedAction posts the
// call through ui_.
void CCommandMgr::jobEnded(const _ThreadTerminatedRecord& end) {
  if (Job* job = findJob(end.uiCmdID)) {
    // Set before anything else, because a call of startPreview made from the plug-in's reaction
    // below must see that no further end will come for this job.
    job->endHandled = true;
    // A preview's further designs are the dialog's copies; any other job opened its own
    // instances, which go back to the application.
    if (job->param->jobKind() == JobKind_Preview) {
      // Counting starts at 1: design 0 is the job's main design and stays in place.
      for (int i = 1; i < job->param->sourcePatternCount(); ++i) job->param->SetPattern(i, nullptr);
    } else {
      try {
        releaseJobAdditionalPatterns(*job->param);
      } catch (const CVeyraException& e) {
        AddErrorFromException(e);  // the dialog still hears of the end
      }
    }
  }
  // The plug-in hears of the end only if its command is still listed and it offers a sink. It gets
  // the record as raw bytes with their size, the form that InformedAction also takes.
  if (CActivePlugIn* open = findOpenByJob(end.uiCmdID); open && open->plugIn) {
    ComPtr<IObserverSink> sink;
    if (SUCCEEDED(queryInterface(open->plugIn.Get(), sink.ReleaseAndGetAddressOf())) && sink)
      sink->InformedAction(observerId(), ObserverEvent_ThreadTerminated,
                           reinterpret_cast<unsigned char*>(const_cast<_ThreadTerminatedRecord*>(&end)),
                           static_cast<int>(sizeof end));
  }
  if (pendingPreview_) {
    CActivePlugIn* pending = pendingPreview_;
    if (pending->jobHandle.uiCmdID == kNoCmdID) VEYRA_THROW(err::UnknownName);
    Job* job = findJob(pending->jobHandle.uiCmdID);
    if (!job) VEYRA_THROW(CVeyraException::NullPointer);
    // The end may belong to a different job. The preview then keeps waiting until the job it is
    // meant to replace has terminated or is terminating.
    if (!job->param->IsTerminated() && job->param->GetState() != JobState_Terminating) return;
    const bool refresh = pendingRefresh_;
    // Cleared before the start, so that a request noted while the new job is being started is not
    // wiped out afterwards.
    pendingPreview_ = nullptr;
    pendingRefresh_ = true;
    // A dialog closed in the meantime gets no new preview; its request is simply dropped.
    if (!pending->uiClosed) startPreviewJob(pending->uiHandle.uiCmdID, job->param.get(), refresh);
  }
}

// Starts a preview now or notes it for later. While the record's last job runs, the request waits
// in pendingPreview_ and jobEnded picks it up; there is one such place, so a newer request
// replaces an older one.
void CCommandMgr::startPreview(CActivePlugIn& record, bool refresh) {
  if (record.jobHandle.uiCmdID != kNoCmdID) {
    Job* job = findJob(record.jobHandle.uiCmdID);
    if (job && !job->param->IsTerminated() && !job->endHandled) {
      pendingPreview_ = &record;
      pendingRefresh_ = refresh;
      // Only a preview is cut short. A job of another kind runs to its end, and the new preview
      // waits for it.
      if (job->param->jobKind() == JobKind_Preview) job->param->Abort();
      return;
    }
    // A job whose end was handled here only lets go of its observers: no later end would
    // start a pending preview, so the preview starts once the job is marked terminated.
    if (job && !job->param->IsTerminated()) job->param->GetTerminationEvent().wait();
  } else if (!refresh) {
    // Without an earlier job there is no preview to renew, so a mere parameter change (refresh
    // false) is refused; switching the preview on passes true and goes ahead.
    VEYRA_THROW(err::UnknownName);
  }
  if (record.jobStarting) {
    pendingPreview_ = &record;
    pendingRefresh_ = refresh;
    return;
  }
  // A waiting request of this same record is met by the start below; one of another record must
  // stay.
  if (pendingPreview_ == &record) pendingPreview_ = nullptr;
  Job* previous = findJob(record.jobHandle.uiCmdID);
  startPreviewJob(record.uiHandle.uiCmdID, previous ? previous->param.get() : nullptr, refresh);
}

// Abort only asks the job to stop, and nothing here waits for it. Jobs other than previews are
// left running, so the call may be made while a do job of the same command is at work.
void CCommandMgr::stopPreview(CActivePlugIn& record, bool tellView) {
  if (record.jobHandle.uiCmdID != kNoCmdID)
    if (Job* job = findJob(record.jobHandle.uiCmdID);
        job && job->param->jobKind() == JobKind_Preview && !job->param->IsTerminated())
      job->param->Abort();
  if (tellView && record.view)
    record.view->InformPreview(PreviewInform_Terminate, 0, PreviewMode_None, record.moduleIndex);
  record.previewCopies = nullptr;  // a job still running on them ends them
}

HRESULT CCommandMgr::OnOk(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle,
                          IObserverSink* u_pObserverSinkForTerminationEvent, _ECmdMode u_eCmdMode,
                          unsigned int* u_puiFiredCmdID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmd);
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  // The preview is asked to stop before the do job is started. The view is not informed here,
  // unlike when the preview is switched off.
  if (CActivePlugIn* record = findOpen(u_pCmdHandle->uiCmdID)) stopPreview(*record, false);
  const unsigned int id = startDoJob(u_pCmdHandle->uiCmdID, u_pObserverSinkForTerminationEvent, u_eCmdMode);
  if (u_puiFiredCmdID) *u_puiFiredCmdID = id;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::OnCancel(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmd);
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  const auto inActive =
      std::ranges::find_if(active_, [&](CActivePlugIn& r) { return r.uiHandle.uiCmdID == u_pCmdHandle->uiCmdID; });
  CActivePlugIn* record = findOpen(u_pCmdHandle->uiCmdID);
  // An unknown id counts as already closed, so cancelling twice is no error.
  if (!record) return S_OK;
  record->NotifyClosed();
  // This dialog belongs to an additional design of another command. The parent is found by the
  // slot that holds this record, and its plug-in decides through close whether the design is
  // closed as well.
  if (record->additionalDesign) {
    for (CActivePlugIn& parent : active_)
      for (int i = 1; i <= parent.GetDependentRecordCount(); ++i)
        if (parent.GetDependentRecord(i) == record) {
          char close = 0;
          if (parent.plugIn && SUCCEEDED(parent.plugIn->CloseAdditionalPattern(&close)) && close)
            parent.CloseAdditionalPattern(i);
        }
  } else if (record->view) {
    // The view names the module that previews in it; the preview is stopped only when that is this
    // command, so another one's preview goes on.
    int previewing = -1;
    if (SUCCEEDED(record->view->GetPreviewPluginIndex(&previewing)) && previewing == record->moduleIndex)
      stopPreview(*record, true);
  }
  // Only active commands give back their dependents and additional designs here; a kept record
  // leaves that to its own end.
  if (inActive != active_.end()) {
    if (record->pattern) record->pattern->SetColorInfoMode(ColorInfoMode_Plugin);
    u_pCmdHandle->FileID = 0;
    // Slots count from 1. The stored pointer is only compared with the addresses in kept_, so a
    // dependent no longer listed there is skipped.
    for (int i = record->GetDependentRecordCount(); i >= 1; --i) {
      CActivePlugIn* d = record->GetDependentRecord(i);
      auto it = std::ranges::find_if(kept_, [&](CActivePlugIn& r) { return &r == d; });
      if (d && it != kept_.end()) endKept(it);
    }
    record->clearDependentRecords();
    record->CloseAllAdditionalPatterns();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::OnParameterChanged(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmd);
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  char previewed = 0;
  // A plug-in that cannot answer is treated as not previewing, and the change needs no job.
  if (FAILED(u_pCmd->IsPreviewed(&previewed)) || !previewed) return S_OK;
  CActivePlugIn* record = findOpen(u_pCmdHandle->uiCmdID);
  if (record && !record->jobStarting) startPreview(*record, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::PreparedForUndo(_CmdHandle* u_pCmdHandle) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  if (Job* job = findJob(u_pCmdHandle->uiCmdID)) job->param->SetUndoPrepared(true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::PreparedForRedo(_CmdHandle* u_pCmdHandle) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  // The handle names one job, but the mark goes to the job it is related to. If either is no
  // longer listed, the call still succeeds.
  if (Job* job = findJob(u_pCmdHandle->uiCmdID))
    if (Job* done = findJob(job->param->GetRelatedCmdID())) done->param->SetRedoPrepared(true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::PreviewStatusChanged(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle, char u_boOn) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmd);
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  _EPreviewMode mode = PreviewMode_None;
  u_pCmd->GetPreviewMode(&mode);
  CActivePlugIn* record = findOpen(u_pCmdHandle->uiCmdID);
  if (!record) return S_OK;
  if (!u_boOn) {
    stopPreview(*record, true);
    return S_OK;
  }
  // Another command on the same view gives up its preview first. Passing record as the excluded
  // one keeps the search from finding this command itself.
  if (CActivePlugIn* other = commandOfView(record->view.Get(), -1, record); other && other->plugIn)
    other->plugIn->TerminatePreview();
  if (record->view) {
    const HRESULT hr = record->view->RegisterPreviewModes(record->furtherString, record->previewDisplayMode);
    // A view that does not implement preview modes can still show a preview; any other failure
    // ends the call before a job is started.
    if (FAILED(hr) && hr != E_NOTIMPL) return hr;
  }
  record->ResetPreviewGeometry();
  startPreview(*record, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::RegisterPreviewModes(IVeyraCommand*, _CmdHandle* u_pCmdHandle, const QString& u_bstrPreviewModes,
                                          int u_iDefaultMode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  CActivePlugIn* record = findOpen(u_pCmdHandle->uiCmdID);
  if (!record) VEYRA_THROW(err::CommandNotOpen);
  // A negative default mode means that no new modes are given: the stored ones are registered with
  // the view again, and the text passed in is ignored.
  if (u_iDefaultMode < 0) {
    if (record->view)
      VEYRA_CHECK(record->view->RegisterPreviewModes(record->furtherString, record->previewDisplayMode),
                  record->view.Get());
    return S_OK;
  }
  if (record->view)
    VEYRA_CHECK(record->view->RegisterPreviewModes(u_bstrPreviewModes, u_iDefaultMode), record->view.Get());
  // Stored only after the view has accepted them, so a refusal leaves the earlier modes in force
  // for the next registration.
  record->furtherString = u_bstrPreviewModes;
  record->previewDisplayMode = u_iDefaultMode;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::GetCalculatedPreviewRect(_CmdHandle* u_pCmdHandle, int* u_pinPreviewSrcPosXFP,
                                              int* u_pinPreviewSrcPosYFP, unsigned int* u_puiPreviewSrcWidthFP,
                                              unsigned int* u_puiPreviewSrcHeightFP) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  VEYRA_REQUIRE_OUT(u_pinPreviewSrcPosXFP);
  VEYRA_REQUIRE_OUT(u_pinPreviewSrcPosYFP);
  VEYRA_REQUIRE_OUT(u_puiPreviewSrcWidthFP);
  VEYRA_REQUIRE_OUT(u_puiPreviewSrcHeightFP);
  // Only the main design, file id 0, has a preview rectangle; negative and positive ids are
  // refused with different errors.
  if (u_pCmdHandle->FileID < 0) VEYRA_THROW(err::UnknownName);
  if (u_pCmdHandle->FileID > 0) VEYRA_THROW(err::OutOfRange);
  Job* job = findJob(u_pCmdHandle->uiCmdID);
  if (!job) VEYRA_THROW(err::CommandNotOpen);
  // A job of another kind is no error: it yields a rectangle of zeros.
  PreviewValues v{};
  if (job->param->jobKind() == JobKind_Preview) v = job->param->previewValues();
  *u_pinPreviewSrcPosXFP = v.x;
  *u_pinPreviewSrcPosYFP = v.y;
  *u_puiPreviewSrcWidthFP = static_cast<unsigned int>(v.width);
  *u_puiPreviewSrcHeightFP = static_cast<unsigned int>(v.height);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::commands
