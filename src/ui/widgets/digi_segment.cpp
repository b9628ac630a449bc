/*
 * Mirrors segment outlines and turns them into painter paths. Outline() first rounds the points to
 * device pixels, then draws lines directly and hands each run of curve points to FitBezierRun(),
 * so the curve is fitted to the rounded points.
 */
#include "digi_segment.h"

#include <QPainterPath>

#include "digi_segment_fit_p.h"

namespace veyra::widgets {

CDigiSegment CDigiSegment::Mirrored(bool inX, bool inY, int width) const {
  CDigiSegment m = *this;
  for (QPoint& p : m.points_) p = QPoint(inX ? width - 1 - p.x() : p.x(), inY ? 82 - p.y() : p.y());
  return m;
}

QPainterPath CDigiSegment::Outline(const QRectF& cell, int unitWidth) const {
  std::vector<QPointF> device;
  for (const QPoint& p : points_)
    device.emplace_back(int(cell.left() + p.x() * cell.width() / unitWidth + 0.5),
                        int(cell.top() + p.y() * cell.height() / 83 + 0.5));
  QPainterPath path;
  const size_t n = device.size();
  for (size_t i = 0; i < n; ++i) {
    if (types_[i] == kMove) {
      path.moveTo(device[i]);
    } else if (types_[i] == kLine) {
      path.lineTo(device[i]);
    } else {
      // The run ends at the next point that is no curve point (the first point for a run at the end).
      std::vector<QPointF> run;
      size_t j = i;
      for (; j < n && types_[j] == kCurve; ++j) run.push_back(device[j]);
      // The path already stands at this point, so the cubic joins on without a gap.
      const QPointF before = i == 0 ? device[n - 1] : device[i - 1];
      const QPointF after = j < n ? device[j] : device[0];
      const BezierControls c = FitBezierRun(before, run, after);
      path.cubicTo(c.first, c.second, after);
      // The loop's ++i resumes at j; a line point there only repeats the position the cubic
      // reached.
      i = j - 1;
    }
  }
  path.closeSubpath();
  return path;
}

}  // namespace veyra::widgets
