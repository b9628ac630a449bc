#pragma once
// Process-wide state of the colour conversions: the two display transforms (built-in
// XYZ D50 to the monitor profile and back) through which every display RGB passes.
#include <QString>

// What the settings hold for the display; the application passes them in.
struct CCM_DisplaySettings {
  // The monitor profile; empty selects kDefaultMonitorProfile.
  QString monitorProfile;
  // ICC rendering intent of display transforms (0 perceptual, 1 relative colorimetric,
  // 2 saturation, 3 absolute colorimetric).
  int renderingIntent = 0;
};

// The machine's sRGB profile (colord).
inline const char* const kDefaultMonitorProfile = "/usr/share/color/icc/colord/sRGB.icc";

// Builds both display transforms; 1, or throws (error 4600 for a profile that cannot be
// used). Once initialised, further calls change nothing until CCM_ReleaseAll.
int CCM_Initialize(const CCM_DisplaySettings& settings = {});
int CCM_IsInitialized();
// Releases both transforms; 1.
int CCM_ReleaseAll();

// The description text of a profile file; null for an empty path.
void GetICMProfileNameFromFile(const QString& file, QString* name);

class ColourTransform;
namespace cromvik {
// The display transforms; they throw 4600 when the library is not initialised.
const ColourTransform& xyzToDisplay();
const ColourTransform& displayToXyz();
}  // namespace cromvik
