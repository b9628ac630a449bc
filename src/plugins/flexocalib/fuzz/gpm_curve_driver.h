#pragma once
// Bytes read as an engraving curve file: either 4096 depths within 0 … 30000 or error 4136;
// anything else aborts.
#include <cstddef>
#include <cstdint>

namespace veyra::flexocalib {

void ReadGpmBytes(const std::uint8_t* data, std::size_t size);

}  // namespace veyra::flexocalib
