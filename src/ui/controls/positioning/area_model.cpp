/*
 * Converts between millimetres and window pixels, rounds edges to their grid, and tests valid
 * areas in whole ten-thousandths of a millimetre. The free functions keep no state; the
 * conversions read only the scale, height and scroll position in AreaGeometry. column and row
 * subtract the scroll position after scaling, while xOf and yOf add it back before dividing, so a
 * change to one direction needs the matching change in the other.
 */
#include "area_model.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace veyra::controls::positioning {
namespace {

double halfAway(double v) { return v < 0 ? v - 0.5 : v + 0.5; }

// A coordinate in 1/10000 mm, truncated.
std::int64_t tenThousandths(double v) { return static_cast<std::int64_t>(std::trunc(v * 10000.0)); }

struct IntRect {
  std::int64_t l, b, r, t;  // y up
};

IntRect integerRect(double x0, double y0, double x1, double y1) {
  return {tenThousandths(x0), tenThousandths(y0), tenThousandths(x1), tenThousandths(y1)};
}

bool inside(const IntRect& c, const IntRect& u) { return c.l >= u.l && c.b >= u.b && c.r <= u.r && c.t <= u.t; }
// The strict < makes rectangles that share only an edge count as separate.
bool intersects(const IntRect& a, const IntRect& b) {
  return std::max(a.l, b.l) < std::min(a.r, b.r) && std::max(a.b, b.b) < std::min(a.t, b.t);
}

}  // namespace

int AreaGeometry::column(double x) const { return int(std::trunc(x * resX * zoom + 0.5 - hpos)); }

int AreaGeometry::row(double y) const {
  // Y is turned over at zoom 1 first: height 640 and y 600 at 10 px/mm give 6400 - 6000 = 400,
  // which is row 200 at zoom 0.5 unscrolled.
  const double r = std::trunc(std::trunc(height * resY) - resY * y);
  return int(std::trunc(r * zoom - vpos));
}

double AreaGeometry::xOf(int c) const { return (c + hpos) / resX / zoom; }
double AreaGeometry::yOf(int r) const { return height - (r + vpos) / zoom / resY; }

double roundY(double v) { return double(std::int64_t(std::trunc(halfAway(v * 1000.0)))) / 1000.0; }

// With f = 20, 1.23 becomes 24.6, then 25.1, is cut to 25 and returns as 1.25.
double roundX(double v, double f) { return double(std::int64_t(std::trunc(halfAway(v * f)))) / f; }

double stepFactor(double stepMm) {
  if (!std::isfinite(stepMm) || stepMm <= 0) return 1000.0;
  const double f = 1.0 / stepMm;
  return std::isfinite(f) ? f : 1000.0;
}

bool validAreaFits(const AreaGeometry& g, const std::vector<MmRect>& areas, const MmRect& c, int skip) {
  const IntRect cand = integerRect(c.x, c.y, c.x + c.width, c.y + c.height);
  const IntRect usable = integerRect(g.left, g.bottom, g.width - g.right, g.height - g.top);
  if (!inside(cand, usable)) return false;
  for (int i = 0; i < int(areas.size()); ++i) {
    if (i == skip) continue;
    const MmRect& a = areas[std::size_t(i)];
    if (intersects(cand, integerRect(a.x, a.y, a.x + a.width, a.y + a.height))) return false;
  }
  return true;
}

double minimumZoom(int clientWidth, int clientHeight, double areaWidth, double areaHeight) {
  // For 800 x 600 pixels and 1600 x 640 mm the candidates are 0.05 and 0.09375; the smaller wins,
  // so the width decides.
  return std::min(clientWidth / (areaWidth * 10.0), clientHeight / (areaHeight * 10.0));
}

double clampZoom(double z, double m) {
  if (!(z >= m)) return m;  // also a zoom that is no number
  return std::min(z, 8.0 * m);
}

std::vector<int> navigationOrder(const std::vector<MmRect>& objects) {
  std::vector<int> order(objects.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so objects with equal starts keep their index order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const MmRect& p = objects[std::size_t(a)];
    const MmRect& q = objects[std::size_t(b)];
    return p.x != q.x ? p.x < q.x : p.y < q.y;
  });
  return order;
}

}  // namespace veyra::controls::positioning
