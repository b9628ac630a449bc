/*
 * Turns resolution and printable area into whole-pixel positions for one page.
 * CalibrationPageGeometry computes the measures once; patch() and name() then only multiply and
 * add.
 */
#include "calibration_geometry.h"

#include <cmath>
#include <limits>

namespace veyra::print::printer_calibration {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kCells = 11;

// Toward zero, and within the int range (a printable area of any size gives a page).
int truncated(double v) {
  // Written as a negation so that NaN gives 0 too; converting NaN or too large a value to int
  // would be undefined.
  if (!(v > 0)) return 0;
  constexpr double top = double(std::numeric_limits<int>::max());
  return v >= top ? std::numeric_limits<int>::max() : int(v);
}

}  // namespace

QRect CalibrationGeometry::patch(int column, int row) const {
  return {column * columnPitch, topMargin + row * rowPitch, patchWidth, patchHeight};
}

QPoint CalibrationGeometry::name(int column, int row) const {
  // This is the patch's lower edge, since patchHeight is rowPitch - gapBelow.
  return {column * columnPitch, topMargin + row * rowPitch + rowPitch - gapBelow};
}

CalibrationGeometry CalibrationPageGeometry(unsigned int rx, unsigned int ry, double widthInches, double heightInches) {
  CalibrationGeometry g;
  g.width = truncated(double(rx) * widthInches);
  g.height = truncated(double(ry) * heightInches);
  // At 600 dpi, 15 mm is 354.3, so 354 pixels, and lineHeight becomes 78.
  g.topMargin = truncated(double(ry) * 15 / kMmPerInch);
  g.columnPitch = g.width / kCells;
  g.rowPitch = (g.height - g.topMargin) / kCells;
  g.gapBelow = truncated(double(ry) * 5 / kMmPerInch);
  g.gapBeside = truncated(double(rx) * 1 / kMmPerInch);
  g.patchWidth = g.columnPitch - g.gapBeside;
  g.patchHeight = g.rowPitch - g.gapBelow;
  g.lineHeight = ((g.topMargin / 3) * 2) / 3;
  g.fontSize = truncated(double(ry) * 2.5 / kMmPerInch * 10);
  return g;
}

}  // namespace veyra::print::printer_calibration
