#pragma once
// The parameter block of one sub-thread of a filter run, and the barrier it passes with
// the others: sub-thread 0 (the leader) waits until every follower is ready, does the
// step's work, then starts them. The events belong to the plug-in base that runs the
// filter; the shared state belongs to block 0.
#include <memory>
#include <span>
#include <vector>

#include "framework/interfaces/veyra_command.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/event.h"
#include "plugins/base/filter/filter_shared_state.h"

namespace veyra {

class CFilterThreadPara {
 public:
  CFilterThreadPara() = default;
  virtual ~CFilterThreadPara();
  CFilterThreadPara(const CFilterThreadPara&) = delete;
  CFilterThreadPara& operator=(const CFilterThreadPara&) = delete;

  // Block 0 makes the shared state at the first call (n sub-threads); every block answers
  // the pointer it holds.
  virtual CFilterSharedState* GetSharedState();
  // Hands this block block 0's shared state.
  void ShareStateOf(CFilterThreadPara& first);

  // The plug-in's IVeyraCommand from the interface table; null without a cookie.
  ComPtr<IVeyraCommand> GetCommand() const;
  // Registers the command for this block (revoked when the block goes).
  void RegisterCommand(IVeyraCommand* command);

  // Leader: starts the followers, then throws 4579 when the run is aborted.
  void ReleaseSubThreads();
  // Leader: waits until every follower is ready (4573 when a wait fails, 4579 after an
  // abort), then resets their ready events. Returns at once with fewer than two sub-threads.
  void WaitForSubThreads();
  // Follower: tells the leader it is ready. Nothing for sub-thread 0.
  void SignalReady();
  // Follower: waits to be started (4573, 4579 as above), then resets its start event.
  void WaitForStart();
  // The barrier of a step: the leader's work runs while every follower waits.
  template <class LeaderWork>
  void Barrier(LeaderWork&& work) {
    if (m_uiSubThread == 0) {
      WaitForSubThreads();
      work();
      ReleaseSubThreads();
    } else {
      SignalReady();
      WaitForStart();
    }
  }
  // Sets this sub-thread's finished event; AbortAll(4573) when there is none.
  void FinishThread();
  // Keeps e as this block's failure, sets the abort flag and wakes every waiter at a barrier
  // and on this block's extra events.
  void AbortAll(const CVeyraException& e);

  // Progress of this sub-thread; nothing without a published progress manager.
  void SetProgressFrame(unsigned int start, unsigned int end);
  void UpdateProgress(unsigned int value);

  // The failure this sub-thread ended with, or null.
  const CVeyraException* StoredFailure() const { return failure_.get(); }

  // Fields the launcher fills.
  char m_boAbortRequest = 0;  // set by the progress manager when the user cancels
  unsigned int m_uiCmdID = 0xFFFFFFFFu;
  Event* m_pFinished = nullptr;
  std::span<Event* const> m_StartEvents;  // of sub-threads 1 .. n-1
  std::span<Event* const> m_ReadyEvents;  // of sub-threads 1 .. n-1
  std::vector<Event*> m_ExtraEvents;      // set by AbortAll as well; the events are the plug-in's
  short m_shPackage = -1;                 // -1: the design's current package
  char m_boAllPackagesWithBkg = 0;        // all packages, the background structure's included
  char m_boPackagesToLast = 0;            // packages 0 .. m_usLastPackage
  unsigned short m_usLastPackage = 0;
  char m_boTempModel = 0;
  char m_boWriteBack = 0;
  char m_boSwapPixmapType = 0;
  char m_boSingleThread = 0;  // the procedure runs on the launcher's thread
  char m_boPreview = 0;
  unsigned int m_uiSubThreads = 1;
  unsigned int m_uiSubThread = 0;
  unsigned int m_uiTurns = 1;
  unsigned int m_uiLineWidth = 0;

 protected:
  virtual std::unique_ptr<CFilterSharedState> MakeSharedState(unsigned int subThreads);

 private:
  std::unique_ptr<CFilterSharedState> owned_;
  CFilterSharedState* shared_ = nullptr;
  std::unique_ptr<CVeyraException> failure_;
  DWORD cookie_ = 0;
};

class CFilterNoOverlapThreadPara final : public CFilterThreadPara {
 public:
  CFilterNoOverlapSharedState* GetNoOverlapState() {
    return static_cast<CFilterNoOverlapSharedState*>(GetSharedState());
  }

 protected:
  std::unique_ptr<CFilterSharedState> MakeSharedState(unsigned int subThreads) override;
};

}  // namespace veyra
