// The import's helper threads: every part of a job done once, by a thread of the pool, while
// the caller goes on; a failing part is reported when the caller asks for the job.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "plugins/import/readers/picture/chunk_workers.h"

namespace veyra::import {
namespace {

TEST(ChunkWorkers, EveryPartRunsOnceOnAThreadOfThePool) {
  for (const unsigned helpers : {0u, 1u, 3u, 7u}) {
    ChunkWorkers workers(helpers);
    ASSERT_EQ(workers.helpers(), helpers);
    for (const unsigned parts : {1u, 7u, 300u}) {
      SCOPED_TRACE(testing::Message() << helpers << " helpers, " << parts << " parts");
      std::vector<std::atomic<int>> done(parts);
      std::atomic<bool> threadInRange{true};
      for (int job = 0; job < 3; ++job) {  // jobs one after the other reuse the threads
        workers.start(parts, [&](unsigned thread, unsigned index) {
          if (thread > helpers) threadInRange = false;
          done[index].fetch_add(1);
        });
        workers.finish();
      }
      for (unsigned i = 0; i < parts; ++i) EXPECT_EQ(done[i].load(), 3) << i;
      EXPECT_TRUE(threadInRange);
      workers.finish();  // without a job: nothing
    }
  }
}

TEST(ChunkWorkers, AFailedPartIsThrownWhenTheJobIsFinishedAndTheNextJobRuns) {
  ChunkWorkers workers(2);
  std::atomic<int> done{0};
  workers.start(50, [&](unsigned, unsigned index) {
    if (index == 17) throw std::runtime_error("part 17");
    done.fetch_add(1);
  });
  EXPECT_THROW(workers.finish(), std::runtime_error);
  EXPECT_EQ(done.load(), 49);  // the other parts still ran
  workers.start(5, [&](unsigned, unsigned) { done.fetch_add(1); });
  EXPECT_NO_THROW(workers.finish());
  EXPECT_EQ(done.load(), 54);
  // A job nobody finishes is waited for when the workers go.
  workers.start(40, [&](unsigned, unsigned) { done.fetch_add(1); });
}

}  // namespace
}  // namespace veyra::import
