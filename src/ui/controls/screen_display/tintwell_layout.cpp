/*
 * Turns the control's size into the rectangles used for painting and child placement, and maps
 * between shades and pixels across the bar. The shade functions share one width-per-shade value
 * and return nullopt where there is nothing to divide, so callers test the result first.
 */
#include "tintwell_layout.h"

#include <cmath>

namespace veyra::controls::tintwell {

DisplayLayout displayLayout(QSize size, bool special) {
  DisplayLayout l;
  l.control = {0, 0, size.width(), size.height()};
  const Rect& c = l.control;
  if (!special) {
    l.bar = {c.left, c.top + 2, c.right, c.bottom - 2};
    l.leftStrip = {c.left, c.top, c.left, c.bottom};
    l.structureIcon = {l.bar.left, l.bar.top, 30, l.bar.bottom};
    return l;
  }
  l.leftMargin = 40;
  // The margins take 128 pixels of width: at 400 by 200 the bar spans x 40 to 312 and y 16 to 125,
  // which puts the protect row at y 140 to 150.
  l.bar = {c.left + 40, c.top + 16, c.right - 88, c.bottom - 75};
  l.leftStrip = {c.left, c.top + 16, c.left + 40, c.bottom - 75};
  l.structureIcon = {l.bar.left, l.bar.top, 30, l.bar.bottom};
  const Rect& b = l.bar;
  l.protectRow = {b.left, b.bottom + 15, b.right, b.bottom + 25};
  l.markRow = {b.left, b.bottom + 35, b.right, b.bottom + 45};
  l.clipboardRow = {b.left, b.bottom + 55, b.right, b.bottom + 65};
  auto box = [](const Rect& row) { return Rect{row.left - 32, row.top - 3, row.left - 18, row.bottom + 3}; };
  l.protectBox = box(l.protectRow);
  l.markBox = box(l.markRow);
  l.invertButton = {b.right + 5, l.protectRow.top + 6, b.right + 80, l.protectRow.top + 27};
  l.offButton = {b.right + 5, l.clipboardRow.bottom - 20, b.right + 80, l.clipboardRow.bottom + 1};
  l.markColour = {c.right - 83, c.top + 16, c.right - 8, c.top + 60};
  return l;
}

std::pair<int, int> ShadeGeometry::span(int i, int shades) const {
  // One span's end is computed just like the next one's start, so neighbours meet without a gap.
  auto nearest = [](float v) { return static_cast<int>(static_cast<short>(static_cast<int>(v + 0.5f))); };
  return {nearest(float(i) * d), nearest(float(i + shades) * d)};
}

std::optional<ShadeGeometry> shadeGeometry(int width, int n) {
  // A bar without width (a special layout under 129 pixels) has no shades to show.
  if (width <= 0 || n <= 0) return std::nullopt;
  ShadeGeometry g;
  g.d = float(width) / float(n);
  // On 272 pixels, 1000 shades give step 3, but 500 still give step 1.
  g.step = n / width >= 2 ? n / width : 1;
  return g;
}

std::optional<int> shadeUnder(int width, int n, int x) {
  const auto g = shadeGeometry(width, n);
  if (!g) return std::nullopt;
  // Not clamped: an x beyond the bar's right edge gives n or more.
  return static_cast<int>((float(x) + 0.5f) / g->d);
}

int densityPercent(int shade) { return static_cast<int>(shade * 0.39215686274509803 + 0.5); }

std::optional<double> dotDiameter(double tone, double rasterSize) {
  if (!std::isfinite(rasterSize) || rasterSize == 0 || !std::isfinite(tone)) return std::nullopt;
  // Full tone 4095 at 60 lines per cm gives about 0.188 mm.
  return std::sqrt(tone * 0.0002442002442002442 * 0.3183098861837907) * 20.0 / rasterSize;
}

}  // namespace veyra::controls::tintwell
