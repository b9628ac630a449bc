// The request functions: each checks its arguments, builds its input, makes one request and
// applies that request's rule for the count the board reports. An answer that breaks the rule
// leaves the caller's record as it was.
#include <cmath>
#include <cstring>
#include <vector>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_link_p.h"
#include "drivers/engraver_board/board_protocol.h"
#include "drivers/engraver_board/vorn_percent_p.h"

namespace engraver_board {
namespace {

bool setRequest(VORN_HANDLE h, uint32_t code, const void* input, uint32_t length) {
  uint32_t ret = 0;
  return ControlDevice(h, code, input, length, nullptr, 0, &ret) && ret == 0;
}

bool setU32(VORN_HANDLE h, uint32_t code, uint32_t value) { return setRequest(h, code, &value, 4); }

bool setFlag(VORN_HANDLE h, uint32_t code, bool value) {
  const uint8_t byte = value ? 1 : 0;
  return setRequest(h, code, &byte, 1);
}

// Exactly `bytes` back into a local buffer, copied out only on success.
bool getExact(VORN_HANDLE h, uint32_t code, const void* input, uint32_t length, void* out, uint32_t bytes) {
  std::vector<uint8_t> local(bytes);
  uint32_t ret = 0;
  if (!ControlDevice(h, code, input, length, local.data(), bytes, &ret) || ret != bytes) return false;
  std::memcpy(out, local.data(), bytes);
  return true;
}

template <typename T>
bool getRecord(VORN_HANDLE h, uint32_t code, T* out) {
  return out && getExact(h, code, nullptr, 0, out, sizeof(T));
}

// n records of `size` bytes, refused when the frame would not fit.
bool arrayBytes(uint32_t count, size_t size, uint32_t* bytes) {
  const uint64_t total = uint64_t{count} * size;
  if (count == 0 || total > kMaxFrameBytes) return false;
  *bytes = static_cast<uint32_t>(total);
  return true;
}

bool readPercent(VORN_HANDLE h, uint32_t code, const void* input, uint32_t length, double* percent) {
  uint32_t value = 0;
  if (!percent || !getExact(h, code, input, length, &value, 4)) return false;
  *percent = value * 0.1;
  return validPercent(*percent);
}

// Text from the console or the log: the answer must leave room for the terminator we place. It
// is read aside: a read that fails leaves the caller an empty text, never bytes of half an answer
// without a terminator.
bool readText(VORN_HANDLE h, uint32_t code, char* buffer, uint32_t capacity) {
  if (!buffer || capacity == 0) return false;
  buffer[0] = '\0';
  std::vector<char> local(capacity);
  uint32_t ret = 0;
  if (!ControlDevice(h, code, nullptr, 0, local.data(), capacity, &ret) || ret >= capacity) return false;
  std::memcpy(buffer, local.data(), ret);
  buffer[ret] = '\0';
  return true;
}

bool moveAxis(VORN_HANDLE h, uint32_t code, const _AxisParams* params, uint32_t* resultSteps) {
  return params && resultSteps && getExact(h, code, params, sizeof(*params), resultSteps, 4);
}

bool axisStatus(VORN_HANDLE h, uint32_t code, _AxisStatus* status, bool showAll) {
  _AxisStatus both[2];
  if (!status || !getExact(h, code, nullptr, 0, both, sizeof(both))) return false;
  *status = both[showAll ? 1 : 0];
  return true;
}

}  // namespace

bool ControlDevice(VORN_HANDLE handle, uint32_t code, const void* input, uint32_t inputLength, void* output,
                   uint32_t capacity, uint32_t* ret) {
  auto link = findHandle(handle);
  if (!link) return false;
  uint32_t status = 0;
  return link->exchange(code, input, inputLength, output, capacity, &status, ret) && status == Status_Success;
}

bool TransmitCommand(VORN_HANDLE h, const char* bytes, uint32_t count) {
  return bytes && count > 0 && setRequest(h, Code_TransmitCommand, bytes, count);
}

bool ReceiveCommand(VORN_HANDLE h, const char* command, uint32_t length, char* answer, uint32_t capacity,
                    uint32_t* answerLength) {
  if (!command || length == 0 || !answer || capacity == 0 || !answerLength) return false;
  uint32_t ret = 0;
  if (!ControlDevice(h, Code_ReceiveCommand, command, length, answer, capacity, &ret)) return false;
  *answerLength = ret;  // never above the capacity: the link refuses a longer answer
  return true;
}

bool ReadPort(VORN_HANDLE h, uint16_t port, uint16_t* value) {
  return port != 0 && value && getExact(h, Code_ReadPort, &port, 2, value, 2);
}

namespace {
bool writePortRequest(VORN_HANDLE h, uint16_t port, uint16_t value, bool wordsFollow) {
  uint8_t input[5];
  std::memcpy(input, &port, 2);
  std::memcpy(input + 2, &value, 2);
  input[4] = wordsFollow ? 1 : 0;
  return setRequest(h, Code_WritePort, input, sizeof(input));
}
}  // namespace

bool WritePort(VORN_HANDLE h, uint16_t port, uint16_t value) {
  return port != 0 && writePortRequest(h, port, value, false);
}

bool WritePortBuffer(VORN_HANDLE h, uint16_t port, const uint16_t* words, uint32_t wordCount) {
  if (port == 0 || !words || wordCount == 0 || wordCount > UINT32_MAX / 2) return false;
  return writePortRequest(h, port, 0, true) && VORNDRV_Write(h, words, wordCount * 2);
}

bool ReadPortExtended(VORN_HANDLE h, uint32_t address, uint32_t* value) {
  return value && getExact(h, Code_ReadPortExtended, &address, 4, value, 4);
}

bool WritePortExtended(VORN_HANDLE h, uint32_t address, uint32_t value) {
  uint8_t input[9] = {};
  std::memcpy(input, &address, 4);
  std::memcpy(input + 4, &value, 4);
  return setRequest(h, Code_WritePortExtended, input, sizeof(input));
}

bool SetGasLaserParams(VORN_HANDLE h, const _GasLaserParams* params, uint32_t count) {
  uint32_t bytes = 0;
  return params && arrayBytes(count, sizeof(*params), &bytes) && setRequest(h, Code_SetGasLaserParams, params, bytes);
}

bool GetGasLaserStatus(VORN_HANDLE h, _GasLaserStatus* status, uint32_t count) {
  uint32_t bytes = 0;
  return status && arrayBytes(count, sizeof(*status), &bytes) &&
         getExact(h, Code_GetGasLaserStatus, nullptr, 0, status, bytes);
}

}  // namespace engraver_board

using namespace engraver_board;

extern "C" {

bool VORNDRV_Write(VORN_HANDLE h, const uint16_t* words, uint32_t byteCount) {
  if (byteCount % 2 != 0 || (byteCount > 0 && !words)) return false;
  auto link = findHandle(h);
  if (!link) return false;
  const auto* at = reinterpret_cast<const uint8_t*>(words);
  uint32_t left = byteCount;
  do {  // once for 0 bytes: the write is still made
    const uint32_t chunk = left < kWriteChunkBytes ? left : kWriteChunkBytes;
    uint32_t status = 0, written = 0;
    if (!link->exchange(Service_Write, at, chunk, nullptr, 0, &status, &written) || status != Status_Success ||
        written != chunk)
      return false;
    at += chunk;
    left -= chunk;
  } while (left > 0);
  return true;
}

bool VORNDRV_Reset(VORN_HANDLE h) { return setRequest(h, Code_Reset, nullptr, 0); }
bool VORNDRV_SetHeartBeat(VORN_HANDLE h, _EHeartBeatID id) { return setU32(h, Code_SetHeartBeat, id); }
bool VORNDRV_SetError(VORN_HANDLE h, bool error) { return setFlag(h, Code_SetError, error); }

bool VORNDRV_FlashHardware(VORN_HANDLE h, const void* image, uint32_t byteCount) {
  return image && byteCount > 0 && setRequest(h, Code_FlashHardware, image, byteCount);
}

bool VORNDRV_StoreNonVolatile(VORN_HANDLE h, const void* data, uint32_t byteCount) {
  return data && byteCount > 0 && setRequest(h, Code_StoreNonVolatile, data, byteCount);
}

bool VORNDRV_RestoreNonVolatile(VORN_HANDLE h, void* buffer, uint32_t* size) {
  if (!size) return false;
  if (!buffer) return getExact(h, Code_RestoreNonVolatile, nullptr, 0, size, 4);
  const uint32_t capacity = *size;
  uint32_t ret = 0;
  if (!ControlDevice(h, Code_RestoreNonVolatile, &capacity, 4, buffer, capacity, &ret)) return false;
  *size = ret;
  return true;
}

bool VORNDRV_SetOperatingHours(VORN_HANDLE h, uint32_t hours) { return setU32(h, Code_SetOperatingHours, hours); }
bool VORNDRV_GetOperatingHours(VORN_HANDLE h, uint32_t* hours) { return getRecord(h, Code_GetOperatingHours, hours); }
bool VORNDRV_SetHardwareInfo(VORN_HANDLE h, const _HardwareInfo* info) {
  return info && setRequest(h, Code_SetHardwareInfo, info, sizeof(*info));
}
bool VORNDRV_GetHardwareInfo(VORN_HANDLE h, _HardwareInfo* info) { return getRecord(h, Code_GetHardwareInfo, info); }
bool VORNDRV_GetHardwareStatus(VORN_HANDLE h, _HardwareStatus* status) {
  return getRecord(h, Code_GetHardwareStatus, status);
}

bool VORNDRV_GetDigitalInput(VORN_HANDLE h, const _EDigitalInputID* ids, bool* states, uint32_t count) {
  uint32_t bytes = 0;
  if (!ids || !states || !arrayBytes(count, 4, &bytes)) return false;
  std::vector<uint8_t> answer(count);
  if (!getExact(h, Code_GetDigitalInputs, ids, bytes, answer.data(), count)) return false;
  for (uint32_t i = 0; i < count; ++i) states[i] = answer[i] != 0;  // any byte, never stored raw in a bool
  return true;
}

bool VORNDRV_SetDigitalOutput(VORN_HANDLE h, _EDigitalOutputID id, bool state) {
  uint8_t input[5];
  const uint32_t value = id;
  std::memcpy(input, &value, 4);
  input[4] = state ? 1 : 0;
  return setRequest(h, Code_SetDigitalOutput, input, sizeof(input));
}

bool VORNDRV_GetAnalogInput(VORN_HANDLE h, _EAnalogInputID id, double* percent) {
  const uint32_t value = id;
  return readPercent(h, Code_GetAnalogInput, &value, 4, percent);
}

bool VORNDRV_SetAnalogOutput(VORN_HANDLE h, _EAnalogOutputID id, double percent) {
  if (!validPercent(percent)) return false;
  const uint32_t input[2] = {id, perMille(percent)};
  return setRequest(h, Code_SetAnalogOutput, input, sizeof(input));
}

bool VORNDRV_SetIPGAndEncoderPulses(VORN_HANDLE h, const _IPGAndEncoderPulses* pulses) {
  return pulses && pulses->ipgPulses != 0 && setRequest(h, Code_SetIPGAndEncoderPulses, pulses, sizeof(*pulses));
}
bool VORNDRV_GetIPGAndEncoderPulses(VORN_HANDLE h, _IPGAndEncoderPulses* pulses) {
  return getRecord(h, Code_GetIPGAndEncoderPulses, pulses);
}

bool VORNDRV_GetSyncImpulse(VORN_HANDLE h, bool* impulse) {
  uint8_t byte = 0;
  if (!impulse || !getExact(h, Code_GetSyncImpulse, nullptr, 0, &byte, 1)) return false;
  *impulse = byte != 0;
  return true;
}

bool VORNDRV_SetOutputParams(VORN_HANDLE h, const _OutputParams* params) {
  return params && setRequest(h, Code_SetOutputParams, params, sizeof(*params));
}
bool VORNDRV_GetOutputStatus(VORN_HANDLE h, _OutputStatus* status) {
  return getRecord(h, Code_GetOutputStatus, status);
}

bool VORNDRV_SetAMUParams(VORN_HANDLE h, const _AMUParams* params, uint32_t count) {
  uint32_t bytes = 0;
  return params && arrayBytes(count, sizeof(*params), &bytes) && setRequest(h, Code_SetAMUParams, params, bytes);
}

bool VORNDRV_SetSimmerParams(VORN_HANDLE h, const _SimmerParams* params) {
  return params && setRequest(h, Code_SetSimmerParams, params, sizeof(*params));
}

bool VORNDRV_SetAxisXParams(VORN_HANDLE h, const _AxisParams* params, uint32_t* resultSteps) {
  return moveAxis(h, Code_MoveAxisX, params, resultSteps);
}
bool VORNDRV_GetAxisXStatus(VORN_HANDLE h, _AxisStatus* status, bool showAll) {
  return axisStatus(h, Code_GetAxisXStatus, status, showAll);
}
bool VORNDRV_SetAxisZParams(VORN_HANDLE h, const _AxisParams* params, uint32_t* resultSteps) {
  return moveAxis(h, Code_MoveAxisZ, params, resultSteps);
}
bool VORNDRV_GetAxisZStatus(VORN_HANDLE h, _AxisStatus* status, bool showAll) {
  return axisStatus(h, Code_GetAxisZStatus, status, showAll);
}
bool VORNDRV_SetAxisYParams(VORN_HANDLE h, const _AxisParams* params) {
  uint32_t dropped = 0;
  return params && getExact(h, Code_SetDrum, params, sizeof(*params), &dropped, 4);
}
bool VORNDRV_GetAxisYStatus(VORN_HANDLE h, _AxisStatus* status) { return getRecord(h, Code_GetDrumStatus, status); }

bool VORNDRV_GetFixingSystemID(VORN_HANDLE h, _EFixingSystemID* id) {
  uint32_t value = 0;
  if (!id || !getExact(h, Code_GetFixingSystemID, nullptr, 0, &value, 4)) return false;
  *id = static_cast<_EFixingSystemID>(value);
  return true;
}
bool VORNDRV_SetFixingSystemID(VORN_HANDLE h, _EFixingSystemID id) { return setU32(h, Code_SetFixingSystemID, id); }

bool VORNDRV_GetChannelStatus(VORN_HANDLE h, _ChannelStatus* status, uint32_t count) {
  uint32_t bytes = 0;
  return status && arrayBytes(count, sizeof(*status), &bytes) &&
         getExact(h, Code_GetChannelStatus, nullptr, 0, status, bytes);
}
bool VORNDRV_SetChannelParams(VORN_HANDLE h, const _ChannelParams* params, uint32_t count) {
  uint32_t bytes = 0;
  return params && arrayBytes(count, sizeof(*params), &bytes) && setRequest(h, Code_SetChannelParams, params, bytes);
}

bool VORNDRV_SetShutterOpen(VORN_HANDLE h, bool open) { return setFlag(h, Code_SetShutterOpen, open); }
bool VORNDRV_SetCoverLock(VORN_HANDLE h, bool locked) { return setFlag(h, Code_SetCoverLock, locked); }
bool VORNDRV_SetPulseExplicit(VORN_HANDLE h, bool on) { return setFlag(h, Code_SetPulseExplicit, on); }

bool VORNDRV_SetSuctionValue(VORN_HANDLE h, double percent) {
  return validPercent(percent) && setU32(h, Code_SetSuctionValue, perMille(percent));
}
bool VORNDRV_GetSuctionValue(VORN_HANDLE h, double* percent) {
  return readPercent(h, Code_GetSuctionValue, nullptr, 0, percent);
}

bool VORNDRV_WriteConsoleString(VORN_HANDLE h, const char* text) {
  if (!text) return false;
  const size_t length = std::strlen(text);
  return length <= kMaxFrameBytes && setRequest(h, Code_WriteConsoleString, text, static_cast<uint32_t>(length));
}
bool VORNDRV_ReadConsoleString(VORN_HANDLE h, char* buffer, uint32_t capacity) {
  return readText(h, Code_ReadConsoleString, buffer, capacity);
}
bool VORNDRV_ReadLoggingString(VORN_HANDLE h, char* buffer, uint32_t capacity) {
  return readText(h, Code_ReadLoggingString, buffer, capacity);
}

bool VORNDRV_WaitForSensorOrSwitch(VORN_HANDLE h, _ESensorAndSwitches mask, _ESensorAndSwitches states,
                                   _ESensorAndSwitches* result) {
  const uint32_t input[2] = {mask, states};
  uint32_t value = 0;
  if (!result || !getExact(h, Code_WaitForSensorOrSwitch, input, sizeof(input), &value, 4)) return false;
  *result = static_cast<_ESensorAndSwitches>(value);
  return true;
}

bool VORNDRV_SetFacilities(VORN_HANDLE h, _EFacility facility) { return setU32(h, Code_SetFacilities, facility); }

}  // extern "C"
