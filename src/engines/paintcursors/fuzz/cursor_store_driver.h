#pragma once
// The fuzz driver of the predefined cursor store: a cursor file in memory loaded as start-up
// loads it, then every cursor read back.
#include <cstddef>
#include <cstdint>

#include "platform/hresult.h"

namespace veyra::paintcursors {

// The load's answer; aborts when what loaded contradicts itself.
HRESULT LoadCursorStore(const std::uint8_t* data, std::size_t size);

}  // namespace veyra::paintcursors
