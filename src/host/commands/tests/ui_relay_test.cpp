// The relay that carries work from worker threads to the user-interface thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <thread>
#include <vector>

#include "host/commands/ui_relay_p.h"

namespace veyra::commands {
namespace {

// Work posted from several threads at once all runs, once each, on the relay's thread and,
// per thread, in the order posted; a wake-up coalesced with another loses nothing.
TEST(UiRelay, WorkFromManyThreadsRunsOnceEachOnTheRelaysThreadInOrder) {
  CUiRelay relay;
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::vector<int>> seen(kThreads);
  int offThread = 0;
  QThread* const ui = QThread::currentThread();
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        relay.post([&, t, i] {
          if (QThread::currentThread() != ui) ++offThread;
          seen[t].push_back(i);
        });
    });
  for (auto& p : posters) p.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(offThread, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), std::size_t(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
  }
  // A relay that has drained wakes again for the next work.
  bool again = false;
  relay.post([&] { again = true; });
  QCoreApplication::processEvents();
  EXPECT_TRUE(again);
}

TEST(UiRelay, WorkStillWaitingWhenTheRelayGoesIsDropped) {
  bool ran = false;
  {
    CUiRelay relay;
    relay.post([&] { ran = true; });
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace veyra::commands
