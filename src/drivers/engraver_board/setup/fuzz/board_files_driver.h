// Feeds bytes to the readers of the service sheet's output data and ramp files; aborts when a
// reader stores more values than its buffer holds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engraver_board::setup {
void FeedBoardFile(const uint8_t* data, size_t size);
}
