// The programming interface of the engraver interface board: 48 plain functions and the class
// CVORNDriver. Functions answer success or failure only; a one-byte bool is true on success.
#pragma once

#include <wchar.h>
#include <cstdint>

#include "drivers/engraver_board/vorn_records.h"

// Keeps the symbol exported when the library is built with hidden visibility as the default;
// without it, callers outside the library could not link to it.
#define VORNDRV_API __attribute__((visibility("default")))

extern "C" {

// Opaque to callers; the library gets from it to the connection through findHandle. This type and
// VORN_WINDOW are both void*, so the compiler accepts one in place of the other and gives no
// warning about mixed-up arguments.
typedef void* VORN_HANDLE;
// All bits set, not null: a plain `if (handle)` is true for it, so compare with this macro.
#define VORN_INVALID_HANDLE ((VORN_HANDLE)(intptr_t)-1)

// The window the installation boxes belong to (a QWidget* in the setup library), or null.
typedef void* VORN_WINDOW;

// Returns an int32_t, unlike the bool of CVORNDriver::InstallDriver, so the two results are not
// interchangeable in a comparison.
VORNDRV_API int32_t VORNDRV_InstallDriver(VORN_WINDOW window, const wchar_t* infPath, _EDeviceTypeID type,
                                          int32_t* rebootRequired);
VORNDRV_API uint32_t VORNDRV_GetNumberOfCards();
// Cards are named by number here and in Restart; the calls that follow take the handle. Threads
// sharing one handle take turns on its connection, so work that must run side by side needs a
// handle for each thread.
VORNDRV_API VORN_HANDLE VORNDRV_Open(uint32_t card);
VORNDRV_API bool VORNDRV_Restart(uint32_t card);
// A request still waiting on another thread does not have to finish first: BoardLink::interrupt
// exists to end it when the handle is closed.
VORNDRV_API bool VORNDRV_Close(VORN_HANDLE handle);

// The length is in bytes although the data is 16-bit words: 8 words need a byteCount of 16.
VORNDRV_API bool VORNDRV_Write(VORN_HANDLE handle, const uint16_t* words, uint32_t byteCount);
VORNDRV_API bool VORNDRV_Reset(VORN_HANDLE handle);
VORNDRV_API bool VORNDRV_SetHeartBeat(VORN_HANDLE handle, _EHeartBeatID id);
VORNDRV_API bool VORNDRV_SetError(VORN_HANDLE handle, bool error);
// A frame may not exceed kMaxFrameBytes, 64u << 20 or 67108864 bytes, which bounds what a single
// request can carry.
VORNDRV_API bool VORNDRV_FlashHardware(VORN_HANDLE handle, const void* image, uint32_t byteCount);
VORNDRV_API bool VORNDRV_StoreNonVolatile(VORN_HANDLE handle, const void* data, uint32_t byteCount);
VORNDRV_API bool VORNDRV_RestoreNonVolatile(VORN_HANDLE handle, void* buffer, uint32_t* size);
VORNDRV_API bool VORNDRV_SetOperatingHours(VORN_HANDLE handle, uint32_t hours);
VORNDRV_API bool VORNDRV_GetOperatingHours(VORN_HANDLE handle, uint32_t* hours);
VORNDRV_API bool VORNDRV_SetHardwareInfo(VORN_HANDLE handle, const _HardwareInfo* info);
VORNDRV_API bool VORNDRV_GetHardwareInfo(VORN_HANDLE handle, _HardwareInfo* info);
VORNDRV_API bool VORNDRV_GetHardwareStatus(VORN_HANDLE handle, _HardwareStatus* status);
// The two arrays run in parallel, ids[i] with states[i], so both need room for `count` entries.
VORNDRV_API bool VORNDRV_GetDigitalInput(VORN_HANDLE handle, const _EDigitalInputID* ids, bool* states, uint32_t count);
VORNDRV_API bool VORNDRV_SetDigitalOutput(VORN_HANDLE handle, _EDigitalOutputID id, bool state);
VORNDRV_API bool VORNDRV_GetAnalogInput(VORN_HANDLE handle, _EAnalogInputID id, double* percent);
VORNDRV_API bool VORNDRV_SetAnalogOutput(VORN_HANDLE handle, _EAnalogOutputID id, double percent);
VORNDRV_API bool VORNDRV_SetIPGAndEncoderPulses(VORN_HANDLE handle, const _IPGAndEncoderPulses* pulses);
VORNDRV_API bool VORNDRV_GetIPGAndEncoderPulses(VORN_HANDLE handle, _IPGAndEncoderPulses* pulses);
VORNDRV_API bool VORNDRV_GetSyncImpulse(VORN_HANDLE handle, bool* impulse);
VORNDRV_API bool VORNDRV_SetOutputParams(VORN_HANDLE handle, const _OutputParams* params);
VORNDRV_API bool VORNDRV_GetOutputStatus(VORN_HANDLE handle, _OutputStatus* status);
VORNDRV_API bool VORNDRV_SetAMUParams(VORN_HANDLE handle, const _AMUParams* params, uint32_t count);
VORNDRV_API bool VORNDRV_SetSimmerParams(VORN_HANDLE handle, const _SimmerParams* params);
VORNDRV_API bool VORNDRV_SetAxisXParams(VORN_HANDLE handle, const _AxisParams* params, uint32_t* resultSteps);
VORNDRV_API bool VORNDRV_GetAxisXStatus(VORN_HANDLE handle, _AxisStatus* status, bool showAll);
VORNDRV_API bool VORNDRV_SetAxisZParams(VORN_HANDLE handle, const _AxisParams* params, uint32_t* resultSteps);
VORNDRV_API bool VORNDRV_GetAxisZStatus(VORN_HANDLE handle, _AxisStatus* status, bool showAll);
// Y differs from X and Z: there is no resultSteps here and no showAll in its status call, and
// BoardCode has move codes for X and Z only.
VORNDRV_API bool VORNDRV_SetAxisYParams(VORN_HANDLE handle, const _AxisParams* params);
VORNDRV_API bool VORNDRV_GetAxisYStatus(VORN_HANDLE handle, _AxisStatus* status);
VORNDRV_API bool VORNDRV_GetFixingSystemID(VORN_HANDLE handle, _EFixingSystemID* id);
VORNDRV_API bool VORNDRV_SetFixingSystemID(VORN_HANDLE handle, _EFixingSystemID id);
VORNDRV_API bool VORNDRV_GetChannelStatus(VORN_HANDLE handle, _ChannelStatus* status, uint32_t count);
VORNDRV_API bool VORNDRV_SetChannelParams(VORN_HANDLE handle, const _ChannelParams* params, uint32_t count);
VORNDRV_API bool VORNDRV_SetShutterOpen(VORN_HANDLE handle, bool open);
VORNDRV_API bool VORNDRV_SetCoverLock(VORN_HANDLE handle, bool locked);
VORNDRV_API bool VORNDRV_SetSuctionValue(VORN_HANDLE handle, double percent);
VORNDRV_API bool VORNDRV_GetSuctionValue(VORN_HANDLE handle, double* percent);
VORNDRV_API bool VORNDRV_SetPulseExplicit(VORN_HANDLE handle, bool explicitPulse);
// No length is passed, so the text must end in a null character. The two read calls below take the
// buffer's capacity instead.
VORNDRV_API bool VORNDRV_WriteConsoleString(VORN_HANDLE handle, const char* text);
VORNDRV_API bool VORNDRV_ReadConsoleString(VORN_HANDLE handle, char* buffer, uint32_t capacity);
VORNDRV_API bool VORNDRV_ReadLoggingString(VORN_HANDLE handle, char* buffer, uint32_t capacity);
// The link carries one request at a time, so while a wait is outstanding other calls on the same
// handle queue behind it. Use a second handle for work that must go on meanwhile.
VORNDRV_API bool VORNDRV_WaitForSensorOrSwitch(VORN_HANDLE handle, _ESensorAndSwitches mask, _ESensorAndSwitches states,
                                               _ESensorAndSwitches* result);
VORNDRV_API bool VORNDRV_SetFacilities(VORN_HANDLE handle, _EFacility facility);

}  // extern "C"

// One board as an object; it emulates the board at levels 1 and 2.
class VORNDRV_API CVORNDriver {
 public:
  CVORNDriver();
  // Explicit, so that a bare emulation level is not silently turned into a driver object.
  explicit CVORNDriver(_EEmulationLevel level);
  // Not virtual: an object of a derived class must not be deleted through a CVORNDriver pointer.
  ~CVORNDriver();
  // A copy would hold the same handle_, and closing the board through one object would leave the
  // other with a dead handle.
  CVORNDriver(const CVORNDriver&) = delete;
  CVORNDriver& operator=(const CVORNDriver&) = delete;

  void SetEmulation(_EEmulationLevel level);
  _EEmulationLevel GetEmulation() const { return level_; }
  bool IsOpen() const;

  static bool InstallDriver(VORN_WINDOW window, const wchar_t* infPath, _EDeviceTypeID type, int32_t* reboot);
  static uint32_t GetNumberOfCards();
  // Needs no object, as the card is given. The overload without arguments has only the object's
  // own state to tell it which board is meant.
  static bool Restart(uint32_t card);
  // Waits `milliseconds` on a steady clock, pumping the caller's events through the hook.
  static void WaitPumpingMessages(uint32_t milliseconds);

  // Answers only success or failure, where VORNDRV_Open returns the handle; here the handle stays
  // private in handle_.
  bool Open(uint32_t card);
  bool Close();
  bool Restart();

  // Const on these methods covers only level_, handle_ and card_. They still change the board, so
  // a const reference to a driver does not mean read-only access to the hardware.
  bool Reset() const;
  bool SetHeartBeat(_EHeartBeatID id) const;
  bool SetOutputParams(const _OutputParams* params) const;
  bool Write(const uint16_t* words, uint32_t byteCount) const;
  bool WaitForSensorOrSwitch(_ESensorAndSwitches mask, _ESensorAndSwitches states, _ESensorAndSwitches* result) const;
  bool SetFacilities(_EFacility facility) const;
  bool SetAxisXParams(const _AxisParams* params, uint32_t* resultSteps) const;
  bool SetAxisZParams(const _AxisParams* params, uint32_t* resultSteps) const;
  bool GetAxisXStatus(_AxisStatus* status, bool showAll) const;
  bool GetAxisZStatus(_AxisStatus* status, bool showAll) const;
  bool SetPulseExplicit(bool explicitPulse) const;
  bool SetAnalogOutput(_EAnalogOutputID id, double percent) const;
  bool SetDigitalOutput(_EDigitalOutputID id, bool state) const;
  bool SetIPGAndEncoderPulses(const _IPGAndEncoderPulses* pulses) const;
  bool GetIPGAndEncoderPulses(_IPGAndEncoderPulses* pulses) const;
  bool GetSyncImpulse(bool* impulse) const;
  bool SetSimmerParams(const _SimmerParams* params) const;
  bool SetError(bool error) const;
  bool SetOperatingHours(uint32_t hours) const;
  bool GetOperatingHours(uint32_t* hours) const;
  bool SetHardwareInfo(const _HardwareInfo* info) const;
  bool GetHardwareInfo(_HardwareInfo* info) const;
  bool GetHardwareStatus(_HardwareStatus* status) const;
  bool GetAnalogInput(_EAnalogInputID id, double* percent) const;
  bool GetDigitalInput(const _EDigitalInputID* ids, bool* states, uint32_t count) const;
  bool GetOutputStatus(_OutputStatus* status) const;
  bool SetAMUParams(const _AMUParams* params, uint32_t count) const;
  bool SetChannelParams(const _ChannelParams* params, uint32_t count) const;
  bool GetChannelStatus(_ChannelStatus* status, uint32_t count) const;
  bool SetShutterOpen(bool open) const;
  bool SetCoverLock(bool locked) const;
  // This call and the two drum calls below have no plain function counterpart; they are reached
  // through the class only.
  bool SetBlowupValue(double percent) const;
  bool SetDrumSpeedPercent(double percent) const;
  // Reads rpm while the setter takes percent, so a value read here cannot be passed back to
  // SetDrumSpeedPercent unconverted.
  bool GetDrumSpeed(double* rpm) const;
  bool ReadLoggingString(char* buffer, uint32_t capacity) const;
  bool GetFixingSystemID(_EFixingSystemID* id) const;
  bool SetFixingSystemID(_EFixingSystemID id) const;
  bool GetSuctionValue(double* percent) const;
  bool SetSuctionValue(double percent) const;

 protected:
  // Port and command access is left to derived classes and has no plain function. Plain ports use
  // 16-bit numbers and values, the extended ones 32-bit addresses and values.
  bool ReadPort(uint16_t port, uint16_t* value) const;
  bool WritePort(uint16_t port, uint16_t value) const;
  // Counts words, whereas Write counts bytes: four words are 4 here and 8 there.
  bool WritePortBuffer(uint16_t port, const uint16_t* words, uint32_t wordCount) const;
  bool ReadPortExtended(uint32_t address, uint32_t* value) const;
  bool WritePortExtended(uint32_t address, uint32_t value) const;
  bool TransmitCommand(const char* command, uint32_t length) const;
  bool ReceiveCommand(const char* command, uint32_t length, char* answer, uint32_t capacity,
                      uint32_t* answerLength) const;

 private:
  // Level 0 calls the board; 1 succeeds at once; 2 first spends `timedMs`; others succeed
  // unless the call is one of the timed ones.
  template <typename Call>
  bool dispatch(int64_t timedMs, Call call) const;

  // By default calls go to the board; dispatch reads this level to choose between the board and
  // emulation.
  _EEmulationLevel level_ = EmulationLevel_None;
  VORN_HANDLE handle_ = VORN_INVALID_HANDLE;
  // Zero is also a number Open accepts, so this field alone cannot show that no board is open.
  uint32_t card_ = 0;
};
