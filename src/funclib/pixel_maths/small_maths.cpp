/*
 * Small stateless calculations on plain numbers: divisors and binomials, table lookup, axis steps,
 * and conversions between angles, positions and lengths. The axis functions share niceStep, and
 * the two angle convention functions go through NormalizeAngle by way of intoCircle. Angles are in
 * degrees except in GetAngleRad.
 */
#include "funclib/pixel_maths/small_maths.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "framework/interfaces/coord.h"
#include "framework/veyra_exception.h"

namespace veyra::pixel_maths {

namespace {

constexpr double kPi = std::numbers::pi;

// The band of x: the step and its reciprocal (x is multiplied, never divided).
void niceStep(double x, double* step, double* r) {
  static constexpr double kSteps[] = {0.0001, 0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000, 100000, 1000000};
  static constexpr double kRecip[] = {10000, 1000, 100, 10, 1, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
  int band = 0;
  // Each limit passed moves one band up: 250 passes 0.001 to 100, which makes band 6 and step 100.
  // Values below 0.001, negative ones included, stay in band 0, and the cap at 10 keeps the index
  // inside both tables.
  for (double limit = 0.001; band < 10 && x >= limit; limit *= 10) ++band;
  *step = kSteps[band];
  *r = kRecip[band];
}

constexpr double kFullTurn = 360.0;

double intoCircle(double a) { return NormalizeAngle(a, kFullTurn); }

}  // namespace

int ggT(int a, int b) {
  while (b != 0) {
    const int t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// The product is formed before the division, so a * b itself must fit an int: 4 and 6 give 24 / 2
// = 12.
int kgV(int a, int b) { return a * b / ggT(a, b); }

unsigned Fakultaet(unsigned n) {
  unsigned f = 1;
  for (unsigned i = 2; i <= n; ++i) f *= i;
  return f;
}

unsigned NUeberK(unsigned n, unsigned k) {
  if (k >= n) return 1;
  unsigned p = 1;
  // Multiplies out the shorter of the two possible products: 5 over 2 is 4 * 5 / 2! = 10. The
  // product has to fit an unsigned before the division for the result to be exact.
  if (n - k > k) {
    for (unsigned i = n - k + 1; i <= n; ++i) p *= i;
    return p / Fakultaet(k);
  }
  for (unsigned i = k + 1; i <= n; ++i) p *= i;
  return p / Fakultaet(n - k);
}

float GetInterpolatedOverlayFactor(int value, double* factors, int count) {
  if (count <= 0 || !factors) return 0;
  if (value <= 0) return float(factors[0] * 0.01);
  if (value >= 100 * (count - 1)) return float(factors[count - 1] * 0.01);
  // Value 150 with 3 factors gives 1.5, halfway between factors 1 and 2. The two returns above
  // catch a count of 1, so the divisor is never 0 here.
  const double e = double(count - 1) * value / (100.0 * (count - 1));
  const int i = int(std::floor(e));
  const int j = int(std::ceil(e));
  const double t = std::fmin(std::fmax(e - i, 0.0), 1.0);
  const double fi = factors[i] * 0.01, fj = factors[j] * 0.01;
  return float(fi + t * (fj - fi));
}

double GetLinearInterpoliertenWert(const double* xs, const double* ys, unsigned n, double x) {
  if (n == 0) return 0;
  for (unsigned i = 0; i + 1 < n; ++i) {
    const bool enclosed = (xs[i] <= x && x <= xs[i + 1]) || (xs[i] >= x && x >= xs[i + 1]);
    if (!enclosed) continue;
    if (std::fabs(xs[i + 1] - xs[i]) < 1.1920928955078125e-7) return ys[i];
    const double slope = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);
    return ys[i] - xs[i] * slope + x * slope;
  }
  // Outside the table the nearest point's value is returned, not an extrapolation; on a tie the
  // lower index wins.
  unsigned nearest = 0;
  for (unsigned k = 1; k < n; ++k) {
    if (std::fabs(x - xs[k]) < std::fabs(x - xs[nearest])) nearest = k;
  }
  return ys[nearest];
}

double GetNiceGreaterValue(double x) {
  double step, r;
  niceStep(x, &step, &r);
  // An exact multiple still moves up: 250 gives 300, and 200 gives 300 too.
  return (int(x * r) + 1) * step;
}

double GetNiceSmallerValue(double x) {
  double step, r;
  niceStep(x, &step, &r);
  return (int(x * r) - 1) * step;
}

void GetPosition(double radius, double angle, double* x, double* y) {
  *x = radius * std::cos(angle * kPi / 180);
  *y = radius * std::sin(angle * kPi / 180);
}

void GetPosition(double radius, double angle, ICoordPair* pair) {
  double x, y;
  GetPosition(radius, angle, &x, &y);
  VEYRA_REQUIRE_IN(pair);
  VEYRA_CHECK(pair->SetMM(x, y), pair);
}

double GetAngleRad(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0) return dy < 0 ? 3 * kPi / 2 : kPi / 2;
  const double base = dx < 0 ? kPi : (dy >= 0 ? 0 : 2 * kPi);
  return base + std::atan(dy / dx);
}

double GetAngle(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0) return dy < 0 ? 270 : 90;
  // atan covers only -90 to 90, so the base picks the quadrant: dx -1 and dy 1 give 180 - 45 =
  // 135.
  const double base = dx < 0 ? 180 : (dy >= 0 ? 0 : 360);
  return base + std::atan(dy / dx) * 180 / kPi;
}

double GetLength(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

double GetFlexoSizeFromAngle(double height, double fraction, double angle) {
  return (1 - fraction) * height / std::tan(angle * kPi / 180);
}

double GetFlexoAngleFromSize(double height, double fraction, double size) {
  return std::atan2((1 - fraction) * height, size) * 180 / kPi;
}

// fmod is exact, so whole turns come off at once: a loop of steps never ends for an infinite
// angle, and past 2^62 a step of 360 no longer changes the value.
double NormalizeAngle(double value, double period) {
  if (!std::isfinite(value) || !std::isfinite(period) || period <= 0) return 0;
  double r = std::fmod(value, period);
  if (r < 0) r += period;
  // A tiny negative remainder plus the period can round to the period itself, which lies outside
  // the half-open range.
  return r == period ? 0 : r;
}

double NormalizeAngle360(double x) {
  if (!std::isfinite(x)) return 0;
  if (x >= 0 && x <= kFullTurn) return x;
  const double r = std::fmod(x, kFullTurn);  // x - trunc(x / 360) * 360, exactly
  return x > kFullTurn ? r : r + kFullTurn;
}

double GetSystemAngleFromUserAngle(double angle, _EAngleMode mode) {
  if (mode == AngleMode_East_CCW) return angle;
  // Amounts to 90 - angle modulo a full turn: 0 gives 90 and 90 gives 0.
  // GetUserAngleFromSystemAngle uses the same mapping, which is its own inverse.
  return intoCircle(360 - intoCircle(angle) - 270);
}

double GetUserAngleFromSystemAngle(double angle, _EAngleMode mode) {
  if (mode == AngleMode_East_CCW) return angle;
  return intoCircle(360 - intoCircle(angle) + 90);
}

}  // namespace veyra::pixel_maths
