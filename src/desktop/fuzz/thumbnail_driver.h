#pragma once
// The thumbnailer's reading of one file, shared by the fuzz target and the replaying test.
#include <cstddef>
#include <cstdint>

namespace veyra::desktop {

// The first byte picks the generation (even: current, odd: second), the rest is the file:
// read as the thumbnailer reads it, its thumbnail, tip and pages made. Failures that the
// reader reports are the expected outcome; anything else aborts. True when a thumbnail was made.
bool ReadForThumbnail(const std::uint8_t* data, std::size_t size);

}  // namespace veyra::desktop
