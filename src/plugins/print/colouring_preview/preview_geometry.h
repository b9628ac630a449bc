#pragma once
// The page window's geometry: the sheet, its printable area and the mapping between printer
// dots (from the printable area's top-left corner) and the window's pixels at a zoom, with the
// scroll positions and a margin of 10 pixels. Every conversion adds 0.5 and truncates.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace veyra::print::colouring_preview {

struct PageGeometry {
  double paperWidthMM = 210, paperHeightMM = 279;
  double printWidthMM = 200, printHeightMM = 269;
  double offsetXMM = 5, offsetYMM = 5;
  double resX = 300, resY = 300;
  double zoom = 0.25;
  int scrollX = 0, scrollY = 0;

  // The sheet in zoomed pixels.
  QSize Sheet() const;
  // The printable area in window pixels (right and bottom inclusive).
  QRect PrintArea() const;
  int OriginX() const;
  int OriginY() const;
  // A rectangle of printer dots (edges inclusive) in window pixels, and back.
  QRect PageToScreen(const QRect& dots) const;
  QRect ScreenToPage(const QRect& pixels) const;
  QPoint ScreenToPage(const QPoint& pixel) const;
};

inline constexpr int kPageMargin = 10;

// v + 0.5 truncated toward zero, within the int range.
int RoundDots(double v);

}  // namespace veyra::print::colouring_preview
