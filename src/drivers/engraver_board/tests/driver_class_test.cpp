// CVORNDriver: forwarding at level 0, emulation at levels 1 and 2 (timed by a steady clock) and
// undefined levels, and its open, close, restart and emulation sequences.
#include <atomic>
#include <chrono>

#include "drivers/engraver_board/tests/board_fixture.h"

namespace engraver_board::test {
namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds, rounded down: 0.9 ms counts as 0, so a lower bound checked with this can't
// pass too early.
long elapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

using DriverClass = BoardTest;

// Level 0 hands calls to the library, and two of the four reach the board: Reset and
// SetOutputParams. The negative values are refused before anything is sent. At the other levels
// nothing is sent: -5.0 passes as an analog output but not as suction, and the undefined level 5
// still accepts Reset while it refuses SetOutputParams.
TEST_F(DriverClass, LevelsDecideWhatACallDoes) {
  _OutputParams output{};
  struct Row {
    _EEmulationLevel level;
    bool reset, setOutput, analogNegative, suctionNegative;
  };
  for (const Row& row :
       {Row{EmulationLevel_None, true, true, false, false}, Row{EmulationLevel_Immediate, true, true, true, false},
        Row{EmulationLevel_Timed, true, true, true, false},
        Row{static_cast<_EEmulationLevel>(5), true, false, true, false}}) {
    SCOPED_TRACE(row.level);
    CVORNDriver driver(row.level);
    ASSERT_TRUE(driver.Open(0));
    ASSERT_TRUE(driver.IsOpen());
    // Drops what opening logged, so the count below belongs to the four calls.
    sim_->clearRequests();
    EXPECT_EQ(driver.Reset(), row.reset);
    EXPECT_EQ(driver.SetOutputParams(&output), row.setOutput);
    EXPECT_EQ(driver.SetAnalogOutput(AnalogOutputID_DCA_AN1, -5.0), row.analogNegative);
    EXPECT_EQ(driver.SetSuctionValue(-5.0), row.suctionNegative);
    EXPECT_EQ(deviceRequests().size(), row.level == EmulationLevel_None ? 2u : 0u);
  }
}

TEST_F(DriverClass, EmulationLeavesOutParametersAlone) {
  CVORNDriver driver(EmulationLevel_Immediate);
  _HardwareInfo info{};
  // A mark that an emulated read must leave standing: success at these levels doesn't mean that
  // the structure was filled.
  info.serialNumber = 77;
  EXPECT_TRUE(driver.GetHardwareInfo(&info));
  EXPECT_EQ(info.serialNumber, 77u);
  _ESensorAndSwitches result = SensorAndSwitches_None;
  // Returns at once without a switch being pressed; the result is simply the first mask passed in.
  EXPECT_TRUE(driver.WaitForSensorOrSwitch(SensorAndSwitches_XSwitchFront, SensorAndSwitches_None, &result));
  EXPECT_EQ(result, SensorAndSwitches_XSwitchFront) << "the first mask is stored at every level";
  EXPECT_FALSE(driver.SetBlowupValue(100.5));
  EXPECT_TRUE(driver.SetBlowupValue(-3.0)) << "no lower bound";
  EXPECT_FALSE(driver.SetDrumSpeedPercent(101.0));
}

TEST_F(DriverClass, TimedEmulationSpendsTheBoardsTime) {
  CVORNDriver driver(EmulationLevel_Timed);
  // 5000 words are the 10000 bytes of the second write; the first write sends a single word of
  // them for comparison.
  std::vector<uint16_t> words(5000);
  auto start = Clock::now();
  EXPECT_TRUE(driver.Write(words.data(), 2));
  EXPECT_LT(elapsedMs(start), 50);
  start = Clock::now();
  EXPECT_TRUE(driver.Write(words.data(), 10000));
  EXPECT_GE(elapsedMs(start), 1);
  _AxisParams axis = defaultAxisParams();
  uint32_t steps = 0;
  start = Clock::now();
  EXPECT_TRUE(driver.SetAxisXParams(&axis, &steps));
  // Taken once, so both bounds judge the same measurement. The emulated default move lasts at
  // least 1.5 s, and the upper bound leaves room for a busy machine.
  const long moveMs = elapsedMs(start);
  EXPECT_GE(moveMs, 1500);
  EXPECT_LT(moveMs, 3000);
}

// Global because the pump hook is a plain function that can't carry a counter.
std::atomic<int> pumps{0};
void countPump() { ++pumps; }

TEST_F(DriverClass, AZeroWaitPumpsOnce) {
  setPumpHook(&countPump);
  pumps = 0;
  CVORNDriver::WaitPumpingMessages(0);
  EXPECT_EQ(pumps.load(), 1);
  pumps = 0;
  // Passes of about a millisecond would give some 20 in this time; the low bound of 5 allows for
  // sleeps that run long.
  CVORNDriver::WaitPumpingMessages(20);
  EXPECT_GE(pumps.load(), 5);
  EXPECT_LE(pumps.load(), 25) << "a pass sleeps, it does not spin";
  setPumpHook(nullptr);
}

// Walks one object through its states in order, and each step relies on the card number and level
// left by the one before.
TEST_F(DriverClass, OpenCloseRestartAndSwitchingEmulation) {
  CVORNDriver driver;
  EXPECT_FALSE(driver.IsOpen());
  EXPECT_TRUE(driver.Close()) << "nothing to close";
  ASSERT_TRUE(driver.Open(0));
  sim_->clearRequests();
  EXPECT_TRUE(driver.Open(0));
  EXPECT_TRUE(sim_->requests().empty()) << "the open card is not opened again";
  // Asking for another card closes the current one before the new open is tried, so a failure
  // leaves nothing open.
  EXPECT_FALSE(driver.Open(3));
  EXPECT_FALSE(driver.IsOpen()) << "the old handle was closed first";

  driver.SetEmulation(EmulationLevel_Immediate);
  // Under emulation no board is needed, so even a card that doesn't exist opens, and its number is
  // remembered.
  EXPECT_TRUE(driver.Open(3));
  EXPECT_TRUE(driver.IsOpen());
  // Leaving emulation opens the remembered card for real; for card 3 that fails and the object
  // ends up closed.
  driver.SetEmulation(EmulationLevel_None);
  EXPECT_FALSE(driver.IsOpen()) << "card 3 does not exist";

  ASSERT_TRUE(driver.Open(0));
  EXPECT_TRUE(driver.Restart());
  EXPECT_FALSE(driver.IsOpen()) << "a restart leaves the object closed";
  EXPECT_EQ(sim_->withBoard(0, [](vornsim::BoardState& b) { return b.restarts; }), 1);
  // The restart closed the object but did not forget card 0, which is what the switch back opens.
  driver.SetEmulation(EmulationLevel_Immediate);
  driver.SetEmulation(EmulationLevel_None);
  EXPECT_TRUE(driver.IsOpen()) << "switching emulation off reopens the last card";
}

TEST_F(DriverClass, DrumSpeedTravelsAsTheAxisOutputValue) {
  CVORNDriver driver;
  ASSERT_TRUE(driver.Open(0));
  sim_->clearRequests();
  ASSERT_TRUE(driver.SetDrumSpeedPercent(50.0));
  const auto sent = deviceRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, Code_SetDrum);
  EXPECT_EQ(sent[0].input.size(), sizeof(_AxisParams));
  // 50 percent is 500 tenths, 0x01F4, with the low byte first. The odd offset shows that the
  // record is packed.
  EXPECT_EQ(sent[0].input[9], 0xF4);  // 500 at offset 9
  EXPECT_EQ(sent[0].input[10], 0x01);
  EXPECT_EQ(sent[0].input[4], 1) << "a default record: towards the front";
  double rpm = 0;
  // Read back in revolutions per minute, not percent: the simulated board reports 300 for half
  // speed.
  ASSERT_TRUE(driver.GetDrumSpeed(&rpm));
  EXPECT_DOUBLE_EQ(rpm, 300.0);
}

}  // namespace
}  // namespace engraver_board::test
