#pragma once
// The tone-curve window's arithmetic on a screen's histogram: its 256 levels, the points of
// its logarithmic graph and their axis texts, the limits of the clipped ramp and the equalised
// curve. Entry k of every table stands for level k; level 0 (empty pixels) is never counted.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace veyra::colorinfo::tone_curve {

inline constexpr int kLevels = 256;
inline constexpr unsigned short kNoPoint = 0xFFFF;

using Histogram = std::array<std::uint64_t, kLevels>;

// A model's histogram of n entries as 256 levels: level 0 dropped; a histogram of more entries
// (12-bit screens: 4096) is folded, value v into level v * 256 / n, and its values below that
// first step into level 1, so no pixel that holds a tone is lost.
Histogram FoldHistogram(const std::uint64_t* counts, unsigned int n);

// One point a level: (log10 s + 5) * 255 * 0.2 + 0.5 cut to an integer for the level's share s
// of the counted pixels, kNoPoint below a share of 0.00001 (and for level 0).
std::vector<unsigned short> HistogramPoints(const Histogram& h);

// The vertical axis texts of lines graph lines: every second line from the bottom a share in
// percent, 100 at the top, each pair of lines a decade less.
QStringList AxisTexts(int lines);

// The levels where the ramp starts and ends: the first level from below whose share in percent
// exceeds lowerPercent (0 when none does), the first from above exceeding upperPercent (255).
struct Range {
  int lower = 0, upper = kLevels - 1;
};
Range AutoRange(const Histogram& h, double upperPercent, double lowerPercent);

// The equalised curve: level k takes the level whose share of the cumulated histogram it
// reaches (in single precision, as the shares are summed); entry 0 stays 0.
std::vector<unsigned short> Equalize(const Histogram& h);

// The neutral curve: entry k holds k.
std::vector<unsigned short> NeutralCurve();

}  // namespace veyra::colorinfo::tone_curve
