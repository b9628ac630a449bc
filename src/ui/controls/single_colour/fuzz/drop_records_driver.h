#pragma once
// Drops a byte block on a single colour field, a colour row and a text row under one of the
// drag formats (the first byte picks it: the field's own first, then every other; the rest is
// the payload), as a drag of this process from another field: whatever the bytes, they read no
// further than the payload and stay usable.
#include <cstddef>
#include <cstdint>

namespace veyra::controls::huemark {
void DropRecordBytes(const std::uint8_t* data, std::size_t size);
}
