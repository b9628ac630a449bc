#include "settings/output_param_groups_p.h"

#include "settings/int_list_p.h"

namespace veyra::settings {
namespace {

OutputParamValues defaults(_ETypeOfOutputDevice kind, double circumference, double width) {
  OutputParamValues v;
  v.outputDevice = kind;
  v.screenType = ScreenType_Lack;
  v.screenMesh = 155;
  v.rasterAngle = 15.0;
  v.rasterSize = 27.0;
  v.rasterLevel = 127;
  v.rasterMode = RasterMode_Magenta;
  v.rasterCorrection = RasterCorr_Raster;
  v.circumference = circumference;
  v.width = width;
  v.speed = 12.8;
  v.power = 100.0;
  return v;
}

}  // namespace

void loadOutputParams(CRegistryArchiver& a, OutputParamValues& v) {
#define VEYRA_OP_LOAD(T, m, name) loadValue(a, QStringLiteral(name), v.m);
  VEYRA_OUTPUT_PARAMS(VEYRA_OP_LOAD)
#undef VEYRA_OP_LOAD
  if (v.rasterCorrection > RasterCorr_Raster) v.rasterCorrection = RasterCorr_Raster;
}

void saveOutputParams(CRegistryArchiver& a, const OutputParamValues& v) {
#define VEYRA_OP_SAVE(T, m, name) saveValue(a, QStringLiteral(name), v.m);
  VEYRA_OUTPUT_PARAMS(VEYRA_OP_SAVE)
#undef VEYRA_OP_SAVE
}

void loadSplineLimits(CRegistryArchiver& a, OutputParamValues& v) {
  loadValue(a, QStringLiteral("Max. Splinepoints"), v.maxSplinePoints);
  loadValue(a, QStringLiteral("Nr of Autosetpoints"), v.autoSetPoints);
}

void saveSplineLimits(CRegistryArchiver& a, const OutputParamValues& v) {
  saveValue(a, QStringLiteral("Max. Splinepoints"), v.maxSplinePoints);
  saveValue(a, QStringLiteral("Nr of Autosetpoints"), v.autoSetPoints);
}

CEndlessOutputParamReg::CEndlessOutputParamReg(SettingsOwner& owner)
    : CSettingsGroupOf(owner, QStringLiteral("Engrave Output Parameter"), 350, "OutputParamReg"),
      v_(defaults(TypeOfOutputDevice_Endless, 640.0, 1600.0)),
      circumferences_{574, 640, 668, 688, 716, 726, 801, 819, 914, 923, 1017, 1028, 1065, 1143, 1168} {}

void CEndlessOutputParamReg::Load(CRegistryArchiver& a) {
  loadOutputParams(a, v_);
  if (version() > 100) {
    int count = 0;
    a.LoadValueInt(QStringLiteral("NrOfDefaultScreenCircumferences"), count);
    QString text;
    a.LoadValueString(QStringLiteral("DefaultScreenCircumferences"), text);
    circumferences_ = parseIntList(text, count, kCircumferenceLimit);
  }
  if (version() > 200) loadSplineLimits(a, v_);
  upgradeIfOld();
}

void CEndlessOutputParamReg::Save(CRegistryArchiver& a) {
  saveOutputParams(a, v_);
  a.SaveValueInt(QStringLiteral("NrOfDefaultScreenCircumferences"), static_cast<int>(circumferences_.size()));
  a.SaveValueString(QStringLiteral("DefaultScreenCircumferences"), formatIntList(circumferences_));
  saveSplineLimits(a, v_);
}

HRESULT CEndlessOutputParamReg::GetNrOfDefaultScreenCircum(unsigned short* out) {
  return guarded(__LINE__, [&] { return copyOut(out, static_cast<unsigned short>(circumferences_.size())); });
}

HRESULT CEndlessOutputParamReg::SetNrOfDefaultScreenCircum(unsigned short n) {
  return guarded(__LINE__, [&] {
    circumferences_.resize(n, 0);
    saveGroup();
  });
}

// Entry numbers at or beyond the count are refused; setting an entry keeps the count.
HRESULT CEndlessOutputParamReg::GetDefaultScreenCircumByNr(unsigned short nr, int* out) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (nr >= circumferences_.size()) return E_INVALIDARG;
    return copyOut(out, circumferences_[nr]);
  });
}

HRESULT CEndlessOutputParamReg::SetDefaultScreenCircumByNr(unsigned short nr, int value) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (nr >= circumferences_.size()) return E_INVALIDARG;
    circumferences_[nr] = value;
    saveGroup();
    return S_OK;
  });
}

CNoneEndlessOutputParamReg::CNoneEndlessOutputParamReg(SettingsOwner& owner)
    : CSettingsGroupOf(owner, QStringLiteral("Plott Output Parameter"), 210, "OutputParamReg"),
      v_(defaults(TypeOfOutputDevice_NoneEndless, 1207.0, 0.0)) {}

void CNoneEndlessOutputParamReg::Load(CRegistryArchiver& a) {
  loadOutputParams(a, v_);
  if (version() > 100) loadSplineLimits(a, v_);
  upgradeIfOld();
}

void CNoneEndlessOutputParamReg::Save(CRegistryArchiver& a) {
  saveOutputParams(a, v_);
  saveSplineLimits(a, v_);
}

}  // namespace veyra::settings
