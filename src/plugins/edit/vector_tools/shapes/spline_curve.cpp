// The spline's curve and its corners on the path's element list.
#include "spline_curve.h"

namespace veyra::vector_tools {

// Builds a smooth path through given points, and can then turn chosen points into sharp corners by
// moving the neighbouring handles onto them. With a tension of 0.6 the open points x = 0, 3, 6
// give the first segment handles at 0.6 and 1.8. Two points stay an open line even when closed is
// asked for.
QPainterPath CardinalSpline(const std::vector<QPointF>& p, bool closed, double tension) {
  QPainterPath path;
  const auto n = static_cast<long long>(p.size());
  if (n < 2) return path;
  const bool wrap = closed && n >= 3;
  const auto at = [&](long long i) -> const QPointF& {
    // The remainder of a negative index is negative, hence the second step: with four points, -1
    // becomes 3 and 5 becomes 1.
    if (wrap) return p[static_cast<size_t>(((i % n) + n) % n)];
    return p[static_cast<size_t>(std::clamp(i, 0LL, n - 1))];
  };
  const double t = tension / 3.0;
  path.moveTo(p[0]);
  for (long long i = 0; i < (wrap ? n : n - 1); ++i)
    path.cubicTo(at(i) + t * (at(i + 1) - at(i - 1)), at(i + 1) - t * (at(i + 2) - at(i)), at(i + 1));
  if (wrap) path.closeSubpath();
  return path;
}

QPainterPath WithCorners(const QPainterPath& path, const std::vector<unsigned int>& corners) {
  QPainterPath out = path;
  const long long count = out.elementCount();
  for (const unsigned int k : corners) {
    // The product is 64 bits wide, so a huge index cannot wrap round to a valid element.
    const long long d = 3LL * k;
    if (d >= count) continue;
    const QPointF at = out.elementAt(static_cast<int>(d));
    if (d + 1 < count) out.setElementPositionAt(static_cast<int>(d + 1), at.x(), at.y());
    if (d - 1 >= 0) out.setElementPositionAt(static_cast<int>(d - 1), at.x(), at.y());
  }
  return out;
}

}  // namespace veyra::vector_tools
