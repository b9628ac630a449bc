// CIELAB of a reflectance spectrum through the SF600's weighting table (16 rows, 400 to 700 nm,
// 20 nm apart) and its white point X 94.811, Y 100, Z 107.304.
#pragma once

#include "colour/spectro/lumetra_driver.h"

namespace veyra::lumetrasf600 {

struct Lab {
  double L, a, b;
};

Lab spectrumToLab(const LumetraSample* samples, int count);

}  // namespace veyra::lumetrasf600
