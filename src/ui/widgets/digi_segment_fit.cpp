/*
 * Fits the two control points of a cubic to a run of points by trial. FitBezierRun() changes one
 * control coordinate at a time and keeps a change only if BezierRunError() falls; that error sums
 * nearest2(), the squared distance from one point to the curve.
 */
#include "digi_segment_fit_p.h"

#include <algorithm>
#include <cmath>

namespace veyra::widgets {

namespace {

struct Curve {
  QPointF p0, c1, c2, p3;

  // t from -1 to 1.
  QPointF at(double t) const {
    const double s = (t + 1) / 2, r = 1 - s;
    return r * r * r * p0 + 3 * r * r * s * c1 + 3 * r * s * s * c2 + s * s * s * p3;
  }
  QPointF derivative(double t) const {
    const double s = (t + 1) / 2, r = 1 - s;
    // Halved because s runs at half the speed of t.
    return (3 * r * r * (c1 - p0) + 6 * r * s * (c2 - c1) + 3 * s * s * (p3 - c2)) / 2;
  }
  double distance2(double t, const QPointF& q) const {
    const QPointF d = at(t) - q;
    return QPointF::dotProduct(d, d);
  }
  double slope(double t, const QPointF& q) const { return 2 * QPointF::dotProduct(at(t) - q, derivative(t)); }
};

// The squared distance of q to the curve: the best of a coarse walk, refined by secant steps
// on the slope of the squared distance.
double nearest2(const Curve& curve, const QPointF& q, int points) {
  const double step = 1.0 / points;
  double best = -1, bestD = curve.distance2(-1, q);
  // The limit of 1.01 lets the walk reach the end of the curve despite rounding in the summed
  // steps; min() keeps t itself within 1.
  for (double t = -1 + step; t <= 1.01; t += step) {
    const double d = curve.distance2(std::min(t, 1.0), q);
    if (d < bestD) {
      best = std::min(t, 1.0);
      bestD = d;
    }
  }
  if (bestD == 0) return 0;
  // If the best sample is the end, t1 equals t0, the slopes match and the loop stops before it can
  // divide by zero.
  double t0 = best, t1 = std::clamp(best + step, -1.0, 1.0);
  double f0 = curve.slope(t0, q);
  for (int i = 0; i < 64; ++i) {
    const double f1 = curve.slope(t1, q);
    if (f1 == 0 || f1 == f0 || curve.distance2(t1, q) == 0) break;
    const double t2 = std::clamp(t1 - f1 * (t1 - t0) / (f1 - f0), -1.0, 1.0);
    t0 = t1, f0 = f1;
    const bool settled = std::abs(t2 - t1) < 0.001;
    t1 = t2;
    if (settled) break;
  }
  // The secant steps can settle at a worse place, so the coarse result stays as an upper bound.
  return std::min(bestD, curve.distance2(t1, q));
}

}  // namespace

double BezierRunError(const QPointF& start, const BezierControls& controls, const QPointF& end,
                      const std::vector<QPointF>& run) {
  const Curve curve{start, controls.first, controls.second, end};
  double sum = 0;
  for (const QPointF& q : run) sum += nearest2(curve, q, int(run.size()) + 2);
  return sum;
}

BezierControls FitBezierRun(const QPointF& before, const std::vector<QPointF>& run, const QPointF& after) {
  if (run.empty()) return {before, after};
  // The first guess reflects each end point through the nearest run point: from 0 past a point at
  // 4, the control starts at 8.
  BezierControls c{2 * run.front() - before, 2 * run.back() - after};
  double error = BezierRunError(before, c, after, run);
  struct Coordinate {
    qreal* value;
    qreal reference;
  };
  // The pointers lead into c, so each trial value is seen by the next BezierRunError() call.
  const Coordinate coordinates[] = {{&c.first.rx(), before.x()},
                                    {&c.first.ry(), before.y()},
                                    {&c.second.rx(), after.x()},
                                    {&c.second.ry(), after.y()}};
  for (int pass = 0; pass < 2; ++pass) {
    for (const Coordinate& k : coordinates) {
      // A value of 8 with reference 0 is first tried at 12. If that is worse, it goes back to 8
      // and t becomes -1/6, which tries about 6.67. After four failures t is below 0.01 and the
      // search ends; a success keeps t for another step the same way.
      double t = 0.5;
      for (int i = 0; i < 256 && std::abs(t) >= 0.01; ++i) {
        const double old = *k.value;
        *k.value += t * (old - k.reference);
        const double moved = BezierRunError(before, c, after, run);
        if (moved == error) break;
        if (moved > error) {
          *k.value = old;
          t *= -1.0 / 3.0;
        } else {
          error = moved;
        }
      }
    }
  }
  return c;
}

}  // namespace veyra::widgets
