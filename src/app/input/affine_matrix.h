#pragma once
// The six-float affine matrix and the float point of the shape handlers: row vectors, so a
// point (x, y) maps to (x m11 + y m21 + dx, x m12 + y m22 + dy), and every operation appends
// (A followed by B is A x B). The arithmetic is float on purpose: the handlers' sinks and their
// stored shapes see the same rounding as the matrices they were built from.
#include <QTransform>
#include <array>
#include <cstddef>

#include "framework/interfaces/object_handler.h"

namespace veyra::input {

using PointF = ObjectHandlerPoint;

class Matrix {
 public:
  Matrix() = default;
  Matrix(float m11, float m12, float m21, float m22, float dx, float dy) : m_{m11, m12, m21, m22, dx, dy} {}

  void reset() { *this = Matrix(); }
  bool isIdentity() const { return *this == Matrix(); }
  bool operator==(const Matrix&) const = default;

  // this = this x b
  void multiply(const Matrix& b);
  void translate(float dx, float dy);
  void scale(float sx, float sy);
  // Counter-clockwise in y-up coordinates, in degrees.
  void rotate(float degrees);
  // Translation by -c, rotation, translation by c.
  void rotateAt(float degrees, PointF c);
  // False, and the matrix unchanged, when it cannot be inverted.
  bool invert();

  PointF map(PointF p) const;
  void map(PointF* points, std::size_t count) const;
  QTransform toTransform() const;

  // m11, m12, m21, m22, dx, dy: the form the sinks receive.
  const float* data() const { return m_.data(); }
  float m11() const { return m_[0]; }
  float m12() const { return m_[1]; }
  float m21() const { return m_[2]; }
  float m22() const { return m_[3]; }
  float dx() const { return m_[4]; }
  float dy() const { return m_[5]; }

 private:
  std::array<float, 6> m_{1, 0, 0, 1, 0, 0};
};

}  // namespace veyra::input
