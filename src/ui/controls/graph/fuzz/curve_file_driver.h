#pragma once
// Reads a byte block as a text curve and as an XML curve of every kind, and exports what was
// read back as text.
#include <cstddef>
#include <cstdint>

namespace veyra::controls::graph {
void ReadCurveFile(const std::uint8_t* data, std::size_t size);
}
