#include "funclib/pixel_maths/worker_pool.h"

#include <sched.h>

#include <memory>
#include <system_error>
#include <thread>

namespace veyra::pixel_maths {

namespace {

int affinityProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
  return CPU_COUNT(&set);
}

void workerLoop(SynchThread* record) {
  for (;;) {
    record->start->wait();
    if (record->job) record->job->Run();
    if (record->done && record->done->handle) record->done->handle->set();
    record->ok = 1;
  }
}

}  // namespace

SynchStruct* CreateSynchStruct(int processors) {
  // The records and threads end with the process, as the threads never do.
  auto* pool = new SynchStruct;
  pool->processors = processors;
  if (processors <= 1) return pool;
  const int threadCount = processors + pool->extraThreads;
  pool->threads = new SynchThread[threadCount];
  for (int i = 0; i < threadCount; ++i) {
    SynchThread& t = pool->threads[i];
    // The thread owns its start event once it runs; a thread that cannot start leaves
    // the record without one.
    auto start = std::make_unique<veyra::Event>(veyra::Event::Reset::Auto, false);
    t.start = start.get();
    try {
      std::thread(workerLoop, &t).detach();
      start.release();
      t.ok = 1;
    } catch (const std::system_error&) {
      t.start = nullptr;
      t.ok = 0;
    }
  }
  pool->eventCount = processors + 15;
  pool->events = new SynchEvent[pool->eventCount];
  for (int i = 0; i < pool->eventCount; ++i) {
    pool->events[i].handle = new veyra::Event(veyra::Event::Reset::Auto, false);
    pool->events[i].ok = 1;
  }
  return pool;
}

SynchStruct* GetSynchStruct() {
  static SynchStruct* const pool = CreateSynchStruct(affinityProcessors());
  return pool;
}

}  // namespace veyra::pixel_maths
