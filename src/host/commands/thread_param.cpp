// The job record of the worker routine: its cookies, observations and plain fields.
#include "thread_param.h"

#include "error_numbers.h"
#include "framework/interfaces/progress.h"
#include "git_cookie_p.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file_archiver.h"

namespace veyra::commands {
namespace {

// Takes the reference by value, so it is released on return. Null means there is nothing to end.
void endWith(ComPtr<IFinalDestroy> end) {
  if (end) VEYRA_CHECK(end->FinalDestroy(), end.Get());
}

}  // namespace

// Ends a plug-in in a fixed order: Destroy, fetch the final part, release the plug-in, then
// FinalDestroy. The caller's pointer is null afterwards; a null pointer is accepted.
void destroyPlugIn(ComPtr<IVeyraCommand>& plugIn) {
  if (!plugIn) return;
  VEYRA_CHECK(plugIn->Destroy(), plugIn.Get());
  IFinalDestroy* part = nullptr;
  HRESULT hr = plugIn->GetFinalDestroy(&part);
  // E_NOTIMPL means that the interface cannot hand out the part directly, so it is asked for with
  // QueryInterface instead.
  if (hr == E_NOTIMPL) hr = plugIn->QueryInterface(iid_of<IFinalDestroy>(), reinterpret_cast<void**>(&part));
  VEYRA_CHECK(hr, plugIn.Get());
  ComPtr<IFinalDestroy> end = ComPtr<IFinalDestroy>::adopt(part);
  // The reference must go before the final step, for which only the part is still held.
  plugIn = nullptr;
  endWith(std::move(end));
}

// Same order as for a plug-in, but without the QueryInterface fallback.
void destroyPattern(ComPtr<IPattern>& pattern) {
  if (!pattern) return;
  VEYRA_CHECK(pattern->Destroy(), pattern.Get());
  // A design has no unmarshalled form of the part; one without the part is only released.
  IFinalDestroy* part = nullptr;
  const HRESULT hr = pattern->GetFinalDestroy(&part);
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, pattern.Get());
  // With E_NOTIMPL the part is null, and endWith then does nothing.
  ComPtr<IFinalDestroy> end = ComPtr<IFinalDestroy>::adopt(hr == E_NOTIMPL ? nullptr : part);
  pattern = nullptr;
  endWith(std::move(end));
}

// An exception leaving a destructor would end the process, so a failed release is only logged. The
// steps after the failing one are then skipped.
CThreadParam::~CThreadParam() {
  try {
    SetException(nullptr);
    ReleaseRegistrations();
    setGlobalMemory(nullptr);
    RemoveAllObservers();
  } catch (const std::exception&) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Destruction of worker thread parameter failed !"));
  }
}

// Source designs have the indices 0 and up, destinations the negative ones: -1 is slot 0, -2 is
// slot 1. Only sources are observed. Null just empties the slot. The lock covers the fields alone;
// calls to the designs and the table are made outside it.
void CThreadParam::SetPattern(int index, IPattern* pattern) {
  DWORD old = 0;
  {
    const FieldLock held(*this);
    std::vector<DWORD>& cookies = index >= 0 ? sourceCookies_ : destinationCookies_;
    const std::size_t pos = index >= 0 ? std::size_t(index) : std::size_t(-(index + 1));
    // Grows with spare slots: setting index 0 in an empty list makes five. Cookie 0 marks an empty
    // slot.
    if (cookies.size() <= pos) cookies.resize(pos + 5, 0);
    old = std::exchange(cookies[pos], 0);
  }
  if (old != 0) {
    if (index >= 0) {
      // Must be fetched before the cookie is revoked, as the design cannot be reached through it
      // afterwards.
      const ComPtr<IPattern> previous = fetchFromGit<IPattern>(old);
      if (previous) RemoveObserverFrom(previous.Get(), 1);
    }
    revokeFromGit(old);
  }
  if (!pattern) return;
  if (index >= 0) AddObserverTo(pattern, 0);
  DWORD cookie = registerInGit(pattern);
  QString name;
  if (index == 0) pattern->GetName(&name);
  const FieldLock held(*this);
  std::vector<DWORD>& cookies = index >= 0 ? sourceCookies_ : destinationCookies_;
  cookies[index >= 0 ? std::size_t(index) : std::size_t(-(index + 1))] = cookie;
  // Kept as text so that the name can be read without the design. Emptying slot 0 returns earlier
  // and leaves the old name in place.
  if (index == 0) mainSourcePath_ = name;
}

// An index past the end is treated like an empty slot, with cookie 0.
ComPtr<IPattern> CThreadParam::GetPattern(int index) {
  DWORD cookie = 0;
  {
    const FieldLock held(*this);
    const std::vector<DWORD>& cookies = index >= 0 ? sourceCookies_ : destinationCookies_;
    const std::size_t pos = index >= 0 ? std::size_t(index) : std::size_t(-(index + 1));
    if (pos < cookies.size()) cookie = cookies[pos];
  }
  return fetchFromGit<IPattern>(cookie);
}

// Counts slots, not designs: after setting only index 0 the result is 5. Callers must expect empty
// ones.
int CThreadParam::sourcePatternCount() {
  const FieldLock held(*this);
  return static_cast<int>(sourceCookies_.size());
}

// The field is 0 while the old cookie is revoked and the new one made, so a reader in between
// finds no command list rather than a revoked cookie.
void CThreadParam::SetPatternCmds(IPatternCmds* cmds) {
  DWORD old = 0;
  {
    const FieldLock held(*this);
    old = std::exchange(cmdsCookie_, 0);
  }
  revokeFromGit(old);
  const DWORD cookie = registerInGit(cmds);
  const FieldLock held(*this);
  cmdsCookie_ = cookie;
}

ComPtr<IPatternCmds> CThreadParam::GetPatternCmds() {
  DWORD cookie = 0;
  {
    const FieldLock held(*this);
    cookie = cmdsCookie_;
  }
  return fetchFromGit<IPatternCmds>(cookie);
}

// Swaps the cookie in the same three steps as SetPatternCmds.
void CThreadParam::SetView(IVeyraView* view) {
  DWORD old = 0;
  {
    const FieldLock held(*this);
    old = std::exchange(viewCookie_, 0);
  }
  revokeFromGit(old);
  const DWORD cookie = registerInGit(view);
  const FieldLock held(*this);
  viewCookie_ = cookie;
}

ComPtr<IVeyraView> CThreadParam::GetView() {
  DWORD cookie = 0;
  {
    const FieldLock held(*this);
    cookie = viewCookie_;
  }
  return fetchFromGit<IVeyraView>(cookie);
}

void CThreadParam::SetWorkerPlugIn(IVeyraCommand* plugIn) {
  const DWORD cookie = registerInGit(plugIn);
  const FieldLock held(*this);
  workerCookie_ = cookie;
}

ComPtr<IVeyraCommand> CThreadParam::GetWorkerPlugIn() {
  DWORD cookie = 0;
  {
    const FieldLock held(*this);
    cookie = workerCookie_;
  }
  return fetchFromGit<IVeyraCommand>(cookie);
}

// The cookie is taken out under the lock, so a second call finds 0 and cannot revoke it twice.
void CThreadParam::RevokeWorkerPlugIn() {
  DWORD old = 0;
  {
    const FieldLock held(*this);
    old = std::exchange(workerCookie_, 0);
  }
  revokeFromGit(old);
}

// Sets up both directions: the record observes the sink to learn of its end, and the sink observes
// the record. Null is ignored, so it does not remove a sink set earlier.
void CThreadParam::SetTerminationSink(IObserverSink* sink) {
  if (!sink) return;
  AddObserverTo(sink, 1);
  VEYRA_CHECK(AddObserver(sink), static_cast<IObserving*>(this));
  const DWORD cookie = registerInGit(sink);
  const FieldLock held(*this);
  sinkCookie_ = cookie;
}

void CThreadParam::Abort() {
  {
    const FieldLock held(*this);
    abort_ = true;
    ComPtr<IProgress> progress;
    DllGetFenwarp(progress.ReleaseAndGetAddressOf());
    if (progress) progress->StopRunning(GetCmdID());
  }
  // Done after the lock is released, because it calls into the view, which could call back into
  // this record.
  if (const ComPtr<IVeyraView> view = GetView()) view->InformPreview(PreviewInform_Stop, 0, PreviewMode_None, 0);
}

// More than a query: once an abort was asked for, each call also sets the state to
// JobState_AbortSeen, which shows that the worker side has noticed it.
bool CThreadParam::IsAborted() {
  const FieldLock held(*this);
  if (abort_) SetState(JobState_AbortSeen);
  return abort_;
}

// Leaves the work by an exception if an abort is pending. The line is the caller's, so the error
// points to the place of the check.
void CThreadParam::checkAbort(int line) {
  if (IsAborted()) throw CVeyraException(err::JobAborted, "ThreadParam", line);
}

// Takes either all source cookies or just that of the main source, slot 0. Taken slots are set to
// 0 but the list keeps its length, so indices stay valid.
std::vector<DWORD> CThreadParam::takeSources(bool all) {
  const FieldLock held(*this);
  std::vector<DWORD> taken;
  for (std::size_t i = 0; i < sourceCookies_.size() && (all || i == 0); ++i)
    taken.push_back(std::exchange(sourceCookies_[i], 0));
  return taken;
}

// Fields are swapped out under the lock and dealt with outside it. What was taken is no longer in
// the record, so a repeated call, such as the destructor's, finds it gone.
void CThreadParam::ReleaseRegistrations() {
  const bool preview = jobKind() == JobKind_Preview;
  for (DWORD cookie : takeSources(preview)) {
    if (cookie == 0) continue;
    // The design is fetched first and the cookie revoked next; the local reference keeps the
    // design usable for removing the observer.
    ComPtr<IPattern> pattern = fetchFromGit<IPattern>(cookie);
    revokeFromGit(cookie);
    if (!pattern) continue;
    ComPtr<IObserving> observing;
    if (SUCCEEDED(queryInterface(pattern.Get(), observing.ReleaseAndGetAddressOf())) && observing)
      observing->TryRemoveObserver(sink());
  }
  std::shared_ptr<PreviewCopies> copies;
  {
    const FieldLock held(*this);
    copies = std::exchange(previewCopies_, nullptr);
  }
  copies.reset();  // ends the copies unless their record still shows them
  std::vector<DWORD> destinations;
  {
    const FieldLock held(*this);
    destinations = std::exchange(destinationCookies_, {});
  }
  for (DWORD cookie : destinations) {
    if (cookie == 0) continue;
    ComPtr<IPattern> pattern = fetchFromGit<IPattern>(cookie);
    revokeFromGit(cookie);
    if (!pattern) continue;
    // Previews close their result with 0, other jobs with 1. If that fails, the design is closed
    // with 0, its file deleted and the design ended before the error is made.
    if (FAILED(pattern->CloseFile(preview ? 0 : 1))) {
      // This result picks the reported code: its own if this close fails as well, E_FAIL if it
      // succeeds.
      const HRESULT closed = pattern->CloseFile(0);
      QString name;
      pattern->GetName(&name);
      try {
        CFileArchiver::DeleteFileW(name);
      } catch (const std::exception&) {
        // the design's file may never have been written
      }
      destroyPattern(pattern);
      MakeException(FAILED(closed) ? closed : E_FAIL, nullptr, "ThreadParam", __LINE__);
    }
    destroyPattern(pattern);
  }
  DWORD worker = 0, view = 0, cmds = 0, sinkCookie = 0;
  {
    const FieldLock held(*this);
    worker = std::exchange(workerCookie_, 0);
    view = std::exchange(viewCookie_, 0);
    cmds = std::exchange(cmdsCookie_, 0);
    sinkCookie = std::exchange(sinkCookie_, 0);
  }
  revokeFromGit(worker);
  revokeFromGit(view);
  revokeFromGit(cmds);
  if (sinkCookie != 0) {
    // Fetched while the cookie is still valid, to end the observation that SetTerminationSink
    // began.
    const ComPtr<IObserverSink> s = fetchFromGit<IObserverSink>(sinkCookie);
    if (s) RemoveObserverFrom(s.Get(), 1);
    revokeFromGit(sinkCookie);
  }
}

// The block still belongs to the record; the caller must not free it.
HGLOBAL CThreadParam::globalMemory() {
  const FieldLock held(*this);
  return globalMemory_;
}
// Takes ownership of the block and frees the one held before; null just frees. Setting the same
// handle again must not free it, hence the comparison.
void CThreadParam::setGlobalMemory(HGLOBAL block) {
  HGLOBAL old = nullptr;
  {
    const FieldLock held(*this);
    old = std::exchange(globalMemory_, block);
  }
  if (old && old != block) GlobalFree(old);
}

int CThreadParam::connection() {
  const FieldLock held(*this);
  return connection_;
}
void CThreadParam::setConnection(int c) {
  const FieldLock held(*this);
  connection_ = c;
}
// A plain pointer without a reference: the record does not keep the other one alive.
CCommandParam* CThreadParam::dependency() {
  const FieldLock held(*this);
  return dependency_;
}
void CThreadParam::setDependency(CCommandParam* p) {
  const FieldLock held(*this);
  dependency_ = p;
}
// Not owned either, like the dependency.
CThreadParam* CThreadParam::previousPreview() {
  const FieldLock held(*this);
  return previousPreview_;
}
void CThreadParam::setPreviousPreview(CThreadParam* p) {
  const FieldLock held(*this);
  previousPreview_ = p;
}
bool CThreadParam::threadSafe() {
  const FieldLock held(*this);
  return threadSafe_;
}
void CThreadParam::setThreadSafe(bool on) {
  const FieldLock held(*this);
  threadSafe_ = on;
}
bool CThreadParam::foreground() {
  const FieldLock held(*this);
  return foreground_;
}
void CThreadParam::setForeground(bool on) {
  const FieldLock held(*this);
  foreground_ = on;
}
bool CThreadParam::rollback() {
  const FieldLock held(*this);
  return rollback_;
}
void CThreadParam::setRollback(bool on) {
  const FieldLock held(*this);
  rollback_ = on;
}
_EJobKind CThreadParam::jobKind() {
  const FieldLock held(*this);
  return jobKind_;
}
void CThreadParam::setJobKind(_EJobKind kind) {
  const FieldLock held(*this);
  jobKind_ = kind;
}
// Returns a reference of its own, so the archive stays alive for the caller even if another one is
// set meanwhile.
ComPtr<CBinFileArchiver> CThreadParam::parameterArchive() {
  const FieldLock held(*this);
  return parameterArchive_;
}
void CThreadParam::setParameterArchive(ComPtr<CBinFileArchiver> a) {
  const FieldLock held(*this);
  parameterArchive_ = std::move(a);
}
// Copied as a whole under one lock, so the caller never sees values from two different settings
// mixed.
PreviewValues CThreadParam::previewValues() {
  const FieldLock held(*this);
  return preview_;
}
void CThreadParam::setPreviewValues(const PreviewValues& v) {
  const FieldLock held(*this);
  preview_ = v;
}
// Shares the copies until ReleaseRegistrations drops this share; they end with the last holder.
void CThreadParam::keepPreviewCopies(std::shared_ptr<PreviewCopies> copies) {
  const FieldLock held(*this);
  previewCopies_ = std::move(copies);
}
QString CThreadParam::mainSourcePath() {
  const FieldLock held(*this);
  return mainSourcePath_;
}
void CThreadParam::clearMainSourcePath() {
  const FieldLock held(*this);
  mainSourcePath_ = QString();
}
_EUndoMode CThreadParam::undoMode() {
  const FieldLock held(*this);
  return undoMode_;
}
void CThreadParam::setUndoMode(_EUndoMode mode) {
  const FieldLock held(*this);
  undoMode_ = mode;
}

// Reacts only to the end of a source design or of the termination sink, and ignores the event if
// the guard does not let the call in.
HRESULT CThreadParam::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char*, int) {
  if (u_eReason != ObserverEvent_Destroy) return S_OK;
  const InformedActionGuard guard(*this);
  if (!guard.entered()) return S_OK;
  return comGuard(*this, "ThreadParam", __LINE__, [&] {
    // Includes empty slots. The source list never shrinks, so the indices stay valid although the
    // lock is released between the steps.
    const int count = sourcePatternCount();
    for (int i = 0; i < count; ++i) {
      DWORD cookie = 0;
      {
        const FieldLock held(*this);
        cookie = sourceCookies_[std::size_t(i)];
      }
      const ComPtr<IPattern> pattern = fetchFromGit<IPattern>(cookie);
      // The sender is known only by its observer id, so each design still registered is compared
      // with it.
      if (!pattern || !IsSameObserver(u_ulInfoSource, pattern.Get())) continue;
      RemoveObserverFrom(pattern.Get(), 1);
      {
        const FieldLock held(*this);
        // Emptied before the observers are informed, so one that asks for this design in reply no
        // longer gets it.
        sourceCookies_[std::size_t(i)] = 0;
      }
      VEYRA_CHECK(InformObservers(ObserverEvent_Destroy, nullptr, 0), static_cast<IObserving*>(this));
      revokeFromGit(cookie);
      // One event has one sender, so the sink need not be looked at once a design matched.
      return;
    }
    DWORD sinkCookie = 0;
    {
      const FieldLock held(*this);
      sinkCookie = sinkCookie_;
    }
    const ComPtr<IObserverSink> s = fetchFromGit<IObserverSink>(sinkCookie);
    if (s && IsSameObserver(u_ulInfoSource, s.Get())) {
      // Takes back both directions that SetTerminationSink set up: the record's observation here,
      // the sink's own at the end. The record's observers are not told of this.
      RemoveObserverFrom(s.Get(), 1);
      {
        const FieldLock held(*this);
        sinkCookie_ = 0;
      }
      revokeFromGit(sinkCookie);
      RemoveObserver(s.Get());
    }
  });
}

}  // namespace veyra::commands
