/*
 * Holds one pair of transforms, XYZ D50 to the monitor profile and back, and hands them out by
 * reference while the initialised flag is set. CCM_Initialize stores the pinned intent and the
 * pair first and raises the flag last; CCM_ReleaseAll lowers the flag first and then frees the
 * pair. The flag is tested only when a reference is fetched, so no conversion may still be using
 * one when CCM_ReleaseAll runs.
 */
#include "funclib/cromvik/colour_conv_init.h"

#include <atomic>
#include <memory>

#include "framework/veyra_exception.h"
#include "funclib/cromvik/colour_guard_p.h"
#include "funclib/cromvik/colour_transform.h"
#include "funclib/cromvik/display_transforms_p.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/presker/process_values.h"
#include "services/presker/service_registry.h"

using namespace veyra::cromvik;

namespace {

// Lies outside the ICC intents 0 to 3, so a pinned 0 (perceptual) stays distinct from no pin.
constexpr int kNoPinnedIntent = -1;

std::atomic<int> g_initialised{0};
std::atomic<int> g_pinnedIntent{kNoPinnedIntent};
// Owned here; set and released by the thread that starts and ends the process.
std::unique_ptr<ColourTransform> g_xyzToDisplay;
std::unique_ptr<ColourTransform> g_displayToXyz;

const ColourTransform& required(const std::unique_ptr<ColourTransform>& t) {
  if (!g_initialised.load() || !t) conversionFailed(__LINE__);
  return *t;
}

QString fallbackProfile(const char* why) {
  VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: %1; the display profile is %2")
                                          .arg(QLatin1String(why), QString::fromUtf8(kDefaultMonitorProfile)));
  return QString::fromUtf8(kDefaultMonitorProfile);
}

// The user's monitor profile from the settings store; sRGB while none is published.
QString settingsMonitorProfile() {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), false);
  if (!store) return fallbackProfile("no settings store is published");
  QString profile;
  VEYRA_CHECK(store->GetMonitorProfileString(&profile), store.Get());
  if (profile.isEmpty()) return fallbackProfile("the settings name no monitor profile");
  return profile;
}

}  // namespace

// Evaluated on each call: without a pin, a new value from DllGetRenderingIntent applies from the
// next call on.
int veyra::cromvik::displayIntent() {
  const int pinned = g_pinnedIntent.load(std::memory_order_relaxed);
  return pinned != kNoPinnedIntent ? pinned : DllGetRenderingIntent();
}

const ColourTransform& veyra::cromvik::xyzToDisplay() { return required(g_xyzToDisplay); }
const ColourTransform& veyra::cromvik::displayToXyz() { return required(g_displayToXyz); }

int CCM_Initialize(const DisplaySettings& settings) {
  if (g_initialised.load()) return 1;
  try {
    // A profile named by the caller wins over the settings store, and the store over the built-in
    // default.
    const QString profile =
        settings.monitorProfile.isEmpty() ? settingsMonitorProfile() : settings.monitorProfile;
    // A half-built pair from an earlier failed attempt is not reused.
    auto toDisplay = std::make_unique<ColourTransform>();
    toDisplay->setVirtualSrcProfile(VirtualProfile_XYZ_D50);
    toDisplay->setDstProfileFromFile(profile);
    auto fromDisplay = std::make_unique<ColourTransform>();
    fromDisplay->setSrcProfileFromFile(profile);
    fromDisplay->setVirtualDstProfile(VirtualProfile_XYZ_D50);
    // Both profiles have opened by now and nothing from here on throws, so the globals change
    // together or not at all.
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
  g_xyzToDisplay.reset();
  g_displayToXyz.reset();
  return 1;
}

void GetICMProfileNameFromFile(const QString& file, QString* name) {
  VEYRA_REQUIRE_OUT(name);
  *name = QString();
  ColourTransform t;
  // An empty path opens nothing and leads to a null name; a file that is no profile throws here,
  // with the output already cleared.
  t.setSrcProfileFromFile(file);
  *name = t.srcProfileName();
}
