/*
 * Appends each move, scaling and turn to the matrix through multiply, so mapped points meet them
 * in call order; invert computes its elements directly.
 */
#include "app/input/affine_matrix.h"

#include <cmath>
#include <numbers>

namespace veyra::input {

void Matrix::multiply(const Matrix& b) {
  const auto& a = m_;
  const auto& o = b.m_;
  // The whole right side is computed before m_ changes, so multiplying a matrix by itself works
  // although a and o then name the same array.
  m_ = {a[0] * o[0] + a[1] * o[2], a[0] * o[1] + a[1] * o[3],        a[2] * o[0] + a[3] * o[2],
        a[2] * o[1] + a[3] * o[3], a[4] * o[0] + a[5] * o[2] + o[4], a[4] * o[1] + a[5] * o[3] + o[5]};
}

void Matrix::translate(float dx, float dy) { multiply(Matrix(1, 0, 0, 1, dx, dy)); }

void Matrix::scale(float sx, float sy) { multiply(Matrix(sx, 0, 0, sy, 0, 0)); }

void Matrix::rotate(float degrees) {
  const double r = double(degrees) * std::numbers::pi / 180.0;
  const float c = float(std::cos(r)), s = float(std::sin(r));
  multiply(Matrix(c, s, -s, c, 0, 0));
}

void Matrix::rotateAt(float degrees, PointF c) {
  // With 90 degrees about (10, 0), the point (11, 0) goes to (1, 0), then (0, 1), then (10, 1), up
  // to rounding.
  translate(-c.x, -c.y);
  rotate(degrees);
  translate(c.x, c.y);
}

bool Matrix::invert() {
  const float det = m_[0] * m_[3] - m_[1] * m_[2];
  // An infinite or NaN determinant counts as singular too, and is caught before anything is
  // written.
  if (det == 0 || !std::isfinite(det)) return false;
  const float i11 = m_[3] / det, i12 = -m_[1] / det, i21 = -m_[2] / det, i22 = m_[0] / det;
  m_ = {i11, i12, i21, i22, -(m_[4] * i11 + m_[5] * i21), -(m_[4] * i12 + m_[5] * i22)};
  return true;
}

PointF Matrix::map(PointF p) const { return {p.x * m_[0] + p.y * m_[2] + m_[4], p.x * m_[1] + p.y * m_[3] + m_[5]}; }

void Matrix::map(PointF* points, std::size_t count) const {
  for (std::size_t i = 0; i < count; ++i) points[i] = map(points[i]);
}

QTransform Matrix::toTransform() const { return QTransform(m_[0], m_[1], m_[2], m_[3], m_[4], m_[5]); }

}  // namespace veyra::input
