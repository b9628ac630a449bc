#pragma once
// The cubic that stands in for a run of curve points of a segment outline: it runs from the
// point before the run to the point after it, and its two control points are fitted so that
// the curve passes as close as it can to every point of the run (coordinate by coordinate,
// each moved away from or towards its end point while the summed squared distance shrinks).
#include <QPointF>
#include <vector>

namespace veyra::widgets {

struct BezierControls {
  QPointF first;
  QPointF second;
};

BezierControls FitBezierRun(const QPointF& before, const std::vector<QPointF>& run, const QPointF& after);

// The summed squared distance of the run's points to the curve (its parameter runs from -1 at
// the start to 1 at the end).
double BezierRunError(const QPointF& start, const BezierControls& controls, const QPointF& end,
                      const std::vector<QPointF>& run);

}  // namespace veyra::widgets
