#pragma once
// The stored values of the edit settings ("Edit Settings", version 360), one row per
// registry value: X(Type, member, "Value name", sinceVersion, default). A setter of two
// values stores two rows.
#define VEYRA_EDIT_SETTINGS(X)                                                                                       \
  X(unsigned int, editModuleIndex, "Edit plugin index", 210, 0u)                                                     \
  X(_EEditAlgorithm, editAlgorithm, "Edit algorithm", 210, EditAlgorithm_DrawNormal)                                 \
  X(char, edgeToEdge, "Edge to edge", 210, 0)                                                                        \
  X(unsigned int, opacity, "Opacity", 210, 100u)                                                                     \
  X(_EEditHModify, hModifyMode, "H-Modify mode", 210, EditHModity_Darken)                                            \
  X(char, darkTones, "Dark tones", 210, 0)                                                                           \
  X(char, middleTones, "Middle tones", 210, 1)                                                                       \
  X(char, lightTones, "Light tones", 210, 0)                                                                         \
  X(_EEditTransferTone, transferToneMode, "Transfer tone mode", 210, EditTransferTone_Copy)                          \
  X(unsigned int, transferToneColor, "Transfer tone color", 210, 0u)                                                 \
  X(char, transferToneUseBG, "Transfer tone use BG", 210, 0)                                                         \
  X(unsigned short, smudgeSize, "Smudge size", 210, 0)                                                               \
  X(unsigned int, smudgeFilterIntensity, "Smudge filter intensity", 210, 50u)                                        \
  X(unsigned int, sharpenFilterIntensity, "Sharpen filter intensity", 210, 50u)                                      \
  X(int, embossStartX, "Emboss start X", 210, 0)                                                                     \
  X(int, embossStartY, "Emboss start Y", 210, 0)                                                                     \
  X(double, embossScaleX, "Emboss scale X", 210, 100.0)                                                              \
  X(double, embossScaleY, "Emboss scale Y", 210, 100.0)                                                              \
  X(QString, embossFileName, "Emboss filename", 210, kEmpty)                                                         \
  X(unsigned int, embossPara1, "Emboss parameter 1", 210, 100u)                                                      \
  X(unsigned int, embossPara2, "Emboss parameter 2", 210, 100u)                                                      \
  X(_EEditEmboss, embossMode, "Emboss mode", 210, EditEmboss_Create)                                                 \
  X(unsigned int, fingerIntensity, "Finger intensity", 210, 50u)                                                     \
  X(int, effectStartX, "Effect start X", 300, 0)                                                                     \
  X(int, effectStartY, "Effect start Y", 300, 0)                                                                     \
  X(double, effectScaleX, "Effect scale X", 300, 100.0)                                                              \
  X(double, effectScaleY, "Effect scale Y", 300, 100.0)                                                              \
  X(QString, effectFileName, "Effect filename", 300, kEmpty)                                                         \
  X(unsigned int, effectDensity, "Effect density", 300, 100u)                                                        \
  X(unsigned int, effectContrast, "Effect contrast", 300, 100u)                                                      \
  X(_EEditEffect, effectMode, "Effect mode", 300, EditEffect_Blend)                                                  \
  X(unsigned int, airBrushDensity, "Airbrush density", 210, 20u)                                                     \
  X(unsigned int, airBrushGauss, "Airbrush gauss", 210, 0u)                                                          \
  X(unsigned int, airBrushMinDot, "Airbrush min. dot", 210, 0u)                                                      \
  X(unsigned int, airBrushMaxDot, "Airbrush max. dot", 210, 0u)                                                      \
  X(_EAirBrushMode, airBrushMode, "Airbrush mode", 210, AirBrushMode_Soft)                                           \
  X(unsigned int, brushMinPressureCursorSizePercent, "Brush min. pressure cursorsize", 210, 0u)                      \
  X(unsigned int, brushDrawDistance, "Brush draw distance", 210, 25u)                                                \
  X(char, bowFadeShade, "Bow fade shade", 210, 0)                                                                    \
  X(char, bowFadeWidth, "Bow fade width", 210, 0)                                                                    \
  X(char, bowUseLastPoint, "Bow use last point", 210, 0)                                                             \
  X(int, bowFadeFrom, "Bow fade from", 300, 100)                                                                     \
  X(int, bowFadeTo, "Bow fade to", 300, 0)                                                                           \
  X(int, bowTaperStart, "Bow taper start", 300, 100)                                                                 \
  X(int, bowTaperEnd, "Bow taper end", 300, 0)                                                                       \
  X(char, boxConturMode, "Box contur mode", 210, 0)                                                                  \
  X(char, boxFillMode, "Box fill mode", 210, 1)                                                                      \
  X(char, ellipseConturMode, "Ellipse contur mode", 210, 0)                                                          \
  X(char, ellipseFillMode, "Ellipse fill mode", 210, 1)                                                              \
  X(char, fillConturMode, "Fill contur mode", 210, 0)                                                                \
  X(int, fillTolerance, "Fill tolerance", 210, 0)                                                                    \
  X(int, fillMode, "Fill mode", 210, 0)                                                                              \
  X(char, lineFadeShade, "Line fade shade", 210, 0)                                                                  \
  X(char, lineFadeWidth, "Line fade width", 210, 0)                                                                  \
  X(char, lineUseLastPoint, "Line use last point", 210, 0)                                                           \
  X(int, lineFadeFrom, "Line fade from", 300, 100)                                                                   \
  X(int, lineFadeTo, "Line fade to", 300, 0)                                                                         \
  X(int, lineTaperStart, "Line taper start", 300, 100)                                                               \
  X(int, lineTaperEnd, "Line taper end", 300, 0)                                                                     \
  X(char, polygonConturMode, "Polygon contur mode", 210, 0)                                                          \
  X(char, polygonFillMode, "Polygon fill mode", 210, 1)                                                              \
  X(char, splineFadeShade, "Spline fade shade", 210, 0)                                                              \
  X(char, splineFadeWidth, "Spline fade width", 210, 0)                                                              \
  X(char, splineUseLastPoint, "Spline use last point", 210, 0)                                                       \
  X(int, splineFadeFrom, "Spline fade from", 300, 100)                                                               \
  X(int, splineFadeTo, "Spline fade to", 300, 0)                                                                     \
  X(int, splineTaperStart, "Spline taper start", 300, 100)                                                           \
  X(int, splineTaperEnd, "Spline taper end", 300, 0)                                                                 \
  X(unsigned int, hairBrushDensity, "Hairbrush density", 300, 20u)                                                   \
  X(unsigned int, hairBrushGauss, "Hairbrush gauss", 300, 0u)                                                        \
  X(unsigned int, hairBrushMinDot, "Hairbrush min. dot", 300, 0u)                                                    \
  X(unsigned int, hairBrushMaxDot, "Hairbrush max. dot", 300, 0u)                                                    \
  X(_EAirBrushMode, hairBrushMode, "Hairbrush mode", 300, AirBrushMode_DottedSingleShade)                            \
  X(unsigned int, airBrushOpacity, "AirbrushOpacity", 300, 50u)                                                      \
  X(char, gridFillerUseCursorSize, "Grid filler use last cursor size", 300, 1)                                       \
  X(char, effectFitToRepeat, "Effect fit to repeat", 300, 1)                                                         \
  X(char, splineFillMode, "Spline fill mode", 350, 0)                                                                \
  X(char, splineContourMode, "Spline contur mode", 350, 1)                                                           \
  X(char, closeSpline, "Close spline", 350, 0)                                                                       \
  X(unsigned int, changeColorLightness, "Change color lightness", 350, 1u)                                           \
  X(unsigned int, changeColorContrast, "Change color contrast", 350, 200u)                                           \
  X(_EVectorJoiningMode, vectorMode, "Vector joining mode", 350, VectorJoiningMode_Miter)                            \
  X(_EVectorLineCap, vectorLineCapStart, "Vector line cap start", 350, VectorLineCap_Flat)                           \
  X(_EVectorLineCap, vectorLineCapEnd, "Vector line cap end", 350, VectorLineCap_Flat)                               \
  X(_EVectorDashCap, vectorDashCap, "Vector dash cap", 350, VectorDashCap_Flat)                                      \
  X(unsigned int, miterLimit, "Miter limit", 350, 10u)                                                               \
  X(double, strokeWidth, "Stroke width", 350, 1.0)                                                                   \
  X(_EVectorFillMode, vectorFillMode, "Vector fill mode", 350, VectorFillMode_Alternate)                             \
  X(char, closeVSpline, "Close vector spline", 350, 0)                                                               \
  X(unsigned int, nPolygonCorners, "n-Polygon corners", 350, 5u)                                                     \
  X(unsigned int, starRays, "Star rays", 350, 5u)                                                                    \
  X(unsigned int, starRatioPercent, "Star inner outer ratio", 350, 50u)                                              \
  X(double, smoothnessBSpline, "Bezier spline smoothness", 350, 10.0)                                                \
  X(char, closePolygon, "Close vector polygon", 350, 1)                                                              \
  X(_EWacomPenMapMode, airBrushOpacityMapping, "Normal pen map mode for air brush", 350, WacomPenMapMode_Pressure)   \
  X(_EWacomPenMapMode, airBrushSizeMapping, "Tangent pen map mode for air brush", 350, WacomPenMapMode_Pressure)     \
  X(_EWacomPenMapMode, brushOpacityMapping, "Normal pen map mode for brush", 350, WacomPenMapMode_Pressure)          \
  X(_EWacomPenMapMode, brushSizeMapping, "Tangent pen map mode for  brush", 350, WacomPenMapMode_Pressure)           \
  X(_EWacomPenMapMode, hairBrushOpacityMapping, "Normal pen map mode for hair brush", 350, WacomPenMapMode_Pressure) \
  X(_EWacomPenMapMode, hairBrushSizeMapping, "Tangent pen map mode for hair brush", 350, WacomPenMapMode_Pressure)   \
  X(int, fillMethod, "Fill method", 350, 0)                                                                          \
  X(QString, textFontName, "Text font name", 350, kArial)                                                            \
  X(int, textFontSize, "Text font size", 350, 180)                                                                   \
  X(char, transformerIgnoreGroupSelection, "Ignore group selection in transformer", 350, 0)                          \
  X(short, fillContourColor, "Fill cotour color", 360, -1)                                                           \
  X(char, background, "Background in paste", 360, 0)                                                                 \
  X(char, askForGroupName, "Ask for group name", 360, 1)                                                             \
  X(unsigned int, drawingColour, "Drawing colour", 360, 0)
