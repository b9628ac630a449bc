// The least-squares Bezier fit: each run of points gets one cubic through its end points with
// the handles along the given tangents; the lengths of the handles are the least-squares
// solution over chord-length parameters, refined by Newton steps when the fit is near. A run
// that stays too far splits at its worst point, the tangent there continuing smoothly. Runs wait
// on a stack instead of recursing, so a long stroke cannot exhaust the call stack.
#include "bezier_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace veyra::vector_tools {

namespace {

using Cubic = std::array<QPointF, 4>;
constexpr int kNewtonRounds = 4;

double dotOf(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
double lengthOf(QPointF v) { return std::hypot(v.x(), v.y()); }

QPointF unitOr(QPointF v, QPointF fallback) {
  const double l = lengthOf(v);
  return l > 0 ? v / l : fallback;
}

QPointF pointOn(const Cubic& c, double t) {
  const double s = 1 - t;
  return s * s * s * c[0] + 3 * s * s * t * c[1] + 3 * s * t * t * c[2] + t * t * t * c[3];
}

QPointF firstDerivative(const Cubic& c, double t) {
  const double s = 1 - t;
  return 3 * s * s * (c[1] - c[0]) + 6 * s * t * (c[2] - c[1]) + 3 * t * t * (c[3] - c[2]);
}

QPointF secondDerivative(const Cubic& c, double t) {
  return 6 * (1 - t) * (c[2] - 2 * c[1] + c[0]) + 6 * t * (c[3] - 2 * c[2] + c[1]);
}

struct Run {
  size_t first, last;
  QPointF startTangent, endTangent;  // unit vectors pointing into the run
};

class Fitter {
 public:
  Fitter(const std::vector<QPointF>& d, double tolerance) : d_(d), limit_(tolerance * tolerance) {}

  void fit(QPainterPath& path) {
    std::vector<Run> runs{
        {0, d_.size() - 1, unitOr(d_[1] - d_[0], {1, 0}), unitOr(d_[d_.size() - 2] - d_.back(), {-1, 0})}};
    path.moveTo(d_.front());
    while (!runs.empty()) {
      const Run run = runs.back();
      runs.pop_back();
      size_t split = 0;
      if (const std::optional<Cubic> c = fitRun(run, split)) {
        path.cubicTo((*c)[1], (*c)[2], (*c)[3]);
        continue;
      }
      // The tangent at the split follows the neighbours; a turn back onto the same point takes
      // the incoming direction.
      const QPointF centre = unitOr(d_[split - 1] - d_[split + 1], unitOr(d_[split - 1] - d_[split], {1, 0}));
      runs.push_back({split, run.last, -centre, run.endTangent});
      runs.push_back({run.first, split, run.startTangent, centre});
    }
  }

 private:
  // The run's cubic when it keeps within the tolerance; else nothing, and its worst point.
  std::optional<Cubic> fitRun(const Run& run, size_t& split) const {
    if (run.last - run.first == 1) return straight(run);
    std::vector<double> u = chordParameters(run);
    Cubic c = leastSquares(run, u);
    double worst = largestError(run, c, u, split);
    if (worst < limit_) return c;
    if (worst < 4 * limit_) {
      for (int i = 0; i < kNewtonRounds; ++i) {
        newtonStep(run, c, u);
        c = leastSquares(run, u);
        worst = largestError(run, c, u, split);
        if (worst < limit_) return c;
      }
    }
    return std::nullopt;
  }

  // Handles a third of the chord long along the tangents.
  Cubic straight(const Run& run) const {
    const QPointF a = d_[run.first], b = d_[run.last];
    const double third = lengthOf(b - a) / 3;
    return {a, a + third * run.startTangent, b + third * run.endTangent, b};
  }

  std::vector<double> chordParameters(const Run& run) const {
    std::vector<double> u(run.last - run.first + 1, 0.0);
    for (size_t i = 1; i < u.size(); ++i) u[i] = u[i - 1] + lengthOf(d_[run.first + i] - d_[run.first + i - 1]);
    for (double& v : u) v /= u.back();
    return u;
  }

  Cubic leastSquares(const Run& run, const std::vector<double>& u) const {
    const QPointF a = d_[run.first], b = d_[run.last];
    double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
    for (size_t i = 0; i < u.size(); ++i) {
      const double t = u[i], s = 1 - t;
      const QPointF h0 = run.startTangent * (3 * s * s * t), h1 = run.endTangent * (3 * s * t * t);
      c00 += dotOf(h0, h0), c01 += dotOf(h0, h1), c11 += dotOf(h1, h1);
      const QPointF rest = d_[run.first + i] - (a * (s * s * s + 3 * s * s * t) + b * (3 * s * t * t + t * t * t));
      x0 += dotOf(h0, rest), x1 += dotOf(h1, rest);
    }
    const double det = c00 * c11 - c01 * c01;
    // Parallel tangents over a straight run leave the system singular: the straight handles fit.
    if (!(std::abs(det) > 1e-12 * c00 * c11)) return straight(run);
    const double alphaStart = (x0 * c11 - x1 * c01) / det, alphaEnd = (c00 * x1 - c01 * x0) / det;
    const double least = 1e-6 * lengthOf(b - a);
    if (!(alphaStart > least && alphaEnd > least)) return straight(run);
    return {a, a + alphaStart * run.startTangent, b + alphaEnd * run.endTangent, b};
  }

  // The largest squared distance of an inner point from its place on the cubic.
  double largestError(const Run& run, const Cubic& c, const std::vector<double>& u, size_t& split) const {
    double worst = 0;
    split = (run.first + run.last) / 2;
    for (size_t i = 1; i + 1 < u.size(); ++i) {
      const QPointF off = pointOn(c, u[i]) - d_[run.first + i];
      const double e = dotOf(off, off);
      if (e >= worst) worst = e, split = run.first + i;
    }
    return worst;
  }

  // Each parameter moves to where the cubic comes nearest its point.
  void newtonStep(const Run& run, const Cubic& c, std::vector<double>& u) const {
    for (size_t i = 1; i + 1 < u.size(); ++i) {
      const QPointF off = pointOn(c, u[i]) - d_[run.first + i];
      const QPointF d1 = firstDerivative(c, u[i]), d2 = secondDerivative(c, u[i]);
      const double slope = dotOf(d1, d1) + dotOf(off, d2);
      if (slope != 0 && std::isfinite(slope)) u[i] = std::clamp(u[i] - dotOf(off, d1) / slope, 0.0, 1.0);
    }
  }

  const std::vector<QPointF>& d_;
  double limit_;
};

}  // namespace

void GetBezierCurve(const std::vector<QPointF>& points, double tolerance, QPainterPath& path) {
  std::vector<QPointF> distinct;
  distinct.reserve(points.size());
  for (const QPointF& p : points)
    if (std::isfinite(p.x()) && std::isfinite(p.y()) && (distinct.empty() || distinct.back() != p))
      distinct.push_back(p);
  if (distinct.size() < 2) return;
  Fitter(distinct, tolerance).fit(path);
}

}  // namespace veyra::vector_tools
