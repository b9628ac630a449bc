// The processors the tile threads run on are those the calling thread may use: a CPU set or a
// taskset that narrows them gives a thread for each of its processors (bound threads leave one
// of three or more to the calling thread), never one for a processor it leaves out.
#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

#include "engines/rendering/worker_processors_p.h"

namespace {

using veyra::rendering::workerProcessors;

std::vector<int> allowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

TEST(WorkerProcessors, AreTheProcessorsTheThreadMayUse) {
  const std::vector<int> all = allowedCpus();
  ASSERT_FALSE(all.empty());
  // Bound to processors of their own, the threads leave the first of three or more.
  const auto every = workerProcessors();
  EXPECT_EQ(every.cpus, every.bind && all.size() > 2 ? std::vector<int>(all.begin() + 1, all.end()) : all);
  // Narrowed to its last processor (or its last two), as a taskset narrows a process.
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const std::vector<int> narrowed(all.end() - std::min<std::ptrdiff_t>(2, std::ssize(all)), all.end());
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int c : narrowed) CPU_SET(c, &set);
  ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
  const auto p = workerProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(p.cpus, narrowed);
  if (narrowed.size() == 1) {
    EXPECT_FALSE(p.bind) << "one processor leaves nothing to spread over";
  }
}

}  // namespace
