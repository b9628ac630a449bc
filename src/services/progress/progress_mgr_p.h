#pragma once
// The progress manager: the entries of the running commands, their stop requests and the
// status texts of the progress displays. Observers are told of every change; the
// notifications are made without the entry lock held, so a display may read back at once.
#include <ctime>
#include <mutex>
#include <vector>

#include "framework/interfaces/progress.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "progress_entry_p.h"

namespace veyra::progress {

class CProgressBarMgr
    : public ComObject<CProgressBarMgr, IProgress, IQueryProgress, CQVErrorImpl, CObserverImpl<CProgressBarMgr>> {
 public:
  using Clock = std::time_t (*)();
  // clock gives the calendar time in seconds (the system clock by default).
  explicit CProgressBarMgr(Clock clock = nullptr);

  HRESULT InitProgress(unsigned int u_uiCmdID, unsigned int u_uiNrOfSubThreads, const QString& u_bstrName,
                       char u_boDisplayAsJob, char u_boDisplaySlowest) override;
  HRESULT UpdateProgress(unsigned int u_uiCmdID, unsigned int u_uiSubThreadNr, unsigned int u_uiProgressValue,
                         const QString& u_bstrProgressMsg, char* u_pboAbort) override;
  HRESULT AutoProgressing(unsigned int u_uiCmdID, unsigned short u_usMinutes) override;
  HRESULT EndProgress(unsigned int u_uiCmdID, char u_boError) override;
  HRESULT SetProgressFrame(unsigned int u_uiCmdID, unsigned int u_uiSubThreadNr, unsigned int u_uiStartProgressValue,
                           unsigned int u_uiEndProgressValue) override;
  HRESULT StopRunning(unsigned int u_uiCmdID) override;
  HRESULT SetNrOfSubThreads(unsigned int u_uiCmdID, unsigned int u_uiNrOfSubThreads, char u_boDisplaySlowest) override;
  HRESULT IsUpdaterAborting(unsigned int u_uiCmdID, char* u_pboAborting) override;
  HRESULT InitProgressForView(unsigned int u_uiCmdID, unsigned int u_uiNrOfSubThreads, const QString& u_bstrName,
                              char u_boDisplayAsJob, char u_boDisplaySlowest, IUnknown* u_pView) override;

  HRESULT GetProgressStatus(unsigned int u_uiIndex, unsigned int* u_puiNrOfSubThreads,
                            unsigned int** u_uippProgressValues, QString* u_pbstrTimeRemaining, QString* u_pbstrName,
                            char* u_pboRunning, char* u_pboDisplaySlowest) override;
  HRESULT AbortProgress(unsigned int u_uiIndex) override;
  HRESULT GetNrOfProgresses(unsigned int* u_puiNrOfProgresses) override;
  HRESULT DisableProgressRemoving() override;
  HRESULT EnableProgressRemoving() override;
  HRESULT GetProgressIndex(IUnknown* u_pIView, int* u_pinIndex) override;
  HRESULT GetBackgroundStatus(_EBackgroundStatus* u_peBgStatus) override;
  HRESULT IsBackgroundJob(unsigned int u_uiIndex, char* u_boBackgroundJob) override;

  // A terminated command thread ends its progress; every other event is ignored.
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

 private:
  // Index of the command's first entry, or -1.
  int findCommand(unsigned int cmdId) const;
  // Informs the observers; a failure throws with the forwarding's record.
  template <class T>
  void inform(_EObserverEvent event, const T& data);
  void endProgress(unsigned int cmdId, bool error);
  void abortProgress(unsigned int index);
  // A stop of the entry at index: an ended entry is dismissed, a running one asked to stop.
  struct Aborted {
    _ProgressTerminationData term{};
    bool dismissed = false;
  };
  Aborted markAborted(unsigned int index);  // under the lock
  void informAborted(const Aborted& a);

  const Clock clock_;
  mutable std::recursive_mutex lock_;
  std::vector<ProgressEntry> entries_;
  bool removingEnabled_ = true;
};

}  // namespace veyra::progress
