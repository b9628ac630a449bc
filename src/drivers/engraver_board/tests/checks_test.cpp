// Argument checks that refuse before any request, the percentage conversions, and the text and
// array requests whose capacity follows the caller's count.
#include <cmath>
#include <cstring>
#include <functional>

#include "drivers/engraver_board/tests/board_fixture.h"

namespace engraver_board::test {
namespace {

// Drives the C entry points against a simulated board and judges them from three sides: the
// returned flag, the caller's own buffers, and the requests the simulator logged. A test puts the
// board in a state with withBoard, makes the call, then takes the log through deviceRequests.
// Taking the log also empties it, so each group of expectations counts just the requests made
// since the previous take. This helper picks a number out of a logged payload in host byte order
// and needs four bytes from the given offset, which it does not check.
uint32_t u32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

using Checks = BoardTest;

// The log is read once, after the whole table has run, so one request sent by any refused call
// fails the test. Opening the board adds nothing here, because deviceRequests leaves service
// requests out.
TEST_F(Checks, RefusedArgumentsSendNothing) {
  VORN_HANDLE h = open();
  _AxisParams axis = defaultAxisParams();
  uint32_t steps = 0;
  _IPGAndEncoderPulses noPulses = defaultIPGAndEncoderPulses();  // 0 IPG pulses
  // A single two-byte word, although the odd write announces 3 bytes; the refusal has to come
  // before the buffer is read.
  uint16_t word = 0;
  // Doubles as the channel array for a count of 0x7FFFFFFF. Two records take 98 bytes, so 49 each,
  // and that count would need about 105 GB, more than a 32-bit size can hold; the call must refuse
  // before it touches these 8 bytes.
  char text[8];
  // Valid targets, so that in the zero-count row nothing but the count can be the reason for
  // refusal.
  _EDigitalInputID id = DigitalInputID_DCA_FAHR;
  bool state = false;
  const std::vector<std::pair<const char*, std::function<bool()>>> refused = {
      {"odd write", [&] { return VORNDRV_Write(h, &word, 3); }},
      {"null write", [&] { return VORNDRV_Write(h, nullptr, 2); }},
      {"flash null", [&] { return VORNDRV_FlashHardware(h, nullptr, 4); }},
      {"flash zero", [&] { return VORNDRV_FlashHardware(h, &word, 0); }},
      {"store zero", [&] { return VORNDRV_StoreNonVolatile(h, &word, 0); }},
      {"restore null size", [&] { return VORNDRV_RestoreNonVolatile(h, nullptr, nullptr); }},
      {"hours null", [&] { return VORNDRV_GetOperatingHours(h, nullptr); }},
      {"info null", [&] { return VORNDRV_SetHardwareInfo(h, nullptr); }},
      {"inputs zero", [&] { return VORNDRV_GetDigitalInput(h, &id, &state, 0); }},
      {"inputs null", [&] { return VORNDRV_GetDigitalInput(h, nullptr, &state, 1); }},
      {"analog 100.01", [&] { return VORNDRV_SetAnalogOutput(h, AnalogOutputID_DCA_AN0, 100.01); }},
      {"analog -0.5", [&] { return VORNDRV_SetAnalogOutput(h, AnalogOutputID_DCA_AN0, -0.5); }},
      {"analog NaN", [&] { return VORNDRV_SetAnalogOutput(h, AnalogOutputID_DCA_AN0, std::nan("")); }},
      {"suction 101", [&] { return VORNDRV_SetSuctionValue(h, 101.0); }},
      {"IPG pulses 0", [&] { return VORNDRV_SetIPGAndEncoderPulses(h, &noPulses); }},
      {"axis no result", [&] { return VORNDRV_SetAxisXParams(h, &axis, nullptr); }},
      {"axis no params", [&] { return VORNDRV_SetAxisZParams(h, nullptr, &steps); }},
      {"channels zero", [&] { return VORNDRV_GetChannelStatus(h, nullptr, 0); }},
      {"channels too many",
       [&] { return VORNDRV_GetChannelStatus(h, reinterpret_cast<_ChannelStatus*>(text), 0x7FFFFFFF); }},
      {"AMU zero", [&] { return VORNDRV_SetAMUParams(h, nullptr, 0); }},
      {"console null", [&] { return VORNDRV_WriteConsoleString(h, nullptr); }},
      {"console capacity 0", [&] { return VORNDRV_ReadConsoleString(h, text, 0); }},
      {"log null", [&] { return VORNDRV_ReadLoggingString(h, nullptr, 8); }},
      {"wait no result",
       [&] {
         return VORNDRV_WaitForSensorOrSwitch(h, SensorAndSwitches_XSwitchHome, SensorAndSwitches_None, nullptr);
       }},
      {"port 0", [&] { return ReadPort(h, 0, &word); }},
      {"write port 0", [&] { return WritePort(h, 0, 1); }},
      {"port buffer empty", [&] { return WritePortBuffer(h, 0x300, &word, 0); }},
      {"transmit empty", [&] { return TransmitCommand(h, "x", 0); }},
      {"receive no length", [&] { return ReceiveCommand(h, "x", 1, text, sizeof(text), nullptr); }},
  };
  // The row's name is the failure message, since the lambdas themselves can't be told apart in the
  // output.
  for (const auto& [name, call] : refused) EXPECT_FALSE(call()) << name;
  EXPECT_TRUE(deviceRequests().empty());
}

TEST_F(Checks, PercentagesCrossAsTenthsAndReadsAreRangeChecked) {
  VORN_HANDLE h = open();
  ASSERT_TRUE(VORNDRV_SetAnalogOutput(h, AnalogOutputID_EPU_DAC1, 100.0));
  // 33.37 percent is 333.7 tenths; the fraction is cut off, so 333 is sent, where rounding would
  // give 334.
  ASSERT_TRUE(VORNDRV_SetSuctionValue(h, 33.37));
  auto sent = deviceRequests();
  ASSERT_EQ(sent.size(), 2u);
  // The payload starts with the output's number, and the value in tenths follows at offset 4.
  EXPECT_EQ(u32(sent[0].input, 0), 10u);
  EXPECT_EQ(u32(sent[0].input, 4), 1000u);
  EXPECT_EQ(u32(sent[1].input, 0), 333u);

  // One tenth above the top of the range: the read converts 1001 to 100.1, stores it and then
  // reports failure, so a caller must look at the flag before using the value.
  sim_->withBoard(0, [](vornsim::BoardState& b) { b.analog[AnalogInputID_IOD_AN2] = 1001; });
  double percent = 0;
  EXPECT_FALSE(VORNDRV_GetAnalogInput(h, AnalogInputID_IOD_AN2, &percent));
  EXPECT_DOUBLE_EQ(percent, 100.1) << "stored even when out of range";
  // The upper bound itself belongs to the range: 1000 tenths is accepted as 100 percent.
  sim_->withBoard(0, [](vornsim::BoardState& b) { b.suction = 1000; });
  EXPECT_TRUE(VORNDRV_GetSuctionValue(h, &percent));
  EXPECT_DOUBLE_EQ(percent, 100.0);
}

TEST_F(Checks, ConsoleTextMustLeaveRoomForItsTerminator) {
  VORN_HANDLE h = open();
  // Filled with a letter so that a zero byte found later must have been written by the call.
  std::vector<char> buffer(1024, 'x');
  // 1023 letters and the terminator fill the capacity of 1024 exactly, the longest text that fits.
  sim_->withBoard(0, [](vornsim::BoardState& b) { b.console.assign(1023, 'a'); });
  ASSERT_TRUE(VORNDRV_ReadConsoleString(h, buffer.data(), 1024));
  EXPECT_EQ(buffer[1022], 'a');
  EXPECT_EQ(buffer[1023], '\0');
  sim_->withBoard(0, [](vornsim::BoardState& b) { b.console.assign(1024, 'a'); });
  EXPECT_FALSE(VORNDRV_ReadConsoleString(h, buffer.data(), 1024)) << "a full buffer is no text";
  EXPECT_EQ(buffer[0], '\0') << "and the caller keeps no bytes of it without a terminator";
  // Escape sequences in a log line are handed on unchanged, neither stripped nor translated.
  sim_->addLogLine(0, "\x1b[1mready\x1b[0m");
  ASSERT_TRUE(VORNDRV_ReadLoggingString(h, buffer.data(), 64));
  EXPECT_STREQ(buffer.data(), "\x1b[1mready\x1b[0m");
  EXPECT_TRUE(VORNDRV_WriteConsoleString(h, "ver\r"));
  // Just the echoed text comes back; none of the 1024 letters placed in the console earlier are
  // left in front of it.
  ASSERT_TRUE(VORNDRV_ReadConsoleString(h, buffer.data(), 64));
  EXPECT_STREQ(buffer.data(), "ver\r") << "the console echoes";
}

TEST_F(Checks, ArrayRequestsAskForTheCallersCount) {
  VORN_HANDLE h = open();
  _ChannelStatus status[2];
  ASSERT_TRUE(VORNDRV_GetChannelStatus(h, status, 2));
  auto sent = deviceRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].capacity, 98u);
  // Looks into the second record, which is right only if the records are laid out with the same
  // 49-byte stride on both sides.
  EXPECT_EQ(status[1].laserWaterFlow, 1u);

  // 84 is the number of an output, cast to the input type: the call takes it like an input and
  // returns the output's state.
  const _EDigitalInputID ids[2] = {DigitalInputID_DCA_STOP, static_cast<_EDigitalInputID>(84)};
  sim_->withBoard(0, [](vornsim::BoardState& b) {
    b.digital[DigitalInputID_DCA_STOP] = 2;  // any non-zero byte is set
    b.digital[DigitalOutputID_IOD_3] = 1;    // read back as input 84
  });
  bool states[2] = {false, false};
  ASSERT_TRUE(VORNDRV_GetDigitalInput(h, ids, states, 2));
  EXPECT_TRUE(states[0]);
  EXPECT_TRUE(states[1]);
  // The byte is copied out because a bool holding anything but 0 or 1 can't be read reliably as a
  // bool; a comparison on states[0] could hide a stored 2.
  unsigned char raw;
  std::memcpy(&raw, &states[0], 1);
  EXPECT_EQ(raw, 1) << "a board byte of 2 is converted, never stored into a bool";
}

TEST_F(Checks, WritesAreWholeWords) {
  VORN_HANDLE h = open();
  // A null pointer is accepted here because there is nothing to read; with a count of 2 the same
  // pointer is refused.
  EXPECT_TRUE(VORNDRV_Write(h, nullptr, 0)) << "0 bytes is an even count and is passed on";
  const uint16_t words[3] = {1, 2, 3};
  EXPECT_TRUE(VORNDRV_Write(h, words, 6));
  const auto sent = deviceRequests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].length, 0u);
  EXPECT_EQ(sent[1].length, 6u);
  // The last argument counts words, not bytes: 3 words leave as a 6-byte write. Two requests go
  // out, the port selection first and the data after it.
  EXPECT_TRUE(WritePortBuffer(h, 0x310, words, 3));
  const auto port = deviceRequests();
  ASSERT_EQ(port.size(), 2u);
  EXPECT_EQ(port[0].code, Code_WritePort);
  // The port number leads the payload with its low byte first, so 0x310 becomes 0x10, 0x03.
  EXPECT_EQ(port[0].input, (std::vector<uint8_t>{0x10, 0x03, 0, 0, 1}));
  EXPECT_EQ(port[1].length, 6u);
}

TEST_F(Checks, NonVolatileDataIsQueriedThenRead) {
  VORN_HANDLE h = open();
  const char data[] = "calibration";
  ASSERT_TRUE(VORNDRV_StoreNonVolatile(h, data, sizeof(data)));
  uint32_t size = 0;
  // Without a buffer the call just reports the stored size: 12 here, eleven letters and the
  // terminator that sizeof counts.
  ASSERT_TRUE(VORNDRV_RestoreNonVolatile(h, nullptr, &size));
  EXPECT_EQ(size, sizeof(data));
  std::vector<char> back(size);
  ASSERT_TRUE(VORNDRV_RestoreNonVolatile(h, back.data(), &size));
  EXPECT_STREQ(back.data(), data);
  // On input the size is the buffer's capacity, on output the count delivered. A short buffer is
  // no failure: 4 of the 12 bytes arrive and the call succeeds, so a caller who skips the size
  // query can't tell that the data was cut.
  uint32_t small = 4;
  ASSERT_TRUE(VORNDRV_RestoreNonVolatile(h, back.data(), &small));
  EXPECT_EQ(small, 4u) << "never more than the capacity";
}

}  // namespace
}  // namespace engraver_board::test
