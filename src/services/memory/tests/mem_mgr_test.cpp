// The memory manager over injected kernel figures and consumers that keep their calls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <vector>

#include "platform/class_table.h"
#include "services/memory/mem_mgr_p.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/settings_stubs.h"
#include "testsupport/temp_env.h"

namespace veyra::mnemara {
namespace mem_mgr_test {
namespace {

// The fixture keeps a pointer to this object, so new figures set during a test are what the
// manager gets from its next read().
class FixedFigures : public MemoryFigureSource {
 public:
  MemoryFigures figures;
  MemoryFigures read() override { return figures; }
};

// A consumer with stored figures; UpdateMemoryDemand takes the budget it is given.
class FakeConsumer : public ComObject<FakeConsumer, IMemObject> {
 public:
  FakeConsumer(_EPriorityLevel p, unsigned int amount, unsigned int low, unsigned int max)
      : priority(p), amount(amount), low(low), max(max) {}
  _EPriorityLevel priority;
  unsigned int amount, low, max;
  std::vector<unsigned int> updates;
  // Counts the calls of ChangeToLowMemDemand. That method goes through UpdateMemoryDemand and so
  // adds to updates as well; an empty updates list therefore shows that neither call came.
  int lowCalls = 0;

  HRESULT GetPriority(_EPriorityLevel* p) override {
    *p = priority;
    return S_OK;
  }
  HRESULT SetPriority(_EPriorityLevel p) override {
    priority = p;
    return S_OK;
  }
  HRESULT GetMaxMemDemand(unsigned int* v) override {
    *v = max;
    return S_OK;
  }
  HRESULT GetLowMemDemand(unsigned int* v) override {
    *v = low;
    return S_OK;
  }
  HRESULT GetMemoryAmount(unsigned int* v) override {
    *v = amount;
    return S_OK;
  }
  HRESULT ChangeToLowMemDemand() override {
    ++lowCalls;
    long long extra = 0;
    return UpdateMemoryDemand(low, &extra);
  }
  HRESULT UpdateMemoryDemand(unsigned int mb, long long* extra) override {
    *extra = -1;
    updates.push_back(mb);
    amount = mb;
    return S_OK;
  }
};

class MemMgrTest : public ::testing::Test {
 protected:
  ComPtr<CMemMgr> make(MemSettings s = {}) {
    // A minimum of 0 is replaced by 100, so a test cannot get a manager without a minimum through
    // make().
    s.minVirtualSpaceMB = s.minVirtualSpaceMB ? s.minVirtualSpaceMB : 100;
    return makeComObject<CMemMgr>(figures, s);
  }
  // free address space, total physical, used, committed
  void setFigures(unsigned int freeMB, unsigned int totalMB, unsigned int usedMB, unsigned int committedMB = 0) {
    // With committedMB left at 0 there is no overload, whatever the other figures are.
    figures->figures = {freeMB, totalMB, usedMB, committedMB};
  }
  void add(CMemMgr* mgr, FakeConsumer* c, unsigned long id) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(mgr->AddMemObject({c, id, c->priority, c->amount, c->low}), S_OK);
  }
  unsigned long availableOf(CMemMgr* mgr) {
    unsigned long a = 0;
    EXPECT_EQ(mgr->GetAvailableMemory(&a), S_OK);
    return a;
  }

  std::shared_ptr<FixedFigures> figures = std::make_shared<FixedFigures>();
};

TEST(AvailableMemory, LimitsOfAddressSpaceAndPhysicalShare) {
  // A minimum of 200 MB of free address space, and a 75 percent share of the physical memory that
  // is still free.
  const MemoryLimits limits{200, 75.0f};
  EXPECT_EQ(availableMemory({150, 4000, 0}, &limits), 0u) << "free address space below the minimum";
  // Exactly the minimum leaves nothing to give: 200 - 200 = 0.
  EXPECT_EQ(availableMemory({200, 4000, 0}, &limits), 0u);
  // 1000 - 100 = 900 free, and 75 percent of that is 675. The share is taken of the free memory,
  // not of the total, which would give 750 - 100 = 650.
  EXPECT_EQ(availableMemory({100000, 1000, 100}, &limits), 675u);
  // The smaller bound wins: 500 - 200 = 300 against 675.
  EXPECT_EQ(availableMemory({500, 1000, 100}, &limits), 300u) << "address space beyond the minimum is smaller";
  // Without limits the address space is not looked at either: 150 would otherwise cap the result.
  EXPECT_EQ(availableMemory({150, 1000, 100}, nullptr), 900u) << "no limits: the physical memory";
  // Use beyond the total gives 0 instead of wrapping around.
  EXPECT_EQ(physicalAvailable({0, 1000, 1200}), 0u);
  // Overload compares the committed memory with the total, 1200 - 1000; the 900 in use plays no
  // part.
  EXPECT_EQ(overload({0, 1000, 900, 1200}), 200u);
  EXPECT_EQ(overload({0, 1000, 900, 1000}), 0u);
}

TEST(AvailableMemory, KernelFiguresAreReadable) {
  const MemoryFigures f = kernelMemoryFigures()->read();
  EXPECT_GT(f.totalPhysicalMB, 0u);
  // Use may exceed the total when a control group is held above its high mark, so the bound is a
  // loose one.
  EXPECT_LE(f.usedMB, f.totalPhysicalMB * 2);
  EXPECT_GT(f.freeAddressSpaceMB, 0u);
}

// A folder that stands in for "/": /proc/meminfo, the process's status and cgroup, and the
// files of its control group, with figures in MB.
struct KernelCase {
  const char* what;
  unsigned int memTotal, memAvailable, committedAS;
  const char* groupMax;  // nullptr: no control group
  const char* groupHigh;
  unsigned int groupCurrent;
  const char* groupSwap;  // nullptr: no swap accounting
  // The expected results; the fields before them are what the files are written from.
  unsigned int total, used, overload;
};

void writeFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // Ends this helper only, so a file that cannot be opened marks the test as failed but does not
  // stop it.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(text);
}

QByteArray megabytes(const char* value) {
  // "max" is written as the word the kernel uses for no limit. Other values are megabytes turned
  // into bytes: "512" becomes 536870912.
  return qstrcmp(value, "max") == 0 ? QByteArray("max\n") : QByteArray::number(std::atoll(value) << 20) + '\n';
}

TEST(KernelMemoryFigures, OverloadIsCommittedMemoryBeyondThePhysical) {
  // Swapped out: the limit is 512, committed is 500 + 100 = 600, so the overload is 88. High mark:
  // min of none and 400 is 400, and 450 - 400 = 50 with no swap file to add. No group limit: the
  // group's 900 is ignored, use is 1000 - 600 = 400 and the overload 1200 - 1000 = 200.
  const KernelCase cases[] = {
      {"committed beyond the physical memory", 1000, 100, 1500, nullptr, nullptr, 0, nullptr, 1000, 900, 500},
      {"committed within it", 1000, 100, 800, nullptr, nullptr, 0, nullptr, 1000, 900, 0},
      {"group limit with part of the group swapped out", 4000, 3000, 9000, "512", "max", 500, "100", 512, 500, 88},
      {"group held above its high mark", 4000, 3000, 100, "max", "400", 450, nullptr, 400, 450, 50},
      {"group without a limit below the machine", 1000, 600, 1200, "max", "max", 900, "0", 1000, 400, 200},
  };
  for (const KernelCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QString root = veyra::test::freshDir(QStringLiteral("kernel"));
    writeFile(root + QStringLiteral("/proc/meminfo"),
              QStringLiteral("MemTotal:       %1 kB\nMemFree:  1 kB\nMemAvailable:   %2 kB\nCommitted_AS:   %3 kB\n")
                  .arg(c.memTotal * 1024)
                  .arg(c.memAvailable * 1024)
                  .arg(c.committedAS * 1024)
                  .toLatin1());
    // The tab and the extra spaces check that the parser copes with padding other than that of
    // meminfo.
    writeFile(root + QStringLiteral("/proc/self/status"), "Name:\ttest\nVmSize:\t  2048 kB\n");
    // Without these files the reader finds no group entry and stays with the machine's figures.
    if (c.groupMax) {
      writeFile(root + QStringLiteral("/proc/self/cgroup"), "0::/shop/veyra\n");
      const QString group = root + QStringLiteral("/sys/fs/cgroup/shop/veyra/");
      writeFile(group + QStringLiteral("memory.max"), megabytes(c.groupMax));
      writeFile(group + QStringLiteral("memory.high"), megabytes(c.groupHigh));
      // Widened before the shift, since 4096 MB or more would not fit in 32 bits as bytes. There
      // is no newline here, so the reader must manage with and without one.
      writeFile(group + QStringLiteral("memory.current"), QByteArray::number(quint64{c.groupCurrent} << 20));
      if (c.groupSwap) writeFile(group + QStringLiteral("memory.swap.current"), megabytes(c.groupSwap));
    }
    const MemoryFigures f = kernelMemoryFigures(root)->read();
    EXPECT_EQ(f.totalPhysicalMB, c.total);
    EXPECT_EQ(f.usedMB, c.used);
    EXPECT_EQ(overload(f), c.overload);
    EXPECT_GT(f.freeAddressSpaceMB, 0u);
  }
}

TEST_F(MemMgrTest, GetAvailableMemoryAppliesTheSettings) {
  setFigures(150, 4000, 0);
  // The third setting is the minimum address space: 150 free is below 200.
  EXPECT_EQ(availableOf(make({~0u, 75.0f, 200, 0}).Get()), 0u);
  setFigures(100000, 1000, 100);
  EXPECT_EQ(availableOf(make().Get()), 675u);
}

TEST_F(MemMgrTest, QueryBelowTheAvailableAnswersTheRequestAndAboveItTheOverload) {
  setFigures(100000, 1000, 100, 1300);  // 675 available, 300 committed beyond the physical
  auto mgr = make();
  // Starts at a value other than 0, so that the check for 0 below shows that the call wrote it.
  unsigned int avail = 0, over = 9;
  ASSERT_EQ(mgr->QueryMemObject(1, 500, PriorityLevel_Medium, 0, &avail, &over), S_OK);
  // The request of 500 fits in the 675, so the answer is the request itself and the existing
  // overload is not reported.
  EXPECT_EQ(avail, 500u);
  EXPECT_EQ(over, 0u);
  ASSERT_EQ(mgr->QueryMemObject(1, 2000, PriorityLevel_Medium, 0, &avail, &over), S_OK);
  EXPECT_EQ(avail, 675u) << "with nobody registered, at most the available memory";
  EXPECT_EQ(over, 300u);
}

TEST_F(MemMgrTest, RegisteringAnIdTwiceKeepsTheFirst) {
  setFigures(100000, 10000, 0);
  auto mgr = make();
  auto first = makeComObject<FakeConsumer>(PriorityLevel_Low, 100, 10, 400);
  auto second = makeComObject<FakeConsumer>(PriorityLevel_Low, 100, 10, 400);
  add(mgr.Get(), first.Get(), 1);
  add(mgr.Get(), second.Get(), 1);
  // The one reference left is the test's own pointer; the first consumer has a second one from the
  // manager.
  EXPECT_EQ(second->refCount(), 1u) << "the second record is not held";
  EXPECT_EQ(first->refCount(), 2u);
  mgr->RemoveMemObject(1);
  EXPECT_EQ(first->refCount(), 1u);
  EXPECT_EQ(mgr->RemoveMemObject(42), S_OK);
}

TEST_F(MemMgrTest, MakingRoomShrinksOthersButNeverHighPriority) {
  // 100 MB are free and 75 percent of them count, so both requests of 150 below are 75 short.
  setFigures(100000, 1000, 900);  // 75 available
  auto mgr = make();
  auto high = makeComObject<FakeConsumer>(PriorityLevel_High, 300, 50, 300);
  auto low = makeComObject<FakeConsumer>(PriorityLevel_Low, 200, 20, 200);
  add(mgr.Get(), high.Get(), 1);
  add(mgr.Get(), low.Get(), 2);
  unsigned int avail = 0, over = 0;
  // A medium request of 150: the low-priority consumer is not in the first pass (its
  // priority value is greater), so the second pass sends it to its low demand.
  ASSERT_EQ(mgr->QueryMemObject(3, 150, PriorityLevel_Medium, 1, &avail, &over), S_OK);
  EXPECT_EQ(low->lowCalls, 1);
  EXPECT_TRUE(high->updates.empty());
  EXPECT_EQ(high->lowCalls, 0);

  // A low request of 150: the low consumer alone suffices and is told amount + A - request.
  low->amount = 200;
  // The first query left the consumer at its low demand of 20. Amount and list are set back so
  // that what follows is the work of the second query alone.
  low->updates.clear();
  ASSERT_EQ(mgr->QueryMemObject(3, 150, PriorityLevel_Low, 1, &avail, &over), S_OK);
  ASSERT_EQ(low->updates.size(), 1u);
  // 200 + 75 - 150 = 125: the consumer gives up just the 75 that are missing and is not pushed to
  // its low demand of 20.
  EXPECT_EQ(low->updates[0], 200u + 75u - 150u);
  EXPECT_TRUE(high->updates.empty());
}

TEST_F(MemMgrTest, QueryWithoutUnloadingCountsWhatOthersCouldGive) {
  setFigures(100000, 1000, 900);  // 75 available
  auto mgr = make();
  auto low = makeComObject<FakeConsumer>(PriorityLevel_Low, 100, 40, 100);
  add(mgr.Get(), low.Get(), 1);
  unsigned int avail = 0, over = 0;
  ASSERT_EQ(mgr->QueryMemObject(2, 500, PriorityLevel_Medium, 0, &avail, &over), S_OK);
  // The consumer could go from 100 down to 40, so its 60 are added to the 75 available. The sum of
  // 135 is reported although 500 were asked for.
  EXPECT_EQ(avail, 75u + 60u);
  EXPECT_TRUE(low->updates.empty()) << "nobody is asked to shrink";
}

TEST_F(MemMgrTest, ReorganisationWaitsForMoreThanTheThreshold) {
  setFigures(100000, 1000, 900);  // 75 available
  // The first setting is the threshold: available memory must have grown by more than 50 MB since
  // the last reorganisation.
  auto mgr = make({50, 75.0f, 100, 0});
  auto c = makeComObject<FakeConsumer>(PriorityLevel_Low, 10, 5, 60);
  add(mgr.Get(), c.Get(), 1);
  ASSERT_EQ(mgr->ReorganizeMemory(), S_OK);
  ASSERT_EQ(c->updates, (std::vector<unsigned int>{60})) << "75 free is more than 50 above 0";

  // Gives the consumer room to grow again. Left at its maximum of 60, it might get no update for
  // that reason and the threshold would not be tested.
  c->amount = 10;
  setFigures(100000, 1000, 880);  // 90 available, 15 more than after the growth
  mgr->ReorganizeMemory();
  // A gain of 15 is within the threshold of 50, so no second update comes.
  EXPECT_EQ(c->updates.size(), 1u);
  // 75 percent of 200 is 150, which is 75 above the level of the last reorganisation and so passes
  // the threshold.
  setFigures(100000, 1000, 800);  // 150 available
  mgr->ReorganizeMemory();
  EXPECT_EQ(c->updates.size(), 2u);
}

TEST_F(MemMgrTest, IdleJobSkipsWhileThePatternThreadDispatches) {
  setFigures(100000, 1000, 0);
  // With a threshold of 0 a gain of any size is enough, which leaves the dispatch count as the one
  // thing that holds the job back.
  auto mgr = make({0, 75.0f, 100, 0});
  auto c = makeComObject<FakeConsumer>(PriorityLevel_Low, 10, 5, 60);
  add(mgr.Get(), c.Get(), 1);
  IncrementPatternSTAInsideDispatch();
  // Execute answers false whether it skips or works, so the updates list is what tells the two
  // apart.
  EXPECT_FALSE(mgr->Execute(0));
  // The check above is an EXPECT, so this line is reached even when it fails and the count stays
  // balanced.
  DecrementPatternSTAInsideDispatch();
  EXPECT_TRUE(c->updates.empty());
  EXPECT_FALSE(mgr->Execute(0));
  EXPECT_EQ(c->updates.size(), 1u);
}

TEST_F(MemMgrTest, TimerOnlyAboveOneSecondAndItsTickReorganisesWhenIdle) {
  setFigures(100000, 1000, 0);
  // The fourth setting is in milliseconds and 1000 is the last value without a timer; 1001 is the
  // first with one.
  EXPECT_FALSE(make({0, 75.0f, 100, 1000})->hasTimer());
  auto mgr = make({0, 75.0f, 100, 1001});
  EXPECT_TRUE(mgr->hasTimer());
  auto c = makeComObject<FakeConsumer>(PriorityLevel_Low, 10, 5, 60);
  add(mgr.Get(), c.Get(), 1);
  // The tick arrives through Qt's event loop, so the test has to pump events itself. The
  // five-second bound ends the wait if no tick comes.
  QElapsedTimer t;
  t.start();
  while (c->updates.empty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(c->updates, (std::vector<unsigned int>{60}));
}

// Supplies the four settings a manager works with, on top of stubs for the two settings
// interfaces.
class FakeMemorySettingsStore
    : public ComObject<FakeMemorySettingsStore, veyra::test::GeneralSettingsStub, veyra::test::MemorySettingsStub> {
 public:
  HRESULT GetThresholdValueForReorgMem(unsigned int* v) override {
    *v = 10;
    return S_OK;
  }
  HRESULT GetMaxMemoryUsage(float* v) override {
    *v = 75.0f;
    return S_OK;
  }
  HRESULT GetMinVirtualSpace(unsigned int* v) override {
    *v = 200;
    return S_OK;
  }
  // 0 is not above one second, so a manager made from this store runs no timer.
  HRESULT GetTimeValueForReorgMem(unsigned int* v) override {
    *v = 0;
    return S_OK;
  }
};

TEST(MemMgrClass, OneObjectPerProcessAndNoneWithoutSettings) {
  ComPtr<IMemMgr> a, b;
  // Without a settings store the creation fails, and its caller learns why.
  const HRESULT failed = createInstance<IMemMgr>(CLSID_MemMgr, a.ReleaseAndGetAddressOf());
  EXPECT_EQ(failed, E_FAIL);
  try {
    // Turns the failed result into an exception, which must carry the error number and source file
    // of the place that failed. ADD_FAILURE is reached only if nothing is thrown.
    VEYRA_CHECK(failed, nullptr);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), CVeyraException::NullPointer);
    EXPECT_STREQ(e.sourceFile(), "mem_mgr.cpp");
  }
  auto store = makeComObject<FakeMemorySettingsStore>();
  DllSetVeyraRegistry(store.Get());
  ASSERT_EQ(createInstance<IMemMgr>(CLSID_MemMgr, a.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(createInstance<IMemMgr>(CLSID_MemMgr, b.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(a.Get(), b.Get());
  // The same object must also answer for the idle interface.
  EXPECT_TRUE(a.As<IIdleObject>());
  // Ends the registration made above, so that this test's store is not left behind for other
  // tests.
  DllReleaseVeyraRegistry();
}

}  // namespace
}  // namespace mem_mgr_test
}  // namespace veyra::mnemara
