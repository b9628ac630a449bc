#pragma once
// The edit settings group behind IEditSettings ("Edit Settings", version 360).
#include "framework/interfaces/edit_settings.h"
#include "settings/edit_settings_table_p.h"
#include "settings/group_methods_p.h"
#include "settings/settings_group_p.h"
#include "settings/value_codec_p.h"

// A setter and getter of two values.
#define VEYRA_EDIT_PAIR(Name, m1, m2)                                                                                 \
  HRESULT Set##Name(::veyra::settings::InArg<VEYRA_MEMBER_T(m1)> a1, ::veyra::settings::InArg<VEYRA_MEMBER_T(m2)> a2) \
      override {                                                                                                      \
    return guarded(__LINE__, [&] {                                                                                    \
      v_.m1 = a1;                                                                                                     \
      v_.m2 = a2;                                                                                                     \
      saveGroup();                                                                                                    \
    });                                                                                                               \
  }                                                                                                                   \
  HRESULT Get##Name(VEYRA_MEMBER_T(m1) * o1, VEYRA_MEMBER_T(m2) * o2) override {                                      \
    return guarded(__LINE__, [&]() -> HRESULT {                                                                       \
      if (!o1 || !o2) return E_POINTER;                                                                               \
      *o1 = v_.m1;                                                                                                    \
      *o2 = v_.m2;                                                                                                    \
      return S_OK;                                                                                                    \
    });                                                                                                               \
  }
// A pen mapping: saved, then announced to the store's observers.
#define VEYRA_EDIT_MAPPING(Name, m)                                                          \
  HRESULT Set##Name(_EWacomPenMapMode mode) override {                                       \
    return setSaveAndInform(__LINE__, v_.m, mode, ObserverEvent_PressureMappingModeChanged); \
  }                                                                                          \
  VEYRA_SETTING_GET(Name, m)

namespace veyra::settings {

class CEditSettings final : public CSettingsGroupOf<IEditSettings> {
 public:
  struct Values {
    VEYRA_EDIT_SETTINGS(VEYRA_TABLE_MEMBER)
  };

  explicit CEditSettings(SettingsOwner& owner);

  void Load(CRegistryArchiver& a) override;
  void Save(CRegistryArchiver& a) override;

  VEYRA_SETTING_GETSET(EditModuleIndex, editModuleIndex)
  VEYRA_SETTING_GETSET(EditAlgortithm, editAlgorithm)
  VEYRA_SETTING_GETSET(EdgeToEdge, edgeToEdge)
  VEYRA_SETTING_GETSET(Opacity, opacity)
  VEYRA_SETTING_GETSET(HModifyMode, hModifyMode)
  VEYRA_SETTING_GETSET(DarkTones, darkTones)
  VEYRA_SETTING_GETSET(MiddleTones, middleTones)
  VEYRA_SETTING_GETSET(LightTones, lightTones)
  VEYRA_SETTING_GETSET(TransferToneMode, transferToneMode)
  VEYRA_SETTING_GETSET(TransferToneColor, transferToneColor)
  VEYRA_SETTING_GETSET(TransferToneUseBG, transferToneUseBG)
  VEYRA_SETTING_GETSET(SmudgeSize, smudgeSize)
  VEYRA_SETTING_GETSET(SmudgeFilterIntensity, smudgeFilterIntensity)
  VEYRA_SETTING_GETSET(SharpenFilterIntensity, sharpenFilterIntensity)
  VEYRA_EDIT_PAIR(EmbossStart, embossStartX, embossStartY)
  VEYRA_EDIT_PAIR(EmbossScale, embossScaleX, embossScaleY)
  VEYRA_SETTING_GETSET(EmbossFileName, embossFileName)
  VEYRA_EDIT_PAIR(EmbossParameter, embossPara1, embossPara2)
  VEYRA_SETTING_GETSET(EmbossMode, embossMode)
  VEYRA_SETTING_GETSET(FingerIntensity, fingerIntensity)
  VEYRA_EDIT_PAIR(EffectStart, effectStartX, effectStartY)
  VEYRA_EDIT_PAIR(EffectScale, effectScaleX, effectScaleY)
  VEYRA_SETTING_GETSET(EffectFileName, effectFileName)
  VEYRA_EDIT_PAIR(EffectParameter, effectDensity, effectContrast)
  VEYRA_SETTING_GETSET(EffectMode, effectMode)
  VEYRA_SETTING_GETSET(AirBrushDensity, airBrushDensity)
  VEYRA_SETTING_GETSET(AirBrushGauss, airBrushGauss)
  VEYRA_SETTING_GETSET(AirBrushMinDot, airBrushMinDot)
  VEYRA_SETTING_GETSET(AirBrushMaxDot, airBrushMaxDot)
  VEYRA_SETTING_GETSET(AirBrushMode, airBrushMode)
  VEYRA_SETTING_GETSET(BrushMinPressureCursorSizePercent, brushMinPressureCursorSizePercent)
  VEYRA_SETTING_GETSET(BrushDrawDistance, brushDrawDistance)
  VEYRA_SETTING_GETSET(BowFadeShade, bowFadeShade)
  VEYRA_SETTING_GETSET(BowFadeWidth, bowFadeWidth)
  VEYRA_SETTING_GETSET(BowUseLastPoint, bowUseLastPoint)
  VEYRA_SETTING_GETSET(BowFadeFrom, bowFadeFrom)
  VEYRA_SETTING_GETSET(BowFadeTo, bowFadeTo)
  VEYRA_SETTING_GETSET(BowTaperStart, bowTaperStart)
  VEYRA_SETTING_GETSET(BowTaperEnd, bowTaperEnd)
  VEYRA_SETTING_GETSET(BoxConturMode, boxConturMode)
  VEYRA_SETTING_GETSET(BoxFillMode, boxFillMode)
  VEYRA_SETTING_GETSET(EllipseConturMode, ellipseConturMode)
  VEYRA_SETTING_GETSET(EllipseFillMode, ellipseFillMode)
  VEYRA_SETTING_GETSET(FillConturMode, fillConturMode)
  VEYRA_SETTING_GETSET(FillTolerance, fillTolerance)
  VEYRA_SETTING_GETSET(FillMode, fillMode)
  VEYRA_SETTING_GETSET(LineFadeShade, lineFadeShade)
  VEYRA_SETTING_GETSET(LineFadeWidth, lineFadeWidth)
  VEYRA_SETTING_GETSET(LineUseLastPoint, lineUseLastPoint)
  VEYRA_SETTING_GETSET(LineFadeFrom, lineFadeFrom)
  VEYRA_SETTING_GETSET(LineFadeTo, lineFadeTo)
  VEYRA_SETTING_GETSET(LineTaperStart, lineTaperStart)
  VEYRA_SETTING_GETSET(LineTaperEnd, lineTaperEnd)
  VEYRA_SETTING_GETSET(PolygonConturMode, polygonConturMode)
  VEYRA_SETTING_GETSET(PolygonFillMode, polygonFillMode)
  VEYRA_SETTING_GETSET(SplineFadeShade, splineFadeShade)
  VEYRA_SETTING_GETSET(SplineFadeWidth, splineFadeWidth)
  VEYRA_SETTING_GETSET(SplineUseLastPoint, splineUseLastPoint)
  VEYRA_SETTING_GETSET(SplineFadeFrom, splineFadeFrom)
  VEYRA_SETTING_GETSET(SplineFadeTo, splineFadeTo)
  VEYRA_SETTING_GETSET(SplineTaperStart, splineTaperStart)
  VEYRA_SETTING_GETSET(SplineTaperEnd, splineTaperEnd)
  VEYRA_SETTING_GETSET(HairBrushDensity, hairBrushDensity)
  VEYRA_SETTING_GETSET(HairBrushGauss, hairBrushGauss)
  VEYRA_SETTING_GETSET(HairBrushMinDot, hairBrushMinDot)
  VEYRA_SETTING_GETSET(HairBrushMaxDot, hairBrushMaxDot)
  VEYRA_SETTING_GETSET(HairBrushMode, hairBrushMode)
  VEYRA_SETTING_GETSET(AirBrushOpacity, airBrushOpacity)
  VEYRA_SETTING_GETSET(GridFillerUseCursorSize, gridFillerUseCursorSize)
  VEYRA_SETTING_GETSET(EffectFitToRepeat, effectFitToRepeat)
  VEYRA_EDIT_PAIR(SplineMode, splineFillMode, splineContourMode)
  VEYRA_SETTING_GETSET(CloseSpline, closeSpline)
  VEYRA_SETTING_GETSET(ChangeColorLightness, changeColorLightness)
  VEYRA_SETTING_GETSET(ChangeColorContrast, changeColorContrast)
  VEYRA_SETTING_GETSET(VectorMode, vectorMode)
  VEYRA_EDIT_PAIR(VectorLineCap, vectorLineCapStart, vectorLineCapEnd)
  VEYRA_SETTING_GETSET(VectorDashCap, vectorDashCap)
  VEYRA_SETTING_GETSET(MiterLimit, miterLimit)
  VEYRA_SETTING_GETSET(StrokeWidth, strokeWidth)
  VEYRA_SETTING_GETSET(VectorFillMode, vectorFillMode)
  VEYRA_SETTING_GETSET(CloseVSpline, closeVSpline)
  VEYRA_SETTING_GETSET(NPolygonCorners, nPolygonCorners)
  VEYRA_EDIT_PAIR(StarProperties, starRays, starRatioPercent)
  VEYRA_SETTING_GETSET(SmoothnessBSpline, smoothnessBSpline)
  VEYRA_SETTING_GETSET(ClosePolygon, closePolygon)
  VEYRA_EDIT_MAPPING(AirBrushOpacityMapping, airBrushOpacityMapping)
  VEYRA_EDIT_MAPPING(AirBrushSizeMapping, airBrushSizeMapping)
  VEYRA_EDIT_MAPPING(BrushOpacityMapping, brushOpacityMapping)
  VEYRA_EDIT_MAPPING(BrushSizeMapping, brushSizeMapping)
  VEYRA_EDIT_MAPPING(HairBrushOpacityMapping, hairBrushOpacityMapping)
  VEYRA_EDIT_MAPPING(HairBrushSizeMapping, hairBrushSizeMapping)
  VEYRA_SETTING_GETSET(FillMethod, fillMethod)
  VEYRA_EDIT_PAIR(TextParameter, textFontName, textFontSize)
  VEYRA_SETTING_GETSET(TransformerIgnoreGroupSelection, transformerIgnoreGroupSelection)
  VEYRA_SETTING_GETSET(FillContourColor, fillContourColor)
  VEYRA_SETTING_GETSET(Background, background)
  VEYRA_SETTING_GETSET(AskForGroupName, askForGroupName)
  VEYRA_SETTING_GETSET(DrawingColour, drawingColour)

 private:
  VEYRA_EDIT_SETTINGS(VEYRA_TABLE_DEFAULT_FN)
  static inline const QString kEmpty = QString(QLatin1String(""));
  static inline const QString kArial = QStringLiteral("Arial");

  Values v_;
};

}  // namespace veyra::settings
