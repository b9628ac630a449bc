#pragma once
// The processors the tile threads run on: those the process may use (a CPU set or taskset
// narrows them), and whether each thread is bound to one of its own (then, of three or more,
// all but the first, which is left to the calling thread). The scheduler places a
// woken thread on an idle processor only among those it knows to share a cache with the
// waker's; where the system names no shared caches (virtual machines often do not), it queues
// the thread behind a busy one, and a view's last tiles began milliseconds late.
#include <thread>
#include <vector>

namespace veyra::rendering {

struct WorkerProcessors {
  std::vector<int> cpus;  // at least one
  bool bind = false;
};

WorkerProcessors workerProcessors();
// Binds t to processor cpu; a refusal leaves it free.
void bindToProcessor(std::thread& t, int cpu);

}  // namespace veyra::rendering
