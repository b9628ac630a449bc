// The Bezier fit against what can be worked out by hand: the straight handles of a chord, a
// straight run, a quarter circle's known cubic, and on a wave the tolerance kept by every point
// with fewer segments as it grows. Repeated and non-finite points are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plugins/edit/vector_tools/shapes/bezier_fit.h"

namespace veyra::vector_tools {
namespace {

QPainterPath fitted(const std::vector<QPointF>& points, double tolerance) {
  QPainterPath path;
  GetBezierCurve(points, tolerance, path);
  return path;
}

std::vector<QPointF> elements(const QPainterPath& path) {
  std::vector<QPointF> out;
  for (int i = 0; i < path.elementCount(); ++i) out.emplace_back(path.elementAt(i));
  return out;
}

bool near(QPointF a, QPointF b, double eps = 1e-9) { return QLineF(a, b).length() <= eps; }

QPointF cubicAt(const std::vector<QPointF>& e, size_t s, double t) {
  const double u = 1 - t;
  return u * u * u * e[s] + 3 * u * u * t * e[s + 1] + 3 * u * t * t * e[s + 2] + t * t * t * e[s + 3];
}

// The nearest distance from p to the chain: sampled on every segment, then finely around the
// nearest sample.
double distanceToCurve(const QPainterPath& path, QPointF p) {
  constexpr int kSteps = 400;
  double best = std::numeric_limits<double>::max();
  const std::vector<QPointF> e = elements(path);
  for (size_t s = 0; s + 3 < e.size(); s += 3) {
    int nearest = 0;
    double segmentBest = std::numeric_limits<double>::max();
    for (int k = 0; k <= kSteps; ++k)
      if (const double d = QLineF(cubicAt(e, s, double(k) / kSteps), p).length(); d < segmentBest)
        segmentBest = d, nearest = k;
    best = std::min(best, segmentBest);
    for (int k = -kSteps; k <= kSteps; ++k) {
      const double t = std::clamp((nearest + double(k) / kSteps) / kSteps, 0.0, 1.0);
      best = std::min(best, QLineF(cubicAt(e, s, t), p).length());
    }
  }
  return best;
}

std::vector<QPointF> wave(int n) {
  std::vector<QPointF> points;
  for (int i = 0; i < n; ++i) points.emplace_back(i * 1.0, 8 * std::sin(i * 0.25));
  return points;
}

TEST(BezierFit, FewerThanTwoDistinctPointsAppendNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<QPointF>> cases{
      {}, {{1, 2}}, {{1, 2}, {1, 2}, {1, 2}, {1, 2}}, {{1, 2}, {nan, 0}, {1, 2}, {0, nan}}};
  for (const auto& points : cases) EXPECT_EQ(fitted(points, 1).elementCount(), 0) << points.size();
}

TEST(BezierFit, TwoPointsAndAStraightRunGiveOneSegmentWithHandlesOnTheLine) {
  const std::vector<QPointF> two = elements(fitted({{0, 0}, {9, 3}}, 0.5));
  ASSERT_EQ(two.size(), 4u);
  EXPECT_TRUE(near(two[1], {3, 1})) << "a third of the chord from each end";
  EXPECT_TRUE(near(two[2], {6, 2}));
  // Unevenly spaced points on one line: one segment, both handles on it between the ends.
  const std::vector<QPointF> run{{0, 0}, {0.5, 0.25}, {3, 1.5}, {3.2, 1.6}, {7, 3.5}, {10, 5}};
  for (const double tolerance : {0.001, 1.0}) {
    const std::vector<QPointF> e = elements(fitted(run, tolerance));
    ASSERT_EQ(e.size(), 4u) << tolerance;
    EXPECT_EQ(e[0], run.front());
    EXPECT_EQ(e[3], run.back());
    for (const QPointF h : {e[1], e[2]}) {
      EXPECT_NEAR(h.y(), h.x() / 2, 1e-9);
      EXPECT_GT(h.x(), 0);
      EXPECT_LT(h.x(), 10);
    }
  }
}

TEST(BezierFit, RepeatedPointsFitAsIfGivenOnce) {
  const std::vector<QPointF> once = wave(20);
  std::vector<QPointF> twice;
  for (const QPointF& p : once) twice.insert(twice.end(), {p, p});
  EXPECT_EQ(elements(fitted(twice, 0.2)), elements(fitted(once, 0.2)));
}

// A quarter circle of radius 10 is nearly one cubic with handles 0.5523 r long. The fit's end
// tangents point to the neighbouring points, which in 1 degree steps lie half a degree off the
// circle's tangents.
TEST(BezierFit, AQuarterCircleIsNearlyTheKnownCubic) {
  std::vector<QPointF> arc;
  for (int i = 0; i <= 90; ++i) {
    const double a = M_PI / 180 * i;
    arc.emplace_back(10 * std::cos(a), 10 * std::sin(a));
  }
  const QPainterPath path = fitted(arc, 0.1);
  const std::vector<QPointF> e = elements(path);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0], arc.front());
  EXPECT_EQ(e[3], arc.back());
  const auto along = [](QPointF handle, QPointF from, QPointF to) {
    const QPointF h = handle - from, c = to - from;
    return h.x() * c.y() - h.y() * c.x();
  };
  EXPECT_NEAR(along(e[1], arc[0], arc[1]), 0, 1e-9) << "the start handle points to the second point";
  EXPECT_NEAR(along(e[2], arc[90], arc[89]), 0, 1e-9);
  EXPECT_NEAR(QLineF(e[0], e[1]).length(), 5.523, 0.1);
  EXPECT_NEAR(QLineF(e[3], e[2]).length(), 5.523, 0.1);
  for (const QPointF& p : arc) EXPECT_LT(distanceToCurve(path, p), 0.1);
}

// The wave runs 2.4 periods over 60 points, 16 high: a fit worth its name needs no more than a
// few segments a half period at 0.1 and 1 mm, where 2-point pieces would pass the tolerance too.
TEST(BezierFit, EveryPointKeepsTheToleranceAndALargerOneNeedsNoMoreSegments) {
  const std::vector<QPointF> points = wave(60);
  struct Case {
    double tolerance;
    int mostSegments;
  };
  int previous = std::numeric_limits<int>::max();
  for (const Case c : {Case{0.01, 59}, Case{0.1, 20}, Case{1.0, 10}, Case{10.0, 5}, Case{100.0, 1}}) {
    const QPainterPath path = fitted(points, c.tolerance);
    const int segments = (path.elementCount() - 1) / 3;
    ASSERT_EQ(path.elementCount(), 3 * segments + 1) << c.tolerance;
    EXPECT_EQ(QPointF(path.elementAt(0)), points.front());
    EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 1)), points.back());
    for (const QPointF& p : points) EXPECT_LT(distanceToCurve(path, p), c.tolerance) << c.tolerance;
    EXPECT_LE(segments, c.mostSegments) << c.tolerance;
    EXPECT_LE(segments, previous) << c.tolerance;
    previous = segments;
  }
}

}  // namespace
}  // namespace veyra::vector_tools
