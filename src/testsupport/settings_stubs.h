/*
 * Two base classes give each settings call a body that returns E_NOTIMPL, writes through no
 * pointer and stores nothing. A fake names one of them as the base inside ComObject, as
 * FakeGeneralSettings and CFake3_00Settings do with GeneralSettingsStub; its overrides replace
 * single methods while the rest go on failing. Since no state lives here, a setter and its getter
 * are not linked: a fake that must read back what was set keeps the value in its own field and
 * overrides both. E_NOTIMPL is a failing HRESULT, so a caller that tests with FAILED takes its
 * error path.
 */
#pragma once
// Settings interfaces answering E_NOTIMPL everywhere, for fakes that override only what a
// test needs. Mirrors framework/interfaces/general_settings.h and memory_settings.h.
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "platform/com_object.h"

namespace veyra::test {

// The alias tells which interface a fake built on this class stands for, since ComObject is handed
// the stub and not IGeneralSettings itself. QueryInterface has no body here; a fake gets it from
// ComObject. The override on each method makes the compiler reject a body whose signature has
// drifted from the interface, and a pure virtual added to the interface needs a line here too, or
// the fakes derived from this class turn abstract and can't be created.
class GeneralSettingsStub : public IGeneralSettings {
 public:
  using com_interfaces = veyra::Interfaces<IGeneralSettings>;
  // Many settings come as four calls: the current value, its default, a setter, and a SetDefault
  // that takes no value. All four fail here, so a caller that falls back from GetUnit to
  // GetDefaultUnit still ends up without a unit unless the fake overrides one of the two.
  HRESULT GetUnit(_ELengthUnit*) override { return E_NOTIMPL; }
  HRESULT GetDefaultUnit(_ELengthUnit*) override { return E_NOTIMPL; }
  HRESULT SetUnit(_ELengthUnit) override { return E_NOTIMPL; }
  HRESULT SetDefaultUnit() override { return E_NOTIMPL; }
  // The pointer is left alone, so what an unchecked caller sees depends on its own variable: an
  // int set to 2 before the call is still 2 after it, while an uninitialised one stays
  // indeterminate. A null pointer does no harm at this level, as nothing is dereferenced; an
  // override that writes through it loses that.
  HRESULT GetAfterComma(int*) override { return E_NOTIMPL; }
  HRESULT GetDefaultAfterComma(int*) override { return E_NOTIMPL; }
  HRESULT SetAfterComma(int) override { return E_NOTIMPL; }
  HRESULT SetDefaultAfterComma() override { return E_NOTIMPL; }
  HRESULT GetTypeOfOutputDevice(_ETypeOfOutputDevice*) override { return E_NOTIMPL; }
  HRESULT GetDefaultTypeOfOutputDevice(_ETypeOfOutputDevice*) override { return E_NOTIMPL; }
  HRESULT SetTypeOfOutputDevice(_ETypeOfOutputDevice) override { return E_NOTIMPL; }
  HRESULT SetDefaultTypeOfOutputDevice() override { return E_NOTIMPL; }
  // This group has no getter for the default device, although it has a SetDefault call, so the set
  // of four can't be assumed for each setting.
  HRESULT GetOutputDevice(QString*) override { return E_NOTIMPL; }
  HRESULT SetOutputDevice(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultOutputDevice() override { return E_NOTIMPL; }
  // The getters take an int, an int pointer and a double pointer, but the setter has no int
  // pointer. An override has to fill both outputs itself, and a fake can't take the setter's
  // parameter list over from the getter.
  HRESULT GetOverlayFactors(int, int*, double*) override { return E_NOTIMPL; }
  HRESULT GetDefaultOverlayFactors(int, int*, double*) override { return E_NOTIMPL; }
  HRESULT SetOverlayFactors(int, double*) override { return E_NOTIMPL; }
  HRESULT SetDefaultOverlayFactors() override { return E_NOTIMPL; }
  // Text leaves through a QString pointer and comes in as a const reference. On this failure the
  // caller's string keeps its old content and is not cleared, so an empty result can't be used as
  // the sign that the call failed.
  HRESULT GetUserImageFile(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultUserImageFile(QString*) override { return E_NOTIMPL; }
  HRESULT SetUserImageFile(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultUserImageFile() override { return E_NOTIMPL; }
  HRESULT GetPatternDir(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultPatternDir(QString*) override { return E_NOTIMPL; }
  HRESULT SetPatternDir(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultPatternDir() override { return E_NOTIMPL; }
  HRESULT GetLastUsedDir(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLastUsedDir(QString*) override { return E_NOTIMPL; }
  HRESULT SetLastUsedDir(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultLastUsedDir() override { return E_NOTIMPL; }
  HRESULT GetCursorType(_ECursorType*) override { return E_NOTIMPL; }
  HRESULT GetDefaultCursorType(_ECursorType*) override { return E_NOTIMPL; }
  HRESULT SetCursorType(_ECursorType) override { return E_NOTIMPL; }
  HRESULT SetDefaultCursorType() override { return E_NOTIMPL; }
  HRESULT GetCursorColor(_ECursorColor*) override { return E_NOTIMPL; }
  HRESULT GetDefaultCursorColor(_ECursorColor*) override { return E_NOTIMPL; }
  HRESULT SetCursorColor(_ECursorColor) override { return E_NOTIMPL; }
  HRESULT SetDefaultCursorColor() override { return E_NOTIMPL; }
  HRESULT GetLineStyle(_ELineStyle*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLineStyle(_ELineStyle*) override { return E_NOTIMPL; }
  HRESULT SetLineStyle(_ELineStyle) override { return E_NOTIMPL; }
  HRESULT SetDefaultLineStyle() override { return E_NOTIMPL; }
  // CFake3_00Settings overrides this getter and answers from its monitorProfile field. The default
  // getter and both setters stay as they are here, so a test changes the profile by assigning the
  // field: SetMonitorProfileString would return E_NOTIMPL and leave the field as it was.
  HRESULT GetMonitorProfileString(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultMonitorProfileString(QString*) override { return E_NOTIMPL; }
  HRESULT SetMonitorProfileString(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultMonitorProfileString() override { return E_NOTIMPL; }
  HRESULT GetRenderingIntent(int*) override { return E_NOTIMPL; }
  HRESULT GetDefaultRenderingIntent(int*) override { return E_NOTIMPL; }
  HRESULT SetRenderingIntent(int) override { return E_NOTIMPL; }
  HRESULT SetDefaultRenderingIntent() override { return E_NOTIMPL; }
  HRESULT GetTempDir(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultTempDir(QString*) override { return E_NOTIMPL; }
  HRESULT SetTempDir(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultTempDir() override { return E_NOTIMPL; }
  HRESULT GetTextureDumpFile(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultTextureDumpFile(QString*) override { return E_NOTIMPL; }
  HRESULT SetTextureDumpFile(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultTextureDumpFile() override { return E_NOTIMPL; }
  HRESULT GetDataDir(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultDataDir(QString*) override { return E_NOTIMPL; }
  HRESULT SetDataDir(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultDataDir() override { return E_NOTIMPL; }
  HRESULT GetColorDir(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultColorDir(QString*) override { return E_NOTIMPL; }
  HRESULT SetColorDir(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultColorDir() override { return E_NOTIMPL; }
  HRESULT GetLogName(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLogName(QString*) override { return E_NOTIMPL; }
  HRESULT SetLogName(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultLogName() override { return E_NOTIMPL; }
  // Code that sizes a pool or a loop from this count should start from a usable value or check the
  // result, because the failing call doesn't supply a 1 or any other fallback.
  HRESULT GetNrOfThreads(int*) override { return E_NOTIMPL; }
  HRESULT GetDefaultNrOfThreads(int*) override { return E_NOTIMPL; }
  HRESULT SetNrOfThreads(int) override { return E_NOTIMPL; }
  HRESULT SetDefaultNrOfThreads() override { return E_NOTIMPL; }
  // FakeGeneralSettings overrides SetFontName but not this getter. The name passed in lands in its
  // public fontName field, where the test reads it; asking for it through the interface still
  // gives E_NOTIMPL.
  HRESULT GetFontName(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultFontName(QString*) override { return E_NOTIMPL; }
  HRESULT SetFontName(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultFontName() override { return E_NOTIMPL; }
  // Font size is split the same way in FakeGeneralSettings: after SetFontSize(12) its fontSize
  // field holds 12 and the setter has returned S_OK, yet GetFontSize fails and writes no 12 to the
  // caller.
  HRESULT GetFontSize(int*) override { return E_NOTIMPL; }
  HRESULT GetDefaultFontSize(int*) override { return E_NOTIMPL; }
  HRESULT SetFontSize(int) override { return E_NOTIMPL; }
  HRESULT SetDefaultFontSize() override { return E_NOTIMPL; }
  HRESULT GetUseCompression(char*) override { return E_NOTIMPL; }
  HRESULT GetDefaultUseCompression(char*) override { return E_NOTIMPL; }
  HRESULT SetUseCompression(char) override { return E_NOTIMPL; }
  HRESULT SetDefaultUseCompression() override { return E_NOTIMPL; }
  // FakeGeneralSettings replaces this with a version that writes 9 and 1 by default and then
  // returns languageResult. With a failing languageResult both numbers are still written, whereas
  // this body leaves them untouched, so the two failures differ for a caller that ignores the
  // result. SetLanguage is not overridden there and keeps failing.
  HRESULT GetLanguage(unsigned short*, unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLanguage(unsigned short*, unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetLanguage(unsigned short, unsigned short) override { return E_NOTIMPL; }
  HRESULT SetDefaultLanguage() override { return E_NOTIMPL; }
  // Two values travel in one call, so an override has to write both; setting just the first would
  // return success with the second still holding whatever the caller had in it.
  HRESULT GetMonitorSize(double*, double*) override { return E_NOTIMPL; }
  HRESULT GetDefaultMonitorSize(double*, double*) override { return E_NOTIMPL; }
  HRESULT SetMonitorSize(double, double) override { return E_NOTIMPL; }
  HRESULT SetDefaultMonitorSize() override { return E_NOTIMPL; }
  HRESULT GetOpenDestFilesAuto(char*) override { return E_NOTIMPL; }
  HRESULT GetDefaultOpenDestFilesAuto(char*) override { return E_NOTIMPL; }
  HRESULT SetOpenDestFilesAuto(char) override { return E_NOTIMPL; }
  HRESULT SetDefaultOpenDestFilesAuto() override { return E_NOTIMPL; }
  HRESULT GetPreDefCursorFile(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultPreDefCursorFile(QString*) override { return E_NOTIMPL; }
  HRESULT SetPreDefCursorFile(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultPreDefCursorFile() override { return E_NOTIMPL; }
  HRESULT GetCheckLine(char*) override { return E_NOTIMPL; }
  HRESULT GetDefaultCheckLine(char*) override { return E_NOTIMPL; }
  HRESULT SetCheckLine(char) override { return E_NOTIMPL; }
  HRESULT SetDefaultCheckLine() override { return E_NOTIMPL; }
  HRESULT GetMaxPenPressure(unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetDefaultMaxPenPressure(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetMaxPenPressure(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetDefaultMaxPenPressure() override { return E_NOTIMPL; }
  // The setters come before the getters in this group, and the next setting has no default calls
  // at all. Match by name and parameter type when adding a line, not by position in the usual
  // four.
  HRESULT SetLastCursorNr(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetDefaultLastCursorNr() override { return E_NOTIMPL; }
  HRESULT GetLastCursorNr(unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLastCursorNr(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetLastColorPageNr(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetLastColorPageNr(unsigned short*) override { return E_NOTIMPL; }
  // The flag and the number are set and read together, and no call here changes one of them alone.
  // A fake that records this setting needs a field for each to give a consistent answer.
  HRESULT SetAutoSaveStatus(char, unsigned int) override { return E_NOTIMPL; }
  HRESULT SetDefaultAutoSaveStatus() override { return E_NOTIMPL; }
  HRESULT GetAutoSaveStatus(char*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetDefaultAutoSaveStatus(char*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetSound(char) override { return E_NOTIMPL; }
  HRESULT SetDefaultSound() override { return E_NOTIMPL; }
  HRESULT GetSound(char*) override { return E_NOTIMPL; }
  HRESULT GetDefaultSound(char*) override { return E_NOTIMPL; }
  HRESULT GetInfoMgmtDataDir(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultInfoMgmtDataDir(QString*) override { return E_NOTIMPL; }
  HRESULT SetInfoMgmtDataDir(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultInfoMgmtDataDir() override { return E_NOTIMPL; }
  HRESULT GetPPMeasureTolerance(double*) override { return E_NOTIMPL; }
  HRESULT GetDefaultPPMeasureTolerance(double*) override { return E_NOTIMPL; }
  HRESULT SetPPMeasureTolerance(double) override { return E_NOTIMPL; }
  HRESULT SetDefaultPPMeasureTolerance() override { return E_NOTIMPL; }
  HRESULT GetPPEditable(char*) override { return E_NOTIMPL; }
  HRESULT GetDefaultPPEditable(char*) override { return E_NOTIMPL; }
  HRESULT SetPPEditable(char) override { return E_NOTIMPL; }
  HRESULT SetDefaultPPEditable() override { return E_NOTIMPL; }
  // Just a getter and a setter exist for this one; a caller has no default to ask for when the
  // getter fails.
  HRESULT GetReInitToolbars(char*) override { return E_NOTIMPL; }
  HRESULT SetReInitToolbars(char) override { return E_NOTIMPL; }
  HRESULT SetColorModel(_EColorModel) override { return E_NOTIMPL; }
  HRESULT GetColorModel(_EColorModel*) override { return E_NOTIMPL; }
  HRESULT SetDefaultColorModel() override { return E_NOTIMPL; }
  HRESULT GetDefaultColorModel(_EColorModel*) override { return E_NOTIMPL; }
  HRESULT SetCloseSrcFileAuto(char) override { return E_NOTIMPL; }
  HRESULT GetCloseSrcFileAuto(char*) override { return E_NOTIMPL; }
  HRESULT SetDefaultCloseSrcFileAuto() override { return E_NOTIMPL; }
  HRESULT GetDefaultCloseSrcFileAuto(char*) override { return E_NOTIMPL; }
  // The yes or no comes back through the char pointer, not in the HRESULT. Using the return value
  // as a condition misleads: S_OK is 0 and tests false, while E_NOTIMPL is nonzero and tests true,
  // so a failed query would look like a yes.
  HRESULT IsDualHead(char*) override { return E_NOTIMPL; }
  HRESULT SetDualHeadMonitor(int) override { return E_NOTIMPL; }
  HRESULT GetDualHeadMonitor(int*) override { return E_NOTIMPL; }
  // Four outputs stay unwritten here. A caller that begins with zeros and skips the check goes on
  // with 0, 0, 0, 0 as its position.
  HRESULT GetMonitorPosition(int*, int*, int*, int*) override { return E_NOTIMPL; }
  HRESULT GetMonitorPositionForView(int*, int*, int*, int*) override { return E_NOTIMPL; }
  // FakeGeneralSettings keeps 30 entries but leaves both of these calls failing, so code that asks
  // for the number first and then loops over the entries gets no count from that fake.
  HRESULT SetNrOfConfigurations(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetNrOfConfigurations(unsigned int*) override { return E_NOTIMPL; }
  // FakeGeneralSettings overrides this pair with a lookup by index. Its entries start at 1, so
  // index 29 reads 1; index 30 is past the end and reads 0, still with S_OK, and a write to index
  // 30 is dropped, also with S_OK. In this stub any index fails.
  HRESULT SetConfiguration(unsigned int, char) override { return E_NOTIMPL; }
  HRESULT GetConfiguration(unsigned int, char*) override { return E_NOTIMPL; }
  // Unlike the SetDefault calls without parameters, this one takes the index of the entry it is
  // for.
  HRESULT SetDefaultConfiguration(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetDefaultConfiguration(unsigned int, char*) override { return E_NOTIMPL; }
  HRESULT SetBlackIceSpoolDir(const QString&) override { return E_NOTIMPL; }
  HRESULT GetBlackIceSpoolDir(QString*) override { return E_NOTIMPL; }
  HRESULT SetDockColorInfoStyle(int) override { return E_NOTIMPL; }
  HRESULT GetDockColorInfoStyle(int*) override { return E_NOTIMPL; }
  HRESULT SetDockColorInfoPos(int, int) override { return E_NOTIMPL; }
  HRESULT GetDockColorInfoPos(int*, int*) override { return E_NOTIMPL; }
  HRESULT SetColorInfoViewMode(int) override { return E_NOTIMPL; }
  HRESULT GetColorInfoViewMode(int*) override { return E_NOTIMPL; }
  HRESULT SetImportRes(double) override { return E_NOTIMPL; }
  HRESULT GetImportRes(double*) override { return E_NOTIMPL; }
  HRESULT SetDefaultImportRes() override { return E_NOTIMPL; }
  HRESULT GetDefaultImportRes(double*) override { return E_NOTIMPL; }
  HRESULT SetDoReporting(char) override { return E_NOTIMPL; }
  HRESULT GetDoReporting(char*) override { return E_NOTIMPL; }
  // Colours pass as unsigned long, and an override must use exactly that type. With unsigned int
  // the signature differs: marked override it does not compile, and without the keyword it would
  // be a separate function that calls through the interface don't reach.
  HRESULT GetLineColor(unsigned long*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLineColor(unsigned long*) override { return E_NOTIMPL; }
  HRESULT SetLineColor(unsigned long) override { return E_NOTIMPL; }
  HRESULT SetDefaultLineColor() override { return E_NOTIMPL; }
  HRESULT GetJoiningType(_EJoiningStatus*) override { return E_NOTIMPL; }
  HRESULT GetDefaultJoiningType(_EJoiningStatus*) override { return E_NOTIMPL; }
  HRESULT SetJoiningType(_EJoiningStatus) override { return E_NOTIMPL; }
  HRESULT SetDefaultJoiningType() override { return E_NOTIMPL; }
  HRESULT GetJoiningColor(unsigned long*) override { return E_NOTIMPL; }
  HRESULT GetDefaultJoiningColor(unsigned long*) override { return E_NOTIMPL; }
  HRESULT SetJoiningColor(unsigned long) override { return E_NOTIMPL; }
  HRESULT SetDefaultJoiningColor() override { return E_NOTIMPL; }
  // The filter has no default calls, so on a first read that fails the caller has to bring its own
  // starting value.
  HRESULT GetLastUsedFilter(QString*) override { return E_NOTIMPL; }
  HRESULT SetLastUsedFilter(const QString&) override { return E_NOTIMPL; }
  HRESULT GetImportAlwaysToPatternDir(char*) override { return E_NOTIMPL; }
  HRESULT SetImportAlwaysToPatternDir(char) override { return E_NOTIMPL; }
  HRESULT GetQuickMaskColor(unsigned long*) override { return E_NOTIMPL; }
  HRESULT GetDefaultQuickMaskColor(unsigned long*) override { return E_NOTIMPL; }
  HRESULT SetQuickMaskColor(unsigned long) override { return E_NOTIMPL; }
  HRESULT SetDefaultQuickMaskColor() override { return E_NOTIMPL; }
  HRESULT SetLastCursorCategory(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetDefaultLastCursorCategory() override { return E_NOTIMPL; }
  HRESULT GetLastCursorCategory(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLastCursorCategory(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetRenderingColorSpace(_ERenderingColorSpace*) override { return E_NOTIMPL; }
  HRESULT GetDefaultRenderingColorSpace(_ERenderingColorSpace*) override { return E_NOTIMPL; }
  HRESULT SetRenderingColorSpace(_ERenderingColorSpace) override { return E_NOTIMPL; }
  HRESULT SetDefaultRenderingColorSpace() override { return E_NOTIMPL; }
  // Code that calls this before it reads any setting, and gives up on failure, stops here. A fake
  // for such code has to return S_OK from this method even if it does nothing else.
  HRESULT InitForObserving() override { return E_NOTIMPL; }
  HRESULT GetAppendFunctionName(char*) override { return E_NOTIMPL; }
  HRESULT GetDefaultAppendFunctionName(char*) override { return E_NOTIMPL; }
  HRESULT SetAppendFunctionName(char) override { return E_NOTIMPL; }
  HRESULT SetDefaultAppendFunctionName() override { return E_NOTIMPL; }
  HRESULT GetOverlayType(int*) override { return E_NOTIMPL; }
  HRESULT SetOverlayType(int) override { return E_NOTIMPL; }
  HRESULT GetDefaultOverlayType(int*) override { return E_NOTIMPL; }
  HRESULT SetDefaultOverlayType() override { return E_NOTIMPL; }
  // This uses _EUnitMode and is separate from GetUnit, which uses _ELengthUnit; overriding one
  // leaves the other failing.
  HRESULT GetUnitMode(_EUnitMode*) override { return E_NOTIMPL; }
  HRESULT GetDefaultUnitMode(_EUnitMode*) override { return E_NOTIMPL; }
  HRESULT SetUnitMode(_EUnitMode) override { return E_NOTIMPL; }
  HRESULT SetDefaultUnitMode() override { return E_NOTIMPL; }
  HRESULT GetLastUsedCustomer(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLastUsedCustomer(QString*) override { return E_NOTIMPL; }
  HRESULT SetLastUsedCustomer(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultLastUsedCustomer() override { return E_NOTIMPL; }
  HRESULT GetAngleMode(_EAngleMode*) override { return E_NOTIMPL; }
  HRESULT GetDefaultAngleMode(_EAngleMode*) override { return E_NOTIMPL; }
  HRESULT SetAngleMode(_EAngleMode) override { return E_NOTIMPL; }
  HRESULT SetDefaultAngleMode() override { return E_NOTIMPL; }
  HRESULT GetCMYKProfileString(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultCMYKProfileString(QString*) override { return E_NOTIMPL; }
  HRESULT SetCMYKProfileString(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultCMYKProfileString() override { return E_NOTIMPL; }
  // The index comes last here, after the string, while GetConfiguration takes its index first. The
  // default calls further down follow this order too, with SetDefaultImportParameter taking the
  // index alone.
  HRESULT GetImportParameter(QString*, unsigned int) override { return E_NOTIMPL; }
  HRESULT SetImportParameter(const QString&, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetDefaultImportParameter(QString*, unsigned int) override { return E_NOTIMPL; }
  HRESULT SetDefaultImportParameter(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetXMLCommandLine(QString*) override { return E_NOTIMPL; }
  HRESULT SetXMLCommandLine(const QString&) override { return E_NOTIMPL; }
  // CFake3_00Settings answers this from its copy field, which starts at 0. Set3_00Flag stays
  // unimplemented there, so a test turns the flag on by assigning copy = 1 and not through the
  // interface.
  HRESULT Get3_00Flag(char*) override { return E_NOTIMPL; }
  HRESULT GetDefault3_00Flag(char*) override { return E_NOTIMPL; }
  HRESULT Set3_00Flag(char) override { return E_NOTIMPL; }
  HRESULT SetDefault3_00Flag() override { return E_NOTIMPL; }
  HRESULT SetDockVectorInfoStyle(int) override { return E_NOTIMPL; }
  HRESULT GetDockVectorInfoStyle(int*) override { return E_NOTIMPL; }
  HRESULT SetDockVectorInfoPos(int, int) override { return E_NOTIMPL; }
  HRESULT GetDockVectorInfoPos(int*, int*) override { return E_NOTIMPL; }
  HRESULT GetUseLoomvaleFlag(char*) override { return E_NOTIMPL; }
  HRESULT GetDefaultUseLoomvaleFlag(char*) override { return E_NOTIMPL; }
  HRESULT SetUseLoomvaleFlag(char) override { return E_NOTIMPL; }
  HRESULT SetDefaultUseLoomvaleFlag() override { return E_NOTIMPL; }
  HRESULT GetLoomvaleServerName(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLoomvaleServerName(QString*) override { return E_NOTIMPL; }
  HRESULT SetLoomvaleServerName(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultLoomvaleServerName() override { return E_NOTIMPL; }
  // The underscores differ between the two related settings: Get3_00Flag has none after Get, this
  // one does. CFake3_00Settings overrides this getter with its dir field, which is an empty string
  // until the test assigns it.
  HRESULT Get_3_00_Dir(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefault_3_00_Dir(QString*) override { return E_NOTIMPL; }
  HRESULT Set_3_00_Dir(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefault_3_00_Dir() override { return E_NOTIMPL; }
  // A getter without a setter or default calls, so a value can come only from an override;
  // CFake3_00Settings returns its deleteCurrent field, 0 at the start.
  HRESULT GetDelete_3_50_File(char*) override { return E_NOTIMPL; }
  HRESULT GetPatchTest(char*) override { return E_NOTIMPL; }
  HRESULT GetSaveAsRGBProfileString(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultSaveAsRGBProfileString(QString*) override { return E_NOTIMPL; }
  HRESULT SetSaveAsRGBProfileString(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultSaveAsRGBProfileString() override { return E_NOTIMPL; }
  // The tolerance is a double both ways, and its setter stands before its getter.
  HRESULT SetGamutDeltaE(double) override { return E_NOTIMPL; }
  HRESULT GetGamutDeltaE(double*) override { return E_NOTIMPL; }
  HRESULT SetDefaultGamutDeltaE() override { return E_NOTIMPL; }
  HRESULT GetDefaultGamutDeltaE(double*) override { return E_NOTIMPL; }
  // These two belong with the ForView position call above and are separate from SetDualHeadMonitor
  // and GetDualHeadMonitor; a fake with two monitors to report needs to override both getters.
  HRESULT SetDualHeadMonitorForView(int) override { return E_NOTIMPL; }
  HRESULT GetDualHeadMonitorForView(int*) override { return E_NOTIMPL; }
};

// Works as the general stub does, but the alias names IMemorySettings, and the two classes share
// no base here. A fake built on GeneralSettingsStub thus gains none of these methods;
// CFake3_00Settings deals with that by passing queries for other interfaces on to its real member
// when one is set.
class MemorySettingsStub : public IMemorySettings {
 public:
  using com_interfaces = veyra::Interfaces<IMemorySettings>;
  HRESULT SetUndoRedoStorageBlockWidth(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetDefaultUndoRedoStorageBlockWidth() override { return E_NOTIMPL; }
  HRESULT GetUndoRedoStorageBlockWidth(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetDefaultUndoRedoStorageBlockWidth(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetScratchDir(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultScratchDir() override { return E_NOTIMPL; }
  HRESULT GetScratchDir(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultScratchDir(QString*) override { return E_NOTIMPL; }
  // No default calls go with this value, so a caller can't recover from the failure by asking for
  // a default.
  HRESULT GetPatternBaseMemUsage(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetPatternBaseMemUsage(unsigned int) override { return E_NOTIMPL; }
  // Memory limits pass as float, not as the double used for sizes and tolerances in the general
  // settings. A double pointer in an override would not match.
  HRESULT GetMaxMemoryUsage(float*) override { return E_NOTIMPL; }
  HRESULT GetDefaultMaxMemoryUsage(float*) override { return E_NOTIMPL; }
  HRESULT SetDefaultMaxMemoryUsage() override { return E_NOTIMPL; }
  HRESULT SetMaxMemoryUsage(float) override { return E_NOTIMPL; }
  // The default getter and the reset for this value stand at the very end of the class, apart from
  // this pair.
  HRESULT GetMemIncreasePowerValue(float*) override { return E_NOTIMPL; }
  HRESULT SetMemIncreasePowerValue(float) override { return E_NOTIMPL; }
  // Tile sizes are signed ints, set and read as a pair. A caller that starts both at 0 and ignores
  // the result carries on with a 0 by 0 tile, which breaks any division by the tile size, so a
  // fake for tiled code should override the getter with positive numbers.
  HRESULT SetViewTileSize(int, int) override { return E_NOTIMPL; }
  HRESULT SetDefaultViewTileSize() override { return E_NOTIMPL; }
  HRESULT GetViewTileSize(int*, int*) override { return E_NOTIMPL; }
  HRESULT GetDefaultViewTileSize(int*, int*) override { return E_NOTIMPL; }
  HRESULT SetClipboardFileDir(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultClipboardFileDir() override { return E_NOTIMPL; }
  HRESULT GetClipboardFileDir(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultClipboardFileDir(QString*) override { return E_NOTIMPL; }
  HRESULT SetLastCopyPart(const QString&) override { return E_NOTIMPL; }
  HRESULT SetDefaultLastCopyPart() override { return E_NOTIMPL; }
  HRESULT GetLastCopyPart(QString*) override { return E_NOTIMPL; }
  HRESULT GetDefaultLastCopyPart(QString*) override { return E_NOTIMPL; }
  // The time and the threshold are independent calls, neither with a default; a fake that supplies
  // one still fails on the other.
  HRESULT SetTimeValueForReorgMem(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetTimeValueForReorgMem(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetThresholdValueForReorgMem(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetThresholdValueForReorgMem(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetNrOfShapes(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetNrOfShapes(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetDefaultNrOfShapes() override { return E_NOTIMPL; }
  HRESULT GetDefaultNrOfShapes(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetPasteDialogSizeMode(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetPasteDialogSizeMode(unsigned int) override { return E_NOTIMPL; }
  // A failure here is not the same as a value of 0: the caller's variable is untouched, so a test
  // of the low space path needs an override that writes the small number and returns S_OK.
  HRESULT GetFreeSpaceForUndoRedo(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetFreeSpaceForUndoRedo(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetDefaultFreeSpaceForUndoRedo() override { return E_NOTIMPL; }
  HRESULT GetDefaultFreeSpaceForUndoRedo(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetMinVirtualSpace(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetMinVirtualSpace(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetDefaultMinVirtualSpace() override { return E_NOTIMPL; }
  HRESULT GetDefaultMinVirtualSpace(unsigned int*) override { return E_NOTIMPL; }
  // These complete the pair declared much earlier in the class. Look here before adding them a
  // second time, since a repeated declaration with the same signature does not compile.
  HRESULT GetDefaultMemIncreasePowerValue(float*) override { return E_NOTIMPL; }
  HRESULT SetDefaultMemIncreasePowerValue() override { return E_NOTIMPL; }
};

}  // namespace veyra::test
