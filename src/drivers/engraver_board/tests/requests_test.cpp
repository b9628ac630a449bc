// Every request against the simulated board: its code, its rule for the count the board reports
// (answers one byte short, exact and one byte long), and the caller's record after a failure.
#include <cstring>
#include <functional>

#include "drivers/engraver_board/tests/board_fixture.h"

namespace engraver_board::test {
namespace {

// A record filled with a pattern the board never sends, to tell whether a call touched it.
template <typename T>
struct Untouched {
  Untouched() { std::memset(static_cast<void*>(&value), 0xCC, sizeof(T)); }
  bool intact() const {
    T pattern;
    std::memset(static_cast<void*>(&pattern), 0xCC, sizeof(T));
    return std::memcmp(&pattern, &value, sizeof(T)) == 0;
  }
  T value;
};

struct Case {
  const char* name;
  uint32_t code;
  bool answersBytes;  // a get: short answers fail too
  std::function<bool(VORN_HANDLE, bool* intact)> call;
};

template <typename T>
bool getInto(bool* intact, const std::function<bool(T*)>& f) {
  Untouched<T> out;
  const bool ok = f(&out.value);
  *intact = out.intact();
  return ok;
}

std::vector<Case> cases() {
  static const _HardwareInfo info{};
  static const _OutputParams output{};
  static const _SimmerParams simmer{};
  static const _AMUParams amu[2] = {defaultAMUParams(), defaultAMUParams()};
  static const _ChannelParams channels[2] = {defaultChannelParams(), defaultChannelParams()};
  static const _GasLaserParams lasers[1] = {defaultGasLaserParams()};
  static const _AxisParams noMove = [] {
    _AxisParams p = defaultAxisParams();
    p.steps = 0;
    return p;
  }();
  static const uint16_t words[4] = {1, 2, 3, 4};
  static const _EDigitalInputID inputs[3] = {DigitalInputID_DCA_FAHR, DigitalInputID_EPU_FINP0,
                                             static_cast<_EDigitalInputID>(81)};
  static _IPGAndEncoderPulses pulses = [] {
    auto p = defaultIPGAndEncoderPulses();
    p.ipgPulses = 2048;
    return p;
  }();
  auto set = [](const char* name, uint32_t code, std::function<bool(VORN_HANDLE)> f) {
    return Case{name, code, false, [f](VORN_HANDLE h, bool* intact) {
                  *intact = true;
                  return f(h);
                }};
  };
  return {
      {"GetOperatingHours", Code_GetOperatingHours, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<uint32_t>(i, [h](uint32_t* o) { return VORNDRV_GetOperatingHours(h, o); });
       }},
      {"GetHardwareInfo", Code_GetHardwareInfo, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<_HardwareInfo>(i, [h](_HardwareInfo* o) { return VORNDRV_GetHardwareInfo(h, o); });
       }},
      {"GetHardwareStatus", Code_GetHardwareStatus, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<_HardwareStatus>(i, [h](_HardwareStatus* o) { return VORNDRV_GetHardwareStatus(h, o); });
       }},
      {"GetDigitalInput", Code_GetDigitalInputs, true,
       [](VORN_HANDLE h, bool* i) {
         bool states[3] = {true, true, true};
         const bool ok = VORNDRV_GetDigitalInput(h, inputs, states, 3);
         *i = ok || (states[0] && states[1] && states[2]);
         return ok;
       }},
      {"GetAnalogInput", Code_GetAnalogInput, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<double>(i, [h](double* o) { return VORNDRV_GetAnalogInput(h, AnalogInputID_IOD_AN0, o); });
       }},
      {"GetIPGAndEncoderPulses", Code_GetIPGAndEncoderPulses, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<_IPGAndEncoderPulses>(
             i, [h](_IPGAndEncoderPulses* o) { return VORNDRV_GetIPGAndEncoderPulses(h, o); });
       }},
      {"GetSyncImpulse", Code_GetSyncImpulse, true,
       [](VORN_HANDLE h, bool* i) {
         bool impulse = false;
         const bool ok = VORNDRV_GetSyncImpulse(h, &impulse);
         *i = ok || !impulse;
         return ok;
       }},
      {"GetOutputStatus", Code_GetOutputStatus, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<_OutputStatus>(i, [h](_OutputStatus* o) { return VORNDRV_GetOutputStatus(h, o); });
       }},
      {"SetAxisXParams", Code_MoveAxisX, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<uint32_t>(i, [h](uint32_t* o) { return VORNDRV_SetAxisXParams(h, &noMove, o); });
       }},
      {"GetAxisXStatus", Code_GetAxisXStatus, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<_AxisStatus>(i, [h](_AxisStatus* o) { return VORNDRV_GetAxisXStatus(h, o, true); });
       }},
      {"SetAxisZParams", Code_MoveAxisZ, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<uint32_t>(i, [h](uint32_t* o) { return VORNDRV_SetAxisZParams(h, &noMove, o); });
       }},
      {"GetAxisZStatus", Code_GetAxisZStatus, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<_AxisStatus>(i, [h](_AxisStatus* o) { return VORNDRV_GetAxisZStatus(h, o, false); });
       }},
      {"SetAxisYParams", Code_SetDrum, true,
       [](VORN_HANDLE h, bool* i) {
         *i = true;
         return VORNDRV_SetAxisYParams(h, &noMove);
       }},
      {"GetAxisYStatus", Code_GetDrumStatus, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<_AxisStatus>(i, [h](_AxisStatus* o) { return VORNDRV_GetAxisYStatus(h, o); });
       }},
      {"GetFixingSystemID", Code_GetFixingSystemID, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<_EFixingSystemID>(i, [h](_EFixingSystemID* o) { return VORNDRV_GetFixingSystemID(h, o); });
       }},
      {"GetChannelStatus", Code_GetChannelStatus, true,
       [](VORN_HANDLE h, bool* i) {
         Untouched<_ChannelStatus[2]> out;
         const bool ok = VORNDRV_GetChannelStatus(h, out.value, 2);
         *i = out.intact();
         return ok;
       }},
      {"GetSuctionValue", Code_GetSuctionValue, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<double>(i, [h](double* o) { return VORNDRV_GetSuctionValue(h, o); });
       }},
      {"RestoreNonVolatile size", Code_RestoreNonVolatile, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<uint32_t>(i, [h](uint32_t* o) { return VORNDRV_RestoreNonVolatile(h, nullptr, o); });
       }},
      {"ReadPort", Code_ReadPort, true,
       [](VORN_HANDLE h, bool* i) { return getInto<uint16_t>(i, [h](uint16_t* o) { return ReadPort(h, 0x300, o); }); }},
      {"ReadPortExtended", Code_ReadPortExtended, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<uint32_t>(i, [h](uint32_t* o) { return ReadPortExtended(h, 0x1000, o); });
       }},
      {"GetGasLaserStatus", Code_GetGasLaserStatus, true,
       [](VORN_HANDLE h, bool* i) {
         return getInto<_GasLaserStatus>(i, [h](_GasLaserStatus* o) { return GetGasLaserStatus(h, o, 1); });
       }},
      {"Write", Service_Write, true,
       [](VORN_HANDLE h, bool* i) {
         *i = true;
         return VORNDRV_Write(h, words, sizeof(words));
       }},
      set("Reset", Code_Reset, [](VORN_HANDLE h) { return VORNDRV_Reset(h); }),
      set("SetHeartBeat", Code_SetHeartBeat,
          [](VORN_HANDLE h) { return VORNDRV_SetHeartBeat(h, HeartBeatID_Default); }),
      set("SetError", Code_SetError, [](VORN_HANDLE h) { return VORNDRV_SetError(h, true); }),
      set("FlashHardware", Code_FlashHardware, [](VORN_HANDLE h) { return VORNDRV_FlashHardware(h, words, 8); }),
      set("StoreNonVolatile", Code_StoreNonVolatile,
          [](VORN_HANDLE h) { return VORNDRV_StoreNonVolatile(h, words, 8); }),
      set("SetOperatingHours", Code_SetOperatingHours, [](VORN_HANDLE h) { return VORNDRV_SetOperatingHours(h, 7); }),
      set("SetHardwareInfo", Code_SetHardwareInfo, [](VORN_HANDLE h) { return VORNDRV_SetHardwareInfo(h, &info); }),
      set("SetDigitalOutput", Code_SetDigitalOutput,
          [](VORN_HANDLE h) { return VORNDRV_SetDigitalOutput(h, DigitalOutputID_IOD_3, true); }),
      set("SetAnalogOutput", Code_SetAnalogOutput,
          [](VORN_HANDLE h) { return VORNDRV_SetAnalogOutput(h, AnalogOutputID_DCA_AN0, 50.0); }),
      set("SetIPGAndEncoderPulses", Code_SetIPGAndEncoderPulses,
          [](VORN_HANDLE h) { return VORNDRV_SetIPGAndEncoderPulses(h, &pulses); }),
      set("SetOutputParams", Code_SetOutputParams, [](VORN_HANDLE h) { return VORNDRV_SetOutputParams(h, &output); }),
      set("SetAMUParams", Code_SetAMUParams, [](VORN_HANDLE h) { return VORNDRV_SetAMUParams(h, amu, 2); }),
      set("SetSimmerParams", Code_SetSimmerParams, [](VORN_HANDLE h) { return VORNDRV_SetSimmerParams(h, &simmer); }),
      set("SetFixingSystemID", Code_SetFixingSystemID,
          [](VORN_HANDLE h) { return VORNDRV_SetFixingSystemID(h, FixingSystemID_Default); }),
      set("SetChannelParams", Code_SetChannelParams,
          [](VORN_HANDLE h) { return VORNDRV_SetChannelParams(h, channels, 2); }),
      set("SetShutterOpen", Code_SetShutterOpen, [](VORN_HANDLE h) { return VORNDRV_SetShutterOpen(h, true); }),
      set("SetCoverLock", Code_SetCoverLock, [](VORN_HANDLE h) { return VORNDRV_SetCoverLock(h, true); }),
      set("SetSuctionValue", Code_SetSuctionValue, [](VORN_HANDLE h) { return VORNDRV_SetSuctionValue(h, 12.5); }),
      set("SetPulseExplicit", Code_SetPulseExplicit, [](VORN_HANDLE h) { return VORNDRV_SetPulseExplicit(h, true); }),
      set("WriteConsoleString", Code_WriteConsoleString,
          [](VORN_HANDLE h) { return VORNDRV_WriteConsoleString(h, "ver\r"); }),
      set("SetFacilities", Code_SetFacilities,
          [](VORN_HANDLE h) { return VORNDRV_SetFacilities(h, Facility_Default); }),
      set("TransmitCommand", Code_TransmitCommand, [](VORN_HANDLE h) { return TransmitCommand(h, "go", 2); }),
      set("WritePort", Code_WritePort, [](VORN_HANDLE h) { return WritePort(h, 0x300, 9); }),
      set("WritePortExtended", Code_WritePortExtended, [](VORN_HANDLE h) { return WritePortExtended(h, 0x1000, 9); }),
      set("SetGasLaserParams", Code_SetGasLaserParams, [](VORN_HANDLE h) { return SetGasLaserParams(h, lasers, 1); }),
  };
}

using RequestRule = BoardTest;

TEST_F(RequestRule, EachRequestSucceedsOnlyOnItsExactAnswer) {
  for (const Case& c : cases()) {
    for (int delta : {-1, 0, 1}) {
      if (!c.answersBytes && delta < 0) continue;  // nothing to cut from an empty answer
      SCOPED_TRACE(std::string(c.name) + " delta " + std::to_string(delta));
      VORN_HANDLE h = open();
      ASSERT_NE(h, VORN_INVALID_HANDLE);
      sim_->clearRequests();
      vornsim::Fault fault;
      fault.answerDelta = delta;
      sim_->setFault(c.code, fault);
      bool intact = false;
      EXPECT_EQ(c.call(h, &intact), delta == 0);
      if (delta != 0) {
        EXPECT_TRUE(intact) << "the caller's record was written from a bad answer";
      }
      const auto sent = deviceRequests();
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.back().code, c.code);
      sim_->clearFaults();
    }
  }
}

TEST_F(RequestRule, FailingStatusFailsEveryRequestAndLeavesTheRecord) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    VORN_HANDLE h = open();
    vornsim::Fault fault;
    fault.status = Status_GeneralFailure;
    sim_->setFault(c.code, fault);
    bool intact = false;
    EXPECT_FALSE(c.call(h, &intact));
    EXPECT_TRUE(intact);
    sim_->clearFaults();
    EXPECT_TRUE(VORNDRV_Reset(h)) << "a failing status keeps the connection";
  }
}

TEST_F(RequestRule, TheInvalidHandleSendsNothing) {
  for (const Case& c : cases()) {
    bool intact = false;
    EXPECT_FALSE(c.call(VORN_INVALID_HANDLE, &intact)) << c.name;
    EXPECT_FALSE(c.call(nullptr, &intact)) << c.name;
  }
  EXPECT_TRUE(deviceRequests().empty());
}

}  // namespace
}  // namespace engraver_board::test
