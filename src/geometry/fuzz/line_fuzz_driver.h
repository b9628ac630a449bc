#pragma once
// Byte blocks as line records for the fuzz targets and their corpus test. A block is a
// flags byte (bit 0 compressed, bit 1 the alloc size claims half the buffer, bit 2 core
// mode, bit 3 a pixel table, (flags >> 4) % 3 the width 1, 2 or 4), two bytes giving the
// uncompressed size minus one (modulo 4096, low byte first), then the line's elements.
#include <cstddef>
#include <cstdint>

namespace veyra::lines::fuzz {

// Checks the record with and without repair: the check must stay inside the buffer and a
// repaired line must decode to its uncompressed size.
void CheckLineRecord(const std::uint8_t* data, std::size_t size);

// Brings the record to a line that passes the check (repairing it when needed), then runs
// the other line operations on it against an expanded copy. False when an operation fails
// on that sound line or its pixels stop matching the copy.
bool RunLineOperations(const std::uint8_t* data, std::size_t size);

}  // namespace veyra::lines::fuzz
