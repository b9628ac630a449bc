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
#include "platform/com_ptr.h"
#include "platform/guid.h"

struct IAdminCmdMgr;
struct IModuleMgr;
struct IObserverSink;
struct IPattern;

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

// A command job the command manager started.
struct StartedJob {
  ComPtr<IAdminCmdMgr> commands;
  unsigned int cmdId = 0;
};

// Creates and connects the command of class clsid and starts it on design as a programmatic
// job (start mode 6) under its module index and number, with parameter; its end goes to sink.
// Throws the managers' failures, 5124 when no job was started.
StartedJob startCommandJob(IModuleMgr* modules, REFCLSID clsid, int moduleIndex, int moduleNr, IPattern* design,
                           void* parameter, IObserverSink* sink);

// Runs the event loop until the job's end arrived and the command manager no longer runs
// it, and gives the end with the job's error record; tick, when given, is called about every
// 50 ms meanwhile. A termination signal aborts the job first and throws 5120; the command
// manager's own failures are thrown.
JobEnd waitForJobEnd(IAdminCmdMgr* commands, unsigned int cmdId, JobEndSink& sink, _QVComError* error,
                     const std::function<void()>& tick = {});

}  // namespace veyra::app
