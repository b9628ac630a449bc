/*
 * Declares the enums and the pure virtual contract through which callers read and change the
 * general preferences. A typical value has four calls: Get reports the current value through a
 * pointer, GetDefault reports the default the same way, Set takes a new value, and SetDefault
 * takes none. Some settings have fewer, so look at the group before relying on a counterpart.
 * Several setters reach beyond the store: the output device activates a device, the rendering
 * intent changes process-wide state, and two others inform observers. Callers hold a counted
 * interface pointer and give it back with Release.
 */
#pragma once
// The settings store's general settings: directories and files, display and colour
// management, units, language and user-interface preferences, output device, import and
// workflow switches. The service registry publishes this interface of the store; every
// other settings interface is reached from it by QueryInterface.
//
// Booleans cross as char (0 false, 1 true). A Get method copies the member, a Set method
// stores the value and writes the whole "General Settings" section before it returns.
#include <QString>

#include "framework/interfaces/angle_mode.h"
#include "framework/interfaces/output_device_type.h"
#include "platform/unknown.h"

// The numbers here and in _EUnitMode do not line up, so a cast between the two changes the
// meaning: UnitMode_Inch is 1, which read as a length unit is LengthUnit_mm, while LengthUnit_inch
// is 2. Convert by name.
enum _ELengthUnit : int { LengthUnit_Pixel = 0, LengthUnit_mm = 1, LengthUnit_inch = 2 };
enum _EUnitMode : int { UnitMode_Metric = 0, UnitMode_Inch = 1 };
enum _ECursorType : int {
  CursorType_Arrow = 0,
  CursorType_Cross = 1,
  CursorType_CrossHair = 2,
  CursorType_CircleCross = 3,
  CursorType_Shape = 4
};
enum _ECursorColor : int { CursorColor_Black = 0, CursorColor_White = 1, CursorColor_Color = 2 };
enum _ELineStyle : int { LineStyle_Normal = 0, LineStyle_Stippled = 1 };
// Black, white and colour sit one higher than in _ECursorColor because None takes 0. A cast of
// CursorColor_Black (0) would select JoiningStatus_None, and CursorColor_Color (2) would select
// JoiningStatus_White.
enum _EJoiningStatus : int {
  JoiningStatus_None = 0,
  JoiningStatus_Black = 1,
  JoiningStatus_White = 2,
  JoiningStatus_Color = 3
};
// LAB and RGB carry opposite numbers in this enum and the next: ColorModel_LAB is 0,
// RenderingColorSpace_LAB is 1. A cast would exchange the two, and ColorModel_LCH (2) has no
// counterpart there.
enum _EColorModel : int { ColorModel_LAB = 0, ColorModel_RGB = 1, ColorModel_LCH = 2 };
enum _ERenderingColorSpace : int { RenderingColorSpace_RGB = 0, RenderingColorSpace_LAB = 1 };

// Colours are COLORREF values (0x00BBGGRR) passed as unsigned long.
struct IGeneralSettings : IUnknown {
  // Compiled callers find a method by its position in the virtual table, so inserting, removing or
  // moving a declaration shifts the later slots and breaks callers that are not rebuilt with it.
  // Under COM rules the identifier stands for one fixed layout, and a changed layout takes a new
  // identifier.
  VEYRA_INTERFACE(IGeneralSettings, IUnknown, "{73E05561-E50A-11D3-ABAA-00902788CDDD}")

  virtual HRESULT GetUnit(_ELengthUnit* u_peUnit) = 0;
  virtual HRESULT GetDefaultUnit(_ELengthUnit* u_peUnit) = 0;
  // No call here groups several settings into one write. Changing the unit, the digits after the
  // comma and the unit mode takes three calls, and so writes the section three times.
  virtual HRESULT SetUnit(_ELengthUnit u_eUnit) = 0;
  virtual HRESULT SetDefaultUnit() = 0;
  virtual HRESULT GetAfterComma(int* u_pinAfterComma) = 0;
  virtual HRESULT GetDefaultAfterComma(int* u_pinAfterComma) = 0;
  virtual HRESULT SetAfterComma(int u_inAfterComma) = 0;
  virtual HRESULT SetDefaultAfterComma() = 0;

  // The device type and the device name are set by separate calls: the type is an enum value from
  // output_device_type.h, the name is free text that has to match a CAM device. Setting the type
  // passes no name along.
  virtual HRESULT GetTypeOfOutputDevice(_ETypeOfOutputDevice* u_peOutputDevice) = 0;
  virtual HRESULT GetDefaultTypeOfOutputDevice(_ETypeOfOutputDevice* u_peOutputDevice) = 0;
  virtual HRESULT SetTypeOfOutputDevice(_ETypeOfOutputDevice u_eOutputDevice) = 0;
  virtual HRESULT SetDefaultTypeOfOutputDevice() = 0;
  virtual HRESULT GetOutputDevice(QString* u_strOutputDevice) = 0;
  // Makes the module manager activate the CAM device of that name; only then stores it.
  virtual HRESULT SetOutputDevice(const QString& u_strOutputDevice) = 0;
  // This group has no GetDefault call for the name, so a caller can apply the default but cannot
  // ask for it beforehand.
  virtual HRESULT SetDefaultOutputDevice() = 0;

  // Copies at most u_inMax factors of the list that the overlay type selects.
  virtual HRESULT GetOverlayFactors(int u_inMax, int* u_pinActual, double* u_pdbValues) = 0;
  // E_NOTIMPL is a failure code, so test the result and do not use the count or the buffer after
  // it. Factors can be read through this interface but not replaced.
  virtual HRESULT GetDefaultOverlayFactors(int u_inMax, int* u_pinActual,
                                           double* u_pdbValues) = 0;       // E_NOTIMPL
  virtual HRESULT SetOverlayFactors(int u_inNr, double* u_pdbValues) = 0;  // E_NOTIMPL
  virtual HRESULT SetDefaultOverlayFactors() = 0;

  virtual HRESULT GetUserImageFile(QString* FileName) = 0;
  virtual HRESULT GetDefaultUserImageFile(QString* FileName) = 0;
  virtual HRESULT SetUserImageFile(const QString& FileName) = 0;
  virtual HRESULT SetDefaultUserImageFile() = 0;
  // Always with a trailing directory separator.
  virtual HRESULT GetPatternDir(QString* PatternDir) = 0;
  // Because GetPatternDir ends in a separator, a caller appends the bare file name to its result.
  // Adding another separator would double it, and a plain text comparison with a path that lacks
  // it would fail.
  virtual HRESULT GetDefaultPatternDir(QString* PatternDir) = 0;
  virtual HRESULT SetPatternDir(const QString& PatternDir) = 0;
  virtual HRESULT SetDefaultPatternDir() = 0;
  virtual HRESULT GetLastUsedDir(QString* LastUsedDir) = 0;
  virtual HRESULT GetDefaultLastUsedDir(QString* LastUsedDir) = 0;
  virtual HRESULT SetLastUsedDir(const QString& LastUsedDir) = 0;
  virtual HRESULT SetDefaultLastUsedDir() = 0;

  virtual HRESULT GetCursorType(_ECursorType* u_peCursorType) = 0;
  virtual HRESULT GetDefaultCursorType(_ECursorType* u_peCursorType) = 0;
  virtual HRESULT SetCursorType(_ECursorType u_eCursorType) = 0;
  virtual HRESULT SetDefaultCursorType() = 0;
  virtual HRESULT GetCursorColor(_ECursorColor* u_peCursorColor) = 0;
  virtual HRESULT GetDefaultCursorColor(_ECursorColor* u_peCursorColor) = 0;
  virtual HRESULT SetCursorColor(_ECursorColor u_eCursorColor) = 0;
  virtual HRESULT SetDefaultCursorColor() = 0;
  virtual HRESULT GetLineStyle(_ELineStyle* u_peLineStyle) = 0;
  virtual HRESULT GetDefaultLineStyle(_ELineStyle* u_peLineStyle) = 0;
  virtual HRESULT SetLineStyle(_ELineStyle u_eLineStyle) = 0;
  virtual HRESULT SetDefaultLineStyle() = 0;

  // The strings are QString objects that belong to the caller, in spite of the bstr in the
  // parameter names. There is no BSTR to free afterwards, and the caller passes the address of an
  // existing string.
  virtual HRESULT GetMonitorProfileString(QString* u_pbstrPRofile) = 0;
  virtual HRESULT GetDefaultMonitorProfileString(QString* u_pbstrPRofile) = 0;
  virtual HRESULT SetMonitorProfileString(const QString& u_bstrPRofile) = 0;
  virtual HRESULT SetDefaultMonitorProfileString() = 0;
  virtual HRESULT GetRenderingIntent(int* u_pinIntent) = 0;
  virtual HRESULT GetDefaultRenderingIntent(int* u_pinIntent) = 0;
  // Also sets the process-wide display and proof rendering intents.
  virtual HRESULT SetRenderingIntent(int u_inIntent) = 0;
  virtual HRESULT SetDefaultRenderingIntent() = 0;

  virtual HRESULT GetTempDir(QString* TempDir) = 0;
  virtual HRESULT GetDefaultTempDir(QString* TempDir) = 0;
  virtual HRESULT SetTempDir(const QString& TempDir) = 0;
  virtual HRESULT SetDefaultTempDir() = 0;
  virtual HRESULT GetDataDir(QString* DataDir) = 0;
  virtual HRESULT GetDefaultDataDir(QString* DataDir) = 0;
  virtual HRESULT SetDataDir(const QString& DataDir) = 0;
  virtual HRESULT SetDefaultDataDir() = 0;
  virtual HRESULT GetColorDir(QString* ColorDir) = 0;
  virtual HRESULT GetDefaultColorDir(QString* ColorDir) = 0;
  // GetColorDir's result does not depend on what is passed here, so the colour directory cannot be
  // redirected through this interface. The two entries still occupy their slots in the virtual
  // table.
  virtual HRESULT SetColorDir(const QString& ColorDir) = 0;  // does nothing
  virtual HRESULT SetDefaultColorDir() = 0;                  // does nothing
  virtual HRESULT GetLogName(QString* LogName) = 0;
  virtual HRESULT GetDefaultLogName(QString* LogName) = 0;
  virtual HRESULT SetLogName(const QString& LogName) = 0;
  virtual HRESULT SetDefaultLogName() = 0;

  // More than 0: that many threads, at most 64; otherwise one per processor.
  virtual HRESULT GetNrOfThreads(int* u_pinNrOfThreads) = 0;
  virtual HRESULT GetDefaultNrOfThreads(int* u_pinNrOfThreads) = 0;
  // By the rule above, 8 gives eight threads, 100 gives 64, and 0 or a negative number gives one
  // per processor. Zero therefore means automatic, not none.
  virtual HRESULT SetNrOfThreads(int u_inNrOfThreads) = 0;
  virtual HRESULT SetDefaultNrOfThreads() = 0;

  virtual HRESULT GetFontName(QString* FontName) = 0;
  virtual HRESULT GetDefaultFontName(QString* FontName) = 0;
  virtual HRESULT SetFontName(const QString& FontName) = 0;
  virtual HRESULT SetDefaultFontName() = 0;
  virtual HRESULT GetFontSize(int* u_pinFontSize) = 0;
  virtual HRESULT GetDefaultFontSize(int* u_pinFontSize) = 0;
  virtual HRESULT SetFontSize(int u_inFontSize) = 0;
  virtual HRESULT SetDefaultFontSize() = 0;

  // The getter needs the address of a char; the address of a bool does not compile. The setter
  // converts silently, and an int of 256 narrows to 0, so reduce other types to 0 or 1 before the
  // call.
  virtual HRESULT GetUseCompression(char* u_pboUseCompression) = 0;
  virtual HRESULT GetDefaultUseCompression(char* u_pboUseCompression) = 0;
  virtual HRESULT SetUseCompression(char u_boUseCompression) = 0;
  virtual HRESULT SetDefaultUseCompression() = 0;

  // Language and sublanguage travel as two numbers, not packed into one identifier, and they are
  // set together. To change only the sublanguage, read both first and pass the language back
  // unchanged.
  virtual HRESULT GetLanguage(unsigned short* u_pusLang, unsigned short* u_pusSubLang) = 0;
  virtual HRESULT GetDefaultLanguage(unsigned short* u_pusLang, unsigned short* u_pusSubLang) = 0;
  virtual HRESULT SetLanguage(unsigned short u_usLang, unsigned short u_usSubLang) = 0;
  virtual HRESULT SetDefaultLanguage() = 0;

  // These are settable doubles, whereas GetMonitorPosition reports a monitor's rectangle in whole
  // numbers and has no setter. One cannot stand in for the other.
  virtual HRESULT GetMonitorSize(double* u_pdbWidth, double* u_pdbHeight) = 0;
  virtual HRESULT GetDefaultMonitorSize(double* u_pdbWidth, double* u_pdbHeight) = 0;
  virtual HRESULT SetMonitorSize(double u_dbWidth, double u_dbHeight) = 0;
  virtual HRESULT SetDefaultMonitorSize() = 0;

  virtual HRESULT GetOpenDestFilesAuto(char* u_pboOpenDestFilesAuto) = 0;
  virtual HRESULT GetDefaultOpenDestFilesAuto(char* u_pboOpenDestFilesAuto) = 0;
  virtual HRESULT SetOpenDestFilesAuto(char u_boOpenDestFilesAuto) = 0;
  virtual HRESULT SetDefaultOpenDestFilesAuto() = 0;

  virtual HRESULT GetPreDefCursorFile(QString* FileName) = 0;
  virtual HRESULT GetDefaultPreDefCursorFile(QString* FileName) = 0;
  virtual HRESULT SetPreDefCursorFile(const QString& FileName) = 0;
  virtual HRESULT SetDefaultPreDefCursorFile() = 0;

  virtual HRESULT GetCheckLine(char* u_pboCheckLine) = 0;
  virtual HRESULT GetDefaultCheckLine(char* u_pboCheckLine) = 0;
  virtual HRESULT SetCheckLine(char u_boCheckLine) = 0;
  virtual HRESULT SetDefaultCheckLine() = 0;

  // The value is 16 bits wide, so the range is 0 to 65535. A wider number is cut without an error:
  // 70000 would arrive as 4464 (70000 - 65536).
  virtual HRESULT GetMaxPenPressure(unsigned short* u_pusMaxPenPressure) = 0;
  virtual HRESULT GetDefaultMaxPenPressure(unsigned short* u_pusMaxPenPressure) = 0;
  virtual HRESULT SetMaxPenPressure(unsigned short u_usMaxPenPressure) = 0;
  virtual HRESULT SetDefaultMaxPenPressure() = 0;
  virtual HRESULT SetLastCursorNr(unsigned short u_usLastCursorNr) = 0;
  virtual HRESULT SetDefaultLastCursorNr() = 0;
  virtual HRESULT GetLastCursorNr(unsigned short* u_pusLastCursorNr) = 0;
  virtual HRESULT GetDefaultLastCursorNr(unsigned short* u_pusLastCursorNr) = 0;
  // The page number has no default calls, unlike the cursor number above it, so a reset has to
  // pass an explicit value.
  virtual HRESULT SetLastColorPageNr(unsigned short u_usLastColorPageNr) = 0;
  virtual HRESULT GetLastColorPageNr(unsigned short* u_pusLastColorPageNr) = 0;
  // Flag and time are replaced together, so a caller that wants to change only the time still has
  // to supply the flag it means to store.
  virtual HRESULT SetAutoSaveStatus(char u_boAutoSave, unsigned int u_uiAutoSaveTime) = 0;
  virtual HRESULT SetDefaultAutoSaveStatus() = 0;
  // Reports the flag as 0 whatever is stored.
  virtual HRESULT GetAutoSaveStatus(char* u_pboAutoSave, unsigned int* u_puiAutoSaveTime) = 0;
  virtual HRESULT GetDefaultAutoSaveStatus(char* u_pboAutoSave, unsigned int* u_puiAutoSaveTime) = 0;
  virtual HRESULT SetSound(char u_boSound) = 0;
  virtual HRESULT SetDefaultSound() = 0;
  virtual HRESULT GetSound(char* u_pboSound) = 0;
  virtual HRESULT GetDefaultSound(char* u_pboSoundGetDefaultSound) = 0;

  virtual HRESULT GetInfoMgmtDataDir(QString* DataDir) = 0;
  virtual HRESULT GetDefaultInfoMgmtDataDir(QString* DataDir) = 0;
  virtual HRESULT SetInfoMgmtDataDir(const QString& DataDir) = 0;
  virtual HRESULT SetDefaultInfoMgmtDataDir() = 0;

  virtual HRESULT GetPPMeasureTolerance(double* u_pdbMeasureTolerance) = 0;
  virtual HRESULT GetDefaultPPMeasureTolerance(double* u_pdbMeasureTolerance) = 0;
  virtual HRESULT SetPPMeasureTolerance(double u_dbMeasureTolerance) = 0;
  virtual HRESULT SetDefaultPPMeasureTolerance() = 0;
  virtual HRESULT GetPPEditable(char* u_pboPPEditable) = 0;
  virtual HRESULT GetDefaultPPEditable(char* u_pboPPEditable) = 0;
  virtual HRESULT SetPPEditable(char u_boPPEditable) = 0;
  virtual HRESULT SetDefaultPPEditable() = 0;

  virtual HRESULT GetReInitToolbars(char* u_pboReInit) = 0;
  virtual HRESULT SetReInitToolbars(char u_boReInit) = 0;

  // Set stands before Get in this group and in several below, the reverse of the unit group. The
  // order is part of the table layout: swapping the lines for tidiness would make an already
  // compiled caller run the getter where it meant the setter.
  virtual HRESULT SetColorModel(_EColorModel u_eColorModel) = 0;
  virtual HRESULT GetColorModel(_EColorModel* u_peColorModel) = 0;
  virtual HRESULT SetDefaultColorModel() = 0;
  virtual HRESULT GetDefaultColorModel(_EColorModel* u_peColorModel) = 0;

  virtual HRESULT SetCloseSrcFileAuto(char u_boCloseSrcFile) = 0;
  virtual HRESULT GetCloseSrcFileAuto(char* u_pboCloseSrcFile) = 0;
  virtual HRESULT SetDefaultCloseSrcFileAuto() = 0;
  virtual HRESULT GetDefaultCloseSrcFileAuto(char* u_pboCloseSrcFile) = 0;

  // This is a query only; the interface offers no call to set the state. The monitor number next
  // to it is a setting with its own setter.
  virtual HRESULT IsDualHead(char* u_pboDualHead) = 0;
  virtual HRESULT SetDualHeadMonitor(int u_inMonitor) = 0;
  virtual HRESULT GetDualHeadMonitor(int* pinMonitorNr) = 0;
  // Left, top, width and height of the monitor that GetDualHeadMonitor names.
  virtual HRESULT GetMonitorPosition(int* pinPosX, int* pinPosY, int* piMonSizeX, int* piMonSizeY) = 0;
  // The last two values are sizes, not the right and bottom edges. With left 1920 and width 1280
  // the right edge lies at 3200. On a desktop of several monitors left and top can be negative, so
  // a negative position is no sign of failure.
  virtual HRESULT GetMonitorPositionForView(int* pinPosX, int* pinPosY, int* piMonSizeX, int* piMonSizeY) = 0;

  // Confirmation flags: index n - 1 belongs to confirmation number n; 1 shown, 0 off.
  virtual HRESULT SetNrOfConfigurations(unsigned int u_uiNrOfConfigurations) = 0;
  virtual HRESULT GetNrOfConfigurations(unsigned int* u_puiNrOfConfigurations) = 0;
  // Confirmation numbers start at 1 and indexes at 0, so confirmation 3 is index 2. The index is
  // unsigned: subtracting 1 from a number of 0 wraps to 4294967295 instead of giving a negative
  // value that could be tested for.
  virtual HRESULT SetConfiguration(unsigned int u_uiIndex, char u_boValue) = 0;
  virtual HRESULT GetConfiguration(unsigned int u_uiIndex, char* u_pboValue) = 0;
  virtual HRESULT SetDefaultConfiguration(unsigned int u_uiIndex) = 0;
  virtual HRESULT GetDefaultConfiguration(unsigned int u_uiIndex, char* u_pboValue) = 0;

  virtual HRESULT SetBlackIceSpoolDir(const QString& u_bstrDir) = 0;
  virtual HRESULT GetBlackIceSpoolDir(QString* u_pbstrDir) = 0;

  virtual HRESULT SetDockColorInfoStyle(int u_inStyle) = 0;
  virtual HRESULT GetDockColorInfoStyle(int* u_pinStyle) = 0;
  virtual HRESULT SetDockColorInfoPos(int u_inPosX, int u_inPosY) = 0;
  virtual HRESULT GetDockColorInfoPos(int* u_pinPosX, int* u_pinPosY) = 0;
  virtual HRESULT SetColorInfoViewMode(int u_inMode) = 0;
  virtual HRESULT GetColorInfoViewMode(int* u_pinMode) = 0;

  virtual HRESULT SetImportRes(double u_dbRes) = 0;
  virtual HRESULT GetImportRes(double* u_pdbRes) = 0;
  virtual HRESULT SetDefaultImportRes() = 0;
  virtual HRESULT GetDefaultImportRes(double* u_pdbRes) = 0;
  virtual HRESULT SetDoReporting(char u_boDoReport) = 0;
  virtual HRESULT GetDoReporting(char* u_pboDoReport) = 0;

  // This is a colour value although the parameter is named after the cursor; SetCursorColor takes
  // one of three enum choices instead. Red is in the lowest byte: pure red is 0x000000FF and pure
  // blue 0x00FF0000, so a number written as RRGGBB would exchange red and blue.
  virtual HRESULT GetLineColor(unsigned long* u_pcrCursorColor) = 0;
  virtual HRESULT GetDefaultLineColor(unsigned long* u_pcrCursorColor) = 0;
  virtual HRESULT SetLineColor(unsigned long u_crCursorColor) = 0;
  virtual HRESULT SetDefaultLineColor() = 0;
  // The type is a choice from _EJoiningStatus, and the actual colour value goes through
  // SetJoiningColor. Choosing JoiningStatus_Color passes no colour along.
  virtual HRESULT GetJoiningType(_EJoiningStatus* u_pEJoiningStatus) = 0;
  virtual HRESULT GetDefaultJoiningType(_EJoiningStatus* u_pEJoiningStatus) = 0;
  virtual HRESULT SetJoiningType(_EJoiningStatus u_EJoiningStatus) = 0;
  virtual HRESULT SetDefaultJoiningType() = 0;
  virtual HRESULT GetJoiningColor(unsigned long* u_peJoiningColor) = 0;
  virtual HRESULT GetDefaultJoiningColor(unsigned long* u_peJoiningColor) = 0;
  virtual HRESULT SetJoiningColor(unsigned long u_eJoiningColor) = 0;
  virtual HRESULT SetDefaultJoiningColor() = 0;

  // Both calls name their parameter LastUsedDir, but the last directory has its own group, with
  // default calls that the filter lacks.
  virtual HRESULT GetLastUsedFilter(QString* LastUsedDir) = 0;
  virtual HRESULT SetLastUsedFilter(const QString& LastUsedDir) = 0;
  virtual HRESULT GetImportAlwaysToPatternDir(char* u_pAlways) = 0;
  virtual HRESULT SetImportAlwaysToPatternDir(char u_pAlways) = 0;

  virtual HRESULT GetQuickMaskColor(unsigned long* u_peQuickMaskColor) = 0;
  virtual HRESULT GetDefaultQuickMaskColor(unsigned long* u_peQuickMaskColor) = 0;
  virtual HRESULT SetQuickMaskColor(unsigned long u_eQuickMaskColor) = 0;
  virtual HRESULT SetDefaultQuickMaskColor() = 0;
  virtual HRESULT SetLastCursorCategory(unsigned int u_uiLastCursorCategory) = 0;
  virtual HRESULT SetDefaultLastCursorCategory() = 0;
  virtual HRESULT GetLastCursorCategory(unsigned int* u_puiLastCursorCategory) = 0;
  virtual HRESULT GetDefaultLastCursorCategory(unsigned int* u_puiLastCursorCategory) = 0;

  // A change informs the observers (ObserverEvent_RenderingColorSpaceChanged, 4 bytes).
  virtual HRESULT GetRenderingColorSpace(_ERenderingColorSpace* u_peRenderingColorSpace) = 0;
  virtual HRESULT GetDefaultRenderingColorSpace(_ERenderingColorSpace* u_peRenderingColorSpace) = 0;
  // The four bytes sent to observers match the enum's int base. Giving the enum a narrower base
  // would change the size of the data they read.
  virtual HRESULT SetRenderingColorSpace(_ERenderingColorSpace u_eRenderingColorSpace) = 0;
  virtual HRESULT SetDefaultRenderingColorSpace() = 0;

  // Fetches the process-wide observer service now if the store holds none yet.
  virtual HRESULT InitForObserving() = 0;

  virtual HRESULT GetAppendFunctionName(char* u_pboAppendFunctionName) = 0;
  virtual HRESULT GetDefaultAppendFunctionName(char* u_pboAppendFunctionName) = 0;
  virtual HRESULT SetAppendFunctionName(char u_boAppendFunctionName) = 0;
  virtual HRESULT SetDefaultAppendFunctionName() = 0;

  // The type decides which list GetOverlayFactors copies, so factors fetched before a change
  // belong to the old type and have to be fetched again. The caller's buffer needs room for the
  // maximum it passes: with 4, up to four doubles are written, even when the list is longer.
  virtual HRESULT GetOverlayType(int* u_pinType) = 0;
  virtual HRESULT SetOverlayType(int u_inType) = 0;
  virtual HRESULT GetDefaultOverlayType(int* u_pinType) = 0;
  virtual HRESULT SetDefaultOverlayType() = 0;

  virtual HRESULT GetUnitMode(_EUnitMode* u_peUnit) = 0;
  virtual HRESULT GetDefaultUnitMode(_EUnitMode* u_peUnit) = 0;
  virtual HRESULT SetUnitMode(_EUnitMode u_eUnit) = 0;
  virtual HRESULT SetDefaultUnitMode() = 0;

  virtual HRESULT GetLastUsedCustomer(QString* LastUsedCustomer) = 0;
  virtual HRESULT GetDefaultLastUsedCustomer(QString* LastUsedCustomer) = 0;
  virtual HRESULT SetLastUsedCustomer(const QString& LastUsedCustomer) = 0;
  virtual HRESULT SetDefaultLastUsedCustomer() = 0;

  virtual HRESULT GetAngleMode(_EAngleMode* u_peAngle) = 0;
  virtual HRESULT GetDefaultAngleMode(_EAngleMode* u_peAngle) = 0;
  virtual HRESULT SetAngleMode(_EAngleMode u_eAngle) = 0;
  virtual HRESULT SetDefaultAngleMode() = 0;

  virtual HRESULT GetCMYKProfileString(QString* u_pbstrPRofile) = 0;
  virtual HRESULT GetDefaultCMYKProfileString(QString* u_pbstrPRofile) = 0;
  virtual HRESULT SetCMYKProfileString(const QString& u_bstrPRofile) = 0;
  virtual HRESULT SetDefaultCMYKProfileString() = 0;

  // Selector 0 combine, 1 invert, any other value rotate.
  virtual HRESULT GetImportParameter(QString* u_pbstrImportParamter, unsigned int u_uiParameterCount) = 0;
  // The second argument is the selector described above, not a count or a length. No number is
  // rejected as a selector: 2 and 7 both address the rotate parameter, so a mistaken number
  // changes that one.
  virtual HRESULT SetImportParameter(const QString& u_bstrImportParamter, unsigned int u_uiParameterCount) = 0;
  virtual HRESULT GetDefaultImportParameter(QString* u_pbstrImportParamter, unsigned int u_uiParameterCount) = 0;
  virtual HRESULT SetDefaultImportParameter(unsigned int u_uiParameterCount) = 0;
  virtual HRESULT GetXMLCommandLine(QString* u_pbstrXMLCommandLine) = 0;
  virtual HRESULT SetXMLCommandLine(const QString& u_bstrXMLCommandLine) = 0;
  virtual HRESULT Get3_00Flag(char* u_pbo3_00Flag) = 0;
  virtual HRESULT GetDefault3_00Flag(char* u_pbo3_00Flag) = 0;
  virtual HRESULT Set3_00Flag(char u_bo3_00Flag) = 0;
  virtual HRESULT SetDefault3_00Flag() = 0;

  virtual HRESULT SetDockVectorInfoStyle(int u_inStyle) = 0;
  virtual HRESULT GetDockVectorInfoStyle(int* u_pinStyle) = 0;
  virtual HRESULT SetDockVectorInfoPos(int u_inPosX, int u_inPosY) = 0;
  virtual HRESULT GetDockVectorInfoPos(int* u_pinPosX, int* u_pinPosY) = 0;

  // A change informs the observers (ObserverEvent_LoomvaleFlagChanged, 1 byte).
  virtual HRESULT GetUseLoomvaleFlag(char* u_pboUseLoomvaleFlag) = 0;
  virtual HRESULT GetDefaultUseLoomvaleFlag(char* u_pboUseLoomvaleFlag) = 0;
  // The event carries a single char, whereas the rendering colour space event carries four bytes.
  // An observer has to tell the events apart before it reads the data, since reading four bytes
  // here would run past the value.
  virtual HRESULT SetUseLoomvaleFlag(char u_boUseLoomvaleFlag) = 0;
  virtual HRESULT SetDefaultUseLoomvaleFlag() = 0;
  virtual HRESULT GetLoomvaleServerName(QString* u_pbstrLoomvaleServerName) = 0;
  virtual HRESULT GetDefaultLoomvaleServerName(QString* u_pbstrLoomvaleServerName) = 0;
  virtual HRESULT SetLoomvaleServerName(const QString& u_bstrLoomvaleServerName) = 0;
  virtual HRESULT SetDefaultLoomvaleServerName() = 0;

  // Always with a trailing directory separator.
  virtual HRESULT Get_3_00_Dir(QString* u_pbstr_3_00_Dir) = 0;
  virtual HRESULT GetDefault_3_00_Dir(QString* u_pbstr_3_00_Dir) = 0;
  virtual HRESULT Set_3_00_Dir(const QString& u_bstr_3_00_Dir) = 0;
  virtual HRESULT SetDefault_3_00_Dir() = 0;

  // This flag and the next can only be read; the interface has no setter or default call for
  // either.
  virtual HRESULT GetDelete_3_50_File(char* u_pboDelete_3_50_File) = 0;
  virtual HRESULT GetPatchTest(char* u_pboPatchTest) = 0;

  virtual HRESULT GetSaveAsRGBProfileString(QString* u_pbstrPRofile) = 0;
  virtual HRESULT GetDefaultSaveAsRGBProfileString(QString* u_pbstrPRofile) = 0;
  virtual HRESULT SetSaveAsRGBProfileString(const QString& u_bstrPRofile) = 0;
  virtual HRESULT SetDefaultSaveAsRGBProfileString() = 0;
  // Delta E is a distance between two colours, not a percentage: 0 means no difference, and a
  // larger number means colours further apart.
  virtual HRESULT SetGamutDeltaE(double u_dbDeltaE) = 0;
  virtual HRESULT GetGamutDeltaE(double* u_pdbDeltaE) = 0;
  virtual HRESULT SetDefaultGamutDeltaE() = 0;
  virtual HRESULT GetDefaultGamutDeltaE(double* u_pdbDeltaE) = 0;

  // This number is set apart from SetDualHeadMonitor's, so moving one does not pass a new value to
  // the other.
  virtual HRESULT SetDualHeadMonitorForView(int u_inMonitor) = 0;
  virtual HRESULT GetDualHeadMonitorForView(int* pinMonitorNr) = 0;

  // The texture analysis's diagnostic dump of source lines; empty: no dump.
  virtual HRESULT GetTextureDumpFile(QString* u_pbstrPath) = 0;
  virtual HRESULT GetDefaultTextureDumpFile(QString* u_pbstrPath) = 0;
  virtual HRESULT SetTextureDumpFile(const QString& u_bstrPath) = 0;
  virtual HRESULT SetDefaultTextureDumpFile() = 0;

 protected:
  // Being protected, the destructor keeps outside code from deleting the store through this
  // pointer; such a delete does not compile. Lifetime is left to AddRef and Release, while
  // implementing classes can still run it as a base destructor.
  ~IGeneralSettings() = default;
};
