/*
 * Lets the sub-threads of a run meet at barriers and stop together. At a step the followers set
 * their ready events and wait; the leader waits for those, works, and sets the start events.
 * AbortAll breaks this up by raising the shared flag and setting the events, and a woken
 * sub-thread finds the flag and throws AbortedByOther. ShareStateOf must have been called before a
 * barrier, since the waits read the shared state directly.
 */
#include "filter_thread_para.h"

#include "framework/interfaces/progress.h"
#include "platform/global_interface_table.h"
#include "platform/log_hook.h"
#include "plugins/base/filter/error_numbers.h"
#include "plugins/base/plugin_services.h"

namespace veyra {

CFilterThreadPara::~CFilterThreadPara() {
  if (cookie_ != 0 && FAILED(globalInterfaceTable()->RevokeInterfaceFromGlobal(cookie_)))
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: The filter command's interface table entry was already gone."));
}

CFilterSharedState* CFilterThreadPara::GetSharedState() {
  // Just block 0 creates the state, so its m_uiSubThreads must be set before the first call;
  // another block answers null until ShareStateOf.
  if (!shared_ && m_uiSubThread == 0) {
    owned_ = MakeSharedState(m_uiSubThreads);
    shared_ = owned_.get();
  }
  return shared_;
}

std::unique_ptr<CFilterSharedState> CFilterThreadPara::MakeSharedState(unsigned int subThreads) {
  return std::make_unique<CFilterSharedState>(subThreads);
}

std::unique_ptr<CFilterSharedState> CFilterNoOverlapThreadPara::MakeSharedState(unsigned int subThreads) {
  return std::make_unique<CFilterNoOverlapSharedState>(subThreads);
}

void CFilterThreadPara::ShareStateOf(CFilterThreadPara& first) { shared_ = first.GetSharedState(); }

ComPtr<IVeyraCommand> CFilterThreadPara::GetCommand() const {
  ComPtr<IVeyraCommand> command;
  if (cookie_ == 0) return command;
  const HRESULT hr = globalInterfaceTable()->GetInterfaceFromGlobal(
      cookie_, iid_of<IVeyraCommand>(), reinterpret_cast<void**>(command.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return command;
}

void CFilterThreadPara::RegisterCommand(IVeyraCommand* command) {
  VEYRA_REQUIRE_IN(command);
  DWORD cookie = 0;
  const HRESULT hr = globalInterfaceTable()->RegisterInterfaceInGlobal(command, iid_of<IVeyraCommand>(), &cookie);
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // Kept only after success, so the destructor does not revoke an entry that was never registered.
  cookie_ = cookie;
}

void CFilterThreadPara::ReleaseSubThreads() {
  for (Event* start : m_StartEvents) start->set();
  if (shared_->IsAborted()) VEYRA_THROW(filter::err::AbortedByOther);
}

void CFilterThreadPara::WaitForSubThreads() {
  if (m_uiSubThreads < 2) return;
  // Manual-reset events stay set until reset: waiting for each in turn waits for all.
  for (Event* ready : m_ReadyEvents)
    if (!ready->wait(INFINITE)) VEYRA_THROW(filter::err::WaitFailed);
  // Tested after the waits, since an abort sets these same events and being woken does not prove
  // that the followers are ready.
  if (shared_->IsAborted()) VEYRA_THROW(filter::err::AbortedByOther);
  for (Event* ready : m_ReadyEvents) ready->reset();
}

void CFilterThreadPara::SignalReady() {
  if (m_uiSubThread == 0) return;
  // Sub-thread 1 uses entry 0, as the leader has no ready or start event of its own.
  m_ReadyEvents[m_uiSubThread - 1]->set();
}

void CFilterThreadPara::WaitForStart() {
  if (m_uiSubThread == 0) return;
  Event* start = m_StartEvents[m_uiSubThread - 1];
  if (!start->wait(INFINITE)) VEYRA_THROW(filter::err::WaitFailed);
  if (shared_->IsAborted()) VEYRA_THROW(filter::err::AbortedByOther);
  start->reset();
}

void CFilterThreadPara::FinishThread() {
  if (m_pFinished) {
    m_pFinished->set();
    return;
  }
  AbortAll(CVeyraException(filter::err::WaitFailed, VEYRA_SOURCE_FILE, __LINE__));
}

void CFilterThreadPara::AbortAll(const CVeyraException& e) {
  // The first failure stays: a block that has already stored its error keeps it if AbortAll runs
  // again.
  if (!failure_) failure_ = std::make_unique<CVeyraException>(e);
  // The flag goes up before the events are set, so a waiter woken by them sees the abort and does
  // not take it for a normal start.
  if (shared_) shared_->Abort();
  for (Event* ready : m_ReadyEvents) ready->set();
  for (Event* start : m_StartEvents) start->set();
  for (Event* extra : m_ExtraEvents) extra->set();
}

void CFilterThreadPara::SetProgressFrame(unsigned int start, unsigned int end) {
  const ComPtr<IProgress> progress = plugin::progressManager();
  if (progress) VEYRA_CHECK(progress->SetProgressFrame(m_uiCmdID, m_uiSubThread, start, end), progress.Get());
}

void CFilterThreadPara::UpdateProgress(unsigned int value) {
  const ComPtr<IProgress> progress = plugin::progressManager();
  if (progress)
    VEYRA_CHECK(progress->UpdateProgress(m_uiCmdID, m_uiSubThread, value, QString(), &m_boAbortRequest),
                progress.Get());
}

}  // namespace veyra
