#pragma once
// The spectral library the overprint simulation computes with, in three samples (one per
// tristimulus channel): per channel the single-constant two-flux function
// K/S = (1 - R)^2 / 2R of the white-normalised XYZ. Energies of overprinted inks add per
// channel; the sum goes back to a colour in closed form.
#include <array>

namespace veyra::screening {

// The reference white (D65/10 degrees) the reflections are normalised by.
inline constexpr std::array<double, 3> kReferenceWhite = {94.811, 100.0, 107.304};
// Reflections below this are taken as it, so that black has a finite energy.
inline constexpr double kLeastReflection = 1e-4;

class CSpectrum {
 public:
  float& operator[](int i) { return samples_[static_cast<std::size_t>(i)]; }
  float operator[](int i) const { return samples_[static_cast<std::size_t>(i)]; }

 protected:
  std::array<float, 3> samples_{};
};

class CRemission : public CSpectrum {
 public:
  // The colour of the summed energies: XYZ x 327.68 per channel, rounded, in 16 bits.
  void GetXYZReflection(unsigned short* u_pusXYZ) const;
};

class CReflection : public CSpectrum {
 public:
  // Loaded with X / 94.811, Y / 100, Z / 107.304.
  void setXYZ(const float* xyz);
  void GetRemission(CRemission& u_remission) const;
};

}  // namespace veyra::screening
