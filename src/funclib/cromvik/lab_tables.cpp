#include "funclib/cromvik/lab_tables_p.h"

#include <cmath>

#include "funclib/cromvik/colour_maths_p.h"
#include "funclib/cromvik/colour_space.h"

namespace veyra::cromvik {

const LabToXyz50& LabToXyz50::instance() {
  static const LabToXyz50 t;
  return t;
}

LabToXyz50::LabToXyz50() {
  const Mat3& m = adapt65To50();
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) m_[k][j] = double(m[k][j]);
  for (int L = 0; L < 256; ++L) {
    float lab[3], xyz[3];
    decodeLab8({std::uint8_t(L), 127, 127}, lab);
    LabToXYZ(lab, xyz);
    fy_[L] = (double(lab[0]) + 16) * 0.008620689655172414;
    y_[L] = xyz[1];
    live_[L] = L == 0 ? 0 : 1;
  }
}

const Xyz50ToLab& Xyz50ToLab::instance() {
  static const Xyz50ToLab t;
  return t;
}

Xyz50ToLab::Xyz50ToLab() : f_(std::size_t(kRange * kSteps) + 2) {
  const Mat3& m = adapt50To65();
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) m_[k][j] = float(double(m[k][j]) * decodeXYZ16(1) / kW65[k]);
  for (std::size_t i = 0; i < f_.size(); ++i) f_[i] = float(labF(double(i) / kSteps));
}

float Xyz50ToLab::farF(float t) { return float(std::cbrt(double(t))); }

}  // namespace veyra::cromvik
