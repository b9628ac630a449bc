#pragma once
// The pen of a vector object as an area: the stroke of an outline with the object's joins,
// caps, miter limit and dashes, ready to be filled without anti-aliasing.
#include <QPainterPath>
#include <QRectF>
#include <vector>

#include "framework/vector/vector_data.h"

namespace veyra::vector {

// The stroke of the path (device coordinates) with a pen of the width in the same units.
// Caps the painter's stroker lacks (a start cap other than the end cap, the triangle) are
// added as shapes; with withDashes false the dash pattern is left out.
// The parts are filled one by one (winding), so that they add up whatever their direction.
using StrokeArea = std::vector<QPainterPath>;
StrokeArea strokeArea(const QPainterPath& path, const GraphicState& pen, double width, bool withDashes);
QRectF boundsOf(const StrokeArea& area);

}  // namespace veyra::vector
