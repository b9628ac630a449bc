// The stroke area of a vector object's pen. The painter's stroker has one cap for all line
// ends and no triangle: the outline is stroked flat and each open end gets its cap as a shape.
#include <QLineF>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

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

// A dash cap as the line cap of the same shape.
_EVectorLineCap dashEndCap(_EVectorDashCap cap) {
  switch (cap) {
    case VectorDashCap_Square: return VectorLineCap_Square;
    case VectorDashCap_Round: return VectorLineCap_Round;
    case VectorDashCap_Triangle: return VectorLineCap_Triangle;
    default: return VectorLineCap_Flat;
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

DashRun dashRun(const QPolygonF& line, const std::vector<double>& pattern, double offset) {
  DashRun run;
  double period = 0;
  for (const double d : pattern) period += std::max(d, 0.0);
  double total = 0;
  for (qsizetype i = 1; i < line.size(); ++i) total += QLineF(line[i - 1], line[i]).length();
  if (!(period > 0) || total / period * static_cast<double>(pattern.size()) > kMostDashes) {
    run.solid = true;
    return run;
  }
  if (line.size() < 2) return run;
  // The phase: where in the pattern the line's start lies.
  std::size_t at = 0;
  double left = std::fmod(offset, period);
  if (left < 0) left += period;
  while (left >= std::max(pattern[at], 0.0)) {
    left -= std::max(pattern[at], 0.0);
    at = (at + 1) % pattern.size();
  }
  left = std::max(pattern[at], 0.0) - left;
  bool on = at % 2 == 0;
  run.startsInDash = on;
  if (on) run.dashes.push_back({{line[0]}, unit(line[1], line[0]), {}});
  for (qsizetype i = 1; i < line.size(); ++i) {
    const QPointF a = line[i - 1], b = line[i];
    const double length = QLineF(a, b).length();
    const QPointF forward = unit(a, b);
    double done = 0;
    // Every pattern element that ends on this segment switches between dash and gap; one
    // ending on a corner switches at the next segment's start, so that a dash ending with the
    // line ends in the line's cap.
    while (left < length - done) {
      done += left;
      const QPointF p = a + done * forward;
      if (on) {
        run.dashes.back().points << p;
        run.dashes.back().endOut = forward;
      } else {
        run.dashes.push_back({{p}, -forward, {}});
      }
      on = !on;
      at = (at + 1) % pattern.size();
      left = std::max(pattern[at], 0.0);
    }
    left -= length - done;
    if (on) {
      run.dashes.back().points << b;
      run.dashes.back().endOut = forward;
    }
  }
  run.endsInDash = on;
  return run;
}

namespace {

void addCap(StrokeArea& area, _EVectorLineCap cap, QPointF p, QPointF out, double r) {
  QPainterPath shape = capShape(cap, p, out, r);
  if (!shape.isEmpty()) area.push_back(std::move(shape));
}

// The flat stroke of one straight segment: the rectangle of half the width around it, what
// the stroker makes of it at many times the cost (lines are most of a design's objects).
std::optional<QPainterPath> segmentStroke(const QPainterPath& path, double width) {
  if (path.elementCount() != 2 || !path.elementAt(0).isMoveTo() || !path.elementAt(1).isLineTo()) return std::nullopt;
  const QPointF a = path.elementAt(0), b = path.elementAt(1);
  if (a == b) return std::nullopt;
  const QPointF d = unit(a, b) * (width / 2);
  const QPointF n(-d.y(), d.x());
  QPainterPath stroke;
  stroke.addPolygon(QPolygonF{{a + n, b + n, b - n, a - n, a + n}});
  stroke.setFillRule(Qt::WindingFill);
  return stroke;
}

// The outline stroked with the pen's width, joins and miter limit, its ends flat.
QPainterPath flatStroke(const QPainterPath& path, const GraphicState& pen, double width) {
  if (std::optional<QPainterPath> segment = segmentStroke(path, width)) return *std::move(segment);
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setJoinStyle(joinStyle(pen.joining));
  // Both count the limit as the miter's length over the pen's width.
  stroker.setMiterLimit(pen.miterLimit);
  stroker.setCapStyle(Qt::FlatCap);
  QPainterPath stroke = stroker.createStroke(path);
  stroke.setFillRule(Qt::WindingFill);
  return stroke;
}

// The dashes of every subpath, each dash end with the dash cap; a line's own start and end
// keep the line's caps, and only where a dash lies on them.
StrokeArea dashedArea(const QPainterPath& path, const GraphicState& pen, double width) {
  std::vector<double> pattern;
  for (const float d : pen.dashes) pattern.push_back(static_cast<double>(d) * width);
  // An odd pattern repeats once to pair every dash with a gap; the dash cap then stays flat.
  const bool odd = pattern.size() % 2 != 0;
  if (odd) pattern.insert(pattern.end(), pattern.begin(), pattern.end());
  const _EVectorLineCap dashCap = odd ? VectorLineCap_Flat : dashEndCap(pen.dashCap);
  const double r = width / 2;
  QPainterPath centre;
  StrokeArea caps;
  for (const QPolygonF& sub : path.toSubpathPolygons()) {
    const bool closed = sub.size() > 2 && sub.isClosed();
    const DashRun run = dashRun(sub, pattern, static_cast<double>(pen.dashOffset) * width);
    if (run.solid) return StrokeArea{};
    for (std::size_t i = 0; i < run.dashes.size(); ++i) {
      const Dash& d = run.dashes[i];
      centre.addPolygon(d.points);
      const bool lineStart = !closed && i == 0 && run.startsInDash;
      const bool lineEnd = !closed && i + 1 == run.dashes.size() && run.endsInDash;
      addCap(caps, lineStart ? pen.startCap : dashCap, d.points.first(), d.startOut, r);
      addCap(caps, lineEnd ? pen.endCap : dashCap, d.points.last(), d.endOut, r);
    }
  }
  StrokeArea area{flatStroke(centre, pen, width)};
  for (QPainterPath& c : caps) area.push_back(std::move(c));
  return area;
}

}  // namespace

StrokeArea strokeArea(const QPainterPath& path, const GraphicState& pen, double width, bool withDashes) {
  // A pattern the line cannot be cut by is drawn solid.
  if (withDashes && !pen.dashes.empty()) {
    StrokeArea dashed = dashedArea(path, pen, width);
    if (!dashed.empty()) return dashed;
  }
  StrokeArea area{flatStroke(path, pen, width)};
  if (pen.startCap == VectorLineCap_Flat && pen.endCap == VectorLineCap_Flat) return area;  // no cap shapes
  const double r = width / 2;
  for (const QPolygonF& sub : path.toSubpathPolygons()) {
    if (sub.size() < 2 || sub.isClosed()) continue;
    addCap(area, pen.startCap, sub.first(), unit(sub[1], sub.first()), r);
    addCap(area, pen.endCap, sub.last(), unit(sub[sub.size() - 2], sub.last()), r);
  }
  return area;
}

QRectF boundsOf(const StrokeArea& area) {
  QRectF r;
  for (const QPainterPath& p : area) r = r.united(p.boundingRect());
  return r;
}

}  // namespace veyra::vector
