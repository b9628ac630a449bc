#pragma once
// Reads a byte block as the raw tags of an own printer profile (text description, text,
// 16-bit lut) and as a whole profile opened from memory, the way a printer profile is
// loaded: copyright mark, texts, samples and every tag through the raw-tag parsers. Damage
// must end in the library's exception, never in a crash or a hang.
#include <cstddef>
#include <cstdint>

namespace veyra::icc {
void ReadProfileBytes(const std::uint8_t* data, std::size_t size);
}
