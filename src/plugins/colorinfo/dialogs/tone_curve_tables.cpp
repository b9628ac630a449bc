/*
 * Turns pixel counts into the tables that the tone-curve window draws and applies. FoldHistogram
 * brings a count array to 256 levels; the graph points, the clip range and the equalised curve are
 * then worked out from shares of the counted pixels. The functions keep no state.
 */
#include "plugins/colorinfo/dialogs/tone_curve_tables.h"

#include <algorithm>
#include <cmath>

namespace veyra::colorinfo::tone_curve {

namespace {

std::uint64_t countedPixels(const Histogram& h) {
  std::uint64_t sum = 0;
  for (int k = 1; k < kLevels; ++k) sum += h[std::size_t(k)];
  return sum;
}

}  // namespace

Histogram FoldHistogram(const std::uint64_t* counts, unsigned int n) {
  Histogram h{};
  if (!counts) return h;
  if (n <= unsigned(kLevels)) {
    for (unsigned v = 1; v < n; ++v) h[v] = counts[v];
    return h;
  }
  // With n = 4096, value 4095 gives level 255; value 15 gives 0 and is lifted to 1.
  for (unsigned v = 1; v < n; ++v) h[std::max<std::uint64_t>(std::uint64_t(v) * kLevels / n, 1)] += counts[v];
  return h;
}

std::vector<unsigned short> HistogramPoints(const Histogram& h) {
  std::vector<unsigned short> points(kLevels, kNoPoint);
  const std::uint64_t sum = countedPixels(h);
  if (sum == 0) return points;
  for (int k = 1; k < kLevels; ++k) {
    const double share = double(h[std::size_t(k)]) / double(sum);
    // A share of 1 gives 5 * 51 + 0.5, cut to 255; a share of 0.01 gives 3 * 51 + 0.5, cut to 153.
    if (share >= 0.00001)
      points[std::size_t(k)] = static_cast<unsigned short>((std::log10(share) + 5) * 255 * 0.2 + 0.5);
  }
  return points;
}

QStringList AxisTexts(int lines) {
  QStringList texts;
  for (int i = 0; i < lines; ++i) {
    if (i % 2) {
      texts << QString();
      continue;
    }
    // The integer division makes the decades: with 11 lines, i = 0 gives 100 / 10^5 = 0.001 and i
    // = 10 gives 100.
    const double v = 100 / std::pow(10.0, (lines - i) / 2);
    texts << (v > 0.9 ? QString::number(int(v)) : QString::number(v, 'f', std::max(3 - i / 2, 0)));
  }
  return texts;
}

Range AutoRange(const Histogram& h, double upperPercent, double lowerPercent) {
  Range r;
  const std::uint64_t sum = countedPixels(h);
  if (sum == 0) return r;
  const auto percent = [&](int k) { return double(h[std::size_t(k)]) / double(sum) * 100; };
  for (int k = 1; k < kLevels; ++k)
    if (percent(k) > lowerPercent) {
      r.lower = k;
      break;
    }
  for (int k = kLevels - 1; k >= 1; --k)
    if (percent(k) > upperPercent) {
      r.upper = k;
      break;
    }
  return r;
}

std::vector<unsigned short> Equalize(const Histogram& h) {
  std::vector<unsigned short> t(kLevels, 0);
  const std::uint64_t sum = countedPixels(h);
  std::array<float, kLevels> c{};
  float running = 0;
  for (int k = 1; k < kLevels; ++k) {
    running += sum ? float(h[std::size_t(k)]) / float(sum) : 0.0f;
    c[std::size_t(k)] = running;
  }
  // a never falls, so the curve never falls either. If all pixels hold level 100, levels 1 to 99
  // get 1, level 100 gets (1 + 255) / 2 = 128 and the levels above get 255.
  int a = 1;
  for (int k = 1; k < kLevels; ++k) {
    const auto distance = [&](int j) { return std::fabs(c[std::size_t(k)] - float(j) / 256.0f); };
    // The candidates from a on while the distance does not grow; ties go to the higher one.
    int r = a;
    for (int j = a + 1; j < kLevels && distance(j) <= distance(r); ++j) r = j;
    t[std::size_t(k)] = static_cast<unsigned short>((a + r) / 2);
    a = r;
  }
  return t;
}

std::vector<unsigned short> NeutralCurve() {
  std::vector<unsigned short> t(kLevels);
  for (int k = 0; k < kLevels; ++k) t[std::size_t(k)] = static_cast<unsigned short>(k);
  return t;
}

}  // namespace veyra::colorinfo::tone_curve
