#pragma once
// The noise of the simulated print: each draw is a function of the dot's position, the draw's
// number and a seed made of the raster's values. A tile screened whole or in pieces, on any
// thread, and every redraw of the same values show the same noise; changing only the random
// tables adds or removes forced dots without moving the others.
#include <bit>
#include <cstdint>

#include "framework/interfaces/raster2_applier.h"

namespace veyra::screening {

inline std::uint64_t mixNoiseBits(std::uint64_t z) {
  z ^= z >> 30;
  z *= 0xBF58476D1CE4E5B9ull;
  z ^= z >> 27;
  z *= 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The raster's values as the strategy holds them: mode, angle, size, level and resolutions.
inline std::uint64_t noiseSeed(const _Raster2ApplierCreateInfo& r) {
  std::uint64_t seed = static_cast<std::uint64_t>(r.eRasterMode) + 1;
  for (const double v : {r.dbRasterAngle, r.dbRasterSize, r.dbRasterLevel, r.dbResX, r.dbResY})
    seed = mixNoiseBits(seed ^ std::bit_cast<std::uint64_t>(v));
  return seed;
}

// The draws of one destination column.
class NoiseColumn {
 public:
  NoiseColumn(std::uint64_t seed, std::int64_t x)
      : column_(mixNoiseBits(seed ^ (static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull))) {}
  // Draw number n (0, 1, 2) of row y: 0 .. 4095, evenly.
  int draw(std::int64_t y, unsigned n) const {
    const std::uint64_t z = mixNoiseBits(column_ + static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full +
                                         std::uint64_t{n} * 0xD6E8FEB86659FD93ull);
    return static_cast<int>(z >> 52);
  }

 private:
  std::uint64_t column_;
};

}  // namespace veyra::screening
