/*
 * Turns painter paths into the byte records of path objects, and pens into the areas they cover.
 * recordsOf walks a path's elements and writes each through appendOp, which converts coordinates
 * to 16.16. strokeArea gives a painter path again, so its result can be clipped before it becomes
 * records.
 */
#include "pdf_outline.h"

#include <QPainterPathStroker>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "pdf_page.h"

namespace veyra::import::pdf {
namespace {

// Coordinates beyond what a 16.16 value holds are held at its ends: such points lie about
// 11 m off the page, where nothing of the design is.
std::int32_t toFixed(double v) {
  // The clamp comes before the conversion, which could not hold a larger value: 1.5 becomes 98304,
  // while 40000 is held at 2147483647.
  const double f = std::clamp(v * 65536.0, -2147483647.0, 2147483647.0);
  return static_cast<std::int32_t>(std::lround(f));
}

Qt::PenCapStyle capOf(_EVectorLineCap c) {
  return c == VectorLineCap_Round ? Qt::RoundCap : c == VectorLineCap_Square ? Qt::SquareCap : Qt::FlatCap;
}
Qt::PenJoinStyle joinOf(_EVectorJoiningMode j) {
  return j == VectorJoiningMode_Round ? Qt::RoundJoin : j == VectorJoiningMode_Bevel ? Qt::BevelJoin : Qt::MiterJoin;
}

}  // namespace

void appendOp(QByteArray& out, std::uint32_t code, std::initializer_list<double> coords) {
  // Code and coordinates go out in the machine's own byte order, 4 bytes each: a line takes 12
  // bytes, a curve 28.
  out.append(reinterpret_cast<const char*>(&code), 4);
  for (const double c : coords) {
    const std::int32_t f = toFixed(c);
    out.append(reinterpret_cast<const char*>(&f), 4);
  }
}

QByteArray recordsOf(const QPainterPath& path) {
  QByteArray out;
  bool open = false;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      // A new subpath closes the one before it, and the last is closed after the loop; an empty
      // path gives no bytes.
      if (open) appendOp(out, kClose, {});
      appendOp(out, kMoveTo, {e.x, e.y});
      open = true;
    } else if (e.isLineTo()) {
      appendOp(out, kLineTo, {e.x, e.y});
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      // Qt keeps a cubic as three elements: e is the first control point, the next two are the
      // second control point and the end.
      const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
      appendOp(out, kCurveTo, {e.x, e.y, c2.x, c2.y, end.x, end.y});
      i += 2;
    }
  }
  if (open) appendOp(out, kClose, {});
  return out;
}

QPainterPath strokeArea(const QPainterPath& path, const PdfPen& pen, double widthPt) {
  QPainterPathStroker stroker;
  stroker.setWidth(widthPt > 0 ? widthPt : 0.01);  // a zero-width line is the thinnest line a device draws
  stroker.setCapStyle(capOf(pen.state.m_eVecLineCapStart));
  stroker.setJoinStyle(joinOf(pen.state.m_eVecJoiningMode));
  stroker.setMiterLimit(pen.state.m_dbMiterLimit);
  if (!pen.dashes.empty()) {
    QVector<qreal> dashes;
    for (const float d : pen.dashes) dashes.append(std::max<qreal>(d, 1e-3));
    if (dashes.size() % 2) dashes += dashes;  // an odd pattern repeats with its parts swapped
    stroker.setDashPattern(dashes);
    stroker.setDashOffset(pen.state.m_rlDashOffset);
  }
  QPainterPath area = stroker.createStroke(path);
  // The stroker's outline can overlap itself, and an odd-even fill would leave holes there.
  area.setFillRule(Qt::WindingFill);
  return area;
}

}  // namespace veyra::import::pdf
