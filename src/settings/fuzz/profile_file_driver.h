#pragma once
// Reads a byte block as a Windows profile (.ini) file, as the product default file is read:
// keys of several sections, in other cases and with blanks around the names.
#include <cstddef>
#include <cstdint>

namespace veyra::settings {
void ReadProfileFile(const std::uint8_t* data, std::size_t size);
}
