// Feeds bytes to the readers of the board service's answers: the frame decoder of a request
// (the bytes arrive on a socket), the enumeration and the device-key readers. Aborts when a
// reader writes past the capacity it was given.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engraver_board {
void FeedBoardAnswer(const uint8_t* data, size_t size);
}
