// Colour differences (CIE 1976 and CMC l:c).
#include <cmath>

#include "funclib/colour_conversion/colour_maths_p.h"
#include "funclib/colour_conversion/colour_space.h"

double DeltaE(const float* lab1, const float* lab2) {
  return std::sqrt(std::pow(double(lab1[2]) - lab2[2], 2) + std::pow(double(lab1[1]) - lab2[1], 2) +
                   std::pow(double(lab1[0]) - lab2[0], 2));
}

// LCh and the chroma difference are kept in double precision, so that the result is the
// CMC difference of the colour-management library to 1e-6.
double DeltaCMC(const float* reference, const float* sample, double l, double c) {
  // The weights SL, SC and SH below come from the reference alone, so swapping the two colours can
  // change the result.
  const veyra::colour_conversion::Vec3 lch1 =
      veyra::colour_conversion::labToLch({reference[0], reference[1], reference[2]});
  const veyra::colour_conversion::Vec3 lch2 = veyra::colour_conversion::labToLch({sample[0], sample[1], sample[2]});
  const double L1 = lch1[0], C1 = lch1[1];
  // Below L 16 the lightness weight is fixed at 0.511; above, it grows with L, and L1 = 50 gives
  // 2.04875 / 1.8825, about 1.088.
  const double SL = L1 < 16 ? 0.511 : 0.040975 * L1 / (1 + 0.01765 * L1);
  const double SC = 0.0638 * C1 / (1 + 0.0131 * C1) + 0.638;
  const double C4 = std::pow(C1, 4.0);
  // F is 0 for a neutral reference, which reduces SH to SC (0.638 at C1 = 0) whatever hue labToLch
  // reports.
  const double F = std::sqrt(C4 / (C4 + 1900));
  double h1 = lch1[2];
  // labToLch returns -180..180, while the test for T counts from 0: a hue of -90 becomes 270 and
  // falls in the 164..345 range.
  if (h1 < 0) h1 += 360;
  const double deg = 0.017453292519943295;
  const double T = (h1 > 164 && h1 < 345) ? 0.56 + std::fabs(0.2 * std::cos((h1 + 168) * deg))
                                          : 0.36 + std::fabs(0.4 * std::cos((h1 + 35) * deg));
  const double SH = SC * (F * T + 1 - F);
  const double dL = L1 - lch2[0];
  const double dC = C1 - lch2[1];
  const double da = double(reference[1]) - sample[1], db = double(reference[2]) - sample[2];
  // The squared hue difference is what remains of the a, b distance after the chroma part, so no
  // angles are subtracted across the 180 degree seam.
  const double dH2 = da * da + db * db - dC * dC;
  const double sum = dH2 / (SH * SH) + std::pow(dC / (c * SC), 2) + std::pow(dL / (l * SL), 2);
  // Rounding, and labToLch dropping components below 0.001, can push dH2 slightly under zero; a
  // negative sum returns -1 instead of the square root's NaN.
  return sum < 0 ? -1.0 : std::sqrt(sum);
}
