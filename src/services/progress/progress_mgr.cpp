#include "progress_mgr_p.h"

#include <QScopeGuard>
#include <cstring>

#include "error_numbers.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/time_registration.h"
#include "framework/interfaces/veyra_view.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "remaining_time_p.h"
#include "services/service_registry/service_registry.h"

namespace veyra::progress {

namespace {
constexpr int kTextPleaseWait = 12;
constexpr unsigned int kNoIndex = ~0u;

std::time_t systemClock() { return std::time(nullptr); }

QString singleText(int n) {
  ComPtr<ITextManager> tm;
  DllGetLexivar(tm.ReleaseAndGetAddressOf(), false);
  QString text;
  if (tm) tm->GetString(n, &text);
  return text;
}

unsigned long observerIdOf(IUnknown* view) {
  ComPtr<IObserverSink> sink;
  const HRESULT hr = queryInterface(view, &sink);
  if (FAILED(hr) || !sink) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, view, VEYRA_SOURCE_FILE, __LINE__);
  unsigned long id = 0;
  VEYRA_CHECK(sink->GetObserverID(&id), sink.Get());
  return id;
}
// The view of a running command, or null when no command manager knows it.
ComPtr<IUnknown> viewOfCommand(unsigned int cmdId) {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  ComPtr<IAdminCmdMgr> cmdMgr;
  if (!modules || FAILED(modules->GetCommandMgr(cmdMgr.ReleaseAndGetAddressOf())) || !cmdMgr) return {};
  ComPtr<IVeyraView> view;
  if (FAILED(cmdMgr->GetViewOfCmd(cmdId, view.ReleaseAndGetAddressOf()))) return {};
  return ComPtr<IUnknown>(static_cast<IUnknown*>(view.Get()));
}

// The published time registration counts the command's module from the start of its progress
// to the end; a command of no module (-1) is not counted. A registration that does not count
// modules (E_NOTIMPL) is passed by.
void tellTimeRegistration(unsigned int cmdId, bool start) {
  ComPtr<ITimeRegistration> registration;
  DllGetTimeReg(registration.ReleaseAndGetAddressOf());
  if (!registration) return;
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  if (!modules) return;
  int moduleNr = -1;
  VEYRA_CHECK(modules->GetModuleNrOfCommand(cmdId, &moduleNr), modules.Get());
  if (moduleNr == -1) return;
  const HRESULT hr = start ? registration->StartModule(moduleNr) : registration->StopModule(moduleNr);
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, registration.Get());
}

}  // namespace

// The observer service is fetched now: a display that registers before the first report is
// registered with it, not dropped for want of a cached service.
CProgressBarMgr::CProgressBarMgr(Clock clock) : ComObject(true), clock_(clock ? clock : &systemClock) {}

template <class T>
void CProgressBarMgr::inform(_EObserverEvent event, const T& data) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &data, sizeof(T));
  VEYRA_CHECK(InformObservers(event, bytes, static_cast<int>(sizeof(T))), static_cast<IProgress*>(this));
}

int CProgressBarMgr::findCommand(unsigned int cmdId) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].cmdId == cmdId) return static_cast<int>(i);
  return -1;
}

HRESULT CProgressBarMgr::InitProgress(unsigned int u_uiCmdID, unsigned int u_uiNrOfSubThreads,
                                      const QString& u_bstrName, char u_boDisplayAsJob, char u_boDisplaySlowest) {
  // No view given: the command's own, so that its window finds the job's progress.
  return InitProgressForView(u_uiCmdID, u_uiNrOfSubThreads, u_bstrName, u_boDisplayAsJob, u_boDisplaySlowest, nullptr);
}

HRESULT CProgressBarMgr::InitProgressForView(unsigned int u_uiCmdID, unsigned int u_uiNrOfSubThreads,
                                             const QString& u_bstrName, char u_boDisplayAsJob, char u_boDisplaySlowest,
                                             IUnknown* u_pView) {
  VEYRA_COM_TRY
  // No view given means the command's own view, which the command manager knows.
  const ComPtr<IUnknown> own = u_pView ? ComPtr<IUnknown>() : viewOfCommand(u_uiCmdID);
  IUnknown* view = u_pView ? u_pView : own.Get();
  const unsigned long viewId = (view && view != kProgressNoView) ? observerIdOf(view) : 0;
  ProgressEntry e;
  e.cmdId = u_uiCmdID;
  e.viewId = viewId;
  e.name = u_bstrName;
  e.startTime = e.lastUpdate = clock_();
  e.set(Flag_DisplayAsJob, u_boDisplayAsJob);
  e.set(Flag_DisplaySlowest, u_boDisplaySlowest);
  e.threads.resize(u_uiNrOfSubThreads);
  _ProgressInitData data{};
  data.boDisplayAsJob = u_boDisplayAsJob;
  {
    std::lock_guard g(lock_);
    entries_.push_back(std::move(e));
    data.inIndex = static_cast<int>(entries_.size()) - 1;
  }
  inform(ObserverEvent_ProgressInitialized, data);
  tellTimeRegistration(u_uiCmdID, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::UpdateProgress(unsigned int u_uiCmdID, unsigned int u_uiSubThreadNr,
                                        unsigned int u_uiProgressValue, const QString& u_bstrProgressMsg,
                                        char* u_pboAbort) {
  VEYRA_COM_TRY
  if (u_pboAbort) *u_pboAbort = 0;
  int index = -1;
  {
    std::lock_guard g(lock_);
    index = findCommand(u_uiCmdID);
    if (index < 0) return S_OK;
    ProgressEntry& e = entries_[index];
    e.lastUpdate = clock_();
    // The value arrives as an unsigned number; a negative one counts as 0.
    const int v = static_cast<int>(u_uiProgressValue);
    if (u_uiSubThreadNr < e.threads.size()) {
      SubThread& t = e.threads[u_uiSubThreadNr];
      t.value = frameValue(t, v);
    }
    if (!u_bstrProgressMsg.isNull()) e.message = u_bstrProgressMsg;
    if (e.has(Flag_StopRequested)) {
      if (u_pboAbort) *u_pboAbort = 1;
      e.set(Flag_StopSeen, true);
    }
  }
  inform(ObserverEvent_ProgressUpdated, index);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::AutoProgressing(unsigned int u_uiCmdID, unsigned short u_usMinutes) {
  VEYRA_COM_TRY
  int index = -1;
  {
    std::lock_guard g(lock_);
    index = findCommand(u_uiCmdID);
    if (index < 0) return S_OK;
    ProgressEntry& e = entries_[index];
    e.autoMinutes = u_usMinutes;
    if (!e.threads.empty()) e.threads[0].value = u_usMinutes;
    e.set(Flag_AutoProgressing, true);
  }
  inform(ObserverEvent_AutoProgressing, index);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::SetNrOfSubThreads(unsigned int u_uiCmdID, unsigned int u_uiNrOfSubThreads,
                                           char u_boDisplaySlowest) {
  VEYRA_COM_TRY
  _ProgressThreadsData data{};
  {
    std::lock_guard g(lock_);
    data.inIndex = findCommand(u_uiCmdID);
    if (data.inIndex < 0) return S_OK;
    ProgressEntry& e = entries_[data.inIndex];
    e.threads.resize(u_uiNrOfSubThreads);
    e.set(Flag_DisplaySlowest, u_boDisplaySlowest);
    data.inNrOfSubThreads = static_cast<int>(u_uiNrOfSubThreads);
  }
  inform(ObserverEvent_ProgressNrOfThreadsChanged, data);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::SetProgressFrame(unsigned int u_uiCmdID, unsigned int u_uiSubThreadNr,
                                          unsigned int u_uiStartProgressValue, unsigned int u_uiEndProgressValue) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  const int index = findCommand(u_uiCmdID);
  if (index < 0 || u_uiSubThreadNr >= entries_[index].threads.size()) return S_OK;
  SubThread& t = entries_[index].threads[u_uiSubThreadNr];
  t.frameStart = static_cast<std::uint16_t>(u_uiStartProgressValue);
  t.frameEnd = static_cast<std::uint16_t>(u_uiEndProgressValue);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::IsUpdaterAborting(unsigned int u_uiCmdID, char* u_pboAborting) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboAborting);
  std::lock_guard g(lock_);
  const int index = findCommand(u_uiCmdID);
  *u_pboAborting = index >= 0 && entries_[index].has(Flag_StopSeen);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::StopRunning(unsigned int u_uiCmdID) {
  VEYRA_COM_TRY
  // Found and marked under one hold of the lock: an entry ended in between would shift the
  // index onto another command.
  Aborted aborted;
  {
    std::lock_guard g(lock_);
    const int index = findCommand(u_uiCmdID);
    if (index < 0) return S_OK;
    aborted = markAborted(static_cast<unsigned int>(index));
  }
  informAborted(aborted);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::EndProgress(unsigned int u_uiCmdID, char u_boError) {
  VEYRA_COM_TRY
  endProgress(u_uiCmdID, u_boError != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CProgressBarMgr::endProgress(unsigned int cmdId, bool error) {
  _ProgressTerminationData term{};
  bool remove = false;
  {
    std::lock_guard g(lock_);
    term.inIndex = findCommand(cmdId);
    if (term.inIndex < 0) return;
    ProgressEntry& e = entries_[term.inIndex];
    if (!error)
      for (SubThread& t : e.threads) t.value = 100;
    remove = (removingEnabled_ && !error) || !e.has(Flag_DisplayAsJob);
    if (!remove) {
      e.set(Flag_Ended, true);
      e.set(Flag_EndedWithError, error);
    }
    term.boStopped = e.has(Flag_StopRequested);
    term.boRemovingEnabled = removingEnabled_;
  }
  // Removes the entry when so decided, found again by its command in case the vector moved.
  auto removeIfDecided = [&] {
    if (!remove) return;
    std::lock_guard g(lock_);
    const int at = findCommand(cmdId);
    if (at >= 0) entries_.erase(entries_.begin() + at);
  };
  {
    // Whether the informs below succeed or fail, the entry goes before anything else.
    const auto removeAfterwards = qScopeGuard(removeIfDecided);
    if (!term.boStopped && error && term.boRemovingEnabled) inform(ObserverEvent_ProgressError, term.inIndex);
    InformObservers(ObserverEvent_ProgressUpdated, reinterpret_cast<unsigned char*>(&term.inIndex), sizeof(int));
    inform(ObserverEvent_ProgressPreTerminated, term);
  }
  inform(ObserverEvent_ProgressTerminated, term);
  tellTimeRegistration(cmdId, false);
}

HRESULT CProgressBarMgr::AbortProgress(unsigned int u_uiIndex) {
  VEYRA_COM_TRY
  abortProgress(u_uiIndex);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CProgressBarMgr::abortProgress(unsigned int index) {
  if (index == kNoIndex) return;
  Aborted aborted;
  {
    std::lock_guard g(lock_);
    aborted = markAborted(index);
  }
  informAborted(aborted);
}

CProgressBarMgr::Aborted CProgressBarMgr::markAborted(unsigned int index) {
  if (index >= entries_.size()) VEYRA_THROW(CVeyraException::Unexpected);
  Aborted a;
  a.term.inIndex = static_cast<int>(index);
  if (entries_[index].has(Flag_Ended)) {
    entries_.erase(entries_.begin() + index);
    a.term.boStopped = 1;
    a.term.boDismissed = 1;
    a.term.boRemovingEnabled = removingEnabled_;
    a.dismissed = true;
  } else {
    entries_[index].set(Flag_StopRequested, true);
  }
  return a;
}

void CProgressBarMgr::informAborted(const Aborted& a) {
  if (a.dismissed)
    inform(ObserverEvent_ProgressTerminated, a.term);
  else
    inform(ObserverEvent_ProgressUpdated, a.term.inIndex);
}

HRESULT CProgressBarMgr::GetProgressStatus(unsigned int u_uiIndex, unsigned int* u_puiNrOfSubThreads,
                                           unsigned int** u_uippProgressValues, QString* u_pbstrTimeRemaining,
                                           QString* u_pbstrName, char* u_pboRunning, char* u_pboDisplaySlowest) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiNrOfSubThreads);
  VEYRA_REQUIRE_OUT(u_uippProgressValues);
  VEYRA_REQUIRE_OUT(u_pbstrTimeRemaining);
  VEYRA_REQUIRE_OUT(u_pbstrName);
  VEYRA_REQUIRE_OUT(u_pboRunning);
  VEYRA_REQUIRE_OUT(u_pboDisplaySlowest);
  std::vector<unsigned int> values;
  int status = 0;
  ProgressEntry e;
  {
    std::lock_guard g(lock_);
    if (u_uiIndex >= entries_.size()) VEYRA_THROW(CVeyraException::Unexpected);
    ProgressEntry& stored = entries_[u_uiIndex];
    if (stored.has(Flag_AutoProgressing)) {
      values.push_back(static_cast<unsigned int>(-static_cast<int>(stored.autoMinutes)));
      stored.remaining = stored.autoMinutes * 60;
    } else {
      for (const SubThread& t : stored.threads) values.push_back(t.value);
      status = advanceEstimate(stored);
    }
    e = stored;
  }
  unsigned int* array = nullptr;
  if (!values.empty()) {
    array = static_cast<unsigned int*>(CoTaskMemAlloc(values.size() * sizeof(unsigned int)));
    if (!array) throw std::bad_alloc();
    std::memcpy(array, values.data(), values.size() * sizeof(unsigned int));
  }
  QString text;
  if (!e.message.isNull())
    text = e.message;
  else if (e.remaining > 0 && !e.has(Flag_Ended))
    text = remainingTimeText(e.remaining, &singleText);
  else
    text = singleText(status ? status : kTextPleaseWait);

  *u_puiNrOfSubThreads = static_cast<unsigned int>(values.size());
  *u_uippProgressValues = array;
  *u_pbstrTimeRemaining = text;
  *u_pbstrName = e.name;
  *u_pboRunning = !e.has(Flag_Ended);
  *u_pboDisplaySlowest = e.has(Flag_DisplaySlowest);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::GetNrOfProgresses(unsigned int* u_puiNrOfProgresses) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiNrOfProgresses);
  std::lock_guard g(lock_);
  *u_puiNrOfProgresses = static_cast<unsigned int>(entries_.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::DisableProgressRemoving() {
  std::lock_guard g(lock_);
  removingEnabled_ = false;
  return S_OK;
}

HRESULT CProgressBarMgr::EnableProgressRemoving() {
  std::lock_guard g(lock_);
  removingEnabled_ = true;
  return S_OK;
}

HRESULT CProgressBarMgr::GetProgressIndex(IUnknown* u_pIView, int* u_pinIndex) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinIndex);
  const unsigned long viewId = u_pIView ? observerIdOf(u_pIView) : 0;
  std::lock_guard g(lock_);
  *u_pinIndex = -1;
  for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i)
    if (entries_[i].viewId == viewId) {
      *u_pinIndex = i;
      break;
    }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::GetBackgroundStatus(_EBackgroundStatus* u_peBgStatus) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peBgStatus);
  std::lock_guard g(lock_);
  *u_peBgStatus = entries_.empty() ? BackgroundStatus_Empty : BackgroundStatus_Ready;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (!it->has(Flag_DisplayAsJob)) continue;
    if (it->has(Flag_Ended) && it->has(Flag_EndedWithError)) {
      *u_peBgStatus = BackgroundStatus_Failure;
      break;
    }
    if (!it->has(Flag_Ended)) {
      *u_peBgStatus = BackgroundStatus_Running;
      break;
    }
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::IsBackgroundJob(unsigned int u_uiIndex, char* u_boBackgroundJob) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_boBackgroundJob);
  std::lock_guard g(lock_);
  if (u_uiIndex >= entries_.size()) VEYRA_THROW(err::IndexOutOfRange);
  *u_boBackgroundJob = entries_[u_uiIndex].has(Flag_DisplayAsJob);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CProgressBarMgr::InformedAction(unsigned long, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                        int u_inDataSize) {
  if (u_eReason != ObserverEvent_ThreadTerminated) return S_OK;
  constexpr int kNeeded = sizeof(unsigned int) + 1;
  if (!u_pvData || u_inDataSize < kNeeded) return S_OK;  // not the command record
  unsigned int cmdId = 0;
  std::memcpy(&cmdId, u_pvData, sizeof cmdId);
  return EndProgress(cmdId, static_cast<char>(u_pvData[sizeof cmdId]));
}

}  // namespace veyra::progress

namespace {
using veyra::progress::CProgressBarMgr;
}
VEYRA_REGISTER_CLASS(CProgressBarMgr, "{26839DA1-3E03-11D4-827D-00508B03223A}", "Fenwarp.ProgressBarMgr.1",
                     "Fenwarp.ProgressBarMgr", "")
