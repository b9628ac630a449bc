#pragma once
// Filling a line from its two neighbours, pixel by pixel, for the repair of an empty line:
// the rounded-down mean of the neighbours, or in a two-level (mask) model "set" where either
// neighbour is set. Counts are pixels.
#include <cstddef>
#include <cstdint>

namespace veyra::views {

// 32-bit pixels: the first three bytes the mean of the neighbours' bytes, the fourth 0.
void AverageRowsTRC(const std::uint32_t* first, std::uint32_t* dest, const std::uint32_t* second, std::size_t count);
// Bytes; with mask 255 where either neighbour is nonzero, else 0.
void AverageRowsL08(const std::uint8_t* first, std::uint8_t* dest, const std::uint8_t* second, std::size_t count,
                    bool mask);
// 16-bit words; with mask the set value is 255 as for bytes.
void AverageRowsL12(const std::uint16_t* first, std::uint16_t* dest, const std::uint16_t* second, std::size_t count,
                    bool mask);

}  // namespace veyra::views
