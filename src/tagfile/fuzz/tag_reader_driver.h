#pragma once
// Reads a byte block as a design file in both byte orders, the way the design objects
// do: the whole chain record by record, searches, and loads at absolute positions. Every
// failure must come as an exception of the library, never as a crash or a hang.
#include <cstddef>
#include <cstdint>

namespace veyra::tagfile {
void ReadTagRecords(const std::uint8_t* data, std::size_t size);
}
