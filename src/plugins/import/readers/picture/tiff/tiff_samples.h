#pragma once
// Turns rows of TIFF samples (interleaved, as libtiff decodes a contiguous file) into the
// pixel layouts of the picture decoder.
#include <cstdint>
#include <span>
#include <vector>

#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import {

struct SampleLayout {
  PictureColour colour = PictureColour::RGB;
  PixelLayout layout = PixelLayout::BGRA;
  int bitsPerSample = 8;
  int samplesPerPixel = 3;
  bool minIsBlack = false;             // grey and bi-level
  int alphaKind = 0;                   // 0 none, 1 associated, 2 unassociated; the sample after the colour
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
};

// Bytes of one stored row of `width` pixels.
std::uint64_t storedRowBytes(const SampleLayout& s, std::uint32_t width);
// One row: `in` holds storedRowBytes, `out` width x layout bytes.
void convertRow(const SampleLayout& s, std::uint32_t width, const std::uint8_t* in, std::uint8_t* out);

}  // namespace veyra::import
