// ICC version 2 Lab encoding through Little CMS's own pair, so our luts and its readers agree.
#include "lab_encoding_p.h"

#include <lcms2.h>

#include <cmath>

namespace veyra::icc {

void encodeLab(const double* lab, std::uint16_t* words) {
  const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
  const cmsCIELab value{finite(lab[0]), finite(lab[1]), finite(lab[2])};
  cmsFloat2LabEncodedV2(words, &value);
}

void decodeLab(const std::uint16_t* words, double* lab) {
  cmsCIELab value;
  cmsLabEncoded2FloatV2(&value, words);
  lab[0] = value.L;
  lab[1] = value.a;
  lab[2] = value.b;
}

std::uint16_t gridWord(int index, int points) {
  return static_cast<std::uint16_t>(std::floor(index * 65535.0 / (points - 1) + 0.5));
}

}  // namespace veyra::icc
