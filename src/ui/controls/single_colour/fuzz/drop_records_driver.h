#pragma once
// Drops a byte block on a single colour field under one of the formats it reads (the first
// byte picks it; the rest is the payload), as a drag of this process from another field:
// whatever the bytes, the field reads no further than the payload and stays usable.
#include <cstddef>
#include <cstdint>

namespace veyra::controls::huemark {
void DropRecordBytes(const std::uint8_t* data, std::size_t size);
}
