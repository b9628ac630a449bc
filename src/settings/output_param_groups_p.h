#pragma once
// The output parameter groups of the two device kinds: endless ("Engrave Output
// Parameter", version 350) with its list of standard circumferences, and non-endless
// ("Plott Output Parameter", version 210).
#include <vector>

#include "framework/interfaces/output_param_reg.h"
#include "settings/group_methods_p.h"
#include "settings/settings_group_p.h"
#include "settings/value_codec_p.h"

// The values both kinds share, read and written in this order: X(Type, member, "Value name").
#define VEYRA_OUTPUT_PARAMS(X)                           \
  X(_ETypeOfOutputDevice, outputDevice, "Output Device") \
  X(_EScreenType, screenType, "Screen Type")             \
  X(unsigned int, screenMesh, "Screen Mesh")             \
  X(double, rasterAngle, "Raster Angle")                 \
  X(double, rasterSize, "Raster Size")                   \
  X(unsigned short, rasterLevel, "Raster Level")         \
  X(_ERasterMode, rasterMode, "Raster Mode")             \
  X(_ERasterCorr, rasterCorrection, "Raster Correction") \
  X(double, circumference, "Circumference")              \
  X(double, speed, "Speed")                              \
  X(double, power, "Power")                              \
  X(double, width, "Witdh")

namespace veyra::settings {

struct OutputParamValues {
#define VEYRA_OP_MEMBER(T, m, name) T m{};
  VEYRA_OUTPUT_PARAMS(VEYRA_OP_MEMBER)
#undef VEYRA_OP_MEMBER
  unsigned int maxSplinePoints = 20;
  unsigned int autoSetPoints = 11;
};

// Reads the shared values (any stored version); a raster correction above
// RasterCorr_Raster is read as RasterCorr_Raster.
void loadOutputParams(CRegistryArchiver& a, OutputParamValues& v);
void saveOutputParams(CRegistryArchiver& a, const OutputParamValues& v);
void loadSplineLimits(CRegistryArchiver& a, OutputParamValues& v);
void saveSplineLimits(CRegistryArchiver& a, const OutputParamValues& v);

}  // namespace veyra::settings

// The methods both interfaces share, inside each group class.
#define VEYRA_OUTPUT_PARAM_COMMON_IMPL                     \
  VEYRA_SETTING_GETSET(ScreenType, screenType)             \
  VEYRA_SETTING_GETSET(ScreenMesh, screenMesh)             \
  VEYRA_SETTING_GETSET(RasterAngle, rasterAngle)           \
  VEYRA_SETTING_GETSET(RasterSize, rasterSize)             \
  VEYRA_SETTING_GETSET(RasterLevel, rasterLevel)           \
  VEYRA_SETTING_GETSET(RasterMode, rasterMode)             \
  VEYRA_SETTING_GETSET(RasterCorrection, rasterCorrection) \
  VEYRA_SETTING_GETSET(Circumference, circumference)       \
  VEYRA_SETTING_GETSET(Speed, speed)                       \
  VEYRA_SETTING_GETSET(Power, power)                       \
  VEYRA_SETTING_GETSET(Width, width)                       \
  VEYRA_SETTING_GETSET(AutoSetPoints, autoSetPoints)       \
  VEYRA_SETTING_GETSET(MaxSplinePoints, maxSplinePoints)   \
  VEYRA_SETTING_GETSET(OutputDeviceKind, outputDevice)

namespace veyra::settings {

// Standard circumferences read from the registry are limited to what the interface's
// 16-bit entry numbers can reach.
constexpr int kCircumferenceLimit = 65535;

class CEndlessOutputParamReg final : public CSettingsGroupOf<IEndlessOutputParamReg> {
 public:
  using Values = OutputParamValues;

  explicit CEndlessOutputParamReg(SettingsOwner& owner);

  void Load(CRegistryArchiver& a) override;
  void Save(CRegistryArchiver& a) override;

  VEYRA_OUTPUT_PARAM_COMMON_IMPL
  HRESULT GetNrOfDefaultScreenCircum(unsigned short* out) override;
  HRESULT SetNrOfDefaultScreenCircum(unsigned short n) override;
  HRESULT GetDefaultScreenCircumByNr(unsigned short nr, int* out) override;
  HRESULT SetDefaultScreenCircumByNr(unsigned short nr, int value) override;

 private:
  Values v_;
  std::vector<int> circumferences_;
};

class CNoneEndlessOutputParamReg final : public CSettingsGroupOf<INoneEndlessOutputParamReg> {
 public:
  using Values = OutputParamValues;

  explicit CNoneEndlessOutputParamReg(SettingsOwner& owner);

  void Load(CRegistryArchiver& a) override;
  void Save(CRegistryArchiver& a) override;

  VEYRA_OUTPUT_PARAM_COMMON_IMPL

 private:
  Values v_;
};

}  // namespace veyra::settings
