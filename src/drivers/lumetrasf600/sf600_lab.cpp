/*
 * Turns a reflectance spectrum into CIELAB: weighted sums give X, Y and Z, which are divided by
 * the white point and passed through the cube-root curve.
 */
#include "drivers/lumetrasf600/sf600_lab.h"

#include <algorithm>
#include <cmath>

namespace veyra::lumetrasf600 {
namespace {

struct Weight {
  int nm;
  double x, y, z;
};
// Must stay in ascending order, because spectrumToLab() walks the samples once and never goes
// back.
constexpr Weight kWeights[] = {
    {400, 0.334, 0.031, 1.460},    {420, 3.138, 0.320, 14.979},  {440, 6.701, 1.104, 34.461},
    {460, 6.054, 2.605, 35.120},   {480, 1.739, 4.961, 15.986},  {500, 0.071, 8.687, 4.038},
    {520, 2.183, 13.844, 1.031},   {540, 6.801, 17.327, 0.229},  {560, 12.171, 17.153, 0.002},
    {580, 16.465, 14.150, -0.003}, {600, 17.230, 10.119, 0.001}, {620, 12.872, 6.012, 0.000},
    {640, 6.248, 2.593, 0.000},    {660, 2.126, 0.832, 0.000},   {680, 0.544, 0.210, 0.000},
    {700, 0.134, 0.052, 0.000},
};
constexpr double kWhite[3] = {94.811, 100.000, 107.304};

double f(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

}  // namespace

// Samples must ascend too. A row without a sample at exactly its wavelength adds nothing, and
// samples between rows are skipped.
Lab spectrumToLab(const LumetraSample* samples, int count) {
  double xyz[3] = {0, 0, 0};
  int at = 0;
  for (const Weight& w : kWeights) {
    while (at < count && samples[at].wavelength < w.nm) ++at;
    if (at < count && samples[at].wavelength == w.nm) {
      const double r = samples[at].reflectance;
      xyz[0] += r * w.x;
      xyz[1] += r * w.y;
      xyz[2] += r * w.z;
    }
  }
  double t[3];
  // The y weights add up to 100, so a flat 50 percent gives Y 50, t 0.5 and L about 76. The upper
  // clamp keeps L at 100 for brighter samples.
  for (int i = 0; i < 3; ++i) t[i] = std::clamp(xyz[i] * 0.01, 0.001, kWhite[i]) / kWhite[i];
  return Lab{116.0 * f(t[1]) - 16.0, 500.0 * (f(t[0]) - f(t[1])), 200.0 * (f(t[1]) - f(t[2]))};
}

}  // namespace veyra::lumetrasf600
