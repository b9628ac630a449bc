#pragma once
// Reads a byte block as a picture file through the any-picture decoder into a column-band
// spool: a damaged file is an error, never a crash, a hang or a read beyond its bytes.
#include <cstddef>
#include <cstdint>

namespace veyra::import {
void DecodePicture(const std::uint8_t* data, std::size_t size);
}
