#include "funclib/colour_conversion/colour_conv_init.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <memory>

#include "framework/interfaces/general_settings.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_guard_p.h"
#include "funclib/colour_conversion/display_transforms_p.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

using namespace veyra::colour_conversion;

namespace {

constexpr int kNoPinnedIntent = -1;

std::atomic<int> g_initialised{0};
std::atomic<int> g_pinnedIntent{kNoPinnedIntent};
// Owned here; set and released by the thread that starts and ends the process.
ComPtr<IICC> g_xyzToDisplay;
ComPtr<IICC> g_displayToXyz;

IICC* required(const ComPtr<IICC>& t) {
  if (!g_initialised.load() || !t) conversionFailed(__LINE__);
  return t.Get();
}

void check(HRESULT hr, IUnknown* callee, int line) {
  if (FAILED(hr)) MakeException(hr, callee, kSourceName, line);
}

// A colour transform manager of its own (Orvalis registers the class).
ComPtr<IICC> newTransform() {
  HRESULT hr = S_OK;
  ComPtr<IICC> t = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
  if (FAILED(hr) || !t) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, kSourceName, __LINE__);
  return t;
}

QString systemSrgb() {
  for (const char* path : {kDefaultMonitorProfile, kFreeMonitorProfile})
    if (QFileInfo::exists(QString::fromUtf8(path))) return QString::fromUtf8(path);
  return QString::fromUtf8(kDefaultMonitorProfile);  // its failure then names the usual place
}

QString fallbackProfile(const QString& why) {
  const QString srgb = systemSrgb();
  VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: %1; the display profile is %2").arg(why, srgb));
  return srgb;
}

// A name without a folder ("Monitor.icm", the default) is a profile of the colour folder,
// where the system's colour management looks for it.
QString inColourFolder(IGeneralSettings* store, const QString& profile) {
  if (profile.contains(QLatin1Char('/'))) return profile;
  QString folder;
  VEYRA_CHECK(store->GetColorDir(&folder), store);
  const QString path = QDir(folder).filePath(profile);
  if (QFileInfo::exists(path)) return path;
  return fallbackProfile(QStringLiteral("the monitor profile %1 is not in the colour folder %2").arg(profile, folder));
}

// The user's monitor profile from the settings store; sRGB while none is published.
QString settingsMonitorProfile() {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), false);
  // A program without settings (the thumbnailer, a benchmark) has no monitor of its own to
  // name: sRGB is its display, and nothing to warn of.
  if (!store) return systemSrgb();
  QString profile;
  VEYRA_CHECK(store->GetMonitorProfileString(&profile), store.Get());
  if (profile.isEmpty()) return fallbackProfile(QStringLiteral("the settings name no monitor profile"));
  return inColourFolder(store.Get(), profile);
}

}  // namespace

QString veyra::colour_conversion::monitorProfilePath() { return settingsMonitorProfile(); }

int veyra::colour_conversion::displayIntent() {
  const int pinned = g_pinnedIntent.load(std::memory_order_relaxed);
  return pinned != kNoPinnedIntent ? pinned : DllGetRenderingIntent();
}

IICC* veyra::colour_conversion::xyzToDisplay() { return required(g_xyzToDisplay); }
IICC* veyra::colour_conversion::displayToXyz() { return required(g_displayToXyz); }

void veyra::colour_conversion::convert(IICC* transform, int inFormat, const void* src, int outFormat, void* dst,
                                       int count, int intent) {
  if (!transform || count < 0) conversionFailed(__LINE__);
  if (count == 0) return;
  check(transform->LCMSDoTransform(intent == -2 ? displayIntent() : intent, inFormat, const_cast<void*>(src), outFormat,
                                   dst, count, kTransformNoPrecalc),
        transform, __LINE__);
}

int CCM_Initialize(const DisplaySettings& settings) {
  if (g_initialised.load()) return 1;
  try {
    const QString profile = settings.monitorProfile.isEmpty() ? settingsMonitorProfile() : settings.monitorProfile;
    // A half-built pair from an earlier failed attempt is not reused.
    ComPtr<IICC> toDisplay = newTransform();
    check(toDisplay->LCMSSetVirtualSrcProfile(VirtualProfile_XYZ_D50), toDisplay.Get(), __LINE__);
    check(toDisplay->LCMSSetDstProfileFromFile(profile), toDisplay.Get(), __LINE__);
    ComPtr<IICC> fromDisplay = newTransform();
    check(fromDisplay->LCMSSetSrcProfileFromFile(profile), fromDisplay.Get(), __LINE__);
    check(fromDisplay->LCMSSetVirtualDstProfile(VirtualProfile_XYZ_D50), fromDisplay.Get(), __LINE__);
    g_pinnedIntent.store(settings.renderingIntent.value_or(kNoPinnedIntent));
    g_xyzToDisplay = std::move(toDisplay);
    g_displayToXyz = std::move(fromDisplay);
  } catch (...) {
    veyra::rethrowAsVeyraException(kSourceName, __LINE__);
  }
  g_initialised.store(1);
  return 1;
}

int CCM_IsInitialized() { return g_initialised.load(); }

int CCM_ReleaseAll() {
  g_initialised.store(0);
  if (ComPtr<IICC> t = std::move(g_xyzToDisplay)) t->ReleaseAllInterfaces();
  if (ComPtr<IICC> t = std::move(g_displayToXyz)) t->ReleaseAllInterfaces();
  return 1;
}

void GetICMProfileNameFromFile(const QString& file, QString* name) {
  VEYRA_REQUIRE_OUT(name);
  *name = QString();
  ComPtr<IICC> t = newTransform();
  const HRESULT hr = t->LCMSSetSrcProfileFromFile(file);
  if (SUCCEEDED(hr)) check(t->GetSrcProfileName(name), t.Get(), __LINE__);
  t->ReleaseAllInterfaces();
  check(hr, t.Get(), __LINE__);
}
