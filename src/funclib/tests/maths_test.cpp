/*
 * Checks the scalar maths helpers, the curve interpolation and the worker pool against known
 * values. Most tests call a function and compare its result directly, with emphasis on the ends of
 * the input range. The angle reduction is also compared with an integer calculation, because its
 * inputs run up to the largest double and include infinities and NaN. The pool test differs in
 * that it starts real threads: it hands a job to one of them, signals its start event and waits
 * for the done event.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "funclib/pixel_maths/curve_interpolation.h"
#include "funclib/pixel_maths/small_maths.h"
#include "funclib/pixel_maths/worker_pool.h"
#include "testsupport/watchdog.h"

namespace maths_test {

using namespace veyra::pixel_maths;

namespace {

TEST(NumberTheory, Examples) {
  EXPECT_EQ(ggT(12, 18), 6);
  EXPECT_EQ(kgV(4, 6), 12);
  EXPECT_EQ(Fakultaet(0), 1u);
  EXPECT_EQ(Fakultaet(5), 120u);
  EXPECT_EQ(NUeberK(5, 2), 10u);
  EXPECT_EQ(NUeberK(5, 3), 10u);
  EXPECT_EQ(NUeberK(5, 5), 1u);
  // A k above n gives 1 rather than 0.
  EXPECT_EQ(NUeberK(3, 7), 1u);
}

TEST(Interpolation, TablesAndOverlayFactors) {
  const double xs[2] = {0, 10}, ys[2] = {0, 100};
  // A quarter of the way from 0 to 10 gives a quarter of 100. Outside the table the nearest end
  // value holds.
  EXPECT_DOUBLE_EQ(GetLinearInterpoliertenWert(xs, ys, 2, 2.5), 25);
  EXPECT_DOUBLE_EQ(GetLinearInterpoliertenWert(xs, ys, 2, -5), 0);
  EXPECT_DOUBLE_EQ(GetLinearInterpoliertenWert(xs, ys, 2, 12), 100);
  double f[3] = {10, 20, 40};
  // The factors are percentages placed at 0, 100 and 200. Position 150 lies midway between 20 and
  // 40, giving 30 percent or 0.3, and positions beyond the ends take the end factors.
  EXPECT_FLOAT_EQ(GetInterpolatedOverlayFactor(150, f, 3), 0.3f);
  EXPECT_FLOAT_EQ(GetInterpolatedOverlayFactor(-4, f, 3), 0.1f);
  EXPECT_FLOAT_EQ(GetInterpolatedOverlayFactor(900, f, 3), 0.4f);
}

TEST(NiceValues, StepOfTheBand) {
  EXPECT_DOUBLE_EQ(GetNiceGreaterValue(3.2), 4);
  EXPECT_DOUBLE_EQ(GetNiceSmallerValue(3.2), 2);
  EXPECT_DOUBLE_EQ(GetNiceGreaterValue(250), 300);
  // The result is strictly greater: 300 is itself a multiple of the step and still moves on to
  // 400.
  EXPECT_DOUBLE_EQ(GetNiceGreaterValue(300), 400);
  EXPECT_EQ(GetNiceGreaterValue(150000), 200000.0);
}

TEST(Angles, DirectionsAndConventions) {
  EXPECT_DOUBLE_EQ(GetAngle(0, 0, 1, 0), 0);
  EXPECT_DOUBLE_EQ(GetAngle(0, 0, 0, 1), 90);
  EXPECT_DOUBLE_EQ(GetAngle(0, 0, -1, 0), 180);
  EXPECT_DOUBLE_EQ(GetAngle(0, 0, 0, -1), 270);
  EXPECT_DOUBLE_EQ(GetAngle(0, 0, 1, -1), 315);
  EXPECT_DOUBLE_EQ(GetAngleRad(0, 0, -1, 0), std::numbers::pi);
  EXPECT_DOUBLE_EQ(GetAngleRad(0, 0, 1, 0), 0);
  EXPECT_DOUBLE_EQ(GetLength(1, 1, 4, 5), 5);
  // North clockwise is 90 minus the angle, brought into one turn: 180 gives -90 and so 270. The
  // formula is its own inverse, so one table serves both directions.
  const double cases[][2] = {{0, 90}, {90, 0}, {180, 270}, {360, 90}, {-90, 180}};
  for (auto [in, out] : cases) {
    EXPECT_DOUBLE_EQ(GetUserAngleFromSystemAngle(in, AngleMode_North_CW), out) << in;
    EXPECT_DOUBLE_EQ(GetSystemAngleFromUserAngle(in, AngleMode_North_CW), out) << in;
  }
  EXPECT_DOUBLE_EQ(GetUserAngleFromSystemAngle(123, AngleMode_East_CCW), 123);
  const double size = GetFlexoSizeFromAngle(2.0, 0.25, 30);
  EXPECT_NEAR(GetFlexoAngleFromSize(2.0, 0.25, size), 30, 1e-9);
  double x, y;
  GetPosition(2, 90, &x, &y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
}

// x mod 360 for a double that is a whole number, from its mantissa and power of two in integers:
// an oracle that shares no floating-point step with the reduction under test.
double wholeModulo360(double x) {
  int e = 0;
  const double mantissa = std::frexp(std::fabs(x), &e);
  // The mantissa is below 1 and has 53 bits, so scaling by 2^53 gives an exact integer. The number
  // is then m times 2 to the reduced e.
  auto m = static_cast<unsigned long long>(std::ldexp(mantissa, 53));
  e -= 53;
  for (; e < 0; ++e) m >>= 1;  // whole numbers only: the low bits are zeros
  unsigned long long r = m % 360, power = 1;
  // Reducing after each doubling keeps power below 360, so even the exponent of the largest double
  // cannot overflow the integer.
  for (; e > 0; --e) power = power * 2 % 360;
  r = r * power % 360;
  // A negative number counts back from a full turn: -730 leaves 10 and becomes 350. A remainder of
  // 0 stays 0.
  if (x < 0 && r != 0) r = 360 - r;
  return double(r);
}

TEST(Angles, WholeTurnsComeOffAtOnceForEveryDouble) {
  // Taking off one turn at a time would never end for 1e300, where subtracting 360 leaves the
  // double unchanged.
  const veyra::test::Watchdog watchdog(std::chrono::seconds(10), "angle reduction");
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double denormal = std::numeric_limits<double>::denorm_min();
  constexpr double largest = std::numeric_limits<double>::max();
  // value, NormalizeAngle(value, 360), NormalizeAngle360(value)
  const double cases[][3] = {
      {720, 0, 0},
      {370.5, 10.5, 10.5},
      {-30, 330, 330},
      {-360, 0, 360},
      {360, 0, 360},
      {0, 0, 0},
      {-720, 0, 360},
      {-730, 350, 350},
      {1080.25, 0.25, 0.25},
      {359.5, 359.5, 359.5},
      {denormal, denormal, denormal},
      {-denormal, 0, 360},
      {inf, 0, 0},
      {-inf, 0, 0},
      {std::nan(""), 0, 0},
  };
  // The two functions differ at whole turns: NormalizeAngle gives 0, while NormalizeAngle360 keeps
  // 360 and maps negative whole turns to 360. The tiny negative number behaves like one, since 360
  // minus it rounds to 360. Infinities and NaN give 0 in both.
  for (const auto& [value, reduced, reduced360] : cases) {
    EXPECT_EQ(NormalizeAngle(value, 360), reduced) << value;
    EXPECT_EQ(NormalizeAngle360(value), reduced360) << value;
  }
  for (const double whole : {1e20, -1e20, 1e300, -1e300, 9007199254740993.0, 1e15, largest, -largest}) {
    const double m = wholeModulo360(whole);
    EXPECT_EQ(NormalizeAngle(whole, 360), m) << whole;
    EXPECT_EQ(NormalizeAngle360(whole), whole > 0 || m != 0 ? m : 360) << whole;
    for (const _EAngleMode mode : {AngleMode_North_CW, AngleMode_East_CCW}) {
      const double user = GetUserAngleFromSystemAngle(whole, mode);
      const double system = GetSystemAngleFromUserAngle(whole, mode);
      // East counter-clockwise is the system's own convention, so the angle comes back unreduced,
      // however large.
      if (mode == AngleMode_East_CCW) {
        EXPECT_EQ(user, whole);
        EXPECT_EQ(system, whole);
      } else {
        // m is a whole number below 360, so these subtractions are exact. 450 and 90 differ by one
        // turn and lead to the same angle.
        EXPECT_EQ(user, NormalizeAngle(450 - m, 360)) << whole;
        EXPECT_EQ(system, NormalizeAngle(90 - m, 360)) << whole;
      }
    }
  }
  for (const double undefined : {inf, -inf, std::nan("")}) {
    // An undefined angle counts as 0, which is 90 in the north convention.
    EXPECT_EQ(GetUserAngleFromSystemAngle(undefined, AngleMode_North_CW), 90) << undefined;
    EXPECT_EQ(GetSystemAngleFromUserAngle(undefined, AngleMode_North_CW), 90) << undefined;
  }
  EXPECT_EQ(NormalizeAngle(100, 0), 0) << "a period of 0";
  EXPECT_EQ(NormalizeAngle(100, -360), 0) << "a period that is not positive";
  EXPECT_EQ(NormalizeAngle(100, 7), 2);
}

TEST(CurveInterpolation, HoldsTheEndsAndPassesThroughThePoints) {
  unsigned short points[6] = {2, 100, 4, 300, 5, 400};
  unsigned short out[16];
  // The first argument counts numbers, not points: six values are three x, y pairs. The output
  // holds pairs as well, so eight positions need 16 elements.
  CurveInterpolation(6, points, 8, 4095, out);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(out[2 * x], x);
  EXPECT_EQ(out[1], 100);
  EXPECT_EQ(out[3], 100);
  EXPECT_EQ(out[5], 100);  // x = 2: the first point
  EXPECT_EQ(out[9], 300);  // x = 4: through the middle point
  EXPECT_GT(out[7], 100);
  EXPECT_LT(out[7], 300);
  for (int x = 5; x < 8; ++x) EXPECT_EQ(out[2 * x + 1], 400);
  // A falling curve stays within [0, maxValue] and monotone between the points.
  unsigned short down[6] = {0, 4095, 10, 0, 20, 0};
  std::vector<unsigned short> o(2 * 21);
  CurveInterpolation(6, down, 21, 4095, o.data());
  // An overshoot at the bend would show up as a rise between neighbouring positions.
  for (int x = 1; x <= 10; ++x) EXPECT_LE(o[2 * x + 1], o[2 * x - 1]);
}

struct CountingJob : ISynchJob {
  // Run is called on a pool thread while the test thread reads the count, hence the atomic.
  std::atomic<int> runs{0};
  void Run() override { ++runs; }
};

TEST(WorkerPool, SizesAndJobsSignalTheirDoneEvent) {
  // Pools live as long as the process (their threads never end).
  static SynchStruct* const single = veyra::pixel_maths::CreateSynchStruct(1);
  EXPECT_EQ(single->threads, nullptr);
  EXPECT_EQ(single->eventCount, 0);
  EXPECT_EQ(single->processors, 1);
  static SynchStruct* const four = veyra::pixel_maths::CreateSynchStruct(4);
  // Four processors bring eight extra threads, which makes the twelve checked below.
  EXPECT_EQ(four->extraThreads, 8);
  EXPECT_EQ(four->eventCount, 19);
  int ok = 0;
  for (int i = 0; i < 12; ++i) ok += four->threads[i].ok;
  EXPECT_EQ(ok, 12);
  CountingJob job;
  SynchThread& t = four->threads[3];
  // Job and done event must be in place before start is set, because the woken thread uses both.
  t.job = &job;
  t.done = &four->events[5];
  for (int k = 0; k < 3; ++k) {
    t.start->set();
    // Waiting in each round keeps two starts from merging into one, so the count must come to
    // exactly 3.
    ASSERT_TRUE(four->events[5].handle->wait(5000));
  }
  EXPECT_EQ(job.runs.load(), 3);
  // A neighbouring event stays unset, so the thread signalled the one it was given.
  EXPECT_FALSE(four->events[4].handle->isSet());
  EXPECT_EQ(GetSynchStruct(), GetSynchStruct());
}

}  // namespace

}  // namespace maths_test
