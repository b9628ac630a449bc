// What the library and the board service agree on: the board's request codes, the service's
// own requests and the frames that carry them over a Unix-domain stream socket.
//
// Request frame: u32 code, u32 input length, u32 output capacity, then the input bytes.
// Answer frame:  u32 status (0 success, else the service's error), u32 ret, then ret bytes
//                (none for the plain write, whose ret is the count written).
#pragma once

#include <cstdint>

namespace engraver_board {

// Device type 0x8000, buffered, any access: (0x8000 << 16) | (function << 2).
constexpr uint32_t boardCode(uint32_t function) { return (0x8000u << 16) | (function << 2); }

enum BoardCode : uint32_t {
  Code_Reset = 0x80002004,
  Code_SetError = 0x80002008,
  Code_SetOperatingHours = 0x8000200C,
  Code_GetOperatingHours = 0x80002010,
  Code_SetHardwareInfo = 0x80002014,
  Code_GetHardwareInfo = 0x80002018,
  Code_GetHardwareStatus = 0x8000201C,
  Code_SetDigitalOutput = 0x80002020,
  Code_GetDigitalInputs = 0x80002024,
  Code_SetAnalogOutput = 0x80002028,
  Code_GetAnalogInput = 0x8000202C,
  Code_SetIPGAndEncoderPulses = 0x80002030,
  Code_GetIPGAndEncoderPulses = 0x80002034,
  Code_GetSyncImpulse = 0x80002038,
  Code_SetHeartBeat = 0x8000203C,
  Code_SetOutputParams = 0x80002404,
  Code_GetOutputStatus = 0x80002408,
  Code_SetAMUParams = 0x8000240C,
  Code_SetSimmerParams = 0x80002410,
  Code_MoveAxisX = 0x80002804,
  Code_GetAxisXStatus = 0x80002808,
  Code_SetDrum = 0x8000280C,
  Code_GetDrumStatus = 0x80002810,
  Code_MoveAxisZ = 0x80002814,
  Code_GetAxisZStatus = 0x80002818,
  Code_WaitForSensorOrSwitch = 0x8000281C,
  Code_SetFacilities = 0x80002820,
  Code_GetFixingSystemID = 0x80002C04,
  Code_SetFixingSystemID = 0x80002C08,
  Code_SetSuctionValue = 0x80003004,
  Code_GetSuctionValue = 0x80003008,
  Code_SetPulseExplicit = 0x8000300C,
  Code_SetShutterOpen = 0x80003010,
  Code_SetCoverLock = 0x80003014,
  Code_SetChannelParams = 0x80003018,
  Code_GetChannelStatus = 0x8000301C,
  Code_SetBlowupValue = 0x80003024,
  Code_ReadPort = 0x80003C04,
  Code_WritePort = 0x80003C08,
  Code_TransmitCommand = 0x80003C0C,
  Code_ReceiveCommand = 0x80003C10,
  Code_FlashHardware = 0x80003C14,
  Code_StoreNonVolatile = 0x80003C18,
  Code_RestoreNonVolatile = 0x80003C1C,
  Code_WriteConsoleString = 0x80003C20,
  Code_ReadConsoleString = 0x80003C24,
  Code_ReadLoggingString = 0x80003C40,
  Code_ReadPortExtended = 0x80003C44,
  Code_WritePortExtended = 0x80003C48,
  Code_SetGasLaserParams = 0x80003C4C,
  Code_GetGasLaserStatus = 0x80003C50,
};

// The service's own requests, outside the board's code range.
enum ServiceCode : uint32_t {
  Service_Write = 0,         // raw output words; ret = bytes written
  Service_List = 1,          // answer: ListElement records, in enumeration order
  Service_Open = 2,          // input: u32 instance id; the connection becomes that board's handle
  Service_Restart = 3,       // input: u32 instance id
  Service_GetDeviceKey = 4,  // input: u32 instance id, u16 name length, name; answer: u32 kind, bytes
  Service_SetDeviceKey = 5,  // input: u32 instance id, u16 name length, name, u32 kind, bytes
};

constexpr uint32_t kRequestHeaderBytes = 12;
constexpr uint32_t kAnswerHeaderBytes = 8;
constexpr uint32_t kMaxFrameBytes = 64u << 20;  // neither side accepts a longer frame
constexpr uint32_t kWriteChunkBytes = 16u << 20;

// One element of the device-interface enumeration (22 bytes, packed).
constexpr uint32_t kListElementBytes = 22;  // u32 instance id, GUID (16), u8 active, u8 removed

// The device interface class, in memory order (u32, u16, u16 little-endian, then 8 bytes).
constexpr uint8_t kBoardInterfaceClass[16] = {0x05, 0xAD, 0x4B, 0x7E, 0x2F, 0x7A, 0xA5, 0x4F,
                                              0x8B, 0xEF, 0x5A, 0x38, 0x06, 0xB6, 0x7C, 0x16};

// Value kinds of the device key (the registry's numbers).
enum KeyKind : uint32_t { KeyKind_String = 1, KeyKind_Binary = 3, KeyKind_DWord = 4 };
constexpr uint32_t kKeyStringBytes = 2048;  // 1024 UTF-16 units with the terminator

// Service status values (the platform's error numbers where one fits).
enum ServiceStatus : uint32_t {
  Status_Success = 0,
  Status_InvalidFunction = 1,
  Status_NotFound = 2,
  Status_InvalidParameter = 87,
  Status_GeneralFailure = 31,
};

}  // namespace engraver_board
