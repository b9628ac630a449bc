#pragma once
// A line made ready to receive its stored elements straight from a file: shaped in one step
// for them, its buffer handed out to be filled. A cache brings in lines by the thousand, and
// the step replaces a walk of single calls that each forgot the line's record again.
#include <cstdint>

#include "framework/interfaces/line_data.h"

namespace veyra::lines {

// Shapes line for `elements` stored elements of a line of `pixels` pixels, compressed or
// expanded, and answers its buffer of at least that many elements, whose contents are to be
// read in. A buffer that fits the elements as closely as a fresh one would is kept; any other
// is replaced. The line's form counts as unchecked until it is read through the codec.
// Throws CVeyraException (1 without memory) for a line of another implementation that fails.
// T is the caller's element type (std::uint8_t, std::uint16_t or std::uint32_t).
template <class T>
void* shapeStoredLine(ILineData* line, std::uint64_t elements, std::uint32_t pixels, bool compressed);

}  // namespace veyra::lines
