#include "funclib/cromvik/colour_conv_init.h"

#include <atomic>
#include <memory>
#include <new>

#include "funclib/cromvik/colour_error.h"
#include "funclib/cromvik/colour_transform.h"
#include "funclib/cromvik/display_intent.h"

namespace {

std::atomic<int> g_initialised{0};
std::atomic<int> g_displayIntent{0};
// Owned here; set and released by the thread that starts and ends the process.
std::unique_ptr<ColourTransform> g_xyzToDisplay;
std::unique_ptr<ColourTransform> g_displayToXyz;

const ColourTransform& required(const std::unique_ptr<ColourTransform>& t) {
  if (!g_initialised.load() || !t) cromvik::conversionFailed(__LINE__);
  return *t;
}

}  // namespace

int cromvik::displayIntent() { return g_displayIntent.load(std::memory_order_relaxed); }
void cromvik::setDisplayIntent(int intent) { g_displayIntent.store(intent); }

const ColourTransform& cromvik::xyzToDisplay() { return required(g_xyzToDisplay); }
const ColourTransform& cromvik::displayToXyz() { return required(g_displayToXyz); }

int CCM_Initialize(const CCM_DisplaySettings& settings) {
  if (g_initialised.load()) return 1;
  try {
    const QString profile = settings.monitorProfile.isEmpty()
                                ? QString::fromUtf8(kDefaultMonitorProfile)
                                : settings.monitorProfile;
    // A half-built pair from an earlier failed attempt is not reused.
    auto toDisplay = std::make_unique<ColourTransform>();
    toDisplay->setVirtualSrcProfile(VirtualProfile_XYZ_D50);
    toDisplay->setDstProfileFromFile(profile);
    auto fromDisplay = std::make_unique<ColourTransform>();
    fromDisplay->setSrcProfileFromFile(profile);
    fromDisplay->setVirtualDstProfile(VirtualProfile_XYZ_D50);
    cromvik::setDisplayIntent(settings.renderingIntent);
    g_xyzToDisplay = std::move(toDisplay);
    g_displayToXyz = std::move(fromDisplay);
  } catch (const CVeyraException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw CVeyraException(CVeyraException::OutOfMemory, cromvik::kSourceName, __LINE__);
  } catch (...) {
    throw CVeyraException(CVeyraException::Unexpected, cromvik::kSourceName, __LINE__);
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
  *name = QString();
  ColourTransform t;
  t.setSrcProfileFromFile(file);
  *name = t.srcProfileName();
}
