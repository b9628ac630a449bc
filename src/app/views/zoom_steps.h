#pragma once
// The zooms of a print-simulation display, which show whole printer dots: multiples of the
// base factor b (printer dots per design pixel on screen) and its fractions down to b / 8,
// and the list of zoom choices that the main frame's zoom boxes offer.
#include <QString>

namespace veyra::views {

// The base factor from the simulated printer's resolution (dots per inch) and spot size
// factor: a resolution of 0 counts as the design's own, a factor of 0 as 1.
double simulationBase(double printerDpi, int spotSizeFactor, double resX);

// The simulation zoom nearest to zoom, never above the largest zoom.
double SimulationZoomStep(double zoom, double base);

// The zoom boxes' entries in per cent, each "%.1f" and "#": 4, 3 and 2 times the base (up to
// 3200), the base, and its halves down to eighths (down to the smallest zoom).
QString BuildZoomList(double basePercent, double minZoom);

}  // namespace veyra::views
