// The graph editor's operations on graph 0: mirror, flip, smooth, the spline mode with its
// points, and copy and paste through the process's graph clipboard.
#include <algorithm>

#include "funclib/pixel_maths/curve_interpolation.h"
#include "graph_area.h"

namespace veyra::controls::graph {

namespace {

// One per process, shared by every editor on the UI thread: the normalised curve and spline
// points of the last copy.
struct GraphClipboard {
  // Empty until the first copy, which is how paste and the context menu know that there is nothing
  // to paste.
  std::vector<double> values;
  bool spline = false;
  // Stored as x / size and y / maximum. Point x = 5 of an 11-value curve becomes 0.4545 and lands
  // at 9.545 in a 21-value curve; recalcFromSpline cuts that to index 9.
  std::vector<QPointF> points;
};

GraphClipboard& clipboard() {
  static GraphClipboard c;
  return c;
}

}  // namespace

bool graphClipboardHoldsCurve() { return !clipboard().values.empty(); }

QPointF CGraphArea::pointPixel(const QPointF& p) const {
  // With L = 30, T = 5, H = 100, xs = 20 and ys = 10, point (3, 4) gives x = 60 + 30 = 90 and y =
  // 105 - int(40.5) = 65. y grows downwards on screen, hence the subtraction.
  return {double(int((p.x() + sx_) * layout_.xs) + layout_.L),
          double(layout_.T + layout_.H - int((p.y() - sy_) * layout_.ys + 0.5))};
}

int CGraphArea::indexAtPixel(int px) const {
  // The added half step rounds to the nearest index: with L = 30 and xs = 20, pixel 95 gives 75 /
  // 20 = 3.75, index 3, whose own pixel is 90. Pixels outside the graph end at the first or last
  // index.
  return std::clamp(int((layout_.xs * 0.5 + px - layout_.L) / layout_.xs), 0, curve_.size() - 1);
}

int CGraphArea::valueAtPixel(int py) const {
  // The inverse of pointPixel for heights: with T = 5, H = 100 and ys = 10, pixel 65 gives (100 -
  // 55) / 10 = 4.5, value 4.
  return std::clamp(int((layout_.H - (py - layout_.T - layout_.ys * 0.5)) / layout_.ys), 0, curve_.maximum());
}

void CGraphArea::recalcFromSpline() {
  const std::size_t n = spline_.points.size();
  if (n == 0) return;
  // Marks the change as not yet reported, so that release() fires the event when p_.sendAlways is
  // off.
  curve_.markPending();
  presetName_.clear();
  std::vector<unsigned short> pairs(2 * n);
  for (std::size_t j = 0; j < n; ++j) {
    pairs[2 * j] = static_cast<unsigned short>(int(spline_.points[j].x()));
    pairs[2 * j + 1] = static_cast<unsigned short>(int(spline_.points[j].y()));
  }
  const int N = curve_.size();
  std::vector<unsigned short> out(2 * std::size_t(N));
  // The first argument counts numbers, not points: three points are passed as 6. The output is
  // again x, y pairs, so the heights are at the odd positions.
  pixel_maths::CurveInterpolation(int(2 * n), pairs.data(), N, curve_.maximum(), out.data());
  std::vector<int> v(static_cast<std::size_t>(N));
  for (int i = 0; i < N; ++i) v[std::size_t(i)] = out[2 * std::size_t(i) + 1];
  curve_.setAll(std::move(v));
  curve_.clearPresetCleared();
  if (p_.sendAlways) {
    fireValueChanged();
    curve_.told();
  }
}

void CGraphArea::setSplinePoints(std::vector<QPointF> points, bool update) {
  const unsigned n = unsigned(points.size());
  // Raises a limit that is too low and leaves room for one more point: five points with a limit of
  // 4 make it 6.
  if (spline_.maxPoints < n) spline_.maxPoints = n + 1;
  if (n > 2) edited_ = false;
  spline_.points = std::move(points);
  spline_.selected = spline_.dragOut = -1;
  if (n > 1 && update) recalcFromSpline();
}

bool CGraphArea::addSplinePointAt(QPoint pt) {
  const GraphLayout& l = layout_;
  auto& pts = spline_.points;
  const int dx = pt.x() - l.L;
  if (pts.size() >= spline_.maxPoints || !l.usable() || dx < 0 || dx > l.W || pt.y() < l.T || pt.y() > l.B)
    return false;
  std::size_t g = 0;
  for (const QPointF& p : pts) {
    const int offset = int(l.xs * (sx_ + p.x()));
    // Points stay at least 6 pixels apart horizontally. g counts the points left of the click and
    // is the insert position that keeps the list sorted: offsets 0, 60 and 100 with a click at 80
    // give g = 2.
    if (std::abs(dx - offset) < 6) return false;
    if (offset < dx) ++g;
  }
  const int index = indexAtPixel(pt.x());
  int value = valueAtPixel(pt.y());
  if (index == 0 && value == 0) value = curve_.maximum() / curve_.size();
  pts.insert(pts.begin() + std::ptrdiff_t(g), QPointF(index, value));
  spline_.selected = int(g);
  return true;
}

bool CGraphArea::deleteSelectedSplinePoint() {
  auto& pts = spline_.points;
  // Two points are the minimum that stays.
  if (spline_.selected < 0 || std::size_t(spline_.selected) >= pts.size() || pts.size() < 3) return false;
  pts.erase(pts.begin() + spline_.selected);
  spline_.selected = spline_.dragOut = -1;
  recalcFromSpline();
  updateFieldValues();
  fireValueChanged();
  update();
  return true;
}

void CGraphArea::mirrorCurve() {
  if (spline_.mode) {
    // Outside spline mode buttonClicked toggles this flag to remember that the points still have
    // to be mirrored. In spline mode the points are mirrored right here, and this second toggle
    // cancels the one made by the button.
    spline_.mirrored = !spline_.mirrored;
    const int N = curve_.size();
    std::vector<QPointF> pts;
    // Mirroring reverses the x order, so the points are read from the back to stay sorted. With 11
    // values, x = 3 becomes 7.
    for (auto it = spline_.points.rbegin(); it != spline_.points.rend(); ++it)
      pts.emplace_back(N - int(it->x()) - 1, int(it->y()));
    spline_.points = std::move(pts);
    recalcFromSpline();
  } else {
    curve_.mirror();
  }
  if (curve_.presetCleared()) presetName_.clear();
  fireValueChanged();
  update();
  updateFieldValues();
}

void CGraphArea::flipCurve() {
  spline_.flipped = !spline_.flipped;
  if (spline_.mode) {
    for (QPointF& p : spline_.points) p.setY(curve_.maximum() - p.y());
    recalcFromSpline();
    // Toggled back because the points themselves have been flipped; the flag stays changed only
    // when the curve was flipped without its points.
    spline_.flipped = !spline_.flipped;
  } else {
    curve_.flip();
  }
  if (curve_.presetCleared()) presetName_.clear();
  fireValueChanged();
  update();
  updateFieldValues();
}

void CGraphArea::smoothCurve() {
  // Changes the model alone. The caller refreshes the fields, repaints and fires the event, which
  // mirrorCurve and flipCurve do themselves.
  curve_.smooth();
  if (curve_.presetCleared()) presetName_.clear();
}

// The points a switch into spline mode starts from.
void CGraphArea::resampleSplinePoints() {
  auto& pts = spline_.points;
  const std::vector<int>& v = curve_.values();
  if (edited_) {
    // Two points can't follow a curve that is no longer the plain diagonal, so they are dropped
    // and new ones are placed below.
    if (pts.size() == 2 && !curve_.isIdentity()) pts.clear();
    std::vector<QPointF> kept;
    for (const QPointF& p : pts) {
      const int x = std::clamp(int(p.x()), 0, curve_.size() - 1);
      kept.emplace_back(p.x(), v[std::size_t(x)]);
    }
    setSplinePoints(std::move(kept), true);
    edited_ = spline_.mirrored = spline_.flipped = false;
  }
  if (!pts.empty()) {
    if (spline_.mirrored) mirrorCurve();
    if (spline_.flipped) {
      for (QPointF& p : pts) p.setY(curve_.maximum() - p.y());
      recalcFromSpline();
      spline_.flipped = false;
    }
    return;
  }
  const int N = curve_.size(), M = curve_.maximum();
  if (curve_.isIdentity()) {
    // Either a mirror or a flip turns the rising diagonal into a falling one; both together cancel
    // out.
    const bool crossed = spline_.mirrored != spline_.flipped;
    computeCurrentLayout();
    const GraphLayout& l = layout_;
    if (!addSplinePointAt({l.L, crossed ? l.T : l.B}) || !addSplinePointAt({l.R, crossed ? l.B : l.T})) {
      // No room to place them by pixel: the same two corners by value.
      pts = {QPointF(0, crossed ? M : M / N), QPointF(N - 1, crossed ? M / N : M)};
    }
  } else {
    std::vector<QPointF> placed;
    for (int index : autoSetIndices(N, int(std::min<unsigned>(spline_.autoSet, 65535))))
      placed.emplace_back(index, v[std::size_t(index)]);
    setSplinePoints(std::move(placed), true);
  }
  spline_.mirrored = spline_.flipped = edited_ = false;
}

void CGraphArea::toggleSplineMode() {
  // Has to change before resampleSplinePoints runs, because the mirrorCurve call in there picks
  // points or curve by this flag.
  spline_.mode = !spline_.mode;
  spline_.buttonChecked = spline_.mode;
  put_EnableSmoothButton(!spline_.mode);
  modeChanged_.fire();
  if (spline_.mode) {
    setFieldsReadOnly(true);
    resampleSplinePoints();
  } else {
    restoreFieldInput();
  }
  recalcFromSpline();
  updateButtons();
  update();
}

void CGraphArea::copyCurve() {
  GraphClipboard& c = clipboard();
  c.values = curve_.normalised();
  c.spline = spline_.mode;
  c.points.clear();
  for (const QPointF& p : spline_.points) c.points.emplace_back(p.x() / curve_.size(), p.y() / curve_.maximum());
}

void CGraphArea::pasteCurve() {
  const GraphClipboard c = clipboard();
  if (c.values.empty()) return;
  curve_.paste(c.values);
  spline_.points.clear();
  if (c.spline)
    for (const QPointF& p : c.points) spline_.points.emplace_back(p.x() * curve_.size(), p.y() * curve_.maximum());
  spline_.selected = spline_.dragOut = -1;
  edited_ = !c.spline;
  if (spline_.mode != c.spline) toggleSplineMode();
  // Written once more after the mode switch, so the copied values are the last word when they come
  // from a curve without a spline.
  if (!c.spline) curve_.paste(c.values);
  if (curve_.presetCleared()) presetName_.clear();
  spline_.buttonChecked = spline_.mode;
  updateFieldValues();
  update();
  fireValueChanged();
}

}  // namespace veyra::controls::graph
