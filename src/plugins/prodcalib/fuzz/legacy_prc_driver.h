#pragma once
// Reads a byte block as a ".prc" calibration file and inverts its tone table, as the import
// does; aborts when the curve leaves its 255 values of 0..4079.
#include <cstddef>
#include <cstdint>

namespace veyra::prodcalib {
void ReadLegacyPrc(const std::uint8_t* data, std::size_t size);
}
