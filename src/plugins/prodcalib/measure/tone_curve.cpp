/*
 * Takes a measurement from lightness to a correction curve. A lightness becomes a tone, acceptTone
 * keeps it from falling below the previous patch, and storeTone books it into a table the caller
 * owns. buildCorrectionCurve then inverts the finished table, and limitsOn reads the device limits
 * off such a curve. Patches have to be booked in ascending position, because each booking
 * overwrites the rest of the table.
 */
#include "tone_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace veyra::prodcalib::tone {
namespace {

constexpr float kToTone = 16.058822631835938f;  // 4095/255 as the identity curve has it
constexpr double kToDevice = 16.058823529411764;
constexpr float kPercent = 0.01f;
constexpr float kDeviceUnits = 40.95f;
constexpr float kDensityPercent = 0.39215687f;

}  // namespace

Curve identityCurve() {
  Curve curve(kLength);
  // Truncates where buildCorrectionCurve rounds: position 254 is 4078 here and 4079 there.
  for (int a = 0; a < kLength; ++a) curve[size_t(a)] = static_cast<std::uint16_t>(float(a) * kToTone);
  return curve;
}

int toneFromLightness(double lightness, double paper, double solid) {
  if (paper == solid) return 0;
  // Anything lighter than the paper counts as paper. With paper 95 and solid 15, a lightness of 55
  // gives 127.5, hence tone 127; darker than solid is cut to 255.
  const double l = std::min(lightness, paper);
  const double t = std::trunc((paper - l) * 255.0 / (paper - solid));
  return t > 255.0 ? 255 : int(t);
}

int tablePosition(float devicePercent) {
  const double p = std::trunc(double(devicePercent) * double(kPercent) * 255.0);
  if (p >= 255.0) return kLastPosition;
  return p < 0 ? 0 : int(p);
}

double toleranceOf(double settingPercent) { return settingPercent * 2.55 + 0.5; }

Acceptance acceptTone(const Table& table, int previous, int& tone, double tolerance) {
  const int prev = table[size_t(previous)];
  if (tone >= prev) return {true, false};
  // With a previous tone of 120 and a tolerance of 5.6, 115 is raised silently (120.6), while 114
  // (119.6) is raised with a warning.
  const bool warn = double(tone) + tolerance < double(prev);
  tone = prev;
  return {false, warn};
}

void interpolateTones(Table& table, int a, int b, float maxDevicePercent) {
  if (b <= a + 1) return;
  const int from = table[size_t(a)], to = table[size_t(b)];
  const int d = std::abs(to - from), n = b - a;
  // A flat part of 200 with a maximum of 50 % is filled with 127, the position of that maximum.
  if (d == 0) {
    const float m = float(double(maxDevicePercent) * double(kPercent) * 255.0);
    const auto cap = static_cast<std::uint16_t>(std::min<double>(from, std::max(0.0, std::trunc(double(m)))));
    for (int i = a + 1; i < b; ++i) table[size_t(i)] = cap;
    return;
  }
  // The difference was taken without its sign, so table[b] must not lie below table[a]; acceptTone
  // sees to that. From 10 to 20 over four positions the values between are 12, 15 and 17.
  for (int i = a + 1; i < b; ++i)
    table[size_t(i)] = static_cast<std::uint16_t>(from + int(std::trunc(double(d) / double(n) * double(i - a))));
}

void fillToneTail(Table& table, int p) {
  for (int i = p + 1; i < kLength; ++i) table[size_t(i)] = table[size_t(p)];
}

void storeTone(Table& table, int previous, int p, int tone, float maxDevicePercent) {
  // Written first, because both the interpolation and the tail fill read this entry.
  table[size_t(p)] = static_cast<std::uint16_t>(tone);
  interpolateTones(table, previous, p, maxDevicePercent);
  fillToneTail(table, p);
}

Curve buildCorrectionCurve(const std::uint16_t* table, int size) {
  Curve curve(kLength);
  for (int i = 0; i < kLength; ++i) {
    // Starting at 1 keeps table[j - 1] valid; a wanted tone below table[0] ends up at position 0.
    int j = 1;
    while (j < size && table[j] <= i) ++j;
    // No position has a higher tone, so the curve stays level from here on.
    if (j >= size) {
      curve[size_t(i)] = i == 0 ? 0 : curve[size_t(i - 1)];
      continue;
    }
    // Between tones 100 and 104, a wanted 102 takes the lower position and 103 the upper.
    const int chosen = (table[j] - i) < (i - table[j - 1]) ? j : j - 1;
    curve[size_t(i)] = static_cast<std::uint16_t>(std::trunc(chosen * kToDevice + 0.5));
  }
  return curve;
}

Limits limitsOn(const std::uint16_t* curve, int size, float minDevicePercent, float maxDevicePercent) {
  Limits l;
  l.maxY = int(std::trunc(double(maxDevicePercent) * double(kDeviceUnits)));
  l.minY = int(std::trunc(double(minDevicePercent) * double(kDeviceUnits)));
  int xMax = 0, xMin = 0;
  // Each mark is the last position not above its limit, or 0 when there is none.
  for (int i = 0; i < size; ++i) {
    if (curve[i] <= l.maxY) xMax = i;
    if (curve[i] <= l.minY) xMin = i;
  }
  const auto density = [](int x) { return float(std::trunc(double(x) * double(kDensityPercent) + double(0.5f))); };
  if (xMax <= xMin) xMax = xMin;
  l.maxX = xMax;
  l.minX = xMin;
  l.maxDensity = density(xMax);
  l.minDensity = density(xMin);
  // The full range, 0 to 100 %, gives 0 and 4095 and hides the marks.
  l.show = l.minY != 0 || l.maxY != int(kDeviceMaximum);
  return l;
}

std::array<float, 3> blendPaperToSolid(int a, int b, std::uint32_t solid, std::uint32_t paper) {
  std::array<float, 3> rgb{};
  for (int c = 0; c < 3; ++c) {
    const int s = int((solid >> (8 * c)) & 0xFF), p = int((paper >> (8 * c)) & 0xFF);
    // a = 0 gives paper and a = b gives solid; b must not be 0.
    rgb[size_t(c)] = float(std::trunc(double(a) * double(s - p) / double(b) + double(p)));
  }
  return rgb;
}

std::vector<int> previewPercents(int n) {
  std::vector<int> a;
  if (n < 1) return a;
  const double step = 100.0 / n;
  double at = 0;
  for (int i = 0; i < n; ++i) {
    // The fraction is dropped at every step and not carried over, so seven patches end at 98.
    at = std::trunc(at + step);
    a.push_back(int(at));
  }
  return a;
}

}  // namespace veyra::prodcalib::tone
