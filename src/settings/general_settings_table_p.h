#pragma once
// The stored values of the general settings ("General Settings", version 361):
// X(Type, member, "Value name", since, default). Rows run in the order in which the
// defaults are formed (later defaults use earlier members). The overlay factor lists and
// the confirmation flags are stored by hand (general_settings_lists.cpp).
#define VEYRA_GENERAL_SETTINGS(X)                                                                                \
  X(QString, dataDir, "Data Dir", 100, defaultDataDir())                                                         \
  X(QString, infoMgmtDataDir, "InfoMgmt Data Dir", 10, defaultDataDir())                                         \
  X(QString, userImageFile, "File for UserImages", 100, plainJoin(v_.dataDir, QStringLiteral("UserImages.bmp"))) \
  X(QString, preDefCursorFile, "Predefined cursor filename", 100,                                                \
    plainJoin(v_.dataDir, QStringLiteral("PreDefCursor.csr")))                                                   \
  X(QString, patternDir, "Pattern Dir", 100, defaultPatternDir())                                                \
  X(QString, dir3_00, "3_00_Dir", 360, defaultDir3_00())                                                         \
  X(QString, lastUsedDir, "Last used Dir", 100, QString(QLatin1String("")))                                      \
  X(QString, tempDir, "Temp Dir", 100, defaultTempDir())                                                         \
  X(QString, logName, "Logfile Name", 100, plainJoin(v_.tempDir, QStringLiteral("WeftoraneLog.log")))            \
  X(QString, blackIceSpoolDir, "BlackIce Spool Directory", 200, QString(QLatin1String("")))                      \
  X(QString, cmykProfile, "CMYK Profile", 350, pathAppend(v_.dataDir, QStringLiteral("CMYK Trevo Pigment.icm"))) \
  X(QString, saveAsRGBProfile, "Save as RGB Profile", 360, QString(QLatin1String("")))                           \
  X(int, renderingIntent, "Rendering Intent", 100, 1)                                                            \
  X(_ERenderingColorSpace, renderingColorSpace, "Render Color Space", 300, RenderingColorSpace_RGB)              \
  X(_EColorModel, colorModel, "Color model", 200, ColorModel_LAB)                                                \
  X(double, gamutDeltaE, "Delta E for display Gamut info", 361, 2.0)                                             \
  X(double, monitorWidth, "Monitor Width", 100, screenWidthMM(probeDisplay()))                                   \
  X(double, monitorHeight, "Monitor Height", 100, screenHeightMM(probeDisplay()))                                \
  X(int, dualHeadMonitor, "DualHead Monitor", 200, 0)                                                            \
  X(int, dualHeadMonitorForView, "DualHead MonitorForView", 200, 0)                                              \
  X(int, overlayType, "Overlay type", 300, 0)                                                                    \
  X(_ELengthUnit, unit, "Unit", 100, LengthUnit_mm)                                                              \
  X(int, afterComma, "After Comma", 100, 2)                                                                      \
  X(_EUnitMode, unitMode, "Unit mode", 300, UnitMode_Metric)                                                     \
  X(_EAngleMode, angleMode, "Angle mode", 300, AngleMode_East_CCW)                                               \
  X(unsigned short, language, "Language", 100, 9)                                                                \
  X(unsigned short, subLanguage, "Sub Language", 100, 1)                                                         \
  X(QString, fontName, "Font Name", 100, QStringLiteral("Arial"))                                                \
  X(int, fontSize, "Font Size", 100, 16)                                                                         \
  X(_ECursorType, cursorType, "Cursor Type", 100, CursorType_Arrow)                                              \
  X(_ECursorColor, cursorColor, "Cursor Color", 100, CursorColor_Black)                                          \
  X(_ELineStyle, lineStyle, "Line Style", 100, LineStyle_Normal)                                                 \
  X(unsigned long, lineColor, "Line Color", 210, 0xFFul)                                                         \
  X(_EJoiningStatus, joiningType, "Joining Type", 210, JoiningStatus_None)                                       \
  X(unsigned long, joiningColor, "Joining Color", 210, 0x3C3CFFul)                                               \
  X(unsigned long, quickMaskColor, "Quick mask Color", 210, 0xFF0000ul)                                          \
  X(unsigned short, maxPenPressure, "Max pressure of pen", 100, 1023)                                            \
  X(unsigned short, lastCursorNr, "Last used cursor nr.", 100, 0)                                                \
  X(unsigned int, lastCursorCategory, "Last used cursor category", 300, 0u)                                      \
  X(unsigned short, lastColorPageNr, "Last used color page nr.", 100, 0)                                         \
  X(char, useAutoSave, "Use auto save", 100, 0)                                                                  \
  X(unsigned int, autoSaveTime, "Auto save time", 100, 10u)                                                      \
  X(char, useSound, "Use sound", 100, 0)                                                                         \
  X(char, reInitToolbar, "ReInitToolbar", 10, 0)                                                                 \
  X(int, dockColorInfoStyle, "ColorInfo docking style", 200, 0)                                                  \
  X(int, dockColorInfoPosX, "ColorInfo position x", 200, 0)                                                      \
  X(int, dockColorInfoPosY, "ColorInfo position y", 200, 0)                                                      \
  X(int, colorInfoViewMode, "ColorInfo view mode", 200, 0)                                                       \
  X(int, dockVectorInfoStyle, "VectorInfo docking style", 350, 0)                                                \
  X(int, dockVectorInfoPosX, "VectorInfo position x", 350, 0)                                                    \
  X(int, dockVectorInfoPosY, "VectorInfo position y", 350, 0)                                                    \
  X(_ETypeOfOutputDevice, typeOfOutputDevice, "Default Output Device", 100, TypeOfOutputDevice_Endless)          \
  X(QString, outputDevice, "Default OutputDevice Name ", 300, QStringLiteral("Generic"))                         \
  X(int, nrOfThreads, "Number Of Threads", 100, 0)                                                               \
  X(char, useCompression, "Use Compression", 100, 0)                                                             \
  X(char, checkLine, "Check Line Data", 100, 0)                                                                  \
  X(char, openDestFilesAuto, "Open destination files automatically", 100, 1)                                     \
  X(char, closeSrcFileAuto, "Close source file automatically", 200, 1)                                           \
  X(char, appendFunctionName, "Append function name", 300, 1)                                                    \
  X(char, doReporting, "DoReporting", 200, 0)                                                                    \
  X(double, importRes, "Import resolution", 200, 10.0)                                                           \
  X(QString, importParameterCombine, "ImportParameterCombine", 350, QString(QLatin1String("")))                  \
  X(QString, importParameterInvert, "ImportParameterInvert", 350, QString(QLatin1String("")))                    \
  X(QString, importParameterRotate, "ImportParameterRotate", 350, QString(QLatin1String("")))                    \
  X(char, importAlwaysToPatternDir, "ImportToPatternDir", 210, 0)                                                \
  X(QString, lastUsedFilter, "Last used Filter", 210, QString(QLatin1String("")))                                \
  X(QString, xmlCommandLine, "XML Command Line", 350, QString(QLatin1String("")))                                \
  X(QString, textureDumpFile, "TextureDumpFile", 361, QString(QLatin1String("")))                                \
  X(char, flag3_00, "Force save 3_00", 350, 0)                                                                   \
  X(char, delete_3_50_File, "Delete_3_50_File", 360, 0)                                                          \
  X(char, patchTest, "PatchTest", 360, 0)                                                                        \
  X(char, useLoomvale, "Use Loomvale", 350, 1)                                                                   \
  X(QString, loomvaleServerName, "Loomvale server name", 350, archiveLink())                                     \
  X(QString, lastUsedCustomer, "Last used Customer", 300, QString(QLatin1String("")))                            \
  X(double, ppMeasureTolerance, "PP Measure Tolerance", 100, 1.0)                                                \
  X(int, ppFlags, "PP Flags", 101, 0x80)
