/*
 * Flattens an outline path into a list of typed points and runs hit testing and marker drawing on
 * that list. List positions equal path element indices, so a control point is named by its
 * position and an anchor's neighbours are found by counting from it. Anchors carry a separate key,
 * and selections hold these keys in ascending order. Nothing is kept between calls: selection and
 * coordinates belong to the caller and are changed through references.
 */
#include "app/input/object_handler_curve.h"

#include <QPainter>
#include <limits>

#include "app/input/outline_pen.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/small_maths.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::input {
namespace {

// The root is never taken, so the limits compared with this must be squared distances too.
double squared(QPointF a, QPointF b) {
  const double dx = a.x() - b.x(), dy = a.y() - b.y();
  return dx * dx + dy * dy;
}

}  // namespace

std::vector<PathPoint> pathPoints(const QPainterPath& path, bool byPathIndex) {
  std::vector<PathPoint> out;
  const int n = path.elementCount();
  out.reserve(std::size_t(std::max(n, 0)));
  int m = 0, ordinal = 0;
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    const bool cubic = e.type == QPainterPath::CurveToElement || e.type == QPainterPath::CurveToDataElement;
    // A move followed by two cubics counts 0, 1, 2, 0, 1, 2, 0: the anchors sit at indices 0, 3
    // and 6, with ordinals 0, 1 and 2. A move or line element restarts the count.
    m = cubic ? (m + 1) % 3 : 0;
    const PathPointKind kind =
        m == 0 ? PathPointKind::Anchor : (m == 1 ? PathPointKind::FirstControl : PathPointKind::SecondControl);
    out.push_back({kind, -1, QPointF(e.x, e.y)});
  }
  for (int i = 0; i < n; ++i) {
    if (out[std::size_t(i)].kind != PathPointKind::Anchor) continue;
    // The repeat keeps kind Anchor with key -1, so code looking for selectable anchors must test
    // the key as well. A path of one point keeps its key.
    const bool closingRepeat = i == n - 1 && i > 0 && out[std::size_t(i)].at == out[0].at;
    if (!closingRepeat) out[std::size_t(i)].key = byPathIndex ? i : ordinal++;
  }
  return out;
}

std::vector<int> anchorKeys(const std::vector<PathPoint>& points) {
  std::vector<int> keys;
  for (const PathPoint& q : points)
    if (q.key >= 0) keys.push_back(q.key);
  return keys;
}

NearestPoint nearestPoint(const std::vector<PathPoint>& points, QPointF p, double radius2, double limit,
                          bool withControls) {
  constexpr double kFar = std::numeric_limits<double>::max();
  // Without a keyed anchor dA stays at the largest double, so the later test against it rejects no
  // control point.
  double dA = kFar, d1 = kFar, d2 = kFar;
  int first = -1, second = -1;
  NearestPoint found;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PathPoint& q = points[i];
    const double d = squared(q.at, p);
    if (q.kind == PathPointKind::Anchor) {
      if (q.key >= 0 && d < dA) dA = d, found.anchor = q.key;
    } else if (q.kind == PathPointKind::FirstControl) {
      if (d < d1) d1 = d, first = int(i);
    } else if (d < d2) {
      d2 = d, second = int(i);
    }
  }
  if (found.anchor >= 0 && dA <= radius2 && dA <= limit) found.picked = found.anchor;
  if (!withControls) return found;
  // A control point lying exactly on its anchor passes, so picked and control can both be set.
  const bool firstOk = first >= 0 && d1 <= radius2 && d1 <= dA && d1 <= limit;
  const bool secondOk = second >= 0 && d2 <= radius2 && d2 <= dA && d2 <= limit;
  if (firstOk && (!secondOk || d1 <= d2)) {
    found.control = first;
    found.first = true;
  } else if (secondOk) {
    found.control = second;
  }
  return found;
}

bool clickSelection(std::vector<int>& selection, int picked, bool shift, bool* removed) {
  *removed = false;
  if (picked < 0) {
    if (!shift) selection.clear();
    return false;
  }
  const auto at = std::find(selection.begin(), selection.end(), picked);
  const bool selected = at != selection.end();
  if (!shift) {
    if (!selected) selection.assign(1, picked);
    // A plain click on an anchor already selected leaves a multiple selection whole.
    return selected;
  }
  if (selected) {
    selection.erase(at);
    *removed = true;
  } else {
    // The binary search relies on ascending order: adding 3 to {2, 5} gives {2, 3, 5}.
    selection.insert(std::upper_bound(selection.begin(), selection.end(), picked), picked);
  }
  return true;
}

void coupleControl(double& ox, double& oy, double ax, double ay, double oldX, double oldY, double qx, double qy,
                   bool shift, bool alt) {
  if (shift && !alt) return;
  // Measured from q towards the anchor, so the same angle laid off from the anchor lands on the
  // side facing q.
  const double a = pixel_maths::GetAngle(qx, qy, ax, ay);
  double length = pixel_maths::GetLength(ax, ay, ox, oy), angle = a;
  if (shift) {
    length = pixel_maths::GetLength(ax, ay, oldX, oldY);
  } else if (!alt) {
    // Keeps the bend at the anchor. With the anchor at (0, 0), moving (-1, 0) to (0, -1) gives 90
    // - 0 + 90 = 180, which takes an opposite point from (0, 1) to (-1, 0).
    angle = a - pixel_maths::GetAngle(oldX, oldY, ax, ay) + pixel_maths::GetAngle(ax, ay, ox, oy);
  }
  double dx = 0, dy = 0;
  pixel_maths::GetPosition(length, angle, &dx, &dy);
  ox = ax + dx;
  oy = ay + dy;
}

void tellNoMorePoints() {
  constexpr int kNoMorePoints = 49;
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (texts) VEYRA_CHECK(texts->SetInfoDialog(kNoMorePoints), texts.Get());
}

void drawPointMarkers(QPainter& p, const std::vector<PathPoint>& shown, const std::function<bool(int)>& marked,
                      bool controls, unsigned int colorref) {
  const QColor colour = controls::qcolor(colorref & 0xFFFFFFu);
  const QPen pen = solidPen(colorref);
  const auto n = std::ptrdiff_t(shown.size());
  const auto at = [&](std::ptrdiff_t i) { return shown[std::size_t(i)].at; };
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const PathPoint& q = shown[std::size_t(i)];
    if (q.kind != PathPointKind::Anchor || q.key < 0) continue;
    const double x = q.at.x(), y = q.at.y();
    if (!marked(q.key)) {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(x - 3, y - 3, 6, 6));
      continue;
    }
    if (controls) {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // For i = 3 of 7 points the pairs are 0-1, 3-2, 3-4 and 6-5, so the neighbouring anchors'
      // facing control points show too. At the ends, pairs outside the list are skipped, which
      // needs signed indices.
      const std::ptrdiff_t pairs[4][2] = {{i - 3, i - 2}, {i, i - 1}, {i, i + 1}, {i + 3, i + 2}};
      for (const auto& pair : pairs) {
        if (pair[0] < 0 || pair[0] >= n || pair[1] < 0 || pair[1] >= n) continue;
        const QPointF c = at(pair[1]);
        p.drawLine(at(pair[0]), c);
        p.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
      }
    }
    // Drawn after the lines so that the disc covers their ends at this anchor.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(x - 4, y - 4, 8, 8));
  }
}

}  // namespace veyra::input
