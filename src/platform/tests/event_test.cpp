/*
 * Drives Event through single waits, waitAny over lists and both reset kinds, first on one thread
 * and then with several waiting at once. Timeouts are milliseconds, and waitAny answers with WAIT_
 * codes, so a hit reads as WAIT_OBJECT_0 plus the position in the list. Threads capture the events
 * and counters by reference, so a test that starts threads joins them before those locals end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/event.h"

using veyra::Event;

TEST(Event, ManualStaysSetAutoIsConsumedByOneWait) {
  Event manual(Event::Reset::Manual, true);
  EXPECT_TRUE(manual.wait(0));
  EXPECT_TRUE(manual.wait(0));
  manual.reset();
  EXPECT_FALSE(manual.wait(0));

  Event autoEv(Event::Reset::Auto, true);
  EXPECT_TRUE(autoEv.wait(0));
  EXPECT_FALSE(autoEv.wait(0));
  EXPECT_FALSE(autoEv.isSet());
  autoEv.set();
  autoEv.set();  // not counted
  EXPECT_TRUE(autoEv.wait(0));
  EXPECT_FALSE(autoEv.wait(0));
}

TEST(Event, TimedWaitTimesOutAndInfiniteWaitIsWoken) {
  // With no arguments the event starts unset and automatic: the first wait times out, and the
  // woken wait below leaves it unset.
  Event ev;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ev.wait(30));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));

  // The set may run before or after the wait begins. Both orders pass, because an automatic event
  // stays set until a wait takes it.
  std::thread setter([&] { ev.set(); });
  EXPECT_TRUE(ev.wait(INFINITE));
  setter.join();
  EXPECT_FALSE(ev.isSet());  // the waiter took it
}

TEST(Event, WaitAnyAnswersTheLowestSetIndexOrTimesOut) {
  Event a, b(Event::Reset::Manual), c;
  std::vector<Event*> all{&a, &b, &c};
  EXPECT_EQ(Event::waitAny(all, 0), WAIT_TIMEOUT);
  EXPECT_EQ(Event::waitAny(all, 20), WAIT_TIMEOUT);
  c.set();
  b.set();
  // Both b and c are set, c first, yet index 1 wins over 2: position in the list decides, not the
  // order of setting. The losing c must stay set, which the wait after b.reset() proves.
  EXPECT_EQ(Event::waitAny(all, 0), WAIT_OBJECT_0 + 1);
  EXPECT_TRUE(b.isSet());  // manual: left set
  b.reset();
  EXPECT_EQ(Event::waitAny(all, 0), WAIT_OBJECT_0 + 2);
  EXPECT_FALSE(c.isSet());  // automatic: consumed

  std::thread setter([&] { c.set(); });
  EXPECT_EQ(Event::waitAny(all, INFINITE), WAIT_OBJECT_0 + 2);
  setter.join();

  EXPECT_EQ(Event::waitAny({}, 0), WAIT_FAILED);
  std::vector<Event*> withNull{&a, nullptr};
  EXPECT_EQ(Event::waitAny(withNull, 0), WAIT_FAILED);
}

TEST(Event, ManualSetReleasesEveryWaiter) {
  Event gate(Event::Reset::Manual);
  std::atomic<int> through{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 8; ++i)
    waiters.emplace_back([&] {
      // The minute's limit turns a missed wake-up into a wrong count instead of a hang. A thread
      // that starts waiting after the set still gets through, since the gate stays set.
      if (gate.wait(60000)) ++through;
    });
  gate.set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(through, 8);
}

// Every signal of an automatic event goes to exactly one waiter: none lost, none doubled,
// also when the waiters wait on several events at once and time out now and then.
TEST(Event, AutoSignalsAreConsumedExactlyOnceUnderContention) {
  Event work, other;
  constexpr int kSignals = 4000;
  std::atomic<int> taken{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 6; ++i)
    waiters.emplace_back([&, i] {
      // Odd waiters list an event that is never set ahead of work, so their hit is index 1 and the
      // even ones' is 0.
      std::vector<Event*> list = (i % 2) ? std::vector<Event*>{&other, &work} : std::vector<Event*>{&work};
      const DWORD workIndex = (i % 2) ? 1 : 0;
      while (!stop) {
        // Waiters 0 and 3 poll without blocking, the others block for 1 ms at most, so all of them
        // soon notice stop.
        const DWORD r = Event::waitAny(list, i % 3 == 0 ? 0 : 1);
        if (r == WAIT_OBJECT_0 + workIndex) ++taken;
      }
    });
  // Each signal is set only after the previous one was taken, so none can merge.
  for (int n = 0; n < kSignals; ++n) {
    work.set();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (taken.load() <= n && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    if (taken.load() <= n) {
      ADD_FAILURE() << "signal " << n << " was lost";
      // Going on would cost up to 20 seconds for each further signal.
      break;
    }
  }
  stop = true;
  for (auto& t : waiters) t.join();
  EXPECT_EQ(taken, kSignals);
  EXPECT_FALSE(work.isSet());
}
