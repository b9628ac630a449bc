/*
 * Turns a Lab colour into a packed drawing colour through LabToXYZ and XYZToRGB, limiting the
 * channels before the shifts so that none spills into its neighbour.
 */
#include "funclib/colour_conversion/lab_to_colorref.h"

#include <algorithm>

#include "funclib/colour_conversion/colour_space.h"

namespace {

// Not a number counts as nothing.
std::uint32_t channel(float v) {
  if (!(v > 0.0f)) return 0;
  return static_cast<std::uint32_t>(std::min(v, 255.0f));
}

}  // namespace

std::uint32_t LabToColorRef(double L, double a, double b) {
  const float lab[3] = {static_cast<float>(L), static_cast<float>(a), static_cast<float>(b)};
  float xyz[3], rgb[3];
  LabToXYZ(lab, xyz);
  XYZToRGB(xyz, rgb);
  return channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
}
