#include "settings/display_info.h"

#include <atomic>

namespace veyra::settings {
namespace {

std::atomic<DisplayProbe> installedProbe{nullptr};

double toMM(int pixels, double dpi) { return dpi > 0.0 ? pixels * 25.4 / dpi : 0.0; }

}  // namespace

DisplayProbe setDisplayProbe(DisplayProbe probe) { return installedProbe.exchange(probe); }

DisplayInfo probeDisplay() {
  const DisplayProbe probe = installedProbe.load();
  return probe ? probe() : DisplayInfo{};
}

std::vector<MonitorRect> splitWideMonitors(const std::vector<MonitorRect>& monitors) {
  std::vector<MonitorRect> result;
  for (const MonitorRect& m : monitors) {
    const int w = m.right - m.left;
    const int h = m.bottom - m.top;
    if (w > 2 * h) {
      result.push_back({0, 0, w / 2, h});
      result.push_back({w / 2, 0, m.right, h});
    } else {
      result.push_back(m);
    }
  }
  return result;
}

double screenWidthMM(const DisplayInfo& d) { return toMM(d.screenWidthPixels, d.dotsPerInchX); }
double screenHeightMM(const DisplayInfo& d) { return toMM(d.screenHeightPixels, d.dotsPerInchY); }

}  // namespace veyra::settings
