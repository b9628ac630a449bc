#pragma once
// Feeds a byte block to every line operator as damaged lines: a header chooses the pixel
// width, the forms and the arguments, the rest becomes the raw buffers of a source and a
// destination line. Every engine must answer with a result, never crash, hang or read
// outside the buffers.
#include <cstddef>
#include <cstdint>

namespace veyra::lineops {
void RunLineOperators(const std::uint8_t* data, std::size_t size);
}
