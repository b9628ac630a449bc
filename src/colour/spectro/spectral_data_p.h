#pragma once
// One measured reflectance spectrum: wavelengths in nanometres, reflectances as fractions,
// and its XYZ relative to D65 and the 10 degree observer (white Y = 100).
#include <array>
#include <vector>

namespace veyra::spectro {

class SpectralData {
 public:
  struct Sample {
    float wavelength;
    float value;
  };
  explicit SpectralData(std::size_t count) : samples_(count) {}

  std::size_t size() const { return samples_.size(); }
  Sample& operator[](std::size_t i) { return samples_[i]; }
  const Sample& operator[](std::size_t i) const { return samples_[i]; }
  std::array<float, 3> xyz() const;

 private:
  std::vector<Sample> samples_;
};

// A sample's value as the spectrum's whole percent (value x 100 truncated), in 16 bits. The
// value is the driver's percent x 0.01 in single precision, so a whole percent arrives a hair
// below itself (5 % as 4.9999997): the truncation allows for that rounding.
unsigned short wholePercent(float value);

}  // namespace veyra::spectro
