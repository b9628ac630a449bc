// The fitted cubic of a run of curve points: it passes through points that lie on a cubic or
// a line, and never fits worse than its starting guess.
#include "ui/widgets/digi_segment_fit_p.h"

#include <gtest/gtest.h>

namespace veyra::widgets {
namespace digi_segment_fit_test {

// Evaluates a cubic Bézier directly from its Bernstein weights, apart from the code under test. s
// = 0 gives p0 and s = 1 gives p3; the curve (0, 0), (0, 40), (40, 40), (40, 0) at s = 0.5 gives
// (20, 30).
QPointF cubic(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, double s) {
  const double r = 1 - s;
  return r * r * r * p0 + 3 * r * r * s * c1 + 3 * r * s * s * c2 + s * s * s * p3;
}

TEST(DigiSegmentFit, RunsOnALineOrACubicAreMetWithinAPixel) {
  const QPointF p0(0, 0), c1(0, 40), c2(40, 40), p3(40, 0);
  struct Case {
    const char* name;
    QPointF before, after;
    std::vector<QPointF> run;
  };
  const Case cases[] = {
      {"line", {0, 0}, {30, 30}, {{10, 10}, {20, 20}}},
      {"cubic", p0, p3, {cubic(p0, c1, c2, p3, 1.0 / 3), cubic(p0, c1, c2, p3, 2.0 / 3)}},
      {"arc", p0, p3, {cubic(p0, c1, c2, p3, 0.2), cubic(p0, c1, c2, p3, 0.5), cubic(p0, c1, c2, p3, 0.8)}},
      {"corner", {0, 20}, {20, 0}, {{2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BezierControls fitted = FitBezierRun(c.before, c.run, c.after);
    // Each guessed control mirrors an end point through the nearest run point. For the line that
    // is (20, 20) and (10, 10).
    const BezierControls guess{2 * c.run.front() - c.before, 2 * c.run.back() - c.after};
    const double error = BezierRunError(c.before, fitted, c.after, c.run);
    EXPECT_LE(error, BezierRunError(c.before, guess, c.after, c.run));
    // The bound grows with the run: 1 for the corner's single point, 3 for the arc.
    EXPECT_LT(error, 1.0 * double(c.run.size()));
  }
}

TEST(DigiSegmentFit, ThePointsOfTheCurveItselfHaveNoError) {
  const QPointF p0(3, 7), c1(10, 30), c2(50, 35), p3(60, 5);
  std::vector<QPointF> run;
  for (double s : {0.0, 0.25, 0.5, 1.0}) run.push_back(cubic(p0, c1, c2, p3, s));
  EXPECT_NEAR(BezierRunError(p0, {c1, c2}, p3, run), 0.0, 1e-6);
  // The controls reach no higher than y = 35, so the curve stays below this point. No part of it
  // is 100 units away, so a plain distance would not pass.
  run = {{30, 60}};
  EXPECT_GT(BezierRunError(p0, {c1, c2}, p3, run), 100.0);
}

}  // namespace digi_segment_fit_test
}  // namespace veyra::widgets
