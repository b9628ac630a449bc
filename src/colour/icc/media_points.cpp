// Media white and black of the samples, and the scaling of ICC version 2 absolute
// colorimetric (per XYZ component, as Little CMS and Argyll apply it to output profiles).
#include "media_points_p.h"

#include <cmath>

#include "colour/icc/printer_grid.h"

namespace veyra::icc {

namespace {

cmsCIEXYZ xyzOf(const double* lab) {
  const cmsCIELab value{lab[0], lab[1], lab[2]};
  cmsCIEXYZ xyz;
  cmsLab2XYZ(nullptr, &xyz, &value);
  return xyz;
}

void scaled(const double* lab, const cmsCIEXYZ& from, const cmsCIEXYZ& to, double* out) {
  const cmsCIEXYZ xyz = xyzOf(lab);
  const cmsCIEXYZ result{xyz.X * to.X / from.X, xyz.Y * to.Y / from.Y, xyz.Z * to.Z / from.Z};
  cmsCIELab value;
  cmsXYZ2Lab(nullptr, &value, &result);
  out[0] = value.L, out[1] = value.a, out[2] = value.b;
}

constexpr cmsCIEXYZ kD50{0.9642, 1.0, 0.8249};
constexpr cmsCIEXYZ kFixedWhite{0.83, 0.95, 1.05}, kFixedBlack{0.02, 0.04, 0.03};

}  // namespace

MediaPoints MediaPoints::ofSamples(const double* values) {
  const int top = kGridSteps - 1;
  const double* paper = values + sampleNumber(top, top, top) * kValuesPerSample + 3;
  const double* ink = values + sampleNumber(0, 0, 0) * kValuesPerSample + 3;
  MediaPoints points;
  const cmsCIEXYZ white = xyzOf(paper);
  if (std::isfinite(white.X + white.Y + white.Z) && paper[0] > 1 && white.X > 0 && white.Z > 0) points.white = white;
  points.black = xyzOf(ink);
  return points;
}

MediaPoints MediaPoints::fixedPoints() { return {kFixedWhite, kFixedBlack}; }

bool MediaPoints::isFixed() const {
  // As stored: s15Fixed16 numbers, so within one step of the fixed values.
  constexpr double step = 1.0 / 65536;
  return std::abs(white.X - kFixedWhite.X) <= step && std::abs(white.Y - kFixedWhite.Y) <= step &&
         std::abs(white.Z - kFixedWhite.Z) <= step;
}

void MediaPoints::toRelative(const double* measured, double* relative) const {
  scaled(measured, white, kD50, relative);
}

void MediaPoints::toMeasured(const double* relative, double* measured) const {
  scaled(relative, kD50, white, measured);
}

}  // namespace veyra::icc
