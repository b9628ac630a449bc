#pragma once
// A chain of cubic Bezier segments fitted to points by least squares (Schneider's method): it
// starts at the first point and ends at the last; the tolerance is the largest distance, in the
// points' unit, the curve may keep from any point, so a larger one gives a smoother curve of
// fewer segments.
#include <QPainterPath>
#include <QPointF>
#include <vector>

namespace veyra::vector_tools {

// Appends the fitted segments to the path: a move to the first point, then one cubic element
// triple a segment. Repeated and non-finite points are skipped; fewer than two distinct points
// append nothing.
void GetBezierCurve(const std::vector<QPointF>& points, double tolerance, QPainterPath& path);

}  // namespace veyra::vector_tools
