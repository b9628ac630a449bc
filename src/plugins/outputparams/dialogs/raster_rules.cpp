/*
 * Stateless arithmetic on levels, mode flags and tone curves, where 4095 is the top curve value.
 * The functions call no one another and need no order, and a caller's data changes only where a
 * curve is rewritten in place.
 */
#include "plugins/outputparams/dialogs/raster_rules.h"

#include <algorithm>
#include <cmath>

namespace veyra::outputparams {

double rasterLevelMaximum(unsigned shades) { return shades <= 256 ? 99.6078431372549 : 99.97557997557998; }

double simulationLevelAsStored(double level, unsigned shades) {
  // The negated test also catches NaN, which becomes 0 like a negative level.
  if (shades == 0 || !(level >= 0)) return shades == 0 ? level : 0;
  const double scale = shades > 256 ? 4095 : 255;
  // Subtracting 0.5 before ceil sends ties down: level 50 on 256 shades gives 127.5, code 127,
  // stored as about 49.8.
  return std::min(std::ceil(level * scale / 100 - 0.5), scale - 1) * 100 / scale;
}

RasterModeFlags rasterModeFlags(_ERasterMode mode) {
  RasterModeFlags f;
  switch (mode) {
    case RasterMode_2Level:
      f.size = f.angle = f.correction = f.graph = false;
      f.level = f.twoLevel = true;
      break;
    case RasterMode_Random: f.size = f.angle = f.correction = false; break;
    case RasterMode_UserDefined: f.size = f.angle = false; break;
    case RasterMode_EqualCircle: f.formFactor = true; break;
    default: break;
  }
  return f;
}

std::vector<unsigned short> twoLevelCurve(double level, unsigned shades) {
  if (shades < 2) return {};
  const float t = float(level * 0.01 * double(shades - 1));
  std::vector<unsigned short> curve(shades - 1);
  // Level 50 on 256 shades gives t = 127.5, so tone 128, at index 127, is the first 4095.
  for (unsigned i = 1; i < shades; ++i) curve[i - 1] = float(i) >= t ? 4095 : 0;
  return curve;
}

void makeTwoLevel(std::vector<unsigned short>& curve, double level) {
  const double t = level * 0.01 * double(curve.size() + 1);
  for (size_t i = 0; i < curve.size(); ++i) curve[i] = double(i) >= t ? 4095 : 0;
}

GraphWindow graphWindow(const unsigned short* values, int count, float smallest, float largest) {
  // The per-cent values are 32-bit floats: each product is rounded to 32 bits before it
  // scales, as the stored dot sizes were computed.
  const auto lastWithin = [&](float dot) {
    const auto limit = static_cast<long>(std::trunc(dot * 40.95f));
    int last = 0;
    // The scan runs to the end because the curve need not rise steadily; an empty curve, or one
    // wholly above the limit, yields 0.
    for (int i = 0; i < count; ++i)
      if (long(values[i]) <= limit) last = i;
    return last;
  };
  const auto graphValue = [](float dot) {
    const float fraction = dot * 0.01f;
    // This rounds where the limit above truncates: a 50 per cent dot gives 2048 here but 2047
    // there.
    return static_cast<int>(std::trunc(double(fraction) * 4095 + 0.5));
  };
  GraphWindow w;
  const int low = lastWithin(smallest), high = lastWithin(largest);
  w.maxX = std::max(low, high);
  w.minX = low;
  w.minY = graphValue(smallest);
  w.maxY = graphValue(largest);
  w.shown = !(w.minX == 0 && w.maxX == 4095) && !(w.minY == 0 && w.maxY == 4095);
  return w;
}

}  // namespace veyra::outputparams
