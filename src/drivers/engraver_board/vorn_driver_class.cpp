// CVORNDriver: one board as an object, forwarding to the functions, or emulating the board.
#include <atomic>
#include <chrono>
#include <thread>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_protocol.h"
#include "drivers/engraver_board/vorn_percent_p.h"

namespace {

constexpr int64_t kUntimed = -1;

std::atomic<engraver_board::PumpHook> pumpHook{nullptr};
std::atomic<int> pumping{0};

void pumpOnce() {
  const engraver_board::PumpHook hook = pumpHook.load();
  int expected = 0;
  if (!hook || !pumping.compare_exchange_strong(expected, 1)) return;
  hook();
  pumping.exchange(0);
}

int64_t writeMs(uint32_t byteCount) { return (int64_t{byteCount / 2} * 220 + 1000) / 1000 / 1000; }

}  // namespace

namespace engraver_board {
void setPumpHook(PumpHook hook) { pumpHook.store(hook); }
}  // namespace engraver_board

void CVORNDriver::WaitPumpingMessages(uint32_t milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    pumpOnce();
    const auto now = Clock::now();
    if (now >= end) return;
    // A pass sleeps a millisecond: a bare yield would spin a core for a whole emulated move.
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(1)));
  }
}

template <typename Call>
bool CVORNDriver::dispatch(int64_t timedMs, Call call) const {
  switch (level_) {
    case EmulationLevel_None: return call();
    case EmulationLevel_Immediate: return true;
    case EmulationLevel_Timed:
      if (timedMs > 0) WaitPumpingMessages(static_cast<uint32_t>(timedMs));
      return true;
    default: return timedMs == kUntimed;
  }
}

CVORNDriver::CVORNDriver() = default;
CVORNDriver::CVORNDriver(_EEmulationLevel level) : level_(level) {}
CVORNDriver::~CVORNDriver() { Close(); }

bool CVORNDriver::IsOpen() const { return level_ != EmulationLevel_None || handle_ != VORN_INVALID_HANDLE; }

bool CVORNDriver::InstallDriver(VORN_WINDOW window, const wchar_t* infPath, _EDeviceTypeID type, int32_t* reboot) {
  return VORNDRV_InstallDriver(window, infPath, type, reboot) != 0;
}
uint32_t CVORNDriver::GetNumberOfCards() { return VORNDRV_GetNumberOfCards(); }
bool CVORNDriver::Restart(uint32_t card) { return VORNDRV_Restart(card); }

bool CVORNDriver::Open(uint32_t card) {
  if (handle_ != VORN_INVALID_HANDLE) {
    if (card == card_) return true;
    if (!Close()) return false;
  }
  card_ = card;
  if (level_ != EmulationLevel_None) return true;
  handle_ = VORNDRV_Open(card);
  return handle_ != VORN_INVALID_HANDLE;
}

bool CVORNDriver::Close() {
  if (handle_ == VORN_INVALID_HANDLE) return true;
  if (!VORNDRV_Close(handle_)) return false;
  handle_ = VORN_INVALID_HANDLE;
  return true;
}

bool CVORNDriver::Restart() {
  if (!Close()) return false;
  return level_ != EmulationLevel_None || VORNDRV_Restart(card_);
}

void CVORNDriver::SetEmulation(_EEmulationLevel level) {
  if (level != EmulationLevel_None) Close();
  const _EEmulationLevel old = level_;
  level_ = level;
  if (old != EmulationLevel_None && level == EmulationLevel_None) Open(card_);
}

bool CVORNDriver::Reset() const {
  return dispatch(kUntimed, [&] { return VORNDRV_Reset(handle_); });
}
bool CVORNDriver::SetHeartBeat(_EHeartBeatID id) const {
  return dispatch(kUntimed, [&] { return VORNDRV_SetHeartBeat(handle_, id); });
}
bool CVORNDriver::SetOutputParams(const _OutputParams* params) const {
  return params && dispatch(33, [&] { return VORNDRV_SetOutputParams(handle_, params); });
}
bool CVORNDriver::Write(const uint16_t* words, uint32_t byteCount) const {
  return words && byteCount > 0 &&
         dispatch(writeMs(byteCount), [&] { return VORNDRV_Write(handle_, words, byteCount); });
}
bool CVORNDriver::WaitForSensorOrSwitch(_ESensorAndSwitches mask, _ESensorAndSwitches states,
                                        _ESensorAndSwitches* result) const {
  if (!result) return false;
  *result = mask;
  return dispatch(1500, [&] { return VORNDRV_WaitForSensorOrSwitch(handle_, mask, states, result); });
}
bool CVORNDriver::SetFacilities(_EFacility facility) const {
  return dispatch(500, [&] { return VORNDRV_SetFacilities(handle_, facility); });
}
bool CVORNDriver::SetAxisXParams(const _AxisParams* params, uint32_t* steps) const {
  return params && steps && dispatch(1500, [&] { return VORNDRV_SetAxisXParams(handle_, params, steps); });
}
bool CVORNDriver::SetAxisZParams(const _AxisParams* params, uint32_t* steps) const {
  return params && steps && dispatch(1500, [&] { return VORNDRV_SetAxisZParams(handle_, params, steps); });
}
bool CVORNDriver::GetAxisXStatus(_AxisStatus* status, bool showAll) const {
  return status && dispatch(kUntimed, [&] { return VORNDRV_GetAxisXStatus(handle_, status, showAll); });
}
bool CVORNDriver::GetAxisZStatus(_AxisStatus* status, bool showAll) const {
  return status && dispatch(kUntimed, [&] { return VORNDRV_GetAxisZStatus(handle_, status, showAll); });
}
bool CVORNDriver::SetPulseExplicit(bool on) const {
  return dispatch(kUntimed, [&] { return VORNDRV_SetPulseExplicit(handle_, on); });
}
bool CVORNDriver::SetAnalogOutput(_EAnalogOutputID id, double percent) const {
  // Only the upper bound here: the function refuses a negative value at level 0.
  return !(percent > 100.0) && dispatch(kUntimed, [&] { return VORNDRV_SetAnalogOutput(handle_, id, percent); });
}
bool CVORNDriver::SetDigitalOutput(_EDigitalOutputID id, bool state) const {
  return dispatch(kUntimed, [&] { return VORNDRV_SetDigitalOutput(handle_, id, state); });
}
bool CVORNDriver::SetIPGAndEncoderPulses(const _IPGAndEncoderPulses* pulses) const {
  return pulses && pulses->ipgPulses != 0 &&
         dispatch(kUntimed, [&] { return VORNDRV_SetIPGAndEncoderPulses(handle_, pulses); });
}
bool CVORNDriver::GetIPGAndEncoderPulses(_IPGAndEncoderPulses* pulses) const {
  return pulses && dispatch(kUntimed, [&] { return VORNDRV_GetIPGAndEncoderPulses(handle_, pulses); });
}
bool CVORNDriver::GetSyncImpulse(bool* impulse) const {
  return impulse && dispatch(600, [&] { return VORNDRV_GetSyncImpulse(handle_, impulse); });
}
bool CVORNDriver::SetSimmerParams(const _SimmerParams* params) const {
  return params && dispatch(kUntimed, [&] { return VORNDRV_SetSimmerParams(handle_, params); });
}
bool CVORNDriver::SetError(bool error) const {
  return dispatch(kUntimed, [&] { return VORNDRV_SetError(handle_, error); });
}
bool CVORNDriver::SetOperatingHours(uint32_t hours) const {
  return dispatch(kUntimed, [&] { return VORNDRV_SetOperatingHours(handle_, hours); });
}
bool CVORNDriver::GetOperatingHours(uint32_t* hours) const {
  return hours && dispatch(kUntimed, [&] { return VORNDRV_GetOperatingHours(handle_, hours); });
}
bool CVORNDriver::SetHardwareInfo(const _HardwareInfo* info) const {
  return info && dispatch(kUntimed, [&] { return VORNDRV_SetHardwareInfo(handle_, info); });
}
bool CVORNDriver::GetHardwareInfo(_HardwareInfo* info) const {
  return info && dispatch(kUntimed, [&] { return VORNDRV_GetHardwareInfo(handle_, info); });
}
bool CVORNDriver::GetHardwareStatus(_HardwareStatus* status) const {
  return status && dispatch(kUntimed, [&] { return VORNDRV_GetHardwareStatus(handle_, status); });
}
bool CVORNDriver::GetAnalogInput(_EAnalogInputID id, double* percent) const {
  return percent && dispatch(kUntimed, [&] { return VORNDRV_GetAnalogInput(handle_, id, percent); });
}
bool CVORNDriver::GetDigitalInput(const _EDigitalInputID* ids, bool* states, uint32_t count) const {
  return ids && states && count > 0 &&
         dispatch(kUntimed, [&] { return VORNDRV_GetDigitalInput(handle_, ids, states, count); });
}
bool CVORNDriver::GetOutputStatus(_OutputStatus* status) const {
  return status && dispatch(kUntimed, [&] { return VORNDRV_GetOutputStatus(handle_, status); });
}
bool CVORNDriver::SetAMUParams(const _AMUParams* params, uint32_t count) const {
  return params && count > 0 && dispatch(kUntimed, [&] { return VORNDRV_SetAMUParams(handle_, params, count); });
}
bool CVORNDriver::SetChannelParams(const _ChannelParams* params, uint32_t count) const {
  return params && count > 0 && dispatch(50, [&] { return VORNDRV_SetChannelParams(handle_, params, count); });
}
bool CVORNDriver::GetChannelStatus(_ChannelStatus* status, uint32_t count) const {
  return status && count > 0 && dispatch(1, [&] { return VORNDRV_GetChannelStatus(handle_, status, count); });
}
bool CVORNDriver::SetShutterOpen(bool open) const {
  return dispatch(kUntimed, [&] { return VORNDRV_SetShutterOpen(handle_, open); });
}
bool CVORNDriver::SetCoverLock(bool locked) const {
  return dispatch(kUntimed, [&] { return VORNDRV_SetCoverLock(handle_, locked); });
}
bool CVORNDriver::SetBlowupValue(double percent) const {
  if (percent > 100.0) return false;  // no lower bound
  return dispatch(kUntimed, [&] {
    const uint32_t value = engraver_board::perMille(percent);
    uint32_t ret = 0;
    return engraver_board::ControlDevice(handle_, engraver_board::Code_SetBlowupValue, &value, 4, nullptr, 0, &ret) &&
           ret == 0;
  });
}
bool CVORNDriver::SetDrumSpeedPercent(double percent) const {
  if (percent > 100.0) return false;
  return dispatch(kUntimed, [&] {
    _AxisParams params = engraver_board::defaultAxisParams();
    params.outputValue = engraver_board::perMille(percent);
    return VORNDRV_SetAxisYParams(handle_, &params);
  });
}
bool CVORNDriver::GetDrumSpeed(double* rpm) const {
  return rpm && dispatch(kUntimed, [&] {
           _AxisStatus status{};
           if (!VORNDRV_GetAxisYStatus(handle_, &status)) return false;
           *rpm = status.speed;
           return true;
         });
}
bool CVORNDriver::ReadLoggingString(char* buffer, uint32_t capacity) const {
  return buffer && capacity > 0 &&
         dispatch(kUntimed, [&] { return VORNDRV_ReadLoggingString(handle_, buffer, capacity); });
}
bool CVORNDriver::GetFixingSystemID(_EFixingSystemID* id) const {
  return id && dispatch(kUntimed, [&] { return VORNDRV_GetFixingSystemID(handle_, id); });
}
bool CVORNDriver::SetFixingSystemID(_EFixingSystemID id) const {
  return dispatch(kUntimed, [&] { return VORNDRV_SetFixingSystemID(handle_, id); });
}
bool CVORNDriver::GetSuctionValue(double* percent) const {
  return percent && dispatch(kUntimed, [&] { return VORNDRV_GetSuctionValue(handle_, percent); });
}
bool CVORNDriver::SetSuctionValue(double percent) const {
  return engraver_board::validPercent(percent) &&
         dispatch(kUntimed, [&] { return VORNDRV_SetSuctionValue(handle_, percent); });
}

bool CVORNDriver::ReadPort(uint16_t port, uint16_t* value) const {
  return port != 0 && value && dispatch(kUntimed, [&] { return engraver_board::ReadPort(handle_, port, value); });
}
bool CVORNDriver::WritePort(uint16_t port, uint16_t value) const {
  return port != 0 && dispatch(kUntimed, [&] { return engraver_board::WritePort(handle_, port, value); });
}
bool CVORNDriver::WritePortBuffer(uint16_t port, const uint16_t* words, uint32_t wordCount) const {
  return port != 0 && words && wordCount > 0 &&
         dispatch(kUntimed, [&] { return engraver_board::WritePortBuffer(handle_, port, words, wordCount); });
}
bool CVORNDriver::ReadPortExtended(uint32_t address, uint32_t* value) const {
  return value && dispatch(kUntimed, [&] { return engraver_board::ReadPortExtended(handle_, address, value); });
}
bool CVORNDriver::WritePortExtended(uint32_t address, uint32_t value) const {
  return dispatch(kUntimed, [&] { return engraver_board::WritePortExtended(handle_, address, value); });
}
bool CVORNDriver::TransmitCommand(const char* command, uint32_t length) const {
  return command && length > 0 &&
         dispatch(kUntimed, [&] { return engraver_board::TransmitCommand(handle_, command, length); });
}
bool CVORNDriver::ReceiveCommand(const char* command, uint32_t length, char* answer, uint32_t capacity,
                                 uint32_t* answerLength) const {
  return command && length > 0 && answer && capacity > 0 && answerLength && dispatch(kUntimed, [&] {
           return engraver_board::ReceiveCommand(handle_, command, length, answer, capacity, answerLength);
         });
}
