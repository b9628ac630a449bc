// XYZ of a reflectance spectrum at 10 nm: D65 times the 1964 10 degree observer, normalised
// to Y = 100 for the perfect white, with the weights of 760 to 780 nm added to 750 nm as a
// table that ends early does.
#include "colour/spectro/spectral_data_p.h"

#include <array>
#include <cmath>

namespace veyra::spectro {
namespace {

constexpr int kFirst = 360;
constexpr int kStep = 10;
constexpr std::array<std::array<double, 3>, 40> kWeights = {{
    {0.00000, 0.00000, 0.00000},   // 360 nm
    {0.00000, 0.00000, 0.00010},   // 370 nm
    {0.00070, 0.00010, 0.00300},   // 380 nm
    {0.01110, 0.00120, 0.04930},   // 390 nm
    {0.13610, 0.01430, 0.61260},   // 400 nm
    {0.66720, 0.06890, 3.06570},   // 410 nm
    {1.64430, 0.17200, 7.82030},   // 420 nm
    {2.34760, 0.28850, 11.58930},  // 430 nm
    {3.46320, 0.56020, 17.75480},  // 440 nm
    {3.73300, 0.90080, 20.08790},  // 450 nm
    {3.06480, 1.29990, 17.69690},  // 460 nm
    {1.93380, 1.83070, 13.02460},  // 470 nm
    {0.80320, 2.53000, 7.70330},   // 480 nm
    {0.15140, 3.17590, 3.88870},   // 490 nm
    {0.03590, 4.33660, 2.05640},   // 500 nm
    {0.34760, 5.62920, 1.03950},   // 510 nm
    {1.06190, 6.87000, 0.54750},   // 520 nm
    {2.19180, 8.11160, 0.28220},   // 530 nm
    {3.38550, 8.64390, 0.12290},   // 540 nm
    {4.74440, 8.88080, 0.03570},   // 550 nm
    {6.06940, 8.58350, 0.00000},   // 560 nm
    {7.28480, 7.92240, 0.00000},   // 570 nm
    {8.36060, 7.16340, 0.00000},   // 580 nm
    {8.53720, 5.93360, 0.00000},   // 590 nm
    {8.70670, 5.09970, 0.00000},   // 600 nm
    {7.94630, 4.07120, 0.00000},   // 610 nm
    {6.46310, 3.00440, 0.00000},   // 620 nm
    {4.64110, 2.03210, 0.00000},   // 630 nm
    {3.10880, 1.29540, 0.00000},   // 640 nm
    {1.84810, 0.74130, 0.00000},   // 650 nm
    {1.05330, 0.41620, 0.00000},   // 660 nm
    {0.57540, 0.22520, 0.00000},   // 670 nm
    {0.27520, 0.10720, 0.00000},   // 680 nm
    {0.11970, 0.04650, 0.00000},   // 690 nm
    {0.05900, 0.02290, 0.00000},   // 700 nm
    {0.02910, 0.01130, 0.00000},   // 710 nm
    {0.01150, 0.00450, 0.00000},   // 720 nm
    {0.00630, 0.00250, 0.00000},   // 730 nm
    {0.00330, 0.00130, 0.00000},   // 740 nm
    {0.00240, 0.00100, 0.00000},   // 750 nm
}};

}  // namespace

std::array<float, 3> SpectralData::xyz() const {
  std::array<double, 3> sum{};
  for (const Sample& s : samples_) {
    const double offset = (s.wavelength - kFirst) / kStep;
    const double index = std::round(offset);
    // Only samples on the table's 10 nm grid are weighted.
    if (std::fabs(offset - index) > 1e-3 || index < 0 || index >= static_cast<double>(kWeights.size())) continue;
    const auto& w = kWeights[static_cast<std::size_t>(index)];
    for (std::size_t c = 0; c < 3; ++c) sum[c] += w[c] * s.value;
  }
  return {static_cast<float>(sum[0]), static_cast<float>(sum[1]), static_cast<float>(sum[2])};
}

// Kept within 16 bits; the product is truncated only beyond the float's rounding of it.
unsigned short wholePercent(float value) {
  constexpr double kFloatRounding = 1e-6;  // relative; a float holds a value to 6e-8 of it
  const double exact = static_cast<double>(value) * 100.0;
  const double percent = std::trunc(exact + std::abs(exact) * kFloatRounding);
  if (!(percent > 0.0)) return 0;
  return static_cast<unsigned short>(std::min(percent, 65535.0));
}

}  // namespace veyra::spectro
