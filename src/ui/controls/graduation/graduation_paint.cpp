// The graduation input's ramp and painting: the button-face ground, the ramp, the active
// sliders with their red lines, and the sunken frame around the ramp.
#include <QPaintEvent>
#include <QPainter>
#include <array>

#include "graduation_ctrl.h"
#include "platform/sys_colors.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::graduation {

namespace {

constexpr int kRampLeft = 11, kRampTop = 14, kRampRows = 22;
constexpr int kBitmapRows = 25;  // the ramp bitmap's height; 22 rows of it are shown
constexpr int kCentreSliderTop = 35;

using SliderPattern = std::array<const char*, 14>;

// Bitmap 202: the letter B over a triangle pointing down to the ramp.
constexpr SliderPattern kBorderPattern = {
    "...........", "...####....", "...#...#...", "...####....", "...#...#...", "...####....", "...........",
    "...........", ".#########.", "..#######..", "...#####...", "....###....", ".....#.....", "...........",
};
// Bitmap 201: a triangle pointing up to the ramp over the letter C.
constexpr SliderPattern kCentrePattern = {
    "...........", ".....#.....", "....###....", "...#####...", "..#######..", ".#########.", "...........",
    "...........", "....###....", "...#...#...", "...#.......", "...#...#...", "....###....", "...........",
};

QImage sliderBitmap(const SliderPattern& rows) {
  QImage image(11, 14, QImage::Format_RGB32);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 11; ++x) image.setPixel(x, y, rows[y][x] == '#' ? qRgb(0, 0, 0) : qRgb(192, 192, 192));
  return image;
}

const QImage& borderBitmap() {
  static const QImage image = sliderBitmap(kBorderPattern);
  return image;
}

const QImage& centreBitmap() {
  static const QImage image = sliderBitmap(kCentrePattern);
  return image;
}

void redLine(QPainter& g, int position) {
  g.setPen(controlPen(0x0000FF));
  gdiLine(g, position + 11, kRampTop, position + 11, kCentreSliderTop);
}

}  // namespace

void CGraduationCtrl::buildRamp() {
  const int clientWidth = width();
  track_ = clientWidth - kTrackInset;
  // A control too narrow for a track has no ramp: its getters answer 0 and nothing moves.
  if (track_ <= 0) {
    ramp_ = QImage();
    built_ = false;
    return;
  }
  ramp_ = QImage(clientWidth - 20, kBitmapRows, QImage::Format_RGB32);
  ramp_.fill(Qt::black);
  for (int i = 0; i < track_; ++i) {
    const int g = (i * 100 / track_) * 255 / 100;
    const int level = invert_ ? g : 255 - g;
    for (int y = 0; y < kBitmapRows; ++y) ramp_.setPixel(i, y, qRgb(level, level, level));
  }
  if (border_ == -1) border_ = borderBase_ = 0;
  if (centre_ == -1) centre_ = centreBase_ = track_;
  built_ = true;
}

void CGraduationCtrl::paintAll(QPainter& g) {
  // Filled before the ramp exists too: the ground is never left undefined.
  fillRect(g, Rect{0, 0, width(), height()}, GetSysColor(COLOR_BTNFACE));
  if (enabled_ && built_) {
    g.drawImage(kRampLeft, kRampTop, ramp_, 0, 0, track_, kRampRows);
    if (borderActive_) g.drawImage(border_ + 6, 0, borderBitmap());
    if (centreActive_) g.drawImage(centre_ + 6, kCentreSliderTop, centreBitmap());
    if (borderActive_) redLine(g, border_);
    if (centreActive_) redLine(g, centre_);
  }
  drawEdge(g, Rect{9, kRampTop, width() - 8, 37}, EDGE_SUNKEN);
}

void CGraduationCtrl::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing, false);
  paintAll(g);
}

}  // namespace veyra::controls::graduation
