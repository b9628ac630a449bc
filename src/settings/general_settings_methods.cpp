// The methods of IGeneralSettings that do more than get or set one member.
#include <algorithm>
#include <atomic>
#include <thread>

#include "services/service_registry/process_values.h"
#include "settings/general_settings_group_p.h"

namespace veyra::settings {
namespace {

// Shared by the whole process, not kept per settings object; null means no selector, and
// SetOutputDevice then just stores the name.
std::atomic<CamDeviceSelector> camDeviceSelector{nullptr};
constexpr int kMaxThreads = 64;

}  // namespace

// Returns the selector that was in place, so a caller can put it back later; passing null switches
// device selection off.
CamDeviceSelector setCamDeviceSelector(CamDeviceSelector selector) { return camDeviceSelector.exchange(selector); }

HRESULT CGeneralSettings::SetOutputDevice(const QString& u_strOutputDevice) {
  return guarded(__LINE__, [&] {
    // Loaded once, so the test and the call use the same selector even if another thread replaces
    // it in between.
    if (const CamDeviceSelector select = camDeviceSelector.load()) {
      IUnknown* source = nullptr;
      const HRESULT hr = select(u_strOutputDevice, &source);
      // Adopted before the result is checked, so the object handed back is held on the failure
      // path too and can go into the exception.
      const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(source);
      if (FAILED(hr)) MakeException(hr, held.Get(), "GeneralSettings", __LINE__);
    }
    v_.outputDevice = u_strOutputDevice;
    saveGroup();
  });
}

HRESULT CGeneralSettings::SetDefaultOutputDevice() {
  return setAndSave(__LINE__, v_.outputDevice, QString(QLatin1String("")));
}

HRESULT CGeneralSettings::GetOverlayFactors(int u_inMax, int* u_pinActual, double* u_pdbValues) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (!u_pinActual || (u_inMax > 0 && !u_pdbValues)) return E_POINTER;
    const std::vector<double>& list = v_.overlayType == 0 ? overlayFactors_ : reactiveOverlayFactors_;
    // With 8 factors, a u_inMax of 5 returns the first 5, 20 returns 8 and -1 returns none;
    // *u_pinActual is the number copied, not the number available.
    const int n = std::clamp(u_inMax, 0, static_cast<int>(list.size()));
    std::copy_n(list.begin(), n, u_pdbValues ? u_pdbValues : nullptr);
    *u_pinActual = n;
    return S_OK;
  });
}

HRESULT CGeneralSettings::SetDefaultOverlayFactors() {
  return guarded(__LINE__, [&] {
    // Resets the normal and the reactive list together, whatever the overlay type is.
    resetOverlayFactors();
    saveGroup();
  });
}

// The completed path is written back to the member but not saved here. The line parameter comes
// from the calling getter, so guarded is given that getter's line and not one from this helper.
HRESULT CGeneralSettings::completedDir(int line, QString& member, QString* out) {
  return guarded(line, [&]() -> HRESULT {
    if (!out) return E_POINTER;
    member = withTrailingSeparator(member);
    *out = member;
    return S_OK;
  });
}

HRESULT CGeneralSettings::GetPatternDir(QString* PatternDir) {
  return completedDir(__LINE__, v_.patternDir, PatternDir);
}

HRESULT CGeneralSettings::Get_3_00_Dir(QString* u_pbstr_3_00_Dir) {
  return completedDir(__LINE__, v_.dir3_00, u_pbstr_3_00_Dir);
}

HRESULT CGeneralSettings::GetMonitorProfileString(QString* u_pbstrPRofile) {
  // Reads the value held for this run, while the default getter below asks the display again and
  // can return another path.
  return getMember(__LINE__, u_pbstrPRofile, monitorProfile_);
}

HRESULT CGeneralSettings::GetDefaultMonitorProfileString(QString* u_pbstrPRofile) {
  return guarded(__LINE__, [&] { return copyOut(u_pbstrPRofile, displayProfile(v_.dataDir)); });
}

HRESULT CGeneralSettings::SetMonitorProfileString(const QString& u_bstrPRofile) {
  return setAndSave(__LINE__, monitorProfile_, u_bstrPRofile);
}

HRESULT CGeneralSettings::SetDefaultMonitorProfileString() {
  return setAndSave(__LINE__, monitorProfile_, QStringLiteral("Monitor.icm"));
}

HRESULT CGeneralSettings::SetRenderingIntent(int u_inIntent) {
  return guarded(__LINE__, [&] {
    // Both calls get the same intent and come before the store, so an exception from either leaves
    // v_ unchanged.
    DllSetRenderingIntent(u_inIntent);
    DllSetProofRenderingIntent(u_inIntent);
    v_.renderingIntent = u_inIntent;
    saveGroup();
  });
}

HRESULT CGeneralSettings::GetNrOfThreads(int* u_pinNrOfThreads) {
  return guarded(__LINE__, [&] {
    int n = v_.nrOfThreads;
    // Zero or less means one thread per hardware thread. hardware_concurrency may return 0 when it
    // cannot tell, hence the lower bound of 1. With 8 hardware threads a stored -1 gives 8, and a
    // stored 100 gives 64; the stored number stays as it is.
    if (n <= 0) n = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return copyOut(u_pinNrOfThreads, std::min(n, kMaxThreads));
  });
}

HRESULT CGeneralSettings::GetLanguage(unsigned short* u_pusLang, unsigned short* u_pusSubLang) {
  return guarded(__LINE__, [&]() -> HRESULT {
    // Both pointers are checked before either is written, so a failing call leaves the caller's
    // variables as they were. The other paired getters follow the same order.
    if (!u_pusLang || !u_pusSubLang) return E_POINTER;
    *u_pusLang = v_.language;
    *u_pusSubLang = v_.subLanguage;
    return S_OK;
  });
}

HRESULT CGeneralSettings::GetDefaultLanguage(unsigned short* u_pusLang, unsigned short* u_pusSubLang) {
  if (!u_pusLang || !u_pusSubLang) return E_POINTER;
  *u_pusLang = 9;
  *u_pusSubLang = 1;
  return S_OK;
}

HRESULT CGeneralSettings::SetLanguage(unsigned short u_usLang, unsigned short u_usSubLang) {
  return guarded(__LINE__, [&] {
    // Both halves change before the single save, so no save sees one new and one old number.
    v_.language = u_usLang;
    v_.subLanguage = u_usSubLang;
    saveGroup();
  });
}

HRESULT CGeneralSettings::GetMonitorSize(double* u_pdbWidth, double* u_pdbHeight) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (!u_pdbWidth || !u_pdbHeight) return E_POINTER;
    *u_pdbWidth = v_.monitorWidth;
    *u_pdbHeight = v_.monitorHeight;
    return S_OK;
  });
}

HRESULT CGeneralSettings::GetDefaultMonitorSize(double* u_pdbWidth, double* u_pdbHeight) {
  if (!u_pdbWidth || !u_pdbHeight) return E_POINTER;
  // One probe serves both values, so width and height describe the same display state.
  const DisplayInfo display = probeDisplay();
  *u_pdbWidth = screenWidthMM(display);
  *u_pdbHeight = screenHeightMM(display);
  return S_OK;
}

HRESULT CGeneralSettings::SetMonitorSize(double u_dbWidth, double u_dbHeight) {
  return guarded(__LINE__, [&] {
    v_.monitorWidth = u_dbWidth;
    v_.monitorHeight = u_dbHeight;
    saveGroup();
  });
}

HRESULT CGeneralSettings::SetDefaultMonitorSize() {
  const DisplayInfo display = probeDisplay();
  return SetMonitorSize(screenWidthMM(display), screenHeightMM(display));
}

HRESULT CGeneralSettings::SetAutoSaveStatus(char u_boAutoSave, unsigned int u_uiAutoSaveTime) {
  return guarded(__LINE__, [&] {
    v_.useAutoSave = u_boAutoSave;
    v_.autoSaveTime = u_uiAutoSaveTime;
    saveGroup();
  });
}

// Automatic saving is reported as off whatever is stored; the interval is the stored one.
HRESULT CGeneralSettings::GetAutoSaveStatus(char* u_pboAutoSave, unsigned int* u_puiAutoSaveTime) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (!u_pboAutoSave || !u_puiAutoSaveTime) return E_POINTER;
    *u_pboAutoSave = 0;
    *u_puiAutoSaveTime = v_.autoSaveTime;
    return S_OK;
  });
}

HRESULT CGeneralSettings::GetDefaultAutoSaveStatus(char* u_pboAutoSave, unsigned int* u_puiAutoSaveTime) {
  if (!u_pboAutoSave || !u_puiAutoSaveTime) return E_POINTER;
  *u_pboAutoSave = 0;
  *u_puiAutoSaveTime = 10;
  return S_OK;
}

HRESULT CGeneralSettings::GetPPEditable(char* u_pboPPEditable) {
  // Compared with 0 to give exactly 0 or 1: flags 0x81 give 1, flags 0x01 give 0.
  return guarded(__LINE__, [&] { return copyOut(u_pboPPEditable, char((v_.ppFlags & 0x80) != 0)); });
}

HRESULT CGeneralSettings::SetPPEditable(char u_boPPEditable) {
  return guarded(__LINE__, [&] {
    // Touches bit 0x80 only: 0x81 becomes 0x01 when switched off, and goes back to 0x81 when
    // switched on.
    if (u_boPPEditable)
      v_.ppFlags |= 0x80;
    else
      v_.ppFlags &= ~0x80;
    saveGroup();
  });
}

// An index outside the monitor list is refused rather than read past the list.
HRESULT CGeneralSettings::monitorPosition(int index, int* x, int* y, int* w, int* h) {
  if (!x || !y || !w || !h) return E_POINTER;
  // With an empty monitor list even index 0 is refused, so callers must expect E_INVALIDARG when a
  // stored index does not fit the monitors found at construction.
  if (index < 0 || static_cast<std::size_t>(index) >= monitors_.size()) return E_INVALIDARG;
  const MonitorRect& r = monitors_[static_cast<std::size_t>(index)];
  *x = r.left;
  *y = r.top;
  *w = r.right - r.left;
  *h = r.bottom - r.top;
  return S_OK;
}

HRESULT CGeneralSettings::GetMonitorPosition(int* x, int* y, int* w, int* h) {
  return guarded(__LINE__, [&] { return monitorPosition(v_.dualHeadMonitor, x, y, w, h); });
}

HRESULT CGeneralSettings::GetMonitorPositionForView(int* x, int* y, int* w, int* h) {
  return guarded(__LINE__, [&] { return monitorPosition(v_.dualHeadMonitorForView, x, y, w, h); });
}

HRESULT CGeneralSettings::SetNrOfConfigurations(unsigned int u_uiNrOfConfigurations) {
  return guarded(__LINE__, [&]() -> HRESULT {
    // Same upper limit as for a stored count, but here exceeding it is an error, while loading
    // cuts the count to 1024.
    if (u_uiNrOfConfigurations > kConfirmationFlagLimit) return E_INVALIDARG;
    confirmationCount_ = u_uiNrOfConfigurations;
    // Going from 40 to 30 drops the last ten flags; going back to 40 adds them as 1, not with
    // their old values.
    confirmationFlags_.resize(u_uiNrOfConfigurations, 1);
    saveGroup();
    return S_OK;
  });
}

HRESULT CGeneralSettings::GetNrOfConfigurations(unsigned int* u_puiNrOfConfigurations) {
  return getMember(__LINE__, u_puiNrOfConfigurations, confirmationCount_);
}

HRESULT CGeneralSettings::SetConfiguration(unsigned int u_uiIndex, char u_boValue) {
  return guarded(__LINE__, [&] {
    // Both limits are tested because after a load the list can be longer than the count. An index
    // outside is not reported as an error, and the group is still saved.
    if (u_uiIndex < confirmationCount_ && u_uiIndex < confirmationFlags_.size())
      confirmationFlags_[u_uiIndex] = u_boValue;
    saveGroup();
  });
}

// A flag beyond the list reads as shown.
HRESULT CGeneralSettings::GetConfiguration(unsigned int u_uiIndex, char* u_pboValue) {
  return guarded(__LINE__, [&] {
    // Bounded by the list and not by the count: with count 10 and 40 flags, index 20 still reads
    // its flag, although SetConfiguration would not change it.
    return copyOut(u_pboValue, u_uiIndex < confirmationFlags_.size() ? confirmationFlags_[u_uiIndex] : char(1));
  });
}

HRESULT CGeneralSettings::GetBlackIceSpoolDir(QString* u_pbstrDir) {
  // A null pointer counts as success here, not as E_POINTER.
  if (!u_pbstrDir) return S_OK;
  return getMember(__LINE__, u_pbstrDir, v_.blackIceSpoolDir);
}

HRESULT CGeneralSettings::SetDockColorInfoPos(int u_inPosX, int u_inPosY) {
  return guarded(__LINE__, [&] {
    v_.dockColorInfoPosX = u_inPosX;
    v_.dockColorInfoPosY = u_inPosY;
    saveGroup();
  });
}

HRESULT CGeneralSettings::GetDockColorInfoPos(int* u_pinPosX, int* u_pinPosY) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (!u_pinPosX || !u_pinPosY) return E_POINTER;
    *u_pinPosX = v_.dockColorInfoPosX;
    *u_pinPosY = v_.dockColorInfoPosY;
    return S_OK;
  });
}

HRESULT CGeneralSettings::SetDockVectorInfoPos(int u_inPosX, int u_inPosY) {
  return guarded(__LINE__, [&] {
    v_.dockVectorInfoPosX = u_inPosX;
    v_.dockVectorInfoPosY = u_inPosY;
    saveGroup();
  });
}

HRESULT CGeneralSettings::GetDockVectorInfoPos(int* u_pinPosX, int* u_pinPosY) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (!u_pinPosX || !u_pinPosY) return E_POINTER;
    *u_pinPosX = v_.dockVectorInfoPosX;
    *u_pinPosY = v_.dockVectorInfoPosY;
    return S_OK;
  });
}

// An unchanged colour space is neither written nor announced.
HRESULT CGeneralSettings::SetRenderingColorSpace(_ERenderingColorSpace u_eRenderingColorSpace) {
  bool changed = false;
  const HRESULT hr = guarded(__LINE__, [&] {
    // Leaves changed false, which below tells an equal value apart from a newly stored one.
    if (v_.renderingColorSpace == u_eRenderingColorSpace) return;
    v_.renderingColorSpace = u_eRenderingColorSpace;
    changed = true;
    saveGroup();
  });
  if (FAILED(hr) || !changed) return hr;
  // Observers are told only after guarded has returned without failure. Their result is passed on,
  // so an error from here does not mean that the value was not stored.
  return informObservers(ObserverEvent_RenderingColorSpaceChanged, static_cast<int>(u_eRenderingColorSpace));
}

HRESULT CGeneralSettings::SetUseLoomvaleFlag(char u_boUseLoomvaleFlag) {
  bool changed = false;
  const HRESULT hr = guarded(__LINE__, [&] {
    if (v_.useLoomvale == u_boUseLoomvaleFlag) return;
    v_.useLoomvale = u_boUseLoomvaleFlag;
    changed = true;
    saveGroup();
  });
  if (FAILED(hr) || !changed) return hr;
  return informObservers(ObserverEvent_LoomvaleFlagChanged, u_boUseLoomvaleFlag);
}

HRESULT CGeneralSettings::InitForObserving() {
  return guarded(__LINE__, [&] { owner().fetchObserverService(); });
}

HRESULT CGeneralSettings::SetDefaultCMYKProfileString() {
  return setAndSave(__LINE__, v_.cmykProfile, QStringLiteral("CMYK Trevo Pigment.icm"));
}

// Each number maps to a text, so no selector is refused: 7 reads and writes the same text as 2.
QString& CGeneralSettings::importParameter(unsigned int selector) {
  if (selector == 0) return v_.importParameterCombine;
  if (selector == 1) return v_.importParameterInvert;
  return v_.importParameterRotate;
}

HRESULT CGeneralSettings::GetImportParameter(QString* u_pbstrImportParamter, unsigned int u_uiParameterCount) {
  return getMember(__LINE__, u_pbstrImportParamter, importParameter(u_uiParameterCount));
}

HRESULT CGeneralSettings::SetImportParameter(const QString& u_bstrImportParamter, unsigned int u_uiParameterCount) {
  return setAndSave(__LINE__, importParameter(u_uiParameterCount), u_bstrImportParamter);
}

HRESULT CGeneralSettings::SetDefaultImportParameter(unsigned int u_uiParameterCount) {
  // Resets only the selected text; the other two stay.
  return setAndSave(__LINE__, importParameter(u_uiParameterCount), QString(QLatin1String("")));
}

}  // namespace veyra::settings
