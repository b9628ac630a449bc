// The engraver board's request records and enumerations, as the board and every program that
// drives it lay them out: packed to one byte, little-endian, no gaps. Flag bytes are plain bytes
// with named bits (bit-fields in a packed record are laid out as the compiler pleases).
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the board's records are little-endian");

extern "C" {

enum _EDeviceTypeID : uint32_t {
  DeviceTypeID_Undefined = 0,
  DeviceTypeID_Orivane = 1,
  DeviceTypeID_midKAP = 2,
  DeviceTypeID_finKAP = 3,
  DeviceTypeID_Orvo = 4,
  DeviceTypeID_velKAP = 5,
  DeviceTypeID_TarnKAP = 6,
};

enum _EEmulationLevel : uint32_t {
  EmulationLevel_None = 0,       // the real board
  EmulationLevel_Immediate = 1,  // every call succeeds at once
  EmulationLevel_Timed = 2,      // as 1, spending the board's time on the slow calls
};

enum _EHeartBeatID : uint32_t { HeartBeatID_Default = 0 };
enum _EFacility : uint32_t { Facility_Default = 0 };
enum _EFixingSystemID : uint32_t { FixingSystemID_Default = 0 };

enum _ESensorAndSwitches : uint32_t {
  SensorAndSwitches_None = 0,
  SensorAndSwitches_XSensorHome = 1u << 0,
  SensorAndSwitches_XSwitchHome = 1u << 1,
  SensorAndSwitches_XSensorFront = 1u << 2,
  SensorAndSwitches_XSwitchFront = 1u << 3,
  SensorAndSwitches_ZSensorHome = 1u << 4,
  SensorAndSwitches_ZSwitchHome = 1u << 5,
  SensorAndSwitches_ZSensorFront = 1u << 6,
  SensorAndSwitches_ZSwitchFront = 1u << 7,
};

enum _ESimmerMode : uint32_t {
  SimmerMode_NoSimmer = 0,
  SimmerMode_NoPixel = 1,
  SimmerMode_HalfPixel = 2,
  SimmerMode_WholePixel = 3,
};

enum _EDigitalInputID : uint32_t {
  DigitalInputID_DCA_SPEEDSOLL = 41,
  DigitalInputID_DCA_FAHR = 42,
  DigitalInputID_DCA_BREMS = 43,
  DigitalInputID_DCA_SPEEDMIND = 44,
  DigitalInputID_DCA_STOP = 45,
  DigitalInputID_DCA_ACTIME = 46,
  DigitalInputID_DCA_CSEDIR = 47,
  DigitalInputID_DCA_CSETAKT = 48,
  DigitalInputID_DCA_F_BR = 49,
  DigitalInputID_DCA_SPEEDSTOP = 50,
  DigitalInputID_DCA_RESET = 51,
  DigitalInputID_DCA_IENCA = 52,
  DigitalInputID_DCA_PLL0 = 53,
  DigitalInputID_DCA_FAHR2 = 54,
  DigitalInputID_DCA_Reftest = 55,
  DigitalInputID_DCA_NTC = 56,
  DigitalInputID_DCA_PLN_SC = 57,
  DigitalInputID_DCA_End1L = 58,
  DigitalInputID_DCA_End1R = 59,
  DigitalInputID_DCA_End2L = 60,
  DigitalInputID_DCA_End2R = 61,
  DigitalInputID_DCA_Dir1rd = 62,
  DigitalInputID_DCA_Dir2rd = 63,
  DigitalInputID_DCA_Takt1 = 64,
  DigitalInputID_DCA_LDK3_Focstat = 65,
  DigitalInputID_DCA_Focstat = 66,
  DigitalInputID_DCA_Tkt2 = 67,
  DigitalInputID_DCA_Sens1L = 68,
  DigitalInputID_DCA_Sens1R = 69,
  DigitalInputID_DCA_Sens2L = 70,
  DigitalInputID_DCA_Sens2R = 71,
  DigitalInputID_DCA_ACBR = 72,
  DigitalInputID_EPU_FINP0 = 73,
  DigitalInputID_EPU_FINP1 = 74,
  DigitalInputID_EPU_FINP2 = 75,
  DigitalInputID_EPU_FINP3 = 76,
  DigitalInputID_EPU_FINP4 = 77,
  DigitalInputID_EPU_FINP5 = 78,
  DigitalInputID_EPU_FINP6 = 79,
  DigitalInputID_EPU_FINP7 = 80,
  DigitalInputID_IOD_OutputFirst = 81,  // 81 to 104 read back the IOD outputs 0 to 23
  DigitalInputID_IOD_OutputLast = 104,
};
enum _EDigitalOutputID : uint32_t {
  DigitalOutputID_EPU_OKOUT1 = 1,
  DigitalOutputID_EPU_OKOUT2 = 2,
  DigitalOutputID_EPU_OKOUT3 = 3,
  DigitalOutputID_EPU_OKOUT4 = 4,
  DigitalOutputID_EPU_RELAIS1 = 5,
  DigitalOutputID_EPU_RELAIS2 = 6,
  DigitalOutputID_EPU_RELAIS3 = 7,
  DigitalOutputID_EPU_RELAIS4 = 8,
  DigitalOutputID_DCA_PL_SC = 9,
  DigitalOutputID_DCA_TAKT1 = 10,
  DigitalOutputID_DCA_TAKT2 = 11,
  DigitalOutputID_DCA_DIRECTION1 = 12,
  DigitalOutputID_DCA_DIRECTION2 = 13,
  DigitalOutputID_DCA_SWITCHUPDOWN1 = 14,
  DigitalOutputID_DCA_SWITCHUPDOWN2 = 15,
  DigitalOutputID_IOD_0 = 16,
  DigitalOutputID_IOD_1 = 17,
  DigitalOutputID_IOD_2 = 18,
  DigitalOutputID_IOD_3 = 19,
  DigitalOutputID_IOD_4 = 20,
  DigitalOutputID_IOD_5 = 21,
  DigitalOutputID_IOD_6 = 22,
  DigitalOutputID_IOD_7 = 23,
  DigitalOutputID_IOD_8 = 24,
  DigitalOutputID_IOD_9 = 25,
  DigitalOutputID_IOD_10 = 26,
  DigitalOutputID_IOD_11 = 27,
  DigitalOutputID_IOD_12 = 28,
  DigitalOutputID_IOD_13 = 29,
  DigitalOutputID_IOD_14 = 30,
  DigitalOutputID_IOD_15 = 31,
  DigitalOutputID_IOD_16 = 32,
  DigitalOutputID_IOD_17 = 33,
  DigitalOutputID_IOD_18 = 34,
  DigitalOutputID_IOD_19 = 35,
  DigitalOutputID_IOD_20 = 36,
  DigitalOutputID_IOD_21 = 37,
  DigitalOutputID_IOD_22 = 38,
  DigitalOutputID_IOD_23 = 39,
};
enum _EAnalogOutputID : uint32_t {
  AnalogOutputID_DCA_AN0 = 1,
  AnalogOutputID_DCA_AN1 = 2,
  AnalogOutputID_DCA_AN2 = 3,
  AnalogOutputID_DCA_AN3 = 4,
  AnalogOutputID_DCA_AN4 = 5,
  AnalogOutputID_DCA_AN5 = 6,
  AnalogOutputID_DCA_AN6 = 7,
  AnalogOutputID_DCA_AN7 = 8,
  AnalogOutputID_EPU_DAC0 = 9,
  AnalogOutputID_EPU_DAC1 = 10,
  AnalogOutputID_IOD_DAC0 = 11,
  AnalogOutputID_IOD_DAC1 = 12,
  AnalogOutputID_IOD_DAC2 = 13,
  AnalogOutputID_IOD_DAC3 = 14,
  AnalogOutputID_IOD_DAC4 = 15,
  AnalogOutputID_IOD_DAC5 = 16,
  AnalogOutputID_IOD_DAC6 = 17,
  AnalogOutputID_IOD_DAC7 = 18,
};
enum _EAnalogInputID : uint32_t {
  AnalogInputID_IOD_AN0 = 20,
  AnalogInputID_IOD_AN1 = 21,
  AnalogInputID_IOD_AN2 = 22,
  AnalogInputID_IOD_AN3 = 23,
  AnalogInputID_IOD_AN4 = 24,
  AnalogInputID_IOD_AN5 = 25,
};
enum _EAMUMode : uint32_t {
  AMUMode_1x16PixelDigital = 0,
  AMUMode_4x4PixelDigital = 1,
  AMUMode_1x2PixelAnalog = 2,
  AMUMode_3x1PixelAnalog664 = 3,
  AMUMode_3x1PixelAnalog754 = 4,
  AMUMode_3x1PixelAnalog763 = 5,
  AMUMode_3x1PixelAnalog772 = 6,
  AMUMode_3x1PixelAnalog844 = 7,
  AMUMode_3x1PixelAnalog853 = 8,
  AMUMode_3x1PixelAnalog862 = 9,
  AMUMode_3x1PixelAnalog880 = 10,
  AMUMode_3x1PixelAnalog808 = 11,
  AMUMode_3x1PixelAnalog088 = 12,
  AMUMode_3x1PixelAnalog800 = 13,
  AMUMode_3x1PixelAnalog080 = 14,
  AMUMode_3x1PixelAnalog008 = 15,
  AMUMode_2x1PixelAnalog88 = 16,
};
enum _EIPGPrescalerID : uint32_t {
  IPGPrescalerID_Default = 0,
  IPGPrescalerID_0 = 1,
  IPGPrescalerID_1 = 2,
  IPGPrescalerID_2 = 3,
  IPGPrescalerID_3 = 4,
  IPGPrescalerID_4 = 5,
  IPGPrescalerID_5 = 6,
  IPGPrescalerID_6 = 7,
  IPGPrescalerID_7 = 8,
  IPGPrescalerID_8 = 9,
  IPGPrescalerID_9 = 10,
  IPGPrescalerID_10 = 11,
  IPGPrescalerID_11 = 12,
  IPGPrescalerID_12 = 13,
  IPGPrescalerID_13 = 14,
  IPGPrescalerID_14 = 15,
  IPGPrescalerID_15 = 16,
  IPGPrescalerID_16 = 17,
  IPGPrescalerID_17 = 18,
  IPGPrescalerID_18 = 19,
  IPGPrescalerID_19 = 20,
};

#pragma pack(push, 1)

struct _HardwareInfo {
  uint32_t deviceType;  // an _EDeviceTypeID
  uint32_t boardWord4;  // held by the board
  uint32_t boardWord8;  // held by the board
  uint32_t outputMemoryWords;
  uint32_t epuMbuId;
  uint32_t serialNumber;
  uint32_t niosModuleId;
  uint32_t uabRevisionId;
  uint8_t flags;  // six bits held by the board
  char epromRevision[256];
  char ucbRevision[256];
};

struct _HardwareStatus {
  uint64_t deviceStatus;      // DeviceStatus_* bits
  uint32_t downloadProgress;  // per mille; 1000 once the board has loaded its software
};

enum : uint8_t { OutputFlag_Invert = 1u << 0, OutputFlag_RunStart = 1u << 1 };

struct _OutputParams {
  uint32_t circumference;  // pixels
  uint32_t outputBegin;
  uint32_t outputHeight;
  uint32_t repeatHeight;
  uint32_t syncDelay;
  uint32_t pulseDelay;     // units of 100 µs
  uint32_t advanceFactor;  // steps
  uint8_t flags;           // OutputFlag_*
};

enum : uint8_t {
  OutputStatus_ParamsInitialized = 1u << 0,
  OutputStatus_WriteAllowed = 1u << 1,
  OutputStatus_PixelDecoderReady = 1u << 2,
  OutputStatus_OutputHeightReached = 1u << 3,
  OutputStatus_RepeatHeightReached = 1u << 4,
  OutputStatus_Contiguous = 1u << 5,
};

struct _OutputStatus {
  uint32_t activeBank;  // 1 bank 0, 2 bank 1
  uint32_t bank0;
  uint32_t bank1;
  uint8_t flags;  // OutputStatus_*
};

struct _AMUParams {
  uint32_t mode;          // an _EAMUMode
  uint32_t offset;        // per mille
  uint32_t clockDivider;  // per mille
  uint32_t maximumPower;  // per mille
  uint16_t reserved16;
  uint8_t block[512];
  uint16_t reserved530;
};

struct _SimmerParams {
  uint32_t mainFrequency;  // Hz
  uint32_t mainDutyCycle;  // per mille
  uint32_t simmerDelay;    // ms
  uint32_t simmerFrequency;
  uint32_t simmerDutyCycle;
  uint32_t simmerMode;  // an _ESimmerMode
};

enum : uint8_t {
  AxisFlag_Fast = 1u << 0,
  AxisFlag_Stop = 1u << 1,
  AxisFlag_Reference = 1u << 2,
  AxisFlag_Clock = 1u << 3
};
enum { kAxisRampEntries = 1024 };

struct _AxisParams {
  uint32_t steps;
  uint32_t direction;    // 0 towards home, 1 towards front
  uint8_t flags;         // AxisFlag_*
  uint32_t outputValue;  // per mille; the drum's speed as a share of its maximum
  uint32_t rampEntries;  // valid entries of ramp, 0 to 1024
  uint16_t ramp[kAxisRampEntries];
};

enum : uint8_t {
  AxisStatus_SwitchHome = 1u << 0,
  AxisStatus_SwitchFront = 1u << 1,
  AxisStatus_SensorHome = 1u << 2,
  AxisStatus_SensorFront = 1u << 3,
  AxisStatus_Moving = 1u << 4,
};

struct _AxisStatus {
  uint32_t remainingSteps;
  uint32_t speed;  // the drum: revolutions per minute
  uint32_t position;
  uint8_t flags;  // AxisStatus_*
};

enum : uint8_t { IPGFlag_Ready = 1u << 0 };

struct _IPGAndEncoderPulses {
  uint32_t ipgPulses;  // per drum revolution
  uint32_t syncDelay;  // pulses
  uint32_t encoderA;
  uint32_t encoderB;
  uint32_t prescaler;  // an _EIPGPrescalerID
  uint8_t flags;       // IPGFlag_*
};

enum : uint8_t { ChannelFlag_PowerOn = 1u << 0 };

struct _ChannelParams {
  uint32_t desiredPower;  // 1/10 W
  uint32_t reserved4;
  uint32_t reserved8;
  uint32_t reserved12;
  uint8_t flags;  // ChannelFlag_PowerOn
};

struct _ChannelStatus {
  uint64_t status;  // ChannelStatus_* bits
  uint32_t power;   // 1/10 W
  uint32_t desiredPower;
  uint32_t laserControl;  // 1/10000
  uint32_t aomControl;
  uint32_t laserTemperature;  // 1/100 degree
  uint32_t aomInletTemperature;
  uint32_t aomOutletTemperature;
  uint32_t laserWaterFlow;
  uint32_t aomWaterFlow;
  uint32_t pressure;  // 1/10 hPa
  uint8_t flags;      // ChannelFlag_PowerOn
};

enum : uint8_t {
  GasLaserFlag_Fill = 1u << 0,
  GasLaserFlag_Evacuate = 1u << 1,
  GasLaserFlag_LaserEnable = 1u << 2,
  GasLaserFlag_Controlled = 1u << 3,
  GasLaserFlag_FreshGas = 1u << 4,
};

struct _GasLaserParams {
  uint16_t vacuumGain;
  int16_t vacuumOffset;  // 1/10 hPa
  uint16_t presetPowerGain;
  int16_t presetPowerOffset;  // 1/10 W
  uint16_t laserPowerGain;
  int16_t laserPowerOffset;  // 1/10 W
  uint16_t vacuumThreshold;  // 1/10 hPa
  uint16_t lowerPressure;
  uint16_t upperPressure;
  uint8_t flags;  // GasLaserFlag_*
};

struct _GasLaserStatus {
  uint8_t condition;
  uint8_t state;
  uint8_t errors;
  uint32_t hoursLaser;
  uint32_t hoursVacuumPump;
  uint32_t hoursCatalyser;
  uint32_t hoursEmission;
  _GasLaserParams params;
};

#pragma pack(pop)

}  // extern "C"

static_assert(sizeof(_HardwareInfo) == 545 && offsetof(_HardwareInfo, flags) == 32 &&
              offsetof(_HardwareInfo, epromRevision) == 33 && offsetof(_HardwareInfo, ucbRevision) == 289);
static_assert(sizeof(_HardwareStatus) == 12 && offsetof(_HardwareStatus, downloadProgress) == 8);
static_assert(sizeof(_OutputParams) == 29 && offsetof(_OutputParams, flags) == 28);
static_assert(sizeof(_OutputStatus) == 13 && offsetof(_OutputStatus, flags) == 12);
static_assert(sizeof(_AMUParams) == 532 && offsetof(_AMUParams, block) == 18 &&
              offsetof(_AMUParams, reserved530) == 530);
static_assert(sizeof(_SimmerParams) == 24);
static_assert(sizeof(_AxisParams) == 2065 && offsetof(_AxisParams, flags) == 8 &&
              offsetof(_AxisParams, outputValue) == 9 && offsetof(_AxisParams, rampEntries) == 13 &&
              offsetof(_AxisParams, ramp) == 17);
static_assert(sizeof(_AxisStatus) == 13 && offsetof(_AxisStatus, flags) == 12);
static_assert(sizeof(_IPGAndEncoderPulses) == 21 && offsetof(_IPGAndEncoderPulses, flags) == 20);
static_assert(sizeof(_ChannelParams) == 17 && offsetof(_ChannelParams, flags) == 16);
static_assert(sizeof(_ChannelStatus) == 49 && offsetof(_ChannelStatus, pressure) == 44 &&
              offsetof(_ChannelStatus, flags) == 48);
static_assert(sizeof(_GasLaserParams) == 19 && offsetof(_GasLaserParams, flags) == 18);
static_assert(sizeof(_GasLaserStatus) == 38 && offsetof(_GasLaserStatus, hoursLaser) == 3 &&
              offsetof(_GasLaserStatus, params) == 19);

namespace engraver_board {

// The records as the board's documentation gives their defaults.
inline _AxisParams defaultAxisParams() {
  _AxisParams p{};
  p.direction = 1;
  p.flags = AxisFlag_Fast;
  return p;
}

inline _IPGAndEncoderPulses defaultIPGAndEncoderPulses() {
  _IPGAndEncoderPulses p{};
  p.encoderA = 5000;
  p.encoderB = 5000;
  p.flags = IPGFlag_Ready;
  return p;
}

inline _OutputStatus defaultOutputStatus() {
  _OutputStatus s{};
  s.activeBank = 3;
  return s;
}

inline _AMUParams defaultAMUParams() {
  _AMUParams p{};
  p.maximumPower = 1000;
  return p;
}

inline _ChannelParams defaultChannelParams() {
  _ChannelParams p{};
  p.flags = ChannelFlag_PowerOn;
  return p;
}

inline _ChannelStatus defaultChannelStatus() {
  _ChannelStatus s{};
  s.laserWaterFlow = 1;
  s.aomWaterFlow = 1;
  return s;
}

inline _GasLaserParams defaultGasLaserParams() {
  _GasLaserParams p{};
  p.flags = GasLaserFlag_Controlled;
  return p;
}

}  // namespace engraver_board
