#pragma once
// The pen of a vector object as an area: the stroke of an outline with the object's joins,
// caps, miter limit and dashes, ready to be filled without anti-aliasing.
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <vector>

#include "plugins/edit/vectorbase/vector_data.h"

namespace veyra::vector {

// The stroke of the path (device coordinates) with a pen of the width in the same units.
// Caps the painter's stroker lacks (a start cap other than the end cap, the triangle) are
// added as shapes; with withDashes false the dash pattern is left out.
// The parts are filled one by one (winding), so that they add up whatever their direction.
using StrokeArea = std::vector<QPainterPath>;
StrokeArea strokeArea(const QPainterPath& path, const GraphicState& pen, double width, bool withDashes);
QRectF boundsOf(const StrokeArea& area);

// The dashes of a polyline under a pattern of dash and gap lengths (even count, device
// units) started `offset` into the pattern: each dash with its points and the outward
// directions of its two ends. A pattern without length, or one that would cut the line into
// more than kMostDashes pieces, is marked solid: the line is then drawn without dashes.
inline constexpr double kMostDashes = 200000;
struct Dash {
  QPolygonF points;
  QPointF startOut, endOut;
};
struct DashRun {
  std::vector<Dash> dashes;
  bool startsInDash = false;  // the line's first point lies in a dash
  bool endsInDash = false;
  bool solid = false;
};
DashRun dashRun(const QPolygonF& line, const std::vector<double>& pattern, double offset);

}  // namespace veyra::vector
