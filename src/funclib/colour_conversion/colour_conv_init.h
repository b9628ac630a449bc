#pragma once
// Process-wide state of the colour conversions: the two display transforms (built-in
// XYZ D50 to the monitor profile and back) through which every display RGB passes.
#include <QString>

#include <optional>

namespace veyra::colour_conversion {

// What a caller may fix for the display instead of the user's settings.
struct DisplaySettings {
  // The monitor profile; empty takes the settings store's monitor profile.
  QString monitorProfile;
  // ICC rendering intent of display transforms (0 perceptual, 1 relative colorimetric,
  // 2 saturation, 3 absolute colorimetric); none follows the process-wide display intent.
  std::optional<int> renderingIntent;
};

// The machine's sRGB profile (colord): the display profile while no settings store is
// published, or while the settings name a profile the colour folder does not hold.
inline const char* const kDefaultMonitorProfile = "/usr/share/color/icc/colord/sRGB.icc";
// The same from icc-profiles-free, for a machine without colord's profiles.
inline const char* const kFreeMonitorProfile = "/usr/share/color/icc/sRGB.icc";

// The full path of the user's monitor profile as the display transforms take it (a name
// without a folder is looked up in the colour folder; sRGB when there is none).
QString monitorProfilePath();

}  // namespace veyra::colour_conversion

// Builds both display transforms; 1, or throws (error 4600 for a profile that cannot be
// used, the store's own failure when it cannot be read). Once initialised, further calls
// change nothing until CCM_ReleaseAll.
int CCM_Initialize(const veyra::colour_conversion::DisplaySettings& settings = {});
int CCM_IsInitialized();
// Releases both transforms; 1.
int CCM_ReleaseAll();

// The description text of a profile file; null for an empty path.
void GetICMProfileNameFromFile(const QString& file, QString* name);
