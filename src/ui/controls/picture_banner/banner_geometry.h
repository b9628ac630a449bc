#pragma once
// The banner's geometry as formulas: the inner area, the scales, where the picture stands, the
// grid lines and the cells a click falls in.
#include <QPoint>
#include <optional>

#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::pennonry {

struct Sheet {
  unsigned long W = 100, H = 100, PW = 10, PH = 10;
  unsigned long L = 0, Rm = 90, U = 0, Lo = 90;
};

inline constexpr int kInset = 2;
inline constexpr float kThird = 0.33333334f;

// x + 0.5 truncated toward zero.
int nearest(float x);

// Pixels per unit: two thirds of the inner side over the free width; 0 while the picture is
// the larger or fills the sheet (no free width to spread over).
float scaleOf(int innerSide, unsigned long sheet, unsigned long picture);

struct BannerGeometry {
  Rect inner, picture;
  float sx = 0, sy = 0;
  int gridX[2] = {}, gridY[2] = {};
};
BannerGeometry bannerGeometry(int w, int h, const Sheet& s);

// The cell (column, row, each 0 to 2) of a point; none on the inset border.
std::optional<QPoint> cellAt(const Rect& inner, QPoint p);

// The sheet after a click in the cell.
void placeInCell(Sheet& s, QPoint cell);

}  // namespace veyra::controls::pennonry
