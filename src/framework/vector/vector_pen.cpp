// The stroke area of a vector object's pen. The painter's stroker has one cap for all line
// ends and no triangle: the outline is stroked flat and each open end gets its cap as a shape.
#include <QLineF>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <cmath>

#include "vector_pen_p.h"

namespace veyra::vector {

namespace {

Qt::PenJoinStyle joinStyle(_EVectorJoiningMode mode) {
  switch (mode) {
    case VectorJoiningMode_Bevel: return Qt::BevelJoin;
    case VectorJoiningMode_Round: return Qt::RoundJoin;
    // A miter longer than the limit becomes a bevel.
    default: return Qt::SvgMiterJoin;
  }
}

Qt::PenCapStyle dashCapStyle(_EVectorDashCap cap) {
  switch (cap) {
    case VectorDashCap_Square: return Qt::SquareCap;
    case VectorDashCap_Round: return Qt::RoundCap;
    default: return Qt::FlatCap;
  }
}

// The cap at end point p of a line arriving from direction d (unit), half width r.
QPainterPath capShape(_EVectorLineCap cap, QPointF p, QPointF d, double r) {
  QPainterPath s;
  const QPointF n(-d.y(), d.x());
  switch (cap) {
    case VectorLineCap_Square:
      s.addPolygon(QPolygonF{{p + r * n, p + r * n + r * d, p - r * n + r * d, p - r * n}});
      break;
    case VectorLineCap_Round: s.addEllipse(p, r, r); break;
    case VectorLineCap_Triangle: s.addPolygon(QPolygonF{{p + r * n, p + r * d, p - r * n}}); break;
    default: return s;
  }
  s.closeSubpath();
  return s;
}

QPointF unit(QPointF from, QPointF to) {
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  return len > 0 ? d / len : QPointF(1, 0);
}

}  // namespace

StrokeArea strokeArea(const QPainterPath& path, const GraphicState& pen, double width, bool withDashes) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setJoinStyle(joinStyle(pen.joining));
  // Both count the limit as the miter's length over the pen's width.
  stroker.setMiterLimit(pen.miterLimit);
  stroker.setCapStyle(Qt::FlatCap);
  const bool dashed = withDashes && !pen.dashes.empty();
  if (dashed) {
    QList<qreal> pattern(pen.dashes.begin(), pen.dashes.end());
    // An odd pattern repeats once to pair every dash with a gap; the dash cap then stays flat.
    if (pattern.size() % 2 != 0)
      pattern += pattern;
    else
      stroker.setCapStyle(dashCapStyle(pen.dashCap));
    stroker.setDashPattern(pattern);
    if (pen.dashOffset != 0.0f) stroker.setDashOffset(pen.dashOffset);
  }
  StrokeArea area{stroker.createStroke(path)};
  area.front().setFillRule(Qt::WindingFill);
  const double r = width / 2;
  for (const QPolygonF& sub : path.toSubpathPolygons()) {
    if (sub.size() < 2 || sub.isClosed()) continue;
    const QPointF first = sub.first(), last = sub.last();
    for (QPainterPath cap : {capShape(pen.startCap, first, unit(sub[1], first), r),
                             capShape(pen.endCap, last, unit(sub[sub.size() - 2], last), r)})
      if (!cap.isEmpty()) area.push_back(cap);
  }
  return area;
}

QRectF boundsOf(const StrokeArea& area) {
  QRectF r;
  for (const QPainterPath& p : area) r = r.united(p.boundingRect());
  return r;
}

}  // namespace veyra::vector
