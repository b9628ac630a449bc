#pragma once
// The positioning area's geometry: millimetres with X from the area's left edge and Y up from
// its lower edge, the rounding of placed edges, the conversions to window pixels at a zoom and
// scroll position, and the valid-area tests. Plain values, no widgets.
#include <cstdint>
#include <vector>

namespace veyra::controls::positioning {

struct MmRect {
  double x = 0, y = 0, width = 0, height = 0;  // y: the lower edge
};

struct AreaGeometry {
  double width = 1600.0, height = 640.0;  // mm
  double resX = 10.0, resY = 10.0;        // px/mm at zoom 1
  double zoom = 1.0;
  double left = 0, right = 0, top = 0, bottom = 0;  // margins, mm
  int hpos = 0, vpos = 0;                           // scroll positions, px

  int column(double x) const;
  int row(double y) const;
  double xOf(int column) const;
  double yOf(int row) const;
  // The usable rectangle inside the margins.
  MmRect usable() const { return {left, bottom, width - right - left, height - top - bottom}; }
};

// Half away from zero to 1/1000 mm.
double roundY(double v);
// Half away from zero to the step 1/f; f must be a positive finite number.
double roundX(double v, double f);
// The step factor of a step in mm: 1000 (no device) for a step that is no positive finite
// number.
double stepFactor(double stepMm);

// Whether candidate may become a valid area: inside the usable rectangle, intersecting none
// of areas but the one at `skip` (in 1/10000 mm, touching edges allowed).
bool validAreaFits(const AreaGeometry& g, const std::vector<MmRect>& areas, const MmRect& candidate, int skip = -1);

// The zoom limits: the whole area fits at m; zooms stay within [m, 8 m].
double minimumZoom(int clientWidth, int clientHeight, double areaWidth, double areaHeight);
double clampZoom(double z, double m);

// Indexes ordered by X start, ties by Y start.
std::vector<int> navigationOrder(const std::vector<MmRect>& objects);

}  // namespace veyra::controls::positioning
