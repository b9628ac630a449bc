#include "drivers/engraver_board/setup/board_names.h"

namespace engraver_board::setup {
namespace {

QStringList names(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* n : list) out << QString::fromLatin1(n);
  return out;
}

}  // namespace

QStringList deviceTypeNames() {
  return names({"DeviceTypeID_Undefined", "DeviceTypeID_Orivane", "DeviceTypeID_midKAP", "DeviceTypeID_finKAP",
                "DeviceTypeID_Orvo", "DeviceTypeID_velKAP", "DeviceTypeID_TarnKAP"});
}

QStringList analogOutputNames() {
  return names({"AnalogOutputID_DCA_AN0", "AnalogOutputID_DCA_AN1", "AnalogOutputID_DCA_AN2", "AnalogOutputID_DCA_AN3",
                "AnalogOutputID_DCA_AN4", "AnalogOutputID_DCA_AN5", "AnalogOutputID_DCA_AN6", "AnalogOutputID_DCA_AN7",
                "AnalogOutputID_EPU_DAC0", "AnalogOutputID_EPU_DAC1", "AnalogOutputID_IOD_DAC0",
                "AnalogOutputID_IOD_DAC1", "AnalogOutputID_IOD_DAC2", "AnalogOutputID_IOD_DAC3",
                "AnalogOutputID_IOD_DAC4", "AnalogOutputID_IOD_DAC5", "AnalogOutputID_IOD_DAC6",
                "AnalogOutputID_IOD_DAC7"});
}

QStringList analogInputNames() {
  return names({"AnalogInputID_IOD_AN0", "AnalogInputID_IOD_AN1", "AnalogInputID_IOD_AN2", "AnalogInputID_IOD_AN3",
                "AnalogInputID_IOD_AN4", "AnalogInputID_IOD_AN5"});
}

QStringList digitalOutputNames() {
  return names({"DigitalOutputID_EPU_OKOUT1",
                "DigitalOutputID_EPU_OKOUT2",
                "DigitalOutputID_EPU_OKOUT3",
                "DigitalOutputID_EPU_OKOUT4",
                "DigitalOutputID_EPU_RELAIS1",
                "DigitalOutputID_EPU_RELAIS2",
                "DigitalOutputID_EPU_RELAIS3",
                "DigitalOutputID_EPU_RELAIS4",
                "DigitalOutputID_DCA_PL_SC",
                "DigitalOutputID_DCA_TAKT1",
                "DigitalOutputID_DCA_TAKT2",
                "DigitalOutputID_DCA_DIRECTION1",
                "DigitalOutputID_DCA_DIRECTION2",
                "DigitalOutputID_DCA_SWITCHUPDOWN1",
                "DigitalOutputID_DCA_SWITCHUPDOWN2",
                "DigitalOutputID_IOD_0",
                "DigitalOutputID_IOD_1",
                "DigitalOutputID_IOD_2",
                "DigitalOutputID_IOD_3",
                "DigitalOutputID_IOD_4",
                "DigitalOutputID_IOD_5",
                "DigitalOutputID_IOD_6",
                "DigitalOutputID_IOD_7",
                "DigitalOutputID_IOD_8",
                "DigitalOutputID_IOD_9",
                "DigitalOutputID_IOD_10",
                "DigitalOutputID_IOD_11",
                "DigitalOutputID_IOD_12",
                "DigitalOutputID_IOD_13",
                "DigitalOutputID_IOD_14",
                "DigitalOutputID_IOD_15",
                "DigitalOutputID_IOD_16",
                "DigitalOutputID_IOD_17",
                "DigitalOutputID_IOD_18",
                "DigitalOutputID_IOD_19",
                "DigitalOutputID_IOD_20",
                "DigitalOutputID_IOD_21",
                "DigitalOutputID_IOD_22",
                "DigitalOutputID_IOD_23"});
}

QStringList digitalInputNames() {
  return names({"DigitalInputID_DCA_SPEEDSOLL",    "DigitalInputID_DCA_FAHR",    "DigitalInputID_DCA_BREMS",
                "DigitalInputID_DCA_SPEEDMIND",    "DigitalInputID_DCA_STOP",    "DigitalInputID_DCA_ACTIME",
                "DigitalInputID_DCA_CSEDIR",       "DigitalInputID_DCA_CSETAKT", "DigitalInputID_DCA_F_BR",
                "DigitalInputID_DCA_SPEEDSTOP",    "DigitalInputID_DCA_RESET",   "DigitalInputID_DCA_IENCA",
                "DigitalInputID_DCA_PLL0",         "DigitalInputID_DCA_FAHR2",   "DigitalInputID_DCA_Reftest",
                "DigitalInputID_DCA_NTC",          "DigitalInputID_DCA_PLN_SC",  "DigitalInputID_DCA_End1L",
                "DigitalInputID_DCA_End1R",        "DigitalInputID_DCA_End2L",   "DigitalInputID_DCA_End2R",
                "DigitalInputID_DCA_Dir1rd",       "DigitalInputID_DCA_Dir2rd",  "DigitalInputID_DCA_Takt1",
                "DigitalInputID_DCA_LDK3_Focstat", "DigitalInputID_DCA_Focstat", "DigitalInputID_DCA_Tkt2",
                "DigitalInputID_DCA_Sens1L",       "DigitalInputID_DCA_Sens1R",  "DigitalInputID_DCA_Sens2L",
                "DigitalInputID_DCA_Sens2R",       "DigitalInputID_DCA_ACBR",    "DigitalInputID_EPU_FINP0",
                "DigitalInputID_EPU_FINP1",        "DigitalInputID_EPU_FINP2",   "DigitalInputID_EPU_FINP3",
                "DigitalInputID_EPU_FINP4",        "DigitalInputID_EPU_FINP5",   "DigitalInputID_EPU_FINP6",
                "DigitalInputID_EPU_FINP7",        "DigitalOutputID_IOD_0",      "DigitalOutputID_IOD_1",
                "DigitalOutputID_IOD_2",           "DigitalOutputID_IOD_3",      "DigitalOutputID_IOD_4",
                "DigitalOutputID_IOD_5",           "DigitalOutputID_IOD_6",      "DigitalOutputID_IOD_7",
                "DigitalOutputID_IOD_8",           "DigitalOutputID_IOD_9",      "DigitalOutputID_IOD_10",
                "DigitalOutputID_IOD_11",          "DigitalOutputID_IOD_12",     "DigitalOutputID_IOD_13",
                "DigitalOutputID_IOD_14",          "DigitalOutputID_IOD_15",     "DigitalOutputID_IOD_16",
                "DigitalOutputID_IOD_17",          "DigitalOutputID_IOD_18",     "DigitalOutputID_IOD_19",
                "DigitalOutputID_IOD_20",          "DigitalOutputID_IOD_21",     "DigitalOutputID_IOD_22",
                "DigitalOutputID_IOD_23"});
}

QStringList amuModeNames() {
  return names({"AMUMode_1x16PixelDigital", "AMUMode_4x4PixelDigital", "AMUMode_1x2PixelAnalog",
                "AMUMode_3x1PixelAnalog664", "AMUMode_3x1PixelAnalog754", "AMUMode_3x1PixelAnalog763",
                "AMUMode_3x1PixelAnalog772", "AMUMode_3x1PixelAnalog844", "AMUMode_3x1PixelAnalog853",
                "AMUMode_3x1PixelAnalog862", "AMUMode_3x1PixelAnalog880", "AMUMode_3x1PixelAnalog808",
                "AMUMode_3x1PixelAnalog088", "AMUMode_3x1PixelAnalog800", "AMUMode_3x1PixelAnalog080",
                "AMUMode_3x1PixelAnalog008", "AMUMode_2x1PixelAnalog88"});
}

QStringList simmerModeNames() {
  return names({"SimmerMode_NoSimmer", "SimmerMode_NoPixel", "SimmerMode_HalfPixel", "SimmerMode_WholePixel"});
}

QStringList prescalerNames() {
  return names({"IPGPrescalerID_Default", "IPGPrescalerID_0",  "IPGPrescalerID_1",  "IPGPrescalerID_2",
                "IPGPrescalerID_3",       "IPGPrescalerID_4",  "IPGPrescalerID_5",  "IPGPrescalerID_6",
                "IPGPrescalerID_7",       "IPGPrescalerID_8",  "IPGPrescalerID_9",  "IPGPrescalerID_10",
                "IPGPrescalerID_11",      "IPGPrescalerID_12", "IPGPrescalerID_13", "IPGPrescalerID_14",
                "IPGPrescalerID_15",      "IPGPrescalerID_16", "IPGPrescalerID_17", "IPGPrescalerID_18",
                "IPGPrescalerID_19"});
}

const std::vector<std::pair<int, const char*>>& deviceStatusBits() {
  static const std::vector<std::pair<int, const char*>> bits = {{1, "DeviceStatus_DeviceReady"},
                                                                {2, "DeviceStatus_ErrorRepeatSensor"},
                                                                {3, "DeviceStatus_ErrorCoverOpen"},
                                                                {4, "DeviceStatus_ErrorSecurityCircuit"},
                                                                {5, "DeviceStatus_ErrorNoScreen"},
                                                                {6, "DeviceStatus_ErrorAirPressure"},
                                                                {7, "DeviceStatus_ErrorGeneral"},
                                                                {8, "DeviceStatus_ErrorCCU"},
                                                                {9, "DeviceStatus_ErrorAxis"},
                                                                {10, "DeviceStatus_ErrorLenze"},
                                                                {11, "DeviceStatus_ErrorWatchdogOverrun"},
                                                                {12, "DeviceStatus_ErrorSanity"},
                                                                {13, "DeviceStatus_ErrorEmergencyOff"},
                                                                {14, "DeviceStatus_ErrorAirFilterLevel"},
                                                                {15, "DeviceStatus_Error28VPowerSupply"},
                                                                {16, "DeviceStatus_ErrorIPGInstable"},
                                                                {17, "DeviceStatus_ErrorSensorOrSwitch"},
                                                                {18, "DeviceStatus_ErrorResetted"},
                                                                {33, "DeviceStatus_StatusShutterOpen"},
                                                                {34, "DeviceStatus_StatusServiceSwitch"},
                                                                {41, "DeviceStatus_WarningMemoryChecksum"}};
  return bits;
}

const std::vector<std::pair<int, const char*>>& channelStatusBits() {
  static const std::vector<std::pair<int, const char*>> bits = {{1, "ChannelStatus_ErrorResonator"},
                                                                {2, "ChannelStatus_ErrorWaterflowAOM"},
                                                                {3, "ChannelStatus_ErrorWaterflowLaser"},
                                                                {4, "ChannelStatus_ErrorTemperatureAOM"},
                                                                {5, "ChannelStatus_ErrorTemperatureLaser"},
                                                                {6, "ChannelStatus_ErrorPeltierElement"},
                                                                {7, "ChannelStatus_ErrorLaserOff"},
                                                                {8, "ChannelStatus_ErrorLaserDisabled"},
                                                                {9, "ChannelStatus_ErrorHousingWaterLevel"},
                                                                {10, "ChannelStatus_ErrorCoolingDevice"},
                                                                {11, "ChannelStatus_ErrorLaserGeneral"},
                                                                {12, "ChannelStatus_ErrorResonatorTemperature"},
                                                                {13, "ChannelStatus_ErrorGas"},
                                                                {14, "ChannelStatus_ErrorCathalyst"},
                                                                {15, "ChannelStatus_ErrorAOMPower"},
                                                                {16, "ChannelStatus_ErrorLaserPowerSupply"},
                                                                {17, "ChannelStatus_ErrorLaserPressure"},
                                                                {33, "ChannelStatus_WarningLaserInstable"},
                                                                {34, "ChannelStatus_WarningLaserClipping"}};
  return bits;
}

}  // namespace engraver_board::setup
