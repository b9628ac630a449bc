#pragma once
// Outlines of a page's paths in the design's points (y up from the design's lower left corner):
// the operator records the path objects take, and the area a pen covers, which a clipping
// path cuts like any other area.
#include <QByteArray>
#include <QPainterPath>
#include <cstdint>
#include <initializer_list>

#include "pdf_page.h"

namespace veyra::import::pdf {

// One record: the operator's code and its points as 16.16 values.
void appendOp(QByteArray& out, std::uint32_t code, std::initializer_list<double> coords);

// The records of a painter path; every subpath is closed, since only areas come this way
// (clipped fills, a clipped pen's area, glyphs).
QByteArray recordsOf(const QPainterPath& path);

// The area the pen covers along the path, its width given in points.
QPainterPath strokeArea(const QPainterPath& path, const PdfPen& pen, double widthPt);

}  // namespace veyra::import::pdf
