#pragma once
// Where the screen display puts things, from its size and layout, and how its shades lie
// across the bar.
#include <QSize>
#include <optional>

#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::tintwell {

struct DisplayLayout {
  Rect control, bar, leftStrip, structureIcon;
  // The special layout's rows, their check boxes (117, 118), its buttons (116, 119), the mark
  // colour window and the drag (18 pixels) and drop (20 pixels) strips left of the rows.
  Rect protectRow, markRow, clipboardRow, protectBox, markBox, invertButton, offButton, markColour;
  int leftMargin = 0;
  Rect dragStrip(const Rect& row) const { return {row.left - 18, row.top, row.left, row.bottom}; }
  Rect dropStrip(const Rect& row) const { return {row.left - 20, row.top, row.left, row.bottom}; }
};
DisplayLayout displayLayout(QSize size, bool special);

// How n shades lie across a bar of width w: d = w ÷ n, and the step s = n ÷ w (at least 1)
// of the painted shades. None for no shades or a bar without width.
struct ShadeGeometry {
  float d = 0;
  int step = 1;
  // The x range of shade i painted over span shades, from the bar's left edge.
  std::pair<int, int> span(int i, int span) const;
};
std::optional<ShadeGeometry> shadeGeometry(int width, int n);
// The shade under x (counted from the bar's left edge): integer part of (x + 0.5) ÷ d.
std::optional<int> shadeUnder(int width, int n, int x);

// Density percentage of a one-based shade: s × 100 ÷ 255 rounded half up.
int densityPercent(int shade);
// Diameter in mm of a round dot covering v ÷ 4095 of a raster cell at a raster size in lines
// per cm; none for a size of 0 or that is no number.
std::optional<double> dotDiameter(double tone, double rasterSize);

}  // namespace veyra::controls::tintwell
