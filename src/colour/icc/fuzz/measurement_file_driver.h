#pragma once
// Reads a byte block as the 8-ink printer's measurement file and, when it loads, asks the
// colour search about a few colours. A damaged file is refused, never trusted.
#include <cstddef>
#include <cstdint>

namespace veyra::icc {
void ReadMeasurementFile(const std::uint8_t* data, std::size_t size);
}
