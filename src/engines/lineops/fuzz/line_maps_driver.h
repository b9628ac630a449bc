#pragma once
// The line maps on damaged lines: the channel splitter, the table appliers, the dither and
// the line applier, each handed a source and a destination line made from the fuzzer's
// raw elements, at starts and counts from its parameter bytes.
#include <cstdint>
#include <functional>

#include "framework/interfaces/line_data.h"
#include "platform/com_ptr.h"

namespace veyra::lineops {

// makeLine(source, bytes per pixel) gives a fresh line of the input's elements (source or
// destination) read in that pixel width, or null.
using MakeFuzzLine = std::function<ComPtr<ILineData>(bool source, int bytesPerPixel)>;
void RunLineMaps(const MakeFuzzLine& makeLine, int bytesPerPixel, const std::uint8_t p[4]);

}  // namespace veyra::lineops
