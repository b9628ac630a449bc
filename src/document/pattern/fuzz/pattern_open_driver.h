#pragma once
// Opens a byte block as a design file the way a user's open does, reads every pixel of an
// opened design and closes it. A damaged file must fail with an error record and leave no
// file open and no part held, never crash or hang.
#include <cstddef>
#include <cstdint>

namespace veyra::pattern {
// False when the open broke its contract: failed without an error number, kept files open or
// left a part of the design held elsewhere.
bool OpenDesignFromBytes(const std::uint8_t* data, std::size_t size);
}  // namespace veyra::pattern
