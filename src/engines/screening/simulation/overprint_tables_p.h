#pragma once
// The process-wide tables of the overprint: the ink-trapping factor of every summed density,
// and the pigment-white correction.
#include <array>
#include <vector>

namespace veyra::screening {

inline constexpr int kLayers = 66;
inline constexpr int kTrappingEntries = kLayers * 256;

// Factor for a summed density (sum of 8-bit densities), from the overlay factors of the
// settings store; built once, under a lock, on first use. Without a settings store every
// factor is 1 and the table is built at a later call.
const std::array<float, kTrappingEntries>& trappingFactors();

// The overlay factors of the published settings store (per cent at 0, 100, 200 ... per cent
// of summed coverage, at most 100); false without a store or factors.
bool overlayFactorsOfSettings(std::vector<double>& factors);

// Corrects a 16-bit XYZ triple (XYZ x 327.68) for a pigment white of density (1 to 255) and
// set (1 to 9), with the upper table when the white is the topmost layer.
void correctPigmentWhite(unsigned short* xyz, int density, int set, bool topmost);

}  // namespace veyra::screening
