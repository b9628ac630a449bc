/*
 * Holds the general settings in memory and offers them through get, set and default methods that
 * return HRESULT. One table macro is expanded here for the members and the default functions, and
 * in the source file for initialising, loading and saving, so a plain setting is described in one
 * place. Settings with a rule of their own, such as a pair saved together or a change that
 * observers hear of, have hand-written methods. Such a setter typically changes the member first
 * and then saves the group.
 */
#pragma once
// The general settings group behind IGeneralSettings ("General Settings", version 361).
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "settings/cam_device_selector.h"
#include "settings/default_paths.h"
#include "settings/display_info.h"
#include "settings/general_settings_table_p.h"
#include "settings/group_methods_p.h"
#include "settings/settings_group_p.h"
#include "settings/value_codec_p.h"

namespace veyra::settings {

// The overlay factor lists hold 8 entries each; a stored count above that is read as 8.
constexpr int kOverlayFactorCapacity = 8;
// The confirmation flag list starts with 40 entries; a stored count may grow it, but
// never beyond this many.
constexpr unsigned int kConfirmationFlagLimit = 1024;

// Keeps three kinds of state: v_ for the table settings, the factor and flag lists that Load and
// Save handle separately, and display data found at construction.
class CGeneralSettings final : public CSettingsGroupOf<IGeneralSettings> {
 public:
  // One member per table entry; a setting added to the table is also picked up by the init, load
  // and save expansions.
  struct Values {
    VEYRA_GENERAL_SETTINGS(VEYRA_TABLE_MEMBER)
  };

  // Sets defaults and probes the display; stored values arrive only with Load.
  explicit CGeneralSettings(SettingsOwner& owner);

  // Reads overlay factors from version 100, confirmations from 200 and reactive factors from 300
  // on; below 350 the flag count returns to 40.
  void Load(CRegistryArchiver& a) override;
  // Writes both factor lists and the flags whatever version was loaded.
  void Save(CRegistryArchiver& a) override;

  VEYRA_SETTING_ALL4(Unit, unit)
  VEYRA_SETTING_ALL4(AfterComma, afterComma)
  VEYRA_SETTING_ALL4(TypeOfOutputDevice, typeOfOutputDevice)
  VEYRA_SETTING_GET(OutputDevice, outputDevice)
  HRESULT SetOutputDevice(const QString& u_strOutputDevice) override;
  // Resets the stored name without calling the device selector.
  HRESULT SetDefaultOutputDevice() override;
  HRESULT GetOverlayFactors(int u_inMax, int* u_pinActual, double* u_pdbValues) override;
  // The overlay factors are read and reset only: neither the defaults nor new factors are
  // handed out or taken.
  HRESULT GetDefaultOverlayFactors(int, int*, double*) override { return E_NOTIMPL; }
  HRESULT SetOverlayFactors(int, double*) override { return E_NOTIMPL; }
  HRESULT SetDefaultOverlayFactors() override;
  VEYRA_SETTING_ALL4(UserImageFile, userImageFile)
  HRESULT GetPatternDir(QString* PatternDir) override;
  // Only the getter is written by hand, as it completes the path with its separator; the other
  // three come from the macros.
  VEYRA_SETTING_GETDEFAULT(PatternDir, patternDir)
  VEYRA_SETTING_SET(PatternDir, patternDir)
  VEYRA_SETTING_SETDEFAULT(PatternDir, patternDir)
  VEYRA_SETTING_ALL4(LastUsedDir, lastUsedDir)
  VEYRA_SETTING_ALL4(CursorType, cursorType)
  VEYRA_SETTING_ALL4(CursorColor, cursorColor)
  VEYRA_SETTING_ALL4(LineStyle, lineStyle)
  HRESULT GetMonitorProfileString(QString* u_pbstrPRofile) override;
  HRESULT GetDefaultMonitorProfileString(QString* u_pbstrPRofile) override;
  HRESULT SetMonitorProfileString(const QString& u_bstrPRofile) override;
  HRESULT SetDefaultMonitorProfileString() override;
  VEYRA_SETTING_GET(RenderingIntent, renderingIntent)
  HRESULT GetDefaultRenderingIntent(int* u_pinIntent) override { return copyOut(u_pinIntent, 0); }
  HRESULT SetRenderingIntent(int u_inIntent) override;
  HRESULT SetDefaultRenderingIntent() override { return SetRenderingIntent(1); }
  VEYRA_SETTING_ALL4(TempDir, tempDir)
  VEYRA_SETTING_ALL4(DataDir, dataDir)
  HRESULT GetColorDir(QString* ColorDir) override { return copyOut(ColorDir, colorDir()); }
  // Same value as GetColorDir, since there is no setter that stores another directory.
  HRESULT GetDefaultColorDir(QString* ColorDir) override { return copyOut(ColorDir, colorDir()); }
  // Accepts a directory and drops it; callers get S_OK, but GetColorDir goes on returning
  // colorDir().
  HRESULT SetColorDir(const QString&) override { return S_OK; }
  HRESULT SetDefaultColorDir() override { return S_OK; }
  VEYRA_SETTING_ALL4(LogName, logName)
  VEYRA_SETTING_ALL4(TextureDumpFile, textureDumpFile)
  HRESULT GetNrOfThreads(int* u_pinNrOfThreads) override;
  // Returns -1 as it is; GetNrOfThreads turns a stored value of 0 or less into the hardware thread
  // count.
  HRESULT GetDefaultNrOfThreads(int* u_pinNrOfThreads) override { return copyOut(u_pinNrOfThreads, -1); }
  VEYRA_SETTING_SET(NrOfThreads, nrOfThreads)
  VEYRA_SETTING_SETDEFAULT(NrOfThreads, nrOfThreads)
  VEYRA_SETTING_ALL4(FontName, fontName)
  VEYRA_SETTING_ALL4(FontSize, fontSize)
  VEYRA_SETTING_ALL4(UseCompression, useCompression)
  HRESULT GetLanguage(unsigned short* u_pusLang, unsigned short* u_pusSubLang) override;
  HRESULT GetDefaultLanguage(unsigned short* u_pusLang, unsigned short* u_pusSubLang) override;
  HRESULT SetLanguage(unsigned short u_usLang, unsigned short u_usSubLang) override;
  // Must stay equal to GetDefaultLanguage; 9 and 1 is also the pair archiveLink turns into En_US.
  HRESULT SetDefaultLanguage() override { return SetLanguage(9, 1); }
  HRESULT GetMonitorSize(double* u_pdbWidth, double* u_pdbHeight) override;
  HRESULT GetDefaultMonitorSize(double* u_pdbWidth, double* u_pdbHeight) override;
  HRESULT SetMonitorSize(double u_dbWidth, double u_dbHeight) override;
  HRESULT SetDefaultMonitorSize() override;
  VEYRA_SETTING_ALL4(OpenDestFilesAuto, openDestFilesAuto)
  VEYRA_SETTING_ALL4(PreDefCursorFile, preDefCursorFile)
  VEYRA_SETTING_ALL4(CheckLine, checkLine)
  VEYRA_SETTING_ALL4(MaxPenPressure, maxPenPressure)
  VEYRA_SETTING_ALL4(LastCursorNr, lastCursorNr)
  VEYRA_SETTING_GETSET(LastColorPageNr, lastColorPageNr)
  HRESULT SetAutoSaveStatus(char u_boAutoSave, unsigned int u_uiAutoSaveTime) override;
  // Same pair as GetDefaultAutoSaveStatus: off, 10.
  HRESULT SetDefaultAutoSaveStatus() override { return SetAutoSaveStatus(0, 10); }
  HRESULT GetAutoSaveStatus(char* u_pboAutoSave, unsigned int* u_puiAutoSaveTime) override;
  HRESULT GetDefaultAutoSaveStatus(char* u_pboAutoSave, unsigned int* u_puiAutoSaveTime) override;
  VEYRA_SETTING_ALL4(Sound, useSound)
  VEYRA_SETTING_ALL4(InfoMgmtDataDir, infoMgmtDataDir)
  VEYRA_SETTING_ALL4(PPMeasureTolerance, ppMeasureTolerance)
  HRESULT GetPPEditable(char* u_pboPPEditable) override;
  // 1 stands for bit 0x80 of ppFlags being set, which is how GetPPEditable reads it.
  HRESULT GetDefaultPPEditable(char* u_pboPPEditable) override { return copyOut(u_pboPPEditable, char(1)); }
  HRESULT SetPPEditable(char u_boPPEditable) override;
  HRESULT SetDefaultPPEditable() override { return setAndSave(__LINE__, v_.ppFlags, 0x80); }
  VEYRA_SETTING_GETSET(ReInitToolbars, reInitToolbar)
  VEYRA_SETTING_ALL4(ColorModel, colorModel)
  VEYRA_SETTING_ALL4(CloseSrcFileAuto, closeSrcFileAuto)
  HRESULT IsDualHead(char* u_pboDualHead) override { return copyOut(u_pboDualHead, char(monitors_.size() > 1)); }
  // Index into monitors_; monitorPosition checks it when a position is requested.
  VEYRA_SETTING_GETSET(DualHeadMonitor, dualHeadMonitor)
  HRESULT GetMonitorPosition(int* x, int* y, int* w, int* h) override;
  // Uses dualHeadMonitorForView, so the view can sit on another monitor than the one
  // GetMonitorPosition reports.
  HRESULT GetMonitorPositionForView(int* x, int* y, int* w, int* h) override;
  HRESULT SetNrOfConfigurations(unsigned int u_uiNrOfConfigurations) override;
  HRESULT GetNrOfConfigurations(unsigned int* u_puiNrOfConfigurations) override;
  HRESULT SetConfiguration(unsigned int u_uiIndex, char u_boValue) override;
  HRESULT GetConfiguration(unsigned int u_uiIndex, char* u_pboValue) override;
  // Turns the flag back on through SetConfiguration, so an index out of range changes no flag.
  HRESULT SetDefaultConfiguration(unsigned int u_uiIndex) override { return SetConfiguration(u_uiIndex, 1); }
  // Ignores the index, because each flag starts as 1.
  HRESULT GetDefaultConfiguration(unsigned int, char* u_pboValue) override { return copyOut(u_pboValue, char(1)); }
  VEYRA_SETTING_SET(BlackIceSpoolDir, blackIceSpoolDir)
  HRESULT GetBlackIceSpoolDir(QString* u_pbstrDir) override;
  VEYRA_SETTING_GETSET(DockColorInfoStyle, dockColorInfoStyle)
  HRESULT SetDockColorInfoPos(int u_inPosX, int u_inPosY) override;
  HRESULT GetDockColorInfoPos(int* u_pinPosX, int* u_pinPosY) override;
  VEYRA_SETTING_GETSET(ColorInfoViewMode, colorInfoViewMode)
  VEYRA_SETTING_ALL4(ImportRes, importRes)
  VEYRA_SETTING_GETSET(DoReporting, doReporting)
  VEYRA_SETTING_ALL4(LineColor, lineColor)
  VEYRA_SETTING_ALL4(JoiningType, joiningType)
  VEYRA_SETTING_ALL4(JoiningColor, joiningColor)
  VEYRA_SETTING_GETSET(LastUsedFilter, lastUsedFilter)
  VEYRA_SETTING_GETSET(ImportAlwaysToPatternDir, importAlwaysToPatternDir)
  VEYRA_SETTING_ALL4(QuickMaskColor, quickMaskColor)
  VEYRA_SETTING_ALL4(LastCursorCategory, lastCursorCategory)
  VEYRA_SETTING_GET(RenderingColorSpace, renderingColorSpace)
  VEYRA_SETTING_GETDEFAULT(RenderingColorSpace, renderingColorSpace)
  HRESULT SetRenderingColorSpace(_ERenderingColorSpace u_eRenderingColorSpace) override;
  // Goes through the setter so that observers hear of it only when the value really changes.
  HRESULT SetDefaultRenderingColorSpace() override { return SetRenderingColorSpace(RenderingColorSpace_RGB); }
  HRESULT InitForObserving() override;
  VEYRA_SETTING_ALL4(AppendFunctionName, appendFunctionName)
  VEYRA_SETTING_ALL4(OverlayType, overlayType)
  VEYRA_SETTING_ALL4(UnitMode, unitMode)
  VEYRA_SETTING_ALL4(LastUsedCustomer, lastUsedCustomer)
  VEYRA_SETTING_ALL4(AngleMode, angleMode)
  VEYRA_SETTING_GETSET(CMYKProfileString, cmykProfile)
  VEYRA_SETTING_GETDEFAULT(CMYKProfileString, cmykProfile)
  HRESULT SetDefaultCMYKProfileString() override;
  // Despite its name, u_uiParameterCount selects a text: 0 combine, 1 invert, any other number
  // rotate.
  HRESULT GetImportParameter(QString* u_pbstrImportParamter, unsigned int u_uiParameterCount) override;
  HRESULT SetImportParameter(const QString& u_bstrImportParamter, unsigned int u_uiParameterCount) override;
  // The selector is ignored, as the three texts share one default.
  HRESULT GetDefaultImportParameter(QString* out, unsigned int) override {
    return copyOut(out, QString(QLatin1String("")));
  }
  HRESULT SetDefaultImportParameter(unsigned int u_uiParameterCount) override;
  VEYRA_SETTING_GETSET(XMLCommandLine, xmlCommandLine)
  VEYRA_SETTING_ALL4(3_00Flag, flag3_00)
  VEYRA_SETTING_GETSET(DockVectorInfoStyle, dockVectorInfoStyle)
  HRESULT SetDockVectorInfoPos(int u_inPosX, int u_inPosY) override;
  HRESULT GetDockVectorInfoPos(int* u_pinPosX, int* u_pinPosY) override;
  VEYRA_SETTING_GET(UseLoomvaleFlag, useLoomvale)
  VEYRA_SETTING_GETDEFAULT(UseLoomvaleFlag, useLoomvale)
  HRESULT SetUseLoomvaleFlag(char u_boUseLoomvaleFlag) override;
  // Setting 1 twice announces the change at most once, as the setter returns early on an equal
  // value.
  HRESULT SetDefaultUseLoomvaleFlag() override { return SetUseLoomvaleFlag(1); }
  VEYRA_SETTING_ALL4(LoomvaleServerName, loomvaleServerName)
  HRESULT Get_3_00_Dir(QString* u_pbstr_3_00_Dir) override;
  VEYRA_SETTING_GETDEFAULT(_3_00_Dir, dir3_00)
  VEYRA_SETTING_SET(_3_00_Dir, dir3_00)
  VEYRA_SETTING_SETDEFAULT(_3_00_Dir, dir3_00)
  VEYRA_SETTING_GET(Delete_3_50_File, delete_3_50_File)
  VEYRA_SETTING_GET(PatchTest, patchTest)
  VEYRA_SETTING_ALL4(SaveAsRGBProfileString, saveAsRGBProfile)
  VEYRA_SETTING_ALL4(GamutDeltaE, gamutDeltaE)
  VEYRA_SETTING_GETSET(DualHeadMonitorForView, dualHeadMonitorForView)

  // The archive link for the current language (empty for a language without one).
  QString archiveLink() const;

 private:
  VEYRA_GENERAL_SETTINGS(VEYRA_TABLE_DEFAULT_FN)
  static QString defaultPatternDir();
  static QString defaultDir3_00();
  static QString displayProfile(const QString& dataDir);

  void loadOverlayFactors(CRegistryArchiver& a, const QString& countName, const QString& format,
                          std::vector<double>& list);
  void saveOverlayFactors(CRegistryArchiver& a, const QString& countName, const QString& format,
                          const std::vector<double>& list);
  void loadConfirmations(CRegistryArchiver& a);
  void saveConfirmations(CRegistryArchiver& a);
  // Changes memory only; SetDefaultOverlayFactors saves afterwards, the constructor does not.
  void resetOverlayFactors();
  HRESULT monitorPosition(int index, int* x, int* y, int* w, int* h);
  // Returns a reference into v_, so the same call serves for reading and for assigning.
  QString& importParameter(unsigned int selector);
  // Completes a directory member with its trailing separator and hands it out.
  HRESULT completedDir(int line, QString& member, QString* out);

  // Working copy of the table settings; Load fills it and Save writes it.
  Values v_;
  // For this run only, never stored.
  QString monitorProfile_;
  // Filled once by the constructor, after splitWideMonitors; IsDualHead counts the result, so one
  // split screen can report dual head.
  std::vector<MonitorRect> monitors_;
  // Normal and reactive overlay factors; the count is the list's size.
  std::vector<double> overlayFactors_;
  std::vector<double> reactiveOverlayFactors_;
  // Can be below the number of flags after a load: from version 350 on, a stored 10 gives count 10
  // while the 40 initial flags are kept.
  unsigned int confirmationCount_ = 40;
  // One char per flag; an added entry starts as 1, and loading can only set entries to 0.
  std::vector<char> confirmationFlags_;
};

}  // namespace veyra::settings
