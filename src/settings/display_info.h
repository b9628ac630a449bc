#pragma once
// What the general settings know of the display: the monitors, the screen size and
// resolution, and the display's colour profile. The program installs a probe that asks the
// window system at start-up (app/shell/startup/display_probe.h); without one the display is
// unknown: no monitors, a 1920 x 1080 screen at 96 dots per inch and no profile of its own.
#include <QString>
#include <vector>

namespace veyra::settings {

struct MonitorRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const MonitorRect&, const MonitorRect&) = default;
};

struct DisplayInfo {
  std::vector<MonitorRect> monitors;     // as the window system lists them, the primary first
  std::vector<QString> monitorProfiles;  // the ICC profile of each monitor, empty where it has none
  int screenWidthPixels = 1920;
  int screenHeightPixels = 1080;
  double dotsPerInchX = 96.0;
  double dotsPerInchY = 96.0;
  QString iccProfilePath;  // the primary monitor's; empty when it has none assigned
};

using DisplayProbe = DisplayInfo (*)();

// Installs the probe; null returns to the unknown display. Returns the previous one.
DisplayProbe setDisplayProbe(DisplayProbe probe);
DisplayInfo probeDisplay();

// The monitor list of the store: a monitor wider than twice its height counts as two
// side by side, (0, 0, w/2, h) and (w/2, 0, right, h).
std::vector<MonitorRect> splitWideMonitors(const std::vector<MonitorRect>& monitors);

// The screen size in millimetres at the display's resolution.
double screenWidthMM(const DisplayInfo& d);
double screenHeightMM(const DisplayInfo& d);

}  // namespace veyra::settings
