// Answers that break the frame, peers that go away, and requests on one and on two handles at
// once.
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include "drivers/engraver_board/tests/board_fixture.h"

namespace engraver_board::test {
namespace {

using namespace std::chrono_literals;
using Links = BoardTest;

// A faulty answer fails its request with the reason; the connection is closed and the next
// request on the handle opens it again on the same board.
TEST_F(Links, AFaultyAnswerIsToldAndTheNextRequestOpensTheConnectionAgain) {
  // Pairs an answer the simulator spoils with the words the failure text must contain.
  struct Bad {
    const char* name;
    vornsim::Fault fault;
    const char* told;
  };
  vornsim::Fault huge, stray, longSet, shortAndClosed, noise;
  huge.hugeRet = true;
  stray.strayByte = true;
  longSet.answerDelta = 1;
  // Too few bytes for a whole answer, followed by a close, so this is told as a closed connection
  // and not as an answer that makes no sense.
  shortAndClosed.garbage.assign(5, 0xFF);
  shortAndClosed.drop = true;
  // Computed rather than random, so that a failure can be repeated with the same bytes.
  for (int i = 0; i < 64; ++i) noise.garbage.push_back(static_cast<uint8_t>(i * 97 + 13));
  noise.garbage[4] = 0xFF;  // a count beyond the capacity
  const char* notUnderstood = "was not understood";
  for (const Bad& bad : {Bad{"above 64 MiB", huge, notUnderstood}, Bad{"longer than announced", stray, notUnderstood},
                         Bad{"ret above capacity", longSet, notUnderstood},
                         Bad{"five bytes and a close", shortAndClosed, "closed the connection"},
                         Bad{"64 bytes of noise", noise, notUnderstood}}) {
    SCOPED_TRACE(bad.name);
    VORN_HANDLE h = open();
    // Set after the handle is open and for this one request code, so opening isn't disturbed.
    sim_->setFault(Code_GetOperatingHours, bad.fault);
    // Must still be 5 after the failure: a broken answer leaves the caller's variable alone.
    uint32_t hours = 5;
    EXPECT_FALSE(VORNDRV_GetOperatingHours(h, &hours));
    EXPECT_EQ(hours, 5u);
    EXPECT_NE(lastRequestFailure().find("VORNDRV_GetOperatingHours"), std::string::npos) << lastRequestFailure();
    EXPECT_NE(lastRequestFailure().find(bad.told), std::string::npos) << lastRequestFailure();
    // Has to come before the second read of the hours, which uses the same request code.
    sim_->clearFaults();
    EXPECT_TRUE(VORNDRV_SetOperatingHours(h, 1234)) << lastRequestFailure();
    EXPECT_TRUE(VORNDRV_GetOperatingHours(h, &hours));
    EXPECT_EQ(hours, 1234u) << "on the board the handle was opened on";
  }
}

TEST_F(Links, ReceiveCommandNeverReportsMoreThanItsBuffer) {
  VORN_HANDLE h = open();
  char answer[8];
  uint32_t length = 99;
  // The answer is five characters without a terminator, so the text must be built from the length.
  ASSERT_TRUE(ReceiveCommand(h, "id", 2, answer, sizeof(answer), &length));
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(std::string(answer, length), "OK id");
  vornsim::Fault huge;
  huge.hugeRet = true;
  sim_->setFault(Code_ReceiveCommand, huge);
  // Reset so that an unchanged 99 proves that the faulty count was not passed on to the caller.
  length = 99;
  EXPECT_FALSE(ReceiveCommand(h, "id", 2, answer, sizeof(answer), &length));
  EXPECT_EQ(length, 99u);
}

// Covers two ways to lose the peer: a fault that hangs up on one request, and a whole service that
// stops while a request is waiting.
TEST_F(Links, APeerThatHangsUpFailsThePendingCallAtOnce) {
  VORN_HANDLE h = open();
  vornsim::Fault drop;
  drop.drop = true;
  sim_->setFault(Code_Reset, drop);
  EXPECT_FALSE(VORNDRV_Reset(h));
  EXPECT_NE(lastRequestFailure().find("closed the connection during VORNDRV_Reset"), std::string::npos)
      << lastRequestFailure();
  sim_->clearFaults();
  EXPECT_TRUE(VORNDRV_SetError(h, false)) << "the next request connects again: " << lastRequestFailure();

  VORN_HANDLE waiting = open();
  auto pending = std::async(std::launch::async, [&] {
    _ESensorAndSwitches result = SensorAndSwitches_None;
    return VORNDRV_WaitForSensorOrSwitch(waiting, SensorAndSwitches_XSwitchHome, SensorAndSwitches_None, &result);
  });
  // Shows that the call is really pending, so that the stop below interrupts a waiting request and
  // not one yet to start.
  EXPECT_EQ(pending.wait_for(100ms), std::future_status::timeout) << "the service holds a wait for a switch";
  const auto start = std::chrono::steady_clock::now();
  sim_->stop();
  EXPECT_FALSE(pending.get());
  // Well under any waiting time of the request itself; the hang-up has to wake the thread.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// A service that stops answering: information, status, settings and the console end after the
// time limit, naming the request, and leave no half text; the handle's next request reaches the
// service again on a fresh connection; a wait for a switch may take longer.
TEST_F(Links, RequestsThatAnswerAtOnceEndAfterTheTimeLimitNamingTheRequest) {
  // The three times are apart on purpose: the limit of 200 ms must end the call before the 1 s
  // bound checked below, while the answer comes after 1500 ms. A call that waited for the answer
  // would break the bound.
  setRequestTimeLimit(200ms);
  // The limit is shared by the whole process, so a destructor puts it back however the test is
  // left.
  struct Restore {
    ~Restore() { setRequestTimeLimit(5s); }
  } restore;
  struct Case {
    uint32_t code;
    const char* name;
    std::function<bool(VORN_HANDLE)> call;
  };
  // Filled with letters so that the zero found at the end must come from the failed console read.
  char text[64];
  std::memset(text, 'x', sizeof(text));
  const Case cases[] = {
      {Code_GetHardwareInfo, "VORNDRV_GetHardwareInfo",
       [](VORN_HANDLE h) {
         _HardwareInfo info{};
         return VORNDRV_GetHardwareInfo(h, &info);
       }},
      {Code_GetHardwareStatus, "VORNDRV_GetHardwareStatus",
       [](VORN_HANDLE h) {
         _HardwareStatus status{};
         return VORNDRV_GetHardwareStatus(h, &status);
       }},
      {Code_ReadConsoleString, "VORNDRV_ReadConsoleString",
       [&](VORN_HANDLE h) { return VORNDRV_ReadConsoleString(h, text, sizeof(text)); }},
      {Code_SetOperatingHours, "VORNDRV_SetOperatingHours",
       [](VORN_HANDLE h) { return VORNDRV_SetOperatingHours(h, 77); }},
      {Code_SetCoverLock, "VORNDRV_SetCoverLock", [](VORN_HANDLE h) { return VORNDRV_SetCoverLock(h, true); }},
  };
  vornsim::Fault slow;
  slow.delayMs = 1500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORN_HANDLE h = open();
    sim_->setFault(c.code, slow);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.call(h));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_NE(lastRequestFailure().find(c.name), std::string::npos) << lastRequestFailure();
    sim_->clearFaults();
    // The late answer goes to the closed connection, never to the next request.
    EXPECT_TRUE(VORNDRV_SetOperatingHours(h, 1234)) << lastRequestFailure();
    // In the round that delays the setting of the hours, the ended request carried 77; reading
    // 1234 shows that the newer value stands.
    uint32_t hours = 0;
    EXPECT_TRUE(VORNDRV_GetOperatingHours(h, &hours));
    EXPECT_EQ(hours, 1234u);
  }
  EXPECT_EQ(text[0], '\0') << "the failed console read leaves an empty text";

  VORN_HANDLE waiting = open();
  auto pending = std::async(std::launch::async, [&] {
    _ESensorAndSwitches result = SensorAndSwitches_None;
    return VORNDRV_WaitForSensorOrSwitch(waiting, SensorAndSwitches_XSwitchHome, SensorAndSwitches_None, &result);
  });
  // 500 ms is more than twice the limit in force, yet the wait is still pending.
  EXPECT_EQ(pending.wait_for(500ms), std::future_status::timeout) << "a wait has no limit";
  while (sim_->waitsForSwitches() == 0) std::this_thread::sleep_for(1ms);
  // The loop above runs until the simulator holds the wait, so the press meets a waiting request.
  sim_->pressSwitches(SensorAndSwitches_XSwitchHome);
  EXPECT_TRUE(pending.get());
}

TEST_F(Links, AWaitForASwitchEndsWithTheSwitch) {
  VORN_HANDLE h = open();
  auto pending = std::async(std::launch::async, [&] {
    _ESensorAndSwitches result = SensorAndSwitches_None;
    const bool ok = VORNDRV_WaitForSensorOrSwitch(h, SensorAndSwitches_ZSwitchFront, SensorAndSwitches_None, &result);
    // Failure is turned into a value that can't equal the expected switch, so one comparison
    // checks both flag and result.
    return ok ? result : static_cast<_ESensorAndSwitches>(0xFFFF);
  });
  while (sim_->waitsForSwitches() == 0) std::this_thread::sleep_for(1ms);
  // Two switches change at once, but only the one in the caller's mask is reported.
  sim_->pressSwitches(SensorAndSwitches_ZSwitchFront | SensorAndSwitches_XSensorHome);
  EXPECT_EQ(pending.get(), SensorAndSwitches_ZSwitchFront);
}

// A move blocks its caller until it ends, so stopping it takes a second handle with its own
// connection. The worker's call must then return early with the steps really made.
TEST_F(Links, StopOnOneHandleEndsAMovePendingOnAnother) {
  VORN_HANDLE ui = open();
  VORN_HANDLE worker = open();
  sim_->setStepsPerSecond(1000);
  _AxisParams move = defaultAxisParams();
  move.steps = 100000;  // 100 s at this rate
  auto moving = std::async(std::launch::async, [&] {
    uint32_t steps = 0;
    // A failed call shows up as the largest number, which the upper bound on the steps rejects.
    return VORNDRV_SetAxisXParams(worker, &move, &steps) ? steps : UINT32_MAX;
  });
  _AxisStatus status{};
  // Polls for at least 400 ms, because the worker's thread may not have sent its request yet.
  for (int i = 0; i < 200 && !(status.flags & AxisStatus_Moving); ++i) {
    ASSERT_TRUE(VORNDRV_GetAxisXStatus(ui, &status, false));
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_TRUE(status.flags & AxisStatus_Moving) << "status reads pass while the move is pending";
  // At 1000 steps per second this gives the axis roughly 50 steps, so the count is above zero when
  // the stop arrives.
  std::this_thread::sleep_for(50ms);
  _AxisParams stop = defaultAxisParams();
  stop.flags |= AxisFlag_Stop;
  uint32_t ignored = 0;
  ASSERT_TRUE(VORNDRV_SetAxisXParams(ui, &stop, &ignored));
  // Checked before get, which would otherwise block for the rest of the 100 s if the stop had no
  // effect.
  ASSERT_EQ(moving.wait_for(2s), std::future_status::ready);
  const uint32_t moved = moving.get();
  EXPECT_GT(moved, 0u);
  EXPECT_LT(moved, 100000u);
  ASSERT_TRUE(VORNDRV_GetAxisXStatus(ui, &status, false));
  // The axis began at 0, so its position and the steps told to the worker have to agree.
  EXPECT_EQ(status.position, moved);
  EXPECT_FALSE(status.flags & AxisStatus_Moving);
}

// One thread reads and the other writes 4096-byte blocks over the same connection. If their frames
// mixed, an answer would reach the wrong caller or the byte total would be off.
TEST_F(Links, TwoThreadsOnOneHandleNeverInterleave) {
  VORN_HANDLE h = open();
  // Counted by both threads at once, hence atomic; the expectations run after the joins.
  std::atomic<int> failures{0};
  auto hammer = [&](int which) {
    for (int i = 0; i < 300; ++i) {
      if (which == 0) {
        _HardwareInfo info{};
        if (!VORNDRV_GetHardwareInfo(h, &info) || info.serialNumber != 41000u) ++failures;
      } else {
        std::vector<uint16_t> words(2048, static_cast<uint16_t>(i));
        if (!VORNDRV_Write(h, words.data(), 4096)) ++failures;
      }
    }
  };
  std::thread a(hammer, 0), b(hammer, 1);
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  // Every block must arrive in full: 300 times 4096 bytes, 1228800 in total.
  EXPECT_EQ(sim_->withBoard(0, [](vornsim::BoardState& s) { return s.bytesWritten; }), 300u * 4096u);
}

TEST_F(Links, CloseEndsAPendingRequestOnItsHandle) {
  // Opened directly and not through the fixture's open, which would record the handle and close it
  // again at the end.
  VORN_HANDLE h = VORNDRV_Open(0);
  auto pending = std::async(std::launch::async, [&] {
    _ESensorAndSwitches result;
    return VORNDRV_WaitForSensorOrSwitch(h, SensorAndSwitches_XSwitchHome, SensorAndSwitches_None, &result);
  });
  while (deviceRequests().empty()) std::this_thread::sleep_for(1ms);
  // Called from this thread after the loop above has seen the wait arrive at the simulator.
  // Closing must wake the other thread, which then gets a failure.
  EXPECT_TRUE(VORNDRV_Close(h));
  EXPECT_EQ(pending.wait_for(2s), std::future_status::ready);
  EXPECT_FALSE(pending.get());
  EXPECT_FALSE(VORNDRV_Close(h)) << "a handle closes once";
  // Requests on a closed handle fail; the reconnecting seen in the tests above is for open
  // handles.
  EXPECT_FALSE(VORNDRV_Reset(h));
}

}  // namespace
}  // namespace engraver_board::test
