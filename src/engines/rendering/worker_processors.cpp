#include "engines/rendering/worker_processors_p.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace veyra::rendering {

namespace {

// Whether some cache of cpu is named as shared with another processor.
bool sharesACache(int cpu) {
  for (int index = 0; index < 8; ++index) {
    std::ifstream list("/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cache/index" + std::to_string(index) +
                       "/shared_cpu_list");
    std::string cpus;
    if (!list || !std::getline(list, cpus)) continue;
    if (cpus.find_first_of(",-") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

WorkerProcessors workerProcessors() {
  WorkerProcessors p;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &allowed)) p.cpus.push_back(c);
  if (p.cpus.empty()) {
    for (unsigned c = 0; c < std::max(1u, std::thread::hardware_concurrency()); ++c)
      p.cpus.push_back(static_cast<int>(c));
    return p;
  }
  p.bind = p.cpus.size() > 1 && !sharesACache(p.cpus.front());
  // Bound, the threads would take every processor from the calling thread, which shows each
  // tile as it comes: the first is left to it where enough others remain.
  if (p.bind && p.cpus.size() > 2) p.cpus.erase(p.cpus.begin());
  return p;
}

void bindToProcessor(std::thread& t, int cpu) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  pthread_setaffinity_np(t.native_handle(), sizeof one, &one);
}

}  // namespace veyra::rendering
