/*
 * Starts command jobs through the command manager and waits for their ends while the event loop
 * keeps running. InformedAction() queues each end under lock_, on whatever thread it is called,
 * and waitForJobEnd() collects it by polling take() from a timer on its own thread. Ends are
 * matched by command id, so one sink can serve several jobs.
 */
#include "app/shell/jobs/job_end.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "app/shell/error_numbers.h"
#include "app/shell/jobs/termination_signal.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/class_table.h"

namespace veyra::app {

HRESULT JobEndSink::InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) {
  // Other events and records too short to read are answered with S_OK and ignored.
  if (event != ObserverEvent_ThreadTerminated || !data || size < int(sizeof(_ThreadTerminatedRecord))) return S_OK;
  const auto* record = reinterpret_cast<const _ThreadTerminatedRecord*>(data);
  JobEnd end{record->uiCmdID, record->boError != 0, record->pbstrDstPath ? *record->pbstrDstPath : QString()};
  // The end is built, its path copied, before the lock is taken, so the lock covers the push
  // alone.
  std::lock_guard g(lock_);
  ends_.push_back(std::move(end));
  return S_OK;
}

bool JobEndSink::take(unsigned int cmdId, JobEnd* end) {
  std::lock_guard g(lock_);
  for (auto it = ends_.begin(); it != ends_.end(); ++it) {
    // Ends of other jobs stay queued for their own callers.
    if (it->cmdId != cmdId) continue;
    *end = std::move(*it);
    ends_.erase(it);
    return true;
  }
  return false;
}

StartedJob startCommandJob(IModuleMgr* modules, REFCLSID clsid, int moduleIndex, int moduleNr, IPattern* design,
                           void* parameter, IObserverSink* sink) {
  constexpr int kStartProgrammatic = 6;
  VEYRA_REQUIRE_IN(modules);
  ComPtr<IVeyraCommand> command;
  VEYRA_CHECK(createInstance<IVeyraCommand>(clsid, command.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(command);
  int connection = -1;
  VEYRA_CHECK(modules->ConnectPlugIn(command.Get(), &connection), modules);
  StartedJob job;
  VEYRA_CHECK(modules->GetCommandMgr(job.commands.ReleaseAndGetAddressOf()), modules);
  VEYRA_REQUIRE_IN(job.commands);
  int cmdId = -1;
  VEYRA_CHECK(job.commands->StartCommand(command.Get(), moduleIndex, connection, moduleNr, design, nullptr,
                                         kStartProgrammatic, parameter, sink, CmdMode_Background, &cmdId),
              job.commands.Get());
  // cmdId starts at -1, so a start that reports success without giving an id is caught here,
  // before the cast to unsigned.
  if (cmdId < 0) VEYRA_THROW(err::JobNotStarted);
  job.cmdId = static_cast<unsigned int>(cmdId);
  return job;
}

JobEnd waitForJobEnd(IAdminCmdMgr* commands, unsigned int cmdId, JobEndSink& sink, _QVComError* error,
                     const std::function<void()>& tick) {
  VEYRA_REQUIRE_IN(commands);
  JobEnd end;
  // The end may already be queued when the wait begins; if the job has also stopped running, the
  // loop is never entered.
  bool arrived = sink.take(cmdId, &end);
  QEventLoop loop;
  // The worker is gone only after its end was delivered: the end alone does not let go of
  // the design, so the wait goes on while the command manager still runs the job.
  QTimer poll;
  poll.setInterval(2);
  QElapsedTimer sinceTick;
  sinceTick.start();
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (tick && sinceTick.elapsed() >= 50) {
      tick();
      // Restarted after tick() returns, so a slow tick is still followed by a full 50 ms.
      sinceTick.restart();
    }
    if (!arrived) arrived = sink.take(cmdId, &end);
    if ((arrived && !commands->IsJobRunning(cmdId)) || terminationSignal() != 0) loop.quit();
  });
  poll.start();
  while (!(arrived && !commands->IsJobRunning(cmdId)) && terminationSignal() == 0) loop.exec();
  if (!arrived) {
    // The job cannot be left running behind a program that ends: it ends aborted.
    VEYRA_CHECK(commands->EndAllJobs(), commands);
    VEYRA_THROW(err::JobAborted);
  }
  if (error) {
    *error = {};
    // The record is cleared first, so a job that succeeded reports no old error. A failure to
    // fetch it is ignored, and the end is still returned.
    if (end.failed) (void)commands->GetJobError(cmdId, error);
  }
  return end;
}

}  // namespace veyra::app
