#pragma once
// Reads a byte block as a printer transform cache file: its header and, where the header
// says a table is complete, the table. A damaged file is refused, never trusted.
#include <cstddef>
#include <cstdint>

namespace veyra::icc {
void ReadCacheFile(const std::uint8_t* data, std::size_t size);
}
