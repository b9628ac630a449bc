/*
 * Declares the contract of a store for tool options, together with the enumerations its arguments
 * are drawn from. A caller hands a value in by argument and gets it back through a pointer, while
 * the HRESULT carries only the outcome of the call. Options of different tools are separate even
 * where their names and types match, so changing the line tool leaves the spline tool alone. No
 * method ties one option to another. A group that belongs together but has several setters is
 * therefore changed step by step, and a reader can meet it half changed.
 */
#pragma once
// The remembered choices of the image editing, drawing and vector tools ("Edit
// Settings"): for every setting a setter followed by its getter. A setter stores its
// arguments and writes the whole section; nothing is range-checked. The six pen-mapping
// setters also inform the store's observers (ObserverEvent_PressureMappingModeChanged,
// the new mode as 4 bytes). There are no default methods.
#include <QString>

#include "platform/unknown.h"

// The real algorithms run without a gap from 0 to 13, so they can index a table. The numbers are
// written out because they are what a setter receives and stores; renumbering would change the
// meaning of choices already remembered.
enum _EEditAlgorithm : int {
  // Lies outside the index range: code that uses the algorithm as an array index has to test for
  // -1 first.
  EditAlgorithm_DrawNone = -1,
  EditAlgorithm_DrawNormal = 0,
  EditAlgorithm_DrawFlat = 1,
  EditAlgorithm_Rubber = 2,
  EditAlgorithm_HModify = 3,
  EditAlgorithm_TransferTone = 4,
  EditAlgorithm_Smudge = 5,
  EditAlgorithm_Sharpen = 6,
  EditAlgorithm_Clone = 7,
  EditAlgorithm_Emboss = 8,
  EditAlgorithm_Sponge = 9,
  EditAlgorithm_Finger = 10,
  EditAlgorithm_DrawEffect = 11,
  EditAlgorithm_BackToSaved = 12,
  EditAlgorithm_ChangeColor = 13,
  // A bound, not an algorithm: a loop from 0 while below 14 visits the 14 real ones and leaves out
  // DrawNone. A new algorithm takes the value 14 and moves this one to 15.
  EditAlgorithm_Last = 14
};
// The enumerators are spelled EditHModity while the type says HModify; callers have to use both
// spellings as they stand.
enum _EEditHModify : int { EditHModity_Lighten = 0, EditHModity_Darken = 1 };
enum _EEditTransferTone : int { EditTransferTone_Copy = 0, EditTransferTone_Move = 1 };
enum _EEditEmboss : int { EditEmboss_Create = 0, EditEmboss_Lighten = 1, EditEmboss_Darken = 2 };
enum _EEditEffect : int {
  EditEffect_Blend = 0,
  EditEffect_Light = 1,
  EditEffect_Dark = 2,
  EditEffect_Add = 3,
  EditEffect_Sub = 4,
  EditEffect_Average = 5,
  EditEffect_Multiply = 6
};
// Serves two tools: SetAirBrushMode and SetHairBrushMode both take it, so a mode added here
// becomes available to both.
enum _EAirBrushMode : int {
  AirBrushMode_Soft = 0,
  AirBrushMode_DottedSingleShade = 1,
  AirBrushMode_DottedRandomShade = 2,
  AirBrushMode_DottedCenterShade = 3
};
// Names the pen input that drives a brush property; Off leaves the property without one. The fixed
// int base matters because the mode also travels to the observers as 4 bytes.
enum _EWacomPenMapMode : int {
  WacomPenMapMode_Off = 0,
  WacomPenMapMode_Pressure = 1,
  WacomPenMapMode_Wheel = 2,
  WacomPenMapMode_Tilt = 3
};
enum _EVectorJoiningMode : int {
  VectorJoiningMode_Miter = 0,
  VectorJoiningMode_Bevel = 1,
  VectorJoiningMode_Round = 2
};
// Has the same names and numbers as the dash caps below but is a type of its own, so passing one
// for the other does not compile without a cast.
enum _EVectorLineCap : int {
  VectorLineCap_Flat = 0,
  VectorLineCap_Square = 1,
  VectorLineCap_Round = 2,
  VectorLineCap_Triangle = 3
};
enum _EVectorDashCap : int {
  VectorDashCap_Flat = 0,
  VectorDashCap_Square = 1,
  VectorDashCap_Round = 2,
  VectorDashCap_Triangle = 3
};
// Decides what counts as inside where outlines overlap. Take two nested squares drawn in the same
// direction: a ray from the inner one crosses two edges. Alternate sees an even count and leaves a
// hole, whereas Winding sums the directions to 2, which is not zero, and fills it.
enum _EVectorFillMode : int { VectorFillMode_Alternate = 0, VectorFillMode_Winding = 1 };

// Purely abstract, so an implementation has to supply every method. Callers are bound to the order
// of the declarations through the virtual table: inserting, removing or reordering a method breaks
// code built against the earlier layout, which is why additions belong at the end.
struct IEditSettings : IUnknown {
  VEYRA_INTERFACE(IEditSettings, IUnknown, "{2912DBA6-7843-45B1-9B1F-5090EDD566B1}")

  virtual HRESULT SetEditModuleIndex(unsigned int u_uiEditModuleIndex) = 0;
  virtual HRESULT GetEditModuleIndex(unsigned int* u_puiEditModuleIndex) = 0;
  // The spelling Algortithm is part of the method name. DrawNone (-1) and Last (14) are values of
  // the enumeration too, so the type does not keep them out.
  virtual HRESULT SetEditAlgortithm(_EEditAlgorithm u_eEditAlgortithm) = 0;
  virtual HRESULT GetEditAlgortithm(_EEditAlgorithm* u_peEditAlgortithm) = 0;
  // Flags are passed as char throughout. A getter therefore needs a char variable, as the address
  // of a bool does not convert to char*.
  virtual HRESULT SetEdgeToEdge(char u_boEdgeToEdge) = 0;
  virtual HRESULT GetEdgeToEdge(char* u_pboEdgeToEdge) = 0;
  virtual HRESULT SetOpacity(unsigned int u_uiOpacity) = 0;
  virtual HRESULT GetOpacity(unsigned int* u_puiOpacity) = 0;
  virtual HRESULT SetHModifyMode(_EEditHModify u_eHModifyMode) = 0;
  virtual HRESULT GetHModifyMode(_EEditHModify* u_peHModifyMode) = 0;
  // The dark, middle and light flags are independent, which gives eight combinations, including
  // none at all. Selecting just one range takes three calls, and so three writes of the section.
  virtual HRESULT SetDarkTones(char u_boDarkTones) = 0;
  virtual HRESULT GetDarkTones(char* u_pboDarkTones) = 0;
  virtual HRESULT SetMiddleTones(char u_boMiddleTones) = 0;
  virtual HRESULT GetMiddleTones(char* u_pboMiddleTones) = 0;
  virtual HRESULT SetLightTones(char u_boLightTones) = 0;
  virtual HRESULT GetLightTones(char* u_pboLightTones) = 0;
  virtual HRESULT SetTransferToneMode(_EEditTransferTone u_eTransferToneMode) = 0;
  virtual HRESULT GetTransferToneMode(_EEditTransferTone* u_peTransferToneMode) = 0;
  virtual HRESULT SetTransferToneColor(unsigned int u_uiTransferToneColor) = 0;
  virtual HRESULT GetTransferToneColor(unsigned int* u_puiTransferToneColor) = 0;
  virtual HRESULT SetTransferToneUseBG(char u_boTransferToneUseBG) = 0;
  virtual HRESULT GetTransferToneUseBG(char* u_pboTransferToneUseBG) = 0;
  // The 16-bit argument holds 0 to 65535. A larger int is cut down silently on the way in: 65541
  // arrives as 5.
  virtual HRESULT SetSmudgeSize(unsigned short u_usSmudgeSize) = 0;
  virtual HRESULT GetSmudgeSize(unsigned short* u_pusSmudgeSize) = 0;
  virtual HRESULT SetSmudgeFilterIntensity(unsigned int u_uiSmudgeFilterIntensity) = 0;
  virtual HRESULT GetSmudgeFilterIntensity(unsigned int* u_puiSmudgeFilterIntensity) = 0;
  virtual HRESULT SetSharpenFilterIntensity(unsigned int u_uiSharpenFilterIntensity) = 0;
  virtual HRESULT GetSharpenFilterIntensity(unsigned int* u_puiSharpenFilterIntensity) = 0;
  // X and Y travel together, so one write stores a matching pair. To move only one of them, read
  // both with the getter and pass the other back unchanged.
  virtual HRESULT SetEmbossStart(int u_inEmbossStartX, int u_inEmbossStartY) = 0;
  virtual HRESULT GetEmbossStart(int* u_pinEmbossStartX, int* u_pinEmbossStartY) = 0;
  virtual HRESULT SetEmbossScale(double u_dbEmbossScaleX, double u_dbEmbossScaleY) = 0;
  virtual HRESULT GetEmbossScale(double* u_pdbEmbossScaleX, double* u_pdbEmbossScaleY) = 0;
  virtual HRESULT SetEmbossFileName(const QString& u_bstrFileName) = 0;
  virtual HRESULT GetEmbossFileName(QString* u_pbstrFileName) = 0;
  // Both values have the same type, so swapped arguments compile without complaint; the order is
  // the same in the getter.
  virtual HRESULT SetEmbossParameter(unsigned int u_uiPara1, unsigned int u_uiPara2) = 0;
  virtual HRESULT GetEmbossParameter(unsigned int* u_puiPara1, unsigned int* u_puiPara2) = 0;
  virtual HRESULT SetEmbossMode(_EEditEmboss u_eEmbossMode) = 0;
  virtual HRESULT GetEmbossMode(_EEditEmboss* u_peEmbossMode) = 0;
  virtual HRESULT SetFingerIntensity(unsigned int u_uiFingerIntensity) = 0;
  virtual HRESULT GetFingerIntensity(unsigned int* u_puiFingerIntensity) = 0;
  virtual HRESULT SetEffectStart(int u_inEffectStartX, int u_inEffectStartY) = 0;
  virtual HRESULT GetEffectStart(int* u_pinEffectStartX, int* u_pinEffectStartY) = 0;
  virtual HRESULT SetEffectScale(double u_dbEffectScaleX, double u_dbEffectScaleY) = 0;
  virtual HRESULT GetEffectScale(double* u_pdbEffectScaleX, double* u_pdbEffectScaleY) = 0;
  // Kept apart from the emboss file name: choosing a file for one tool does not change the
  // other's.
  virtual HRESULT SetEffectFileName(const QString& u_bstrFileName) = 0;
  virtual HRESULT GetEffectFileName(QString* u_pbstrFileName) = 0;
  virtual HRESULT SetEffectParameter(unsigned int u_uiDensity, unsigned int u_uiContrast) = 0;
  virtual HRESULT GetEffectParameter(unsigned int* u_puiDensity, unsigned int* u_puiContrast) = 0;
  virtual HRESULT SetEffectMode(_EEditEffect u_eEffectMode) = 0;
  virtual HRESULT GetEffectMode(_EEditEffect* u_peEffectMode) = 0;
  virtual HRESULT SetAirBrushDensity(unsigned int u_uiAirBrushDensity) = 0;
  virtual HRESULT GetAirBrushDensity(unsigned int* u_puiAirBrushDensity) = 0;
  virtual HRESULT SetAirBrushGauss(unsigned int u_uiAirBrushGauss) = 0;
  virtual HRESULT GetAirBrushGauss(unsigned int* u_puiAirBrushGauss) = 0;
  // The two dot limits have separate setters and nothing keeps them in order. Going from 2..5 to
  // 8..12, setting the minimum first leaves 8..5 between the calls; raise the maximum first, and
  // when lowering both, start with the minimum.
  virtual HRESULT SetAirBrushMinDot(unsigned int u_uiAirBrushMinDot) = 0;
  virtual HRESULT GetAirBrushMinDot(unsigned int* u_puiAirBrushMinDot) = 0;
  virtual HRESULT SetAirBrushMaxDot(unsigned int u_uiAirBrushMaxDot) = 0;
  virtual HRESULT GetAirBrushMaxDot(unsigned int* u_puiAirBrushMaxDot) = 0;
  virtual HRESULT SetAirBrushMode(_EAirBrushMode u_eAirBrushMode) = 0;
  virtual HRESULT GetAirBrushMode(_EAirBrushMode* u_peAirBrushMode) = 0;
  virtual HRESULT SetBrushMinPressureCursorSizePercent(unsigned int u_uiBrushMinPressureCursorSizePercent) = 0;
  virtual HRESULT GetBrushMinPressureCursorSizePercent(unsigned int* u_puiBrushMinPressureCursorSizePercent) = 0;
  virtual HRESULT SetBrushDrawDistance(unsigned int u_uiDrawDistance) = 0;
  virtual HRESULT GetBrushDrawDistance(unsigned int* u_puiDrawDistance) = 0;
  // The bow, line and spline tools each have the same seven options under their own prefix. An
  // option added to one usually needs its counterpart in the other two.
  virtual HRESULT SetBowFadeShade(char u_boFadeShade) = 0;
  virtual HRESULT GetBowFadeShade(char* u_pboFadeShade) = 0;
  virtual HRESULT SetBowFadeWidth(char u_boFadeWidth) = 0;
  virtual HRESULT GetBowFadeWidth(char* u_pboFadeWidth) = 0;
  virtual HRESULT SetBowUseLastPoint(char u_boUseLastPoint) = 0;
  virtual HRESULT GetBowUseLastPoint(char* u_pboUseLastPoint) = 0;
  virtual HRESULT SetBowFadeFrom(int u_inFadeFrom) = 0;
  virtual HRESULT GetBowFadeFrom(int* u_pinFadeFrom) = 0;
  virtual HRESULT SetBowFadeTo(int u_inFadeTo) = 0;
  virtual HRESULT GetBowFadeTo(int* u_pinFadeTo) = 0;
  virtual HRESULT SetBowTaperStart(int u_inTaperStart) = 0;
  virtual HRESULT GetBowTaperStart(int* u_pinTaperStart) = 0;
  virtual HRESULT SetBowTaperEnd(int u_inTaperEnd) = 0;
  virtual HRESULT GetBowTaperEnd(int* u_pinTaperEnd) = 0;
  // Contour and fill are two flags rather than one choice, so both, either or neither can be set.
  // The ellipse and polygon options work the same way.
  virtual HRESULT SetBoxConturMode(char u_boConturMode) = 0;
  virtual HRESULT GetBoxConturMode(char* u_pboConturMode) = 0;
  virtual HRESULT SetBoxFillMode(char u_boFillMode) = 0;
  virtual HRESULT GetBoxFillMode(char* u_pboFillMode) = 0;
  virtual HRESULT SetEllipseConturMode(char u_boConturMode) = 0;
  virtual HRESULT GetEllipseConturMode(char* u_pboConturMode) = 0;
  virtual HRESULT SetEllipseFillMode(char u_boFillMode) = 0;
  virtual HRESULT GetEllipseFillMode(char* u_pboFillMode) = 0;
  virtual HRESULT SetFillConturMode(char u_boConturMode) = 0;
  virtual HRESULT GetFillConturMode(char* u_pboConturMode) = 0;
  virtual HRESULT SetFillTolerance(int u_inTolerance) = 0;
  virtual HRESULT GetFillTolerance(int* u_pinTolerance) = 0;
  // A plain int without an enumeration here to name its values. It is distinct from SetFillMethod,
  // also an int, and from SetVectorFillMode, which takes _EVectorFillMode.
  virtual HRESULT SetFillMode(int u_inFillMode) = 0;
  virtual HRESULT GetFillMode(int* u_pinFillMode) = 0;
  virtual HRESULT SetLineFadeShade(char u_boFadeShade) = 0;
  virtual HRESULT GetLineFadeShade(char* u_pboFadeShade) = 0;
  virtual HRESULT SetLineFadeWidth(char u_boFadeWidth) = 0;
  virtual HRESULT GetLineFadeWidth(char* u_pboFadeWidth) = 0;
  virtual HRESULT SetLineUseLastPoint(char u_boUseLastPoint) = 0;
  virtual HRESULT GetLineUseLastPoint(char* u_pboUseLastPoint) = 0;
  virtual HRESULT SetLineFadeFrom(int u_inFadeFrom) = 0;
  virtual HRESULT GetLineFadeFrom(int* u_pinFadeFrom) = 0;
  virtual HRESULT SetLineFadeTo(int u_inFadeTo) = 0;
  virtual HRESULT GetLineFadeTo(int* u_pinFadeTo) = 0;
  virtual HRESULT SetLineTaperStart(int u_inTaperStart) = 0;
  virtual HRESULT GetLineTaperStart(int* u_pinTaperStart) = 0;
  virtual HRESULT SetLineTaperEnd(int u_inTaperEnd) = 0;
  virtual HRESULT GetLineTaperEnd(int* u_pinTaperEnd) = 0;
  virtual HRESULT SetPolygonConturMode(char u_boConturMode) = 0;
  virtual HRESULT GetPolygonConturMode(char* u_pboConturMode) = 0;
  virtual HRESULT SetPolygonFillMode(char u_boFillMode) = 0;
  virtual HRESULT GetPolygonFillMode(char* u_pboFillMode) = 0;
  virtual HRESULT SetSplineFadeShade(char u_boFadeShade) = 0;
  virtual HRESULT GetSplineFadeShade(char* u_pboFadeShade) = 0;
  virtual HRESULT SetSplineFadeWidth(char u_boFadeWidth) = 0;
  virtual HRESULT GetSplineFadeWidth(char* u_pboFadeWidth) = 0;
  virtual HRESULT SetSplineUseLastPoint(char u_boUseLastPoint) = 0;
  virtual HRESULT GetSplineUseLastPoint(char* u_pboUseLastPoint) = 0;
  virtual HRESULT SetSplineFadeFrom(int u_inFadeFrom) = 0;
  virtual HRESULT GetSplineFadeFrom(int* u_pinFadeFrom) = 0;
  virtual HRESULT SetSplineFadeTo(int u_inFadeTo) = 0;
  virtual HRESULT GetSplineFadeTo(int* u_pinFadeTo) = 0;
  virtual HRESULT SetSplineTaperStart(int u_inTaperStart) = 0;
  virtual HRESULT GetSplineTaperStart(int* u_pinTaperStart) = 0;
  virtual HRESULT SetSplineTaperEnd(int u_inTaperEnd) = 0;
  virtual HRESULT GetSplineTaperEnd(int* u_pinTaperEnd) = 0;
  // The hair brush repeats the five air brush options as separate values, so code handling one
  // brush must not read the other's getters.
  virtual HRESULT SetHairBrushDensity(unsigned int u_uiHairBrushDensity) = 0;
  virtual HRESULT GetHairBrushDensity(unsigned int* u_puiHairBrushDensity) = 0;
  virtual HRESULT SetHairBrushGauss(unsigned int u_uiHairBrushGauss) = 0;
  virtual HRESULT GetHairBrushGauss(unsigned int* u_puiHairBrushGauss) = 0;
  virtual HRESULT SetHairBrushMinDot(unsigned int u_uiHairBrushMinDot) = 0;
  virtual HRESULT GetHairBrushMinDot(unsigned int* u_puiHairBrushMinDot) = 0;
  virtual HRESULT SetHairBrushMaxDot(unsigned int u_uiHairBrushMaxDot) = 0;
  virtual HRESULT GetHairBrushMaxDot(unsigned int* u_puiHairBrushMaxDot) = 0;
  virtual HRESULT SetHairBrushMode(_EAirBrushMode u_eHairBrushMode) = 0;
  virtual HRESULT GetHairBrushMode(_EAirBrushMode* u_peHairBrushMode) = 0;
  // Separate from SetOpacity, which stores the general value; changing one does not move the
  // other.
  virtual HRESULT SetAirBrushOpacity(unsigned int u_uiOpacity) = 0;
  virtual HRESULT GetAirBrushOpacity(unsigned int* u_puiOpacity) = 0;
  virtual HRESULT SetGridFillerUseCursorSize(char u_boUseCurosrSize) = 0;
  virtual HRESULT GetGridFillerUseCursorSize(char* u_pboUseCurosrSize) = 0;
  virtual HRESULT SetEffectFitToRepeat(char u_boFitToRepeat) = 0;
  virtual HRESULT GetEffectFitToRepeat(char* u_pboFitToRepeat) = 0;
  // Takes both flags in one call, fill first and contour second. The box, ellipse and polygon
  // pairs are declared the other way round, and as both arguments are char, a swap goes unnoticed.
  virtual HRESULT SetSplineMode(char u_boFillMode, char u_boContourMode) = 0;
  virtual HRESULT GetSplineMode(char* u_pboFillMode, char* u_pboContourMode) = 0;
  virtual HRESULT SetCloseSpline(char u_boClose) = 0;
  virtual HRESULT GetCloseSpline(char* u_pboClose) = 0;
  virtual HRESULT SetChangeColorLightness(unsigned int u_uiLightness) = 0;
  virtual HRESULT GetChangeColorLightness(unsigned int* u_puiLightness) = 0;
  virtual HRESULT SetChangeColorContrast(unsigned int u_uiContrast) = 0;
  virtual HRESULT GetChangeColorContrast(unsigned int* u_puiContrast) = 0;
  virtual HRESULT SetVectorMode(_EVectorJoiningMode u_eMode) = 0;
  virtual HRESULT GetVectorMode(_EVectorJoiningMode* u_peMode) = 0;
  // The two ends of a line may differ. To change one end, read the pair first and pass the other
  // value back.
  virtual HRESULT SetVectorLineCap(_EVectorLineCap u_eLineCapStart, _EVectorLineCap u_eLineCapEnd) = 0;
  virtual HRESULT GetVectorLineCap(_EVectorLineCap* u_peLineCapStart, _EVectorLineCap* u_peLineCapEnd) = 0;
  virtual HRESULT SetVectorDashCap(_EVectorDashCap u_eDashCap) = 0;
  virtual HRESULT GetVectorDashCap(_EVectorDashCap* u_peDashCap) = 0;
  // In the usual sense of the term it limits how far the spike of a Miter join may reach; Bevel
  // and Round joins have no spike. It takes whole numbers only.
  virtual HRESULT SetMiterLimit(unsigned int u_uiMiterLimit) = 0;
  virtual HRESULT GetMiterLimit(unsigned int* u_puiMiterLimit) = 0;
  virtual HRESULT SetStrokeWidth(double u_dbStrokeWidth) = 0;
  virtual HRESULT GetStrokeWidth(double* u_pdbStrokeWidth) = 0;
  virtual HRESULT SetVectorFillMode(_EVectorFillMode u_eMode) = 0;
  virtual HRESULT GetVectorFillMode(_EVectorFillMode* u_peMode) = 0;
  // A different option from SetCloseSpline, despite the nearly identical name; setting one leaves
  // the other as it was.
  virtual HRESULT SetCloseVSpline(char u_boClose) = 0;
  virtual HRESULT GetCloseVSpline(char* u_pboClose) = 0;
  // Counts of 0, 1 and 2 can be stored although a polygon needs three corners, so code that builds
  // the shape has to allow for them.
  virtual HRESULT SetNPolygonCorners(unsigned int u_uiCorners) = 0;
  virtual HRESULT GetNPolygonCorners(unsigned int* u_puiCorners) = 0;
  // The ratio is a whole percentage: 0.38 is passed as 38, and 0.385 cannot be expressed.
  virtual HRESULT SetStarProperties(unsigned int u_uiRays, unsigned int u_uiRatioPercent) = 0;
  virtual HRESULT GetStarProperties(unsigned int* u_puiRays, unsigned int* u_puiRatioPercent) = 0;
  virtual HRESULT SetSmoothnessBSpline(double u_dbSmoothness) = 0;
  virtual HRESULT GetSmoothnessBSpline(double* u_pdbSmoothness) = 0;
  virtual HRESULT SetClosePolygon(char u_boClose) = 0;
  virtual HRESULT GetClosePolygon(char* u_pboClose) = 0;
  // First of the six mapping setters: opacity and size for each of the air brush, brush and hair
  // brush. The notification carries the mode but not which mapping changed. Setting the air brush
  // size or the brush opacity to Pressure both arrive as 1, so an observer that needs to know has
  // to ask the getters.
  virtual HRESULT SetAirBrushOpacityMapping(_EWacomPenMapMode u_eMode) = 0;
  virtual HRESULT GetAirBrushOpacityMapping(_EWacomPenMapMode* u_peMode) = 0;
  virtual HRESULT SetAirBrushSizeMapping(_EWacomPenMapMode u_eMode) = 0;
  virtual HRESULT GetAirBrushSizeMapping(_EWacomPenMapMode* u_peMode) = 0;
  virtual HRESULT SetBrushOpacityMapping(_EWacomPenMapMode u_eMode) = 0;
  virtual HRESULT GetBrushOpacityMapping(_EWacomPenMapMode* u_peMode) = 0;
  virtual HRESULT SetBrushSizeMapping(_EWacomPenMapMode u_eMode) = 0;
  virtual HRESULT GetBrushSizeMapping(_EWacomPenMapMode* u_peMode) = 0;
  virtual HRESULT SetHairBrushOpacityMapping(_EWacomPenMapMode u_eMode) = 0;
  virtual HRESULT GetHairBrushOpacityMapping(_EWacomPenMapMode* u_peMode) = 0;
  virtual HRESULT SetHairBrushSizeMapping(_EWacomPenMapMode u_eMode) = 0;
  virtual HRESULT GetHairBrushSizeMapping(_EWacomPenMapMode* u_peMode) = 0;
  virtual HRESULT SetFillMethod(int u_inFillMethod) = 0;
  virtual HRESULT GetFillMethod(int* u_pinFillMethod) = 0;
  // Font name and size are stored as a pair; changing the size alone means reading the name and
  // passing it back.
  virtual HRESULT SetTextParameter(const QString& u_bstrFontName, int u_inFontSize) = 0;
  virtual HRESULT GetTextParameter(QString* u_pbstrFontName, int* u_pinFontSize) = 0;
  virtual HRESULT SetTransformerIgnoreGroupSelection(char u_boIgnoreGroupSelection) = 0;
  virtual HRESULT GetTransformerIgnoreGroupSelection(char* u_pboIgnoreGroupSelection) = 0;
  // A signed 16-bit value, too small for a 24-bit RGB colour, so it cannot be exchanged with the
  // drawing colour below. 0xFFFF comes back as -1.
  virtual HRESULT SetFillContourColor(short u_shFillContourColor) = 0;
  virtual HRESULT GetFillContourColor(short* u_pshFillContourColor) = 0;
  virtual HRESULT SetBackground(char u_boBackground) = 0;
  virtual HRESULT GetBackground(char* u_pboBackground) = 0;
  virtual HRESULT SetAskForGroupName(char u_boAsk) = 0;
  virtual HRESULT GetAskForGroupName(char* u_pboAsk) = 0;
  // Ours, after the others: the colour the vector tools draw into a design's picture with
  // (0x00RRGGBB), kept for every design and the next start; black unless chosen.
  virtual HRESULT SetDrawingColour(unsigned int u_uiColour) = 0;
  // Red is in bits 16 to 23: 0x00FF8000 gives red 255, green 128 and blue 0. The primitives of
  // IEndRenderer expect 0x00BBGGRR, so red and blue must be swapped before the value goes there,
  // or red 0x00FF0000 is drawn as blue. A result of 0 does not tell whether black was chosen or
  // nothing was.
  virtual HRESULT GetDrawingColour(unsigned int* u_puiColour) = 0;

 protected:
  // Protected and not virtual, so deleting through an interface pointer does not compile. Holders
  // give up their reference through IUnknown instead, and the implementation ends itself as its
  // full type.
  ~IEditSettings() = default;
};
