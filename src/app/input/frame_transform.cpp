#include "app/input/frame_transform.h"

#include <QPolygonF>
#include <cmath>

#include "app/input/handler_cursors.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/veyra_exception.h"

namespace veyra::input {
namespace {

// The zone of each handle.
constexpr int kHandleZone[8] = {Zone_BottomLeft, Zone_Bottom, Zone_BottomRight, Zone_Right,
                                Zone_TopRight,   Zone_Top,    Zone_TopLeft,     Zone_Left};

std::size_t closest(const PointF* points, std::size_t n, PointF p) {
  std::size_t best = 0;
  float bestDistance = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float dx = points[i].x - p.x, dy = points[i].y - p.y, d = dx * dx + dy * dy;
    if (i == 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

bool within(PointF a, PointF b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

bool usable(float factor) { return std::isfinite(factor) && factor != 0; }

// The four angle sectors of the size cursors, or -1 on a boundary.
int angleSector(double a) {
  const auto in = [a](double lo, double hi) { return a > lo && a < hi; };
  if (in(-22.5, 22.5) || in(157.5, 202.5) || (a > 337.5 && a <= 360)) return 0;
  if (in(22.5, 67.5) || in(202.5, 247.5)) return 1;
  if (in(-112.5, -67.5) || in(67.5, 112.5) || in(247.5, 292.5)) return 2;
  if (in(-67.5, -22.5) || in(112.5, 157.5) || in(292.5, 337.5)) return 3;
  return -1;
}

}  // namespace

int handleZoneAt(const Handles& shown, PointF centre, PointF p, float tolerance, bool edgeOnly) {
  int zone = Zone_None;
  const std::size_t near = closest(shown.data(), shown.size(), p);
  if (within(shown[near], p, tolerance) && !(edgeOnly && near % 2 == 0)) zone = kHandleZone[near];
  if (within(centre, p, tolerance)) zone = Zone_Pivot;
  return zone;
}

double handleDistance(const Handles& shown, PointF p, float tolerance, bool edgeOnly) {
  const std::size_t near = closest(shown.data(), shown.size(), p);
  if (!within(shown[near], p, tolerance) || (edgeOnly && near % 2 == 0)) return 3.4028234663852886e38;
  const double dx = shown[near].x - p.x, dy = shown[near].y - p.y;
  return dx * dx + dy * dy;
}

int frameZoneAt(const Handles& shown, PointF p, float margin) {
  QPolygonF frame;
  for (const PointF& q : shown) frame << QPointF(q.x, q.y);
  const QPointF at(p.x, p.y);
  if (frame.containsPoint(at, Qt::OddEvenFill)) return Zone_Move;
  if (frame.boundingRect().adjusted(-margin, -margin, margin, margin).contains(at)) return Zone_Rotate;
  return Zone_None;
}

void showZoneCursor(IVeyraView* view, int zone, double angle, bool mirrored) {
  if (!view) return;
  if (isHandleZone(zone)) {
    const int sector = angleSector(angle);
    if (sector < 0) return;
    // West-east, north-east/south-west, north-south, north-west/south-east.
    constexpr Qt::CursorShape kShapes[4] = {Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
                                            Qt::SizeFDiagCursor};
    int shape = sector;
    if (zone == Zone_Top || zone == Zone_Bottom)
      shape = (sector + 2) % 4;
    else if (zone == Zone_TopLeft || zone == Zone_BottomRight)
      shape = (sector + 3) % 4;
    else if (zone == Zone_BottomLeft || zone == Zone_TopRight)
      shape = (sector + 1) % 4;
    if (zone >= Zone_TopLeft && mirrored && shape % 2 == 1) shape = (shape + 2) % 4;
    showSystemCursor(view, kShapes[shape]);
  } else if (zone == Zone_Move) {
    showResourceCursor(view, kMoveCursor);
  } else if (zone == Zone_Rotate) {
    showResourceCursor(view, kRotateCursor);
  } else if (zone == Zone_Pivot) {
    showSystemCursor(view, Qt::SizeAllCursor);
  } else if (zone >= Zone_Point && zone <= Zone_SecondControl) {
    showSystemCursor(view, Qt::CrossCursor);
  } else {
    showCursorOfType(view, currentCursorType());
  }
}

int draggedHandle(int zone) {
  static constexpr int kDragged[9] = {0, 7, 3, 5, 1, 6, 0, 4, 2};
  return isHandleZone(zone) ? kDragged[zone] : 0;
}

bool frameScaling(int zone, const Handles& handles, PointF centre, const Matrix& accumulated, double angle,
                  PointF start, PointF p, bool fromCentre, Matrix* out) {
  Matrix d;
  PointF p0{0, 0}, s = start;
  Handles h = handles;
  accumulated.map(h.data(), h.size());
  PointF c = accumulated.map(centre);
  if (angle != 0) {
    p0 = h[0];
    d.rotateAt(float(-angle), p0);
    d.map(h.data(), h.size());
    c = d.map(c), s = d.map(s), p = d.map(p);
  }
  const float w = h[2].x - h[0].x, v = h[6].y - h[0].y;
  PointF a = fromCentre ? c : PointF{0, 0};
  float sx = 1, sy = 1;
  if (zone == Zone_Left || zone == Zone_TopLeft || zone == Zone_BottomLeft) {
    if (fromCentre)
      sx = sy = (w + 2 * ((h[2].x - p.x) - w)) / w;
    else
      a.x = h[2].x, sx = (h[2].x - p.x) / (h[2].x - s.x);
  }
  if (zone == Zone_Right || zone == Zone_TopRight || zone == Zone_BottomRight) {
    if (fromCentre)
      sx = sy = (w + 2 * ((p.x - h[7].x) - w)) / w;
    else
      a.x = h[7].x, sx = (p.x - h[7].x) / (s.x - h[7].x);
  }
  if (zone == Zone_Top || zone == Zone_TopLeft || zone == Zone_TopRight) {
    const float g = (p.y - h[1].y) - v;
    if (fromCentre)
      sx = (w + 2 * w * g / v) / w, sy = (v + 2 * g) / v;
    else
      a.y = h[1].y, sy = (h[1].y - p.y) / (h[1].y - s.y);
  }
  if (zone == Zone_Bottom || zone == Zone_BottomLeft || zone == Zone_BottomRight) {
    const float g = (h[5].y - p.y) - v;
    if (fromCentre)
      sx = (w + 2 * w * g / v) / std::fabs(w), sy = (v + 2 * g) / std::fabs(v);
    else
      a.y = h[5].y, sy = (h[5].y - p.y) / (h[5].y - s.y);
  }
  if (!usable(sx) || !usable(sy)) return false;
  d.translate(-a.x, -a.y);
  d.scale(sx, sy);
  d.translate(a.x, a.y);
  if (angle != 0) d.rotateAt(float(angle), p0);
  *out = d;
  return true;
}

PointF snapToGrid(IVeyraView* view, PointF p, double resX, double resY, float tolerance) {
  if (!view) return p;
  int gx = static_cast<int>(std::trunc(p.x * resX)), gy = static_cast<int>(std::trunc(p.y * resY));
  VEYRA_CHECK(view->GetSnappedToGridPosition(&gx, &gy), view);
  const float cx = float((gx + 0.5) / resX), cy = float((gy + 0.5) / resY);
  return {std::fabs(p.x - cx) < tolerance ? cx : p.x, std::fabs(p.y - cy) < tolerance ? cy : p.y};
}

PointF snapToFrame(const Handles& handles, PointF centre, const Matrix& accumulated, PointF p, float tolerance) {
  std::array<PointF, 9> candidates;
  std::copy(handles.begin(), handles.end(), candidates.begin());
  candidates[8] = centre;
  accumulated.map(candidates.data(), candidates.size());
  const PointF near = candidates[closest(candidates.data(), candidates.size(), p)];
  return within(near, p, tolerance) ? near : p;
}

double snappedTurn(double d, double angle) { return 10 * std::trunc((angle + d) / 10 + 0.5) - angle; }

double reducedAngle(double a) {
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  return a;
}

}  // namespace veyra::input
