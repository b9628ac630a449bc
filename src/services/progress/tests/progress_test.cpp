// The progress manager with a real text manager for its texts and an observer service
// that keeps the events.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/interfaces/text_manager.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/progress/progress_mgr_p.h"
#include "services/progress/remaining_time_p.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/service_fakes.h"

namespace veyra::progress {
namespace progress_test {
namespace {

using veyra::test::FakeGeneralSettings;
using veyra::test::FakeObserver;

std::time_t g_now = 1000;
std::time_t testClock() { return g_now; }

struct Status {
  std::vector<unsigned int> values;
  QString text, name;
  bool running = false, slowest = false;
};

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 1000;
    DllSetVeyraRegistry(settings.Get());
    ComPtr<ITextManager> tm;
    DllGetLexivar(tm.ReleaseAndGetAddressOf(), true);
    DllSetObserver(observer.Get());
    mgr->GetObserver();
  }
  void TearDown() override {
    DllReleaseObserver();
    DllReleaseLexivar();
    DllReleaseVeyraRegistry();
  }

  Status status(unsigned int index) {
    Status s;
    unsigned int n = 0;
    unsigned int* values = nullptr;
    char running = 0, slowest = 0;
    EXPECT_EQ(mgr->GetProgressStatus(index, &n, &values, &s.text, &s.name, &running, &slowest), S_OK);
    s.values.assign(values, values + n);
    CoTaskMemFree(values);
    s.running = running;
    s.slowest = slowest;
    return s;
  }
  unsigned int count() {
    unsigned int n = 0;
    mgr->GetNrOfProgresses(&n);
    return n;
  }
  template <class T>
  T lastData(_EObserverEvent event) {
    for (std::size_t i = observer->events.size(); i-- > 0;)
      if (observer->events[i] == event) {
        T t{};
        EXPECT_EQ(observer->data[i].size(), sizeof(T));
        std::memcpy(&t, observer->data[i].data(), std::min(sizeof(T), observer->data[i].size()));
        return t;
      }
    ADD_FAILURE() << "no event " << event;
    return {};
  }

  ComPtr<FakeGeneralSettings> settings = makeComObject<FakeGeneralSettings>();
  ComPtr<FakeObserver> observer = makeComObject<FakeObserver>();
  ComPtr<CProgressBarMgr> mgr = makeComObject<CProgressBarMgr>(&testClock);
};

TEST(RemainingTime, TextsOfTheDisplay) {
  const auto text = [](int n) { return QStringLiteral("t%1").arg(n); };
  EXPECT_EQ(remainingTimeText(3725, text), " 1 t6  2 t5");
  EXPECT_EQ(remainingTimeText(59, text), "59 t4");
  EXPECT_EQ(remainingTimeText(61, text), " 1 t5  1 t4");
  EXPECT_EQ(remainingTimeText(90000, text), "t7");
  EXPECT_EQ(remainingTimeText(86399, text), "23 t6 59 t5");
}

TEST_F(ProgressTest, SubThreadsInFramesShowTheFastestOrTheSlowest) {
  ASSERT_EQ(mgr->InitProgress(7, 2, "Rasterise", 0, 0), S_OK);
  EXPECT_EQ(lastData<_ProgressInitData>(ObserverEvent_ProgressInitialized).inIndex, 0);
  mgr->SetProgressFrame(7, 0, 0, 50);
  mgr->SetProgressFrame(7, 1, 50, 100);
  char abort = 1;
  mgr->UpdateProgress(7, 0, 100, QString(), &abort);
  mgr->UpdateProgress(7, 1, 0, QString(), &abort);
  EXPECT_EQ(abort, 0);
  Status s = status(0);
  EXPECT_EQ(s.values, (std::vector<unsigned int>{50, 50}));
  EXPECT_EQ(s.name, "Rasterise");
  EXPECT_TRUE(s.running);

  mgr->SetNrOfSubThreads(7, 2, 1);
  mgr->SetProgressFrame(7, 1, 0, 100);
  mgr->UpdateProgress(7, 1, 20, QString(), &abort);
  ProgressEntry probe;
  probe.set(Flag_DisplaySlowest, true);
  probe.threads = {{50, 0, 50}, {20, 0, 100}};
  EXPECT_EQ(overallProgress(probe), 20);
  probe.set(Flag_DisplaySlowest, false);
  EXPECT_EQ(overallProgress(probe), 50);
  EXPECT_TRUE(status(0).slowest);
}

TEST_F(ProgressTest, ValuesAreClampedToPercent) {
  mgr->InitProgress(1, 1, "x", 0, 0);
  char abort = 0;
  mgr->UpdateProgress(1, 0, 150, QString(), &abort);
  EXPECT_EQ(status(0).values[0], 100u);
  mgr->UpdateProgress(1, 0, static_cast<unsigned int>(-5), QString(), &abort);
  EXPECT_EQ(status(0).values[0], 0u);
}

TEST_F(ProgressTest, StopRequestReachesTheCommandOnItsNextUpdate) {
  mgr->InitProgress(3, 1, "Import", 0, 0);
  char seen = 1;
  mgr->IsUpdaterAborting(3, &seen);
  EXPECT_EQ(seen, 0);
  ASSERT_EQ(mgr->StopRunning(3), S_OK);
  EXPECT_EQ(status(0).text, "Stopping ...");
  char abort = 0;
  mgr->UpdateProgress(3, 0, 10, QString(), &abort);
  EXPECT_EQ(abort, 1);
  mgr->IsUpdaterAborting(3, &seen);
  EXPECT_EQ(seen, 1);
  mgr->IsUpdaterAborting(99, &seen);
  EXPECT_EQ(seen, 0) << "unknown command";
}

TEST_F(ProgressTest, RemainingTimeIsEstimatedFromTheUpdates) {
  mgr->InitProgress(5, 1, "Print", 0, 0);
  char abort = 0;
  EXPECT_EQ(status(0).text, "Estimating remaining time ...");
  mgr->UpdateProgress(5, 0, 10, QString(), &abort);
  EXPECT_EQ(status(0).text, "Estimating remaining time ...") << "the first progress starts the estimate";
  mgr->UpdateProgress(5, 0, 12, QString(), &abort);
  EXPECT_EQ(status(0).text, "Estimating remaining time ...") << "no time measured yet, not \"Finishing\"";
  g_now += 10;
  mgr->UpdateProgress(5, 0, 20, QString(), &abort);
  EXPECT_EQ(status(0).text, "40 sec") << "10 s for 20 %: 50 s in all, 40 s to go";
  mgr->UpdateProgress(5, 0, 20, "Writing page 2", &abort);
  EXPECT_EQ(status(0).text, "Writing page 2");
}

TEST_F(ProgressTest, AutoProgressingReportsMinusTheMinutes) {
  mgr->InitProgress(8, 1, "Flexo", 0, 0);
  mgr->AutoProgressing(8, 3);
  Status s = status(0);
  ASSERT_EQ(s.values.size(), 1u);
  EXPECT_EQ(static_cast<int>(s.values[0]), -3);
  EXPECT_EQ(s.text, " 3 min  0 sec");
}

TEST_F(ProgressTest, NonJobsAreRemovedAtTheirEndFailedJobsStayUntilDismissed) {
  mgr->InitProgress(1, 1, "plain", 0, 0);
  mgr->EndProgress(1, 1);
  EXPECT_EQ(count(), 0u) << "a non-job is removed even after an error";

  mgr->InitProgress(2, 1, "job", 1, 0);
  mgr->EndProgress(2, 1);
  ASSERT_EQ(count(), 1u);
  EXPECT_FALSE(status(0).running);
  EXPECT_EQ(status(0).text, "Finished with errors");
  _EBackgroundStatus bg{};
  mgr->GetBackgroundStatus(&bg);
  EXPECT_EQ(bg, BackgroundStatus_Failure);

  ASSERT_EQ(mgr->AbortProgress(0), S_OK);
  EXPECT_EQ(count(), 0u);
  const auto term = lastData<_ProgressTerminationData>(ObserverEvent_ProgressTerminated);
  EXPECT_EQ(term.inIndex, 0);
  EXPECT_EQ(term.boStopped, 1);
  EXPECT_EQ(term.boDismissed, 1);
  EXPECT_EQ(term.boRemovingEnabled, 1);
}

TEST_F(ProgressTest, EndSendsErrorUpdateAndTerminationInOrder) {
  mgr->InitProgress(4, 1, "job", 1, 0);
  observer->events.clear();
  observer->data.clear();
  mgr->EndProgress(4, 1);
  EXPECT_EQ(observer->events,
            (std::vector<_EObserverEvent>{ObserverEvent_ProgressError, ObserverEvent_ProgressUpdated,
                                          ObserverEvent_ProgressPreTerminated, ObserverEvent_ProgressTerminated}));
  const auto term = lastData<_ProgressTerminationData>(ObserverEvent_ProgressTerminated);
  EXPECT_EQ(term.boStopped, 0);
  EXPECT_EQ(term.boDismissed, 0);
}

TEST_F(ProgressTest, JobsStayWhileRemovingIsDisabled) {
  mgr->DisableProgressRemoving();
  mgr->InitProgress(6, 1, "job", 1, 0);
  mgr->EndProgress(6, 0);
  ASSERT_EQ(count(), 1u);
  EXPECT_EQ(status(0).values[0], 100u);
  EXPECT_EQ(status(0).text, "Finished");
  _EBackgroundStatus bg{};
  mgr->GetBackgroundStatus(&bg);
  EXPECT_EQ(bg, BackgroundStatus_Ready);
}

TEST_F(ProgressTest, NewSubThreadsGetTheWholeFrame) {
  mgr->InitProgress(9, 1, "x", 0, 0);
  mgr->SetNrOfSubThreads(9, 4, 0);
  const auto data = lastData<_ProgressThreadsData>(ObserverEvent_ProgressNrOfThreadsChanged);
  EXPECT_EQ(data.inNrOfSubThreads, 4);
  char abort = 0;
  mgr->UpdateProgress(9, 3, 40, QString(), &abort);
  EXPECT_EQ(status(0).values, (std::vector<unsigned int>{0, 0, 0, 40}));
}

TEST_F(ProgressTest, BackgroundStatusAndBadIndexes) {
  _EBackgroundStatus bg{};
  mgr->GetBackgroundStatus(&bg);
  EXPECT_EQ(bg, BackgroundStatus_Empty);
  mgr->InitProgress(1, 1, "plain", 0, 0);
  mgr->GetBackgroundStatus(&bg);
  EXPECT_EQ(bg, BackgroundStatus_Ready);
  mgr->InitProgress(2, 1, "job", 1, 0);
  mgr->GetBackgroundStatus(&bg);
  EXPECT_EQ(bg, BackgroundStatus_Running);

  char job = 0;
  EXPECT_EQ(mgr->IsBackgroundJob(5, &job), E_FAIL);
  int n = 0;
  mgr->GetError(&n);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(mgr->AbortProgress(5), E_FAIL);
  mgr->GetError(&n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(mgr->AbortProgress(~0u), S_OK) << "no index does nothing";
}

TEST_F(ProgressTest, EntriesAreFoundByTheirView) {
  struct View : ComObject<View, IObserverSink> {
    HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
    HRESULT GetObserverID(unsigned long* id) override {
      *id = 77;
      return S_OK;
    }
  };
  auto v = makeComObject<View>();
  mgr->InitProgressForView(1, 1, "a", 0, 0, v.Get());
  mgr->InitProgress(2, 1, "b", 0, 0);
  int index = 9;
  mgr->GetProgressIndex(v.Get(), &index);
  EXPECT_EQ(index, 0);
  mgr->GetProgressIndex(nullptr, &index);
  EXPECT_EQ(index, 1);
}

TEST_F(ProgressTest, ATerminatedCommandThreadEndsItsProgress) {
  mgr->InitProgress(12, 1, "x", 0, 0);
  unsigned char record[8] = {};
  const unsigned int id = 12;
  std::memcpy(record, &id, 4);
  ASSERT_EQ(mgr->InformedAction(0, ObserverEvent_ThreadTerminated, record, sizeof record), S_OK);
  EXPECT_EQ(count(), 0u);
}

TEST_F(ProgressTest, AFailingObserverFailsTheCall) {
  mgr->InitProgress(1, 1, "x", 0, 0);
  observer->informResult = E_FAIL;
  char abort = 0;
  EXPECT_EQ(mgr->UpdateProgress(1, 0, 5, QString(), &abort), E_FAIL);
}

TEST_F(ProgressTest, RegisteredByClassId) {
  ComPtr<IProgress> p;
  ASSERT_EQ(createInstance<IProgress>(CLSID_ProgressBarMgr, p.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_TRUE(p.As<IQueryProgress>());
}

}  // namespace
}  // namespace progress_test
}  // namespace veyra::progress
