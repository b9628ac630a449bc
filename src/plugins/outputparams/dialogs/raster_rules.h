#pragma once
// The raster data page's arithmetic apart from its controls: the level's top for a number of
// shades, which values a raster mode uses, the curve of a two-level raster, and the dot-size
// window of a raster graph.
#include <cstdint>
#include <vector>

#include "framework/interfaces/output_param_reg.h"

namespace veyra::outputparams {

// 100 · 254/255 for at most 256 shades, else 100 · 4094/4095.
double rasterLevelMaximum(unsigned shades);
// The simulation level a screen of that many shades holds for `level`: the level of the nearest
// code (level x 255 or x 4095 / 100, a tie to the lower one, at most the top code), as the
// screen stores it; 0 shades (no screen) keep the level.
double simulationLevelAsStored(double level, unsigned shades);

struct RasterModeFlags {
  bool size = true, angle = true, level = false, correction = true, graph = true, formFactor = false;
  bool twoLevel = false;
};
RasterModeFlags rasterModeFlags(_ERasterMode mode);

// The n − 1 values of a two-level raster on n shades: 4095 from the level's tone on, else 0
// (value i, 1 ≤ i ≤ n − 1, at index i − 1).
std::vector<unsigned short> twoLevelCurve(double level, unsigned shades);
// A calibration's curve of n values made two-level in place: 4095 from level · (n + 1) / 100.
void makeTwoLevel(std::vector<unsigned short>& curve, double level);

// The graph's window between the smallest and the largest dot (per cent): the last indices
// whose values stay within each dot's graph value, and the dots' graph values.
struct GraphWindow {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool shown = false;
};
GraphWindow graphWindow(const unsigned short* values, int count, float smallest, float largest);

}  // namespace veyra::outputparams
