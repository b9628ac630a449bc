#pragma once
// What the pipeline reads from the settings store, each time it needs it: the tile size of
// view rendering and the rendering colour space; and the pipeline's background colour.
#include <cstdint>

#include "framework/interfaces/general_settings.h"

namespace veyra::rendering {

struct TileSize {
  int width = 0, height = 0;
};

// The configured tile size; -1 stands for the screen's size. A stored size below 1 would
// leave no tile at all: the screen's size is taken instead, with a warning.
TileSize readTileSize();

// RGB when no settings store is published.
_ERenderingColorSpace readColourSpace();

// The button face, as 0x00RRGGBB or in packed Lab (baLX).
std::uint32_t backgroundColour(_ERenderingColorSpace space);

}  // namespace veyra::rendering
