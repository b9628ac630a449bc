// The outline of the paint cursor: a box of pixel corners, the five-pixel cross of the
// three-by-three ellipse, or points on the ellipse, in millimetres about the centre.
#include <cmath>
#include <numbers>

#include "brushlet_mgr_p.h"
#include "created_object_p.h"

namespace veyra::paintcursors {

namespace {

// VEYRA_CHECK is given the polygon too, so a failing call is tied to the object that raised it.
void addPoint(ICoordPolygon* polygon, ICoordPair* pair) { VEYRA_CHECK(polygon->AddPoint(pair), polygon); }

// An odd side is shifted by half a pixel so that its corners fall on whole pixels. For a diameter
// of 5, ox is 0.5, left is -2 and right is 3; for a height of 5, oy is -0.5, top is -3 and bottom
// is 2. An even side of 4 runs from -2 to 2.
void addBox(const BrushParameters& p, ICoordPolygon* polygon, ICoordPair* pair) {
  const double w = p.diameter, h = static_cast<double>(cursorHeight(p));
  const double ox = p.diameter % 2 ? 0.5 : 0.0, oy = cursorHeight(p) % 2 ? -0.5 : 0.0;
  const auto px = [](double v) { return static_cast<int>(std::trunc(v)); };
  const int left = px(ox - w / 2), right = px(w / 2 + ox), top = px(oy - h / 2), bottom = px(h / 2 + oy);
  for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}}) {
    VEYRA_CHECK(pair->SetFP(x, y), pair);
    addPoint(polygon, pair);
  }
}

void addMM(ICoordPolygon* polygon, ICoordPair* pair, double x, double y) {
  VEYRA_CHECK(pair->SetXMM(x), pair);
  VEYRA_CHECK(pair->SetYMM(y), pair);
  addPoint(polygon, pair);
}

void addEllipse(const BrushParameters& p, ICoordPolygon* polygon, ICoordPair* pair) {
  const std::uint64_t h = cursorHeight(p);
  if (p.diameter == 3 && h == 3) {
    // Whole-pixel corners in walking order round the cross; dividing by the resolution turns them
    // into millimetres.
    static constexpr int kCross[12][2] = {{1, -1}, {2, -1}, {2, 0},   {1, 0},  {1, 1},  {0, 1},
                                          {0, 0},  {-1, 0}, {-1, -1}, {0, -1}, {0, -2}, {1, -2}};
    for (const auto& c : kCross) addMM(polygon, pair, c[0] / p.resX, c[1] / p.resY);
    return;
  }
  const double ox = p.diameter % 2 ? 0.5 / p.resX : 0.0, oy = h % 2 ? -0.5 / p.resY : 0.0;
  const double a = p.diameter / (2 * p.resX);
  const double b = p.diameter * (p.roundness * 0.01) / (2 * p.resY);  // the height untruncated
  // Tiny cursors get fewer points. With diameter and height both 1 the divisor is 8 and n is 12;
  // the size test keeps the divisor between 8 and 10, so it cannot reach zero.
  const int n = p.diameter < 2 && h < 2 ? 100 / int(10 - p.diameter - h) : 100;
  // i stops before n because t = 2π would repeat the first point.
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / n * 2 * std::numbers::pi;
    addMM(polygon, pair, ox + a * std::cos(t), oy + b * std::sin(t));
  }
}

}  // namespace

ComPtr<ICoordPolygon> buildOutline(const BrushParameters& p, ICoordPair* pair) {
  ComPtr<ICoordPolygon> polygon = createObject<ICoordPolygon>(CLSID_CoordPolygon);
  VEYRA_CHECK(polygon->SetRes(p.resX, p.resY), polygon.Get());
  VEYRA_CHECK(pair->SetRes(p.resX, p.resY), pair);
  if (p.body == BodyType_Box)
    addBox(p, polygon.Get(), pair);
  else if (p.body == BodyType_Ellipse)
    addEllipse(p, polygon.Get(), pair);
  // The turn comes after the points, which are all computed unrotated. Any other body type arrives
  // here with no points.
  VEYRA_CHECK(polygon->Rotate(p.angle, nullptr), polygon.Get());
  return polygon;
}

}  // namespace veyra::paintcursors
