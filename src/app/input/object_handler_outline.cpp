// The outline of a shape, which drawing, hit testing and the bounds all build the same way,
// and the frame of eight handles around the untransformed shape.
#include <algorithm>

#include "app/input/object_handler_p.h"

namespace veyra::input {
namespace {

constexpr float kTension = 0.65f;

QPointF qpoint(PointF p) { return {p.x, p.y}; }

void addPolygon(QPainterPath& path, const PointF* p, std::size_t n, bool closed) {
  if (n == 0) return;
  path.moveTo(qpoint(p[0]));
  for (std::size_t i = 1; i < n; ++i) path.lineTo(qpoint(p[i]));
  if (closed) path.closeSubpath();
}

// A cardinal spline as cubic segments, three path points each: the control points are
// P(i) +- tension (P(i+1) - P(i-1)) / 3, the ends of an open spline using themselves as the
// missing neighbour. A closed spline ends on point 0 again.
void addCardinalSpline(QPainterPath& path, const std::vector<PointF>& p, bool closed) {
  const std::size_t n = p.size();
  if (n == 0) return;
  const auto point = [&](std::ptrdiff_t i) {
    if (closed) return qpoint(p[static_cast<std::size_t>((i + std::ptrdiff_t(n)) % std::ptrdiff_t(n))]);
    return qpoint(p[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, std::ptrdiff_t(n) - 1))]);
  };
  const auto tangent = [&](std::ptrdiff_t i) { return (point(i + 1) - point(i - 1)) * (kTension / 3.0); };
  path.moveTo(point(0));
  const std::ptrdiff_t segments = closed ? std::ptrdiff_t(n) : std::ptrdiff_t(n) - 1;
  for (std::ptrdiff_t i = 0; i < segments; ++i)
    path.cubicTo(point(i) + tangent(i), point(i + 1) - tangent(i + 1), point(i + 1));
  if (closed && n > 1) path.closeSubpath();
}

// Figure points turn the spline sharply: the control points on either side of anchor k
// (path point 3k) are pulled onto it.
void sharpen(QPainterPath& path, const std::vector<unsigned int>& figurePoints) {
  const long long count = path.elementCount();
  for (unsigned int k : figurePoints) {
    const long long g = 3LL * k;
    if (g >= count) continue;
    const QPointF anchor = path.elementAt(int(g));
    if (g + 1 < count) path.setElementPositionAt(int(g + 1), anchor.x(), anchor.y());
    if (g >= 1) path.setElementPositionAt(int(g - 1), anchor.x(), anchor.y());
  }
}

void addBeziers(QPainterPath& path, const std::vector<PointF>& p) {
  path.moveTo(qpoint(p[0]));
  std::size_t i = 1;
  for (; i + 2 < p.size(); i += 3) path.cubicTo(qpoint(p[i]), qpoint(p[i + 1]), qpoint(p[i + 2]));
  for (; i < p.size(); ++i) path.lineTo(qpoint(p[i]));  // an unfinished last segment
}

}  // namespace

QPainterPath CObjectHandler::outline(bool withFrame) const {
  QPainterPath path;
  const std::size_t n = points_.size();
  if (n == 0) return path;
  switch (mode_) {
    case ObjHdlMode_Polygon:
      if (n >= 3)
        addPolygon(path, points_.data(), n, closed_);
      else
        addPolygon(path, points_.data(), n, false);
      break;
    case ObjHdlMode_Line: addPolygon(path, points_.data(), std::min<std::size_t>(n, 2), false); break;
    case ObjHdlMode_Circle: {
      float x0 = points_[0].x, x1 = x0, y0 = points_[0].y, y1 = y0;
      for (const PointF& p : points_) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      path.addEllipse(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
      if (withFrame) addPolygon(path, points_.data(), n, true);
      break;
    }
    case ObjHdlMode_Spline:
      addCardinalSpline(path, points_, n >= 3 && closed_);
      if (n >= 3 && !figurePoints_.empty()) sharpen(path, figurePoints_);
      break;
    case ObjHdlMode_BSpline:
      if (transformMode_)
        addBeziers(path, points_);
      else
        addPolygon(path, points_.data(), n, false);
      break;
    default: addPolygon(path, points_.data(), n, true); break;
  }
  const bool ownFrame = mode_ == ObjHdlMode_Rect || mode_ == ObjHdlMode_Text || mode_ == ObjHdlMode_Circle;
  if (transformMode_ && withFrame && !ownFrame) addPolygon(path, handles_.data(), handles_.size(), true);
  return path;
}

void CObjectHandler::computeFrame() {
  if (points_.empty()) {
    handles_ = {};
    pivot_ = centre_ = {0, 0};
    rotation_ = pendingRotation_ = 0;
    return;
  }
  const QRectF b = outline(false).boundingRect();
  float x = float(b.x()), y = float(b.y()), w = float(b.width()), h = float(b.height());
  if (h == 0) h = 0.5f, y -= 0.25f;
  if (w == 0) w = 0.5f, x -= 0.25f;
  handles_ = {PointF{x, y},   {x + w / 2, y},     {x + w, y}, {x + w, y + h / 2},
              {x + w, y + h}, {x + w / 2, y + h}, {x, y + h}, {x, y + h / 2}};
  pivot_ = centre_ = {x + w / 2, y + h / 2};
}

}  // namespace veyra::input
