#pragma once
// The opcodes of a version 2 PICT that draw no pixels, skipped by the size each one has
// (fixed, or a length word or long the opcode begins with), so that the pixel operations
// after them are found.
#include <cstdint>

#include "plugins/import/readers/picture/own/file_bytes.h"

namespace veyra::import {

namespace pict {
inline constexpr std::uint16_t kEnd = 0x00FF, kBitsRect = 0x0090, kBitsRgn = 0x0091, kPackBitsRect = 0x0098,
                               kPackBitsRgn = 0x0099, kDirectBitsRect = 0x009A, kDirectBitsRgn = 0x009B,
                               kQuickTime = 0x8200, kQuickTimeUncompressed = 0x8201;
}  // namespace pict

// Skips the data of an opcode that draws no pixels; false for one whose size is unknown.
bool skipPictOpcode(FileBytes& in, std::uint16_t opcode);
// Skips a region (its size word counts itself).
void skipPictRegion(FileBytes& in);

}  // namespace veyra::import
