/*
 * Converts between the values the output parameter record works with and the codes in its current
 * and legacy stored forms. The functions share no state; the record calls one direction while
 * saving and the other while loading. The directions are not exact inverses, since truncation,
 * limits and merged modes lose detail, so a value can change on its way through a file.
 */
#include "output_param_codes_p.h"

#include <algorithm>
#include <cmath>

namespace veyra::designdata::codes {

namespace {
// For values from zero up only: 2.5 gives 3, but converting a negative whole number to unsigned is
// undefined.
std::uint32_t roundHalfUp(double v) { return std::uint32_t(std::trunc(v + 0.5)); }
}  // namespace

// Truncates and stops one below full scale: with 256 entries, level 50 gives 127 and level 100
// gives 254, not 255.
std::uint16_t levelCode(double level, std::size_t graphEntries) {
  if (graphEntries > 256) return std::uint16_t(std::min(4094.0, std::trunc(level * 4095 * 0.01)));
  return std::uint16_t(std::min(254.0, std::trunc(level * 255 * 0.01)));
}

// Code 127 with 256 entries comes back as about 49.8.
double levelFromCode(std::uint16_t code, std::size_t graphEntries) {
  const double level = graphEntries > 256 ? code * 100.0 / 4095 : code * 100.0 / 255;
  return std::clamp(level, 0.0, levelLimit(graphEntries));
}

// Level 100 gives 645, which reads back as about 99.98. The caller limits the level first.
std::uint16_t legacyLevelCode(double level) { return std::uint16_t(roundHalfUp(level * 6.4516)); }

double levelFromLegacyCode(std::uint16_t code) { return std::clamp(code * 0.15500031000062, 0.0, kLevelLimit256); }

// The result stays within 0 to 6, which legacyRasterModeCode relies on to index its table without
// a test.
std::uint32_t rasterModeCode(int mode) {
  if (mode >= 0 && mode <= 6) return std::uint32_t(mode);
  if (mode == 8) return 2;
  if (mode == 10) return 5;
  return 1;
}

std::uint32_t legacyRasterModeCode(int mode) {
  static constexpr std::uint32_t kToLegacy[] = {5, 2, 1, 4, 3, 6, 7};
  return kToLegacy[rasterModeCode(mode)];
}

// Codes 1 to 7 undo kToLegacy: mode 0 is written as 5 and entry 5 is 0.
_ERasterMode rasterModeFromLegacy(std::uint32_t code) {
  static constexpr int kFromLegacy[] = {11, 2, 1, 4, 3, 0, 5, 6, 7};
  return _ERasterMode(code < std::size(kFromLegacy) ? kFromLegacy[code] : RasterMode_Last);
}

std::uint32_t correctionCode(int corr) { return corr == 0 ? 0 : 1; }
std::uint32_t legacyCorrectionCode(int corr) { return correctionCode(corr) ? 2 : 0; }
_ERasterCorr correctionFromLegacy(std::uint32_t code) {
  return (code == 1 || code == 2) ? RasterCorr_Raster : RasterCorr_None;
}

std::uint32_t legacyOutputModeCode(int mode) {
  switch (mode) {
    case OutputMode_Zylindrisch: return 0;
    case OutputMode_ZylindrischInvers: return 2;
    // Both modes share code 3, so a combined inverse mode reads back as the spiral inverse one.
    case OutputMode_SpiralInvers:
    case OutputMode_CombinedInvers: return 3;
    default: return 1;
  }
}

_EOutputMode outputModeFromLegacy(std::uint32_t code) {
  switch (code) {
    case 0: return OutputMode_Zylindrisch;
    case 2: return OutputMode_ZylindrischInvers;
    case 3: return OutputMode_SpiralInvers;
    default: return OutputMode_Spiral;
  }
}

std::vector<std::uint16_t> legacyGraph(const std::vector<std::uint16_t>& graph) {
  constexpr double k254of4095 = 0.06202686202686203, k255of254 = 1.0039370078740157;
  std::vector<std::uint16_t> out(255, 0);
  if (graph.size() == 2) {
    std::fill(out.begin(), out.end(), std::uint16_t(roundHalfUp(graph[1] * k254of4095)));
  } else if (graph.size() == 256) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      // Stretches 0..254 over 0..255, so out[0] comes from graph[255] and out[254] from graph[0].
      const std::uint32_t j = roundHalfUp(i * k255of254);
      out[i] = std::uint16_t(roundHalfUp(graph[255 - j] * k254of4095));
    }
  }
  return out;
}

std::vector<std::uint16_t> graphFromLegacy(const std::vector<std::uint16_t>& stored) {
  std::vector<std::uint16_t> graph(256, 0);
  for (std::size_t i = 0; i < graph.size(); ++i) {
    // Runs from 0 to 254, so stored needs 255 values; 256 entries drawn from 255 means one is used
    // twice.
    const std::uint32_t j = roundHalfUp(i * 254.0 / 255.0);
    graph[i] = std::uint16_t(std::min<std::uint32_t>(65535, roundHalfUp(stored[254 - j] * 16.12204724409449)));
  }
  graph[0] = 0;
  return graph;
}

}  // namespace veyra::designdata::codes
