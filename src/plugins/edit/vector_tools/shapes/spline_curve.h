#pragma once
// The cardinal spline through points as cubic Bezier segments: input point i is path element
// 3i, its control points Pi + (T/3)(Pi+1 - Pi-1) and Pi+1 - (T/3)(Pi+2 - Pi); an open end uses
// itself as the missing neighbour, a closed curve wraps. Fewer than two points give nothing.
#include <QPainterPath>
#include <QPointF>
#include <vector>

namespace veyra::vector_tools {

inline constexpr float kSplineTension = 0.65f;

QPainterPath CardinalSpline(const std::vector<QPointF>& points, bool closed, double tension = kSplineTension);
// Corners: for each index k both tangent handles (elements 3k - 1 and 3k + 1, where they exist)
// collapse onto element 3k; an index past the path changes nothing.
QPainterPath WithCorners(const QPainterPath& path, const std::vector<unsigned int>& corners);

}  // namespace veyra::vector_tools
