#pragma once
// Point editing that the object handler and the vector object handler share: the anchors and
// control points of an outline path, the nearest of them to the pointer, the coupling of a
// dragged Bézier control point with the opposite one of its anchor, the deletion of anchors
// that keeps a kind's least number of points, and the markers of the points.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/input/affine_matrix.h"

class QPainter;

namespace veyra::input {

enum class PathPointKind { Anchor, FirstControl, SecondControl };

// One element of an outline path; the list holds every element at its path index.
struct PathPoint {
  PathPointKind kind;
  // An anchor's index as a selection holds it (its path index, or its ordinal among the
  // anchors); -1 for control points and for the repeat of the first point that closes a figure.
  int key;
  QPointF at;
};

// A run of cubic points counted modulo 3: count 0 is an anchor, 1 a first control point (of the
// anchor before it), 2 a second one (of the anchor after it). byPathIndex keys the anchors by
// path index (Bézier curves), else by ordinal. A closing subpath repeats its start point as an
// element of its own (the figure's close flag of other graphics libraries): a last anchor on the
// first point is no anchor to select.
std::vector<PathPoint> pathPoints(const QPainterPath& path, bool byPathIndex);

// The selection keys of every anchor, in order.
std::vector<int> anchorKeys(const std::vector<PathPoint>& points);

struct NearestPoint {
  int anchor = -1;     // key of the nearest anchor
  int picked = -1;     // it, when within reach
  int control = -1;    // path index of the control point within reach, when one is
  bool first = false;  // that control point is a first one
};

// The nearest anchor, picked when its squared distance is at most radius2 and limit; control
// points (withControls only) likewise and no farther than the nearest anchor, the nearer of the
// two kinds winning and the first on a tie. Equal distances keep the earlier point.
NearestPoint nearestPoint(const std::vector<PathPoint>& points, QPointF p, double radius2, double limit,
                          bool withControls);

// A click on the outline or a point, picking the anchor key picked (-1: none): without shift
// an unselected anchor becomes the only one selected and a click on nothing empties the
// selection; shift adds or removes the anchor, keeping the selection ascending. Answers
// whether the control point found with it no longer counts; removed tells a shift-click that
// took the anchor out.
bool clickSelection(std::vector<int>& selection, int picked, bool shift, bool* removed);

// The squared pick radius in square millimetres at a zoom and resolution.
inline double pickRadius(double zoomX, double resX) { return 6 / (zoomX * resX); }

// Control point l of a list of Bézier points (anchor, control, control, anchor, ...) moves to q.
// A first control point belongs to anchor l - 1 and faces l - 2, a second one to anchor l + 1
// facing l + 2. The opposite point: with shift and alt the mirror of l's old distance, with
// shift alone unchanged, with alt alone on the line through q and the anchor at its own
// distance, with neither turned by the angle l turned.
void coupleControl(double& ox, double& oy, double ax, double ay, double oldX, double oldY, double qx, double qy,
                   bool shift, bool alt);

template <class P>
void dragControl(std::vector<P>& points, int l, bool first, P q, bool shift, bool alt) {
  const int n = int(points.size());
  if (l < 0 || l >= n) return;
  const int anchor = first ? l - 1 : l + 1, opposite = first ? l - 2 : l + 2;
  if (anchor >= 0 && anchor < n && opposite >= 0 && opposite < n) {
    double ox = points[std::size_t(opposite)].x, oy = points[std::size_t(opposite)].y;
    const P& a = points[std::size_t(anchor)];
    coupleControl(ox, oy, a.x, a.y, points[std::size_t(l)].x, points[std::size_t(l)].y, q.x, q.y, shift, alt);
    points[std::size_t(opposite)].x = decltype(q.x)(ox);
    points[std::size_t(opposite)].y = decltype(q.y)(oy);
  }
  points[std::size_t(l)] = q;
}

enum class Deletion { Done, TooFew, BadIndex };

// Deletes the anchors at the indices from the highest down, refusing before any removal that
// would start from fewer than minimum points. A Bézier anchor takes its control points with it,
// and at either end of the curve the control point left over. Spline figure points follow the
// indices. Unless Done, nothing is changed.
template <class P>
Deletion deleteAnchors(std::vector<P>& points, std::vector<int> indices, std::size_t minimum, bool bezier,
                       std::vector<unsigned int>* figurePoints = nullptr) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  if (indices.empty()) return Deletion::Done;
  if (indices.front() < 0 || std::size_t(indices.back()) >= points.size()) return Deletion::BadIndex;
  std::vector<P> copy = points;
  std::vector<unsigned int> figures = figurePoints ? *figurePoints : std::vector<unsigned int>();
  bool lastGone = false, firstGone = false;
  const auto erase = [&copy](std::size_t i) { copy.erase(copy.begin() + std::ptrdiff_t(i)); };
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    const auto i = std::size_t(*it);
    if (copy.size() < minimum) return Deletion::TooFew;
    if (i >= copy.size()) return Deletion::BadIndex;  // anchors closer than their control points
    if (!bezier) {
      erase(i);
      std::vector<unsigned int> kept;
      for (unsigned int f : figures)
        if (f != i) kept.push_back(f > i ? f - 1 : f);
      figures = std::move(kept);
      continue;
    }
    if (i + 1 < copy.size())
      erase(i + 1);
    else
      lastGone = true;
    erase(i);
    if (i >= 2)
      erase(i - 1);
    else
      firstGone = true;
  }
  if (lastGone && !copy.empty()) copy.pop_back();
  if (firstGone && !copy.empty()) erase(0);
  points = std::move(copy);
  if (figurePoints) *figurePoints = std::move(figures);
  return Deletion::Done;
}

// Information 49, that no more points can be removed, through the published text manager.
void tellNoMorePoints();

// The points of a path already in device pixels: an anchor that marked() holds as a filled
// circle of 8 pixels, with controls the lines to its control points and their squares of 6; any
// other anchor as a ring of 6. colorref is the outline colour.
void drawPointMarkers(QPainter& p, const std::vector<PathPoint>& shown, const std::function<bool(int)>& marked,
                      bool controls, unsigned int colorref);

}  // namespace veyra::input
