// The filter run under stress: one to eight sub-threads, line ranges around the number of
// sub-threads, reorganisation budgets of none, less than a tile and more, random pauses in
// the line work, 200 seeds. Every run ends within its time and hands every line out once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "filter_fixture.h"
#include "lending_design.h"

namespace veyra::filtertest {
namespace filter_stress_test {
namespace {

// Ends the test program when a run takes longer than a minute: a hang shows as a failure.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock l(lock_);
          while (!done_) {
            const int seen = runs_;
            if (!wake_.wait_for(l, std::chrono::seconds(60), [&] { return done_ || runs_ != seen; })) {
              std::fprintf(stderr, "The filter run of seed %d did not end.\n", runs_);
              std::_Exit(1);
            }
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard g(lock_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void next() {
    {
      std::lock_guard g(lock_);
      ++runs_;
    }
    wake_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  int runs_ = 0;
  bool done_ = false;
  std::thread thread_;
};

TEST(FilterStress, EveryRunEndsAndHandsEachLineOfItsRangeOutOnce) {
  constexpr unsigned int kWidth = 12, kHeight = 4, kTile = 4;
  const ComPtr<LendingDesign> design = makeComObject<LendingDesign>(kWidth, kHeight);
  const ComPtr<FilterHost> host = makeComObject<FilterHost>();
  host->design = design;
  const ComPtr<TestFilter> filter = makeComObject<TestFilter>();
  DWORD cookie = 0;
  filter->connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(host.Get()), &cookie);
  filter->connectionPoint<ICommandMgr>().Advise(static_cast<ICommandMgr*>(host.Get()), &cookie);
  ComPtr<IFinalDestroy> end;
  ASSERT_EQ(filter->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
  filter->selected = {{0, 0}};
  filter->reorganise = true;
  filter->tileSize = kTile;
  filter->sleepUpTo = 1;
  LendingModel& model = *design->container->model;
  std::vector<unsigned int> expected;
  for (unsigned int x = 0; x < kWidth; ++x) expected.push_back(model.firstPixel(x));

  Watchdog watchdog;
  for (unsigned int seed = 0; seed < 200; ++seed) {
    const unsigned int n = 1 + seed % 8;
    const int counts[] = {0, 1, int(n) - 1, int(n), int(n) + 1};
    const int count = counts[(seed / 8) % 5];
    const long long budgets[] = {0, kTile / 2, 10 * kTile};
    design->header->demand = budgets[(seed / 40) % 3];
    filter->subThreads = n;
    filter->firstLine = int(seed % 3);
    filter->lines = count;
    filter->seed = seed;
    _CmdHandle h{7, 0};
    ASSERT_EQ(filter->InitCommand(&h, JobKind_DoCmd), S_OK);
    filter->resetCounts(kWidth);
    QString name;
    ASSERT_EQ(filter->DoCmd(0, &name), S_OK) << seed;
    watchdog.next();
    std::vector<int> once(kWidth, 0);
    for (int x = filter->firstLine; x < filter->firstLine + count; ++x) {
      once[std::size_t(x)] = 1;
      expected[std::size_t(x)] ^= 0xFF;
    }
    ASSERT_EQ(filter->handed, once) << "seed " << seed << ", " << n << " sub-threads, " << count << " lines";
    ASSERT_EQ(model.faults, 0) << seed;
    ASSERT_EQ(model.stillLent(), 0) << seed;
  }
  for (unsigned int x = 0; x < kWidth; ++x) EXPECT_EQ(model.firstPixel(x), expected[x]) << x;
  EXPECT_GT(design->header->queries, 200);
  EXPECT_EQ(end->FinalDestroy(), S_OK);
}

}  // namespace
}  // namespace filter_stress_test
}  // namespace veyra::filtertest
