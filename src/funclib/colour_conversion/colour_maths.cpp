/*
 * Holds the arithmetic on which the conversions rest: Bradford adaptation between the D65/10 and
 * D50 whites, XYZ to Lab and back, and Lab to LCh. The two adaptation matrices are built on first
 * use, kept in function statics and only read afterwards. They are computed in double precision
 * and stored in single. The white passed to xyzToLab and labToXyz also sets the scale, so the same
 * code serves Y = 100 and Y = 1.
 */
#include "funclib/colour_conversion/colour_maths_p.h"

#include <cmath>

namespace veyra::colour_conversion {
namespace {

using Mat3d = std::array<std::array<double, 3>, 3>;

constexpr Mat3d kBradford{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};

Mat3d mul(const Mat3d& a, const Mat3d& b) {
  Mat3d r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

// Cofactors divided by the determinant. A zero determinant is not tested for, so the matrix must
// be invertible, as kBradford, the one argument used, is.
Mat3d inverse(const Mat3d& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Mat3d r;
  r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return r;
}

// Bradford matrix that takes the white `from` to the white `to`.
Mat3 bradford(const Vec3& from, const Vec3& to) {
  Mat3d scale{};
  for (int i = 0; i < 3; ++i) {
    double rf = 0, rt = 0;
    for (int k = 0; k < 3; ++k) {
      rf += kBradford[i][k] * from[k];
      rt += kBradford[i][k] * to[k];
    }
    // Ratio of the two whites' responses in Bradford space; scaling by it carries one white
    // exactly onto the other.
    scale[i][i] = rt / rf;
  }
  // Applied from right to left: into Bradford space, scale, and back to XYZ.
  const Mat3d m = mul(inverse(kBradford), mul(scale, kBradford));
  Mat3 f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) f[i][j] = float(m[i][j]);
  return f;
}

// Inverse of labF. The threshold is labF's straight line at 0.008856 (7.787 x 0.008856 + 0.13793),
// and 0.12842 is 1 / 7.787, so both functions change branch at the same point. Results below zero
// become 0.
double labG(double u) {
  if (u > 0.2068927064827586) return u * u * u;
  const double v = (u - 0.13793103448275862) * 0.1284191601386927;
  return v <= 0 ? 0 : v;
}

}  // namespace

double labF(double t) {
  // The exact cube root: the power 1/3 to within one unit of the last place, far faster.
  return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 0.13793103448275862;
}

// Derived from the white in use, so that its paper white becomes D50 exactly.
const Mat3& adapt65To50() {
  static const Mat3 m = bradford(kW65n, kW50n);
  return m;
}

const Mat3& adapt50To65() {
  static const Mat3 m = bradford(kW50n, kW65n);
  return m;
}

// in and out must not overlap, because out[0] is written before in is read for the second
// component.
void adapt16(const Mat3& m, const std::uint16_t* in, std::uint16_t* out) {
  for (int i = 0; i < 3; ++i) {
    const double c = double(m[i][0]) * in[0] + double(m[i][1]) * in[1] + double(m[i][2]) * in[2];
    out[i] = c < 0 ? 0 : std::uint16_t(std::fmin(std::trunc(c + 0.5), 65535.0));
  }
}

Vec3 xyzToLab(const Vec3& xyz, const Vec3& white) {
  const double fx = labF(xyz[0] / white[0]);
  const double fy = labF(xyz[1] / white[1]);
  const double fz = labF(xyz[2] / white[2]);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Vec3 labToXyz(const Vec3& lab, const Vec3& white) {
  // Without this exit, chroma at L = 0 would give light: a = 127 makes fx about 0.392, and its
  // cube about 0.06 of the white's X.
  if (lab[0] == 0) return {0, 0, 0};
  const double fy = (lab[0] + 16) * 0.008620689655172414;
  const double fx = fy + lab[1] * 0.002;
  const double fz = fy - lab[2] * 0.005;
  return {labG(fx) * white[0], labG(fy) * white[1], labG(fz) * white[2]};
}

Vec3 labToLch(const Vec3& lab) {
  const double a = lab[1], b = lab[2];
  // Components under 0.001 count as zero, so near-neutral colours get hue 0 instead of an angle
  // made of noise, and colours near an axis get its exact hue.
  const bool aZero = std::fabs(a) < 0.001, bZero = std::fabs(b) < 0.001;
  if (aZero && bZero) return {lab[0], 0, 0};
  if (aZero) return {lab[0], std::fabs(b), b > 0 ? 90.0 : -90.0};
  if (bZero) return {lab[0], std::fabs(a), a > 0 ? 0.0 : 180.0};
  // Radians to degrees, 0.159155 being 1 / (2 pi): a = 3, b = -4 gives chroma 5 and a hue of about
  // -53.13.
  double h = std::atan2(b, a) * 360 * 0.15915494309189535;
  if (h < -180) h += 360;
  if (h > 180) h -= 360;
  return {lab[0], std::sqrt(a * a + b * b), h};
}

}  // namespace veyra::colour_conversion
