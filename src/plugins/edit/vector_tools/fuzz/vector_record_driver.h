#pragma once
// Loads one mutated vector object record into an object of one of the twelve classes (the
// first input byte chooses it), and a record that loads is saved and loaded once more.
#include <cstddef>
#include <cstdint>

namespace veyra::vector_tools {

// Whether the record loaded.
bool LoadVectorRecord(const std::uint8_t* data, std::size_t size);

}  // namespace veyra::vector_tools
