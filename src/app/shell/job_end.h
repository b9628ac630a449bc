#pragma once
// The end of a command job as the application sees it: a sink that queues every
// termination event it is told, on whatever thread (an end that arrives while another is
// handled is kept, not dropped), and a wait from the event loop until the job has ended and
// its worker is gone.
#include <QString>
#include <deque>
#include <functional>
#include <mutex>

#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"

struct IAdminCmdMgr;

namespace veyra::app {

// What the end of one job said; the texts are copies.
struct JobEnd {
  unsigned int cmdId = 0;
  bool failed = false;
  QString resultText;  // the job's destination path
};

class JobEndSink : public ComObject<JobEndSink, CQVErrorImpl, CObserverImpl<JobEndSink>> {
 public:
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;
  // Takes the queued end of the job out; false while it has not arrived.
  bool take(unsigned int cmdId, JobEnd* end);

 private:
  std::mutex lock_;
  std::deque<JobEnd> ends_;
};

// Runs the event loop until the job's end arrived and the command manager no longer runs
// it, and gives the end with the job's error record; tick, when given, is called about every
// 50 ms meanwhile. A termination signal aborts the job first and throws 5120; the command
// manager's own failures are thrown.
JobEnd waitForJobEnd(IAdminCmdMgr* commands, unsigned int cmdId, JobEndSink& sink, _QVComError* error,
                     const std::function<void()>& tick = {});

}  // namespace veyra::app
