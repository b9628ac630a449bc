#include "spectral.h"

#include <algorithm>
#include <cmath>

namespace veyra::screening {

void CReflection::setXYZ(const float* xyz) {
  for (int c = 0; c < 3; ++c) samples_[c] = static_cast<float>(xyz[c] / kReferenceWhite[c]);
}

void CReflection::GetRemission(CRemission& out) const {
  for (int c = 0; c < 3; ++c) {
    // Brighter than the white counts as the white: no ink has negative energy.
    const double R = std::clamp<double>(samples_[c], kLeastReflection, 1.0);
    out[c] = static_cast<float>((1 - R) * (1 - R) / (2 * R));
  }
}

void CRemission::GetXYZReflection(unsigned short* xyz) const {
  for (int c = 0; c < 3; ++c) {
    const double k = std::max<double>(samples_[c], 0.0);
    // R = 1 + k - sqrt(k^2 + 2k), written without the cancellation for large k.
    const double R = 1 / (1 + k + std::sqrt(k * k + 2 * k));
    xyz[c] = static_cast<unsigned short>(std::min(R * kReferenceWhite[c] * 327.68 + 0.5, 65535.0));
  }
}

}  // namespace veyra::screening
