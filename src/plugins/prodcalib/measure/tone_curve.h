#pragma once
// The numbers of the measured test form, without controls: tones from lightness between paper
// and solid, the measured tone table over the device value range, its inversion into the
// correction curve (255 device values 0..4095 by wanted tone), the device value limits on the
// curve and the preview colours between paper and solid. The constants are single-precision
// where the stored curves were made with them, so these figures match the curves on file.
#include <array>
#include <cstdint>
#include <vector>

namespace veyra::prodcalib::tone {

inline constexpr int kLength = 255;
inline constexpr int kLastPosition = 254;
inline constexpr unsigned kDeviceMaximum = 4095;

using Table = std::array<std::uint16_t, kLength>;
using Curve = std::vector<std::uint16_t>;

// curve[a] = trunc(a × 4095/255) with the single-precision constant: 0, 16, 32 … 4078.
Curve identityCurve();

// Tone 0 (paper) to 255 (solid) of a lightness; 0 everywhere when paper and solid are alike.
int toneFromLightness(double lightness, double paper, double solid);

// The table position of a device value in percent: 10 % is 25, 40 % is 101, 100 % is 254.
int tablePosition(float devicePercent);

// The tolerance in tone units from the setting in percent.
double toleranceOf(double settingPercent);

struct Acceptance {
  bool accepted;  // the tone stands as measured
  bool warn;      // it fell short by more than the tolerance
};
// A tone below the previous patch's is raised to it; by more than the tolerance it warns.
Acceptance acceptTone(const Table& table, int previous, int& tone, double tolerance);

// The positions strictly between a and b, straight from table[a] to table[b]; a flat part stays
// at or below the maximum device value's position.
void interpolateTones(Table& table, int a, int b, float maxDevicePercent);
// table[p+1 … 254] = table[p].
void fillToneTail(Table& table, int p);

// Books tone t for patch position p after the previous position: writes, interpolates and fills.
void storeTone(Table& table, int previous, int p, int tone, float maxDevicePercent);

// The correction curve of a measured tone table: for each wanted tone the nearer of the two
// positions around it (the lower on a tie) as a device value.
Curve buildCorrectionCurve(const std::uint16_t* table, int size = kLength);

// The device value limits shown on the curve.
struct Limits {
  int minY = 0, maxY = kDeviceMaximum;   // vertical marks
  int minX = 0, maxX = 0;                // horizontal marks
  float minDensity = 0, maxDensity = 0;  // whole percents
  bool show = false;                     // the four marks are shown
};
Limits limitsOn(const std::uint16_t* curve, int size, float minDevicePercent, float maxDevicePercent);

// Channel c of the preview at a / b of the way from paper to solid (COLORREFs, red low).
std::array<float, 3> blendPaperToSolid(int a, int b, std::uint32_t solid, std::uint32_t paper);
// The density percentages the solid step previews n patches at: 33, 66, 99 for three.
std::vector<int> previewPercents(int n);

}  // namespace veyra::prodcalib::tone
