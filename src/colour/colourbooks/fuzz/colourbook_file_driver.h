#pragma once
// Hands a byte block to the colour-set database as a colour-book file: the first byte picks
// the reader (0 the XML listing and import, 1 the fixed-block import, 2 the text book's
// conversion and import), the rest is the file, written into `folder`. A refusal must leave
// the database's sets and colours as they were; a book imported is deleted again. True when
// the file was read whole.
#include <QString>
#include <cstddef>
#include <cstdint>

struct IColorSet;

namespace veyra::colourbooks {
bool ReadColourBookFile(IColorSet* set, const QString& folder, const std::uint8_t* data, std::size_t size);
}
