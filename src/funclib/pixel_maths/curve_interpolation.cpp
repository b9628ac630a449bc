/*
 * Fits a monotone cubic through control points and samples it at whole x. CurveInterpolation
 * filters the points into rising x and then asks smoothCurveAt for each x between the first and
 * last point. smoothCurveAt in turn gets the slopes from tangents, which recomputes them on every
 * call that falls inside the curve, so the cost grows with samples times points.
 */
#include "funclib/pixel_maths/curve_interpolation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace veyra::pixel_maths {

namespace {

constexpr int kMaxCurvePoints = 256;

// Slopes of the monotone cubic at the points (Fritsch and Carlson).
std::vector<double> tangents(const double* xs, const double* ys, int n) {
  // The max keeps the size from wrapping to a huge number when n is 0.
  std::vector<double> secant(std::size_t(std::max(n - 1, 0)));
  for (int i = 0; i + 1 < n; ++i) secant[i] = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);
  std::vector<double> m(std::size_t(n), 0.0);
  if (n < 2) return m;
  m[0] = secant[0];
  m[n - 1] = secant[n - 2];
  for (int i = 1; i + 1 < n; ++i) {
    const double a = secant[i - 1], b = secant[i];
    if (a * b <= 0) continue;  // a peak or a flat piece: the curve turns flat there
    const double wa = 2 * (xs[i + 1] - xs[i]) + (xs[i] - xs[i - 1]);
    const double wb = (xs[i + 1] - xs[i]) + 2 * (xs[i] - xs[i - 1]);
    // Weighted harmonic mean, which stays near the smaller secant and so prevents overshoot.
    // Points (0,0), (1,2), (3,3) have secants 2 and 0.5, wa = 5 and wb = 4, giving 9 / (2.5 + 8),
    // about 0.86.
    m[i] = (wa + wb) / (wa / a + wb / b);
  }
  for (int i = 0; i + 1 < n; ++i) {
    if (secant[i] == 0) m[i] = m[i + 1] = 0;
  }
  return m;
}

}  // namespace

double smoothCurveAt(const double* xs, const double* ys, int n, double x) {
  if (n <= 0) return 0;
  if (n == 1 || x <= xs[0]) return ys[0];
  if (x >= xs[n - 1]) return ys[n - 1];
  // The early returns above leave xs[0] < x < xs[n - 1], so i and i + 1 are both valid indices.
  const int i = int(std::upper_bound(xs, xs + n, x) - xs) - 1;
  const std::vector<double> m = tangents(xs, ys, n);
  const double h = xs[i + 1] - xs[i];
  const double t = (x - xs[i]) / h;
  const double t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * ys[i] + (t3 - 2 * t2 + t) * h * m[i] + (-2 * t3 + 3 * t2) * ys[i + 1] +
         (t3 - t2) * h * m[i + 1];
}

void CurveInterpolation(int valueCount, unsigned short* controlPoints, int count, int maxValue, unsigned short* out) {
  if (valueCount < 2 || count <= 0 || !controlPoints || !out) return;
  const int pairs = std::min(valueCount / 2, kMaxCurvePoints);
  // Points of equal x collapse into the first of them; the fit needs rising x.
  std::vector<double> xs, ys;
  for (int p = 0; p < pairs; ++p) {
    const double px = controlPoints[2 * p], py = controlPoints[2 * p + 1];
    if (!xs.empty() && px <= xs.back()) continue;
    xs.push_back(px);
    ys.push_back(py);
  }
  const int x0 = controlPoints[0], y0 = controlPoints[1];
  const int xN = controlPoints[valueCount - 2], yN = controlPoints[valueCount - 1];
  int x = 0;
  auto put = [&](int y) {
    out[2 * x] = static_cast<unsigned short>(x);
    out[2 * x + 1] = static_cast<unsigned short>(y);
    ++x;
  };
  while (x < x0 && x < count) put(y0);
  // xN itself is left to the last loop, which writes yN exactly.
  while (x < xN && x < count) {
    const double v = smoothCurveAt(xs.data(), ys.data(), int(xs.size()), x);
    put(std::clamp(int(std::trunc(v)), 0, std::max(maxValue, 0)));
  }
  while (x < count) put(yN);
}

}  // namespace veyra::pixel_maths
