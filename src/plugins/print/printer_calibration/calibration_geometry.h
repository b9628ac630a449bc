#pragma once
// Where the patches of a calibration page lie, in the printer's pixels: 11 columns (green) of
// 11 rows (red) below a 15 mm header, each patch 1 mm narrower than its column and 5 mm
// lower than its row, the name in the gap below it. Integer divisions truncate as the
// printed sheets measured so far expect.
#include <QPoint>
#include <QRect>

namespace veyra::print::printer_calibration {

struct CalibrationGeometry {
  int width = 0, height = 0;  // the printable area
  int topMargin = 0;
  int columnPitch = 0, rowPitch = 0;
  int gapBelow = 0, gapBeside = 0;
  int patchWidth = 0, patchHeight = 0;
  int lineHeight = 0;  // of the three header lines
  int fontSize = 0;    // the value handed to SelectFont

  // The patch of column c (green level), row r (red level).
  QRect patch(int column, int row) const;
  // Where its name starts (left-aligned, below the patch).
  QPoint name(int column, int row) const;
};

// rx, ry: dots per inch; width, height: the printable area in inches.
CalibrationGeometry CalibrationPageGeometry(unsigned int rx, unsigned int ry, double widthInches, double heightInches);

}  // namespace veyra::print::printer_calibration
