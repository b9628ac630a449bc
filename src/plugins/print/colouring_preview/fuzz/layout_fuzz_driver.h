#pragma once
// Any bytes as a layout print file, read through the header and the object loads with a
// design for the colouring objects: an error or a partial list, never a crash or an over-read.
#include <cstddef>
#include <cstdint>

namespace veyra::print::colouring_preview {

// The number of objects read, or -1 when the read ended with an error.
int ReadLayoutBytes(const std::uint8_t* data, std::size_t size);

}  // namespace veyra::print::colouring_preview
