#pragma once
// The header of a Windows or OS/2 bitmap: the file header, any of the info headers (OS/2 1.x
// and 2.x, Windows 3 to 5), the bit fields and the palette, each checked before it is taken.
#include <cstdint>
#include <vector>

#include "plugins/import/readers/picture/own/file_bytes.h"

namespace veyra::import {

enum class BmpCompression { None, Rle8, Rle4, BitFields };

struct BmpInfo {
  std::uint32_t width = 0, height = 0;
  bool topDown = false;
  unsigned bits = 0;
  BmpCompression compression = BmpCompression::None;
  std::uint64_t dataOffset = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha (bit-field pixels)
  bool hasAlpha = false;
  std::vector<std::uint32_t> palette;  // BGRA, opaque; 256 entries for 1 to 8 bits
  unsigned paletteSize = 0;            // entries the file holds
  double resX = 0.0, resY = 0.0;       // pixels per millimetre, 0 without
};

BmpInfo readBmpInfo(FileBytes& in);

}  // namespace veyra::import
