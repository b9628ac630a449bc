// The flexo tolerances from the shoulder formulas.
#include "flexo_tolerance_p.h"

#include <cmath>

#include "funclib/pixel_maths/small_maths.h"

namespace veyra::calibration {

// Rounds the flexo size and the plateau to whole output steps, converts both back and returns the
// absolute differences as tolerances.
FlexoTolerances flexoTolerances(float depth, float firstStep, float plateau, float angle, double r) {
  FlexoTolerances t;
  if (r == 0) return t;
  const double size = angle > 0 ? veyra::pixel_maths::GetFlexoSizeFromAngle(depth, firstStep, angle) : 0;
  const auto steps = static_cast<double>(static_cast<long long>(r * size + 0.5));
  const auto rf = static_cast<float>(r);
  t.angle = std::fabs(veyra::pixel_maths::GetFlexoAngleFromSize(depth, firstStep, steps / rf) - angle);
  long long p = static_cast<long long>(rf * plateau + 0.5);
  // At least one step is kept: r = 100 and a plateau of 0.004 round to 0, become 1 and give a
  // tolerance of 0.006.
  if (p < 1) p = 1;
  t.plateau = std::fabs(static_cast<double>(p) / rf - plateau);
  return t;
}

}  // namespace veyra::calibration
