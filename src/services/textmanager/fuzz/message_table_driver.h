#pragma once
// Reads a byte block as a message table a translator edited: every line is either a text or
// a reported problem, and every text is found again by its number.
#include <cstddef>
#include <cstdint>

namespace veyra::textmanager {
void ReadMessageTable(const std::uint8_t* data, std::size_t size);
}
