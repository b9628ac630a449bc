// Newton steps on the trilinear model of the samples, each held within the device range.
#include "model_inverse_p.h"

#include <algorithm>
#include <cmath>

#include "colour/icc/printer_model.h"

namespace veyra::icc {

namespace {

constexpr int kMaxInverseSteps = 40;
constexpr double kConverged = 1e-4;  // squared Lab distance
constexpr double kMaxMove = 64;      // device units per step

struct Evaluation {
  double lab[3] = {0, 0, 0};
  double jacobian[3][3] = {};  // d lab[r] / d device[c]
};

// The cell of a device value and the position within it.
void cellOf(double v, int* step, double* frac, double* width) {
  int s = 0;
  while (s < kGridSteps - 2 && v > kGridLevels[s + 1]) ++s;
  *step = s;
  *width = kGridLevels[s + 1] - kGridLevels[s];
  *frac = (v - kGridLevels[s]) / *width;
}

Evaluation evaluate(const PrinterModel& model, const std::array<double, 3>& device) {
  int step[3];
  double frac[3], width[3];
  for (int c = 0; c < 3; ++c) cellOf(device[c], &step[c], &frac[c], &width[c]);
  const double inv[3] = {1 / width[0], 1 / width[1], 1 / width[2]};
  double lab[3] = {0, 0, 0}, jac[3][3] = {};
  for (int corner = 0; corner < 8; ++corner) {
    const int b0 = corner & 1, b1 = (corner >> 1) & 1, b2 = (corner >> 2) & 1;
    const double w0 = b0 ? frac[0] : 1 - frac[0], w1 = b1 ? frac[1] : 1 - frac[1], w2 = b2 ? frac[2] : 1 - frac[2];
    const double w = w0 * w1 * w2;
    const double d0 = (b0 ? inv[0] : -inv[0]) * w1 * w2, d1 = w0 * (b1 ? inv[1] : -inv[1]) * w2,
                 d2 = w0 * w1 * (b2 ? inv[2] : -inv[2]);
    const double* s = model.at(step[2] + b2, step[1] + b1, step[0] + b0).lab;
    for (int r = 0; r < 3; ++r) {
      lab[r] += w * s[r];
      jac[r][0] += d0 * s[r];
      jac[r][1] += d1 * s[r];
      jac[r][2] += d2 * s[r];
    }
  }
  Evaluation e;
  for (int r = 0; r < 3; ++r) {
    e.lab[r] = lab[r];
    for (int c = 0; c < 3; ++c) e.jacobian[r][c] = jac[r][c];
  }
  return e;
}

// Solves m x = y by Cramer's rule; false when m is (nearly) singular.
bool solve(const double (&m)[3][3], const double* y, double* x) {
  const auto det = [](const double(&a)[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  if (!(std::abs(d) > 1e-12)) return false;
  for (int c = 0; c < 3; ++c) {
    double a[3][3];
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) a[r][k] = k == c ? y[r] : m[r][k];
    x[c] = det(a) / d;
  }
  return true;
}

}  // namespace

ModelInverse invertModel(const PrinterModel& model, const double* lab, const std::array<double, 3>& seed) {
  ModelInverse answer;
  std::array<double, 3> d = seed;
  for (int i = 0; i < kMaxInverseSteps; ++i) {
    const Evaluation e = evaluate(model, d);
    const double miss[3] = {lab[0] - e.lab[0], lab[1] - e.lab[1], lab[2] - e.lab[2]};
    if (miss[0] * miss[0] + miss[1] * miss[1] + miss[2] * miss[2] < kConverged) {
      answer.inGamut = std::all_of(d.begin(), d.end(), [](double v) { return v >= 0 && v <= 255; });
      break;
    }
    double move[3];
    if (!solve(e.jacobian, miss, move)) break;
    double moved = 0;
    for (int c = 0; c < 3; ++c) {
      const double next = std::clamp(d[c] + std::clamp(move[c], -kMaxMove, kMaxMove), 0.0, 255.0);
      moved = std::max(moved, std::abs(next - d[c]));
      d[c] = next;
    }
    if (moved < 1e-3) break;  // held at the edge of the device range: the colour is beyond it
  }
  answer.device = d;
  return answer;
}

}  // namespace veyra::icc
