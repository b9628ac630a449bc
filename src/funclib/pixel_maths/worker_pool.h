#pragma once
// The process-wide pool of permanently running worker threads. A caller puts a job into
// a thread record, names the event record to signal when it is done, sets the thread's
// start event and waits on the done events of the threads it used.
#include "platform/event.h"

namespace veyra::pixel_maths {

// Any object whose first virtual operation performs the job; the pool never deletes it.
struct ISynchJob {
  virtual void Run() = 0;

 protected:
  ~ISynchJob() = default;
};

struct SynchEvent {
  int ok = 0;                      // 1 when the event exists
  veyra::Event* handle = nullptr;  // automatic reset, initially not set
};

struct SynchThread {
  int ok = 0;                     // 1 after creation and after every finished job
  veyra::Event* start = nullptr;  // automatic reset, initially not set
  SynchEvent* done = nullptr;
  ISynchJob* job = nullptr;
};

struct SynchStruct {
  int reserved = 0;
  int extraThreads = 8;
  SynchThread* threads = nullptr;  // processors + extraThreads records
  int processors = 0;              // processors this process may run on
  SynchEvent* events = nullptr;    // processors + 15 records
  int eventCount = 0;
};

// The pool, created on the first call (from any thread) for the processors of the
// process's affinity mask; none on a single processor. It lives as long as the process.
SynchStruct* GetSynchStruct();

// Builds a pool for the given processor count; GetSynchStruct's own constructor.
SynchStruct* CreateSynchStruct(int processors);

}  // namespace veyra::pixel_maths
