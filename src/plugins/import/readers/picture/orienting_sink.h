#pragma once
// Turns the rows of a file, as stored, into the picture as its orientation tag shows it
// (the eight TIFF and Exif orientations: 1 top-left ... 8 left-bottom) for a pixel sink.
// Orientations 5 to 8 exchange rows and columns: their rows are gathered into blocks of the
// sink's columns per rect before they are handed on.
#include <cstdint>
#include <span>
#include <vector>

#include "picture_decoder.h"

namespace veyra::import {

class OrientingSink {
 public:
  // fileWidth x fileHeight as stored; an orientation outside 1..8 counts as 1.
  OrientingSink(PixelSink& target, int orientation, std::uint32_t fileWidth, std::uint32_t fileHeight,
                unsigned pixelBytes);
  static bool transposes(int orientation) { return orientation >= 5 && orientation <= 8; }

  // `count` stored rows from row `first` (ascending), fileWidth pixels each.
  void rows(std::uint32_t first, std::uint32_t count, std::span<const std::uint8_t> pixels);
  // Where `bytes` of stored rows go best: the target's own buffer when the rows reach it as
  // they are stored (no flip, no turn), else empty.
  std::span<std::uint8_t> rowsBuffer(std::uint64_t bytes);
  // Hands on what is gathered; called once after the last row.
  void finish();

 private:
  void flipped(std::uint32_t first, std::uint32_t count, std::span<const std::uint8_t> pixels);
  void gathered(std::uint32_t fileRow, std::span<const std::uint8_t> row);

  PixelSink& target_;
  int orientation_;
  std::uint32_t fileW_, fileH_;
  unsigned bpp_;
  bool mirrorColumns_ = false, mirrorRows_ = false;
  std::vector<std::uint8_t> block_;  // orientation 5..8: picture rows x block columns
  std::uint32_t blockFirst_ = 0, blockColumns_ = 0, blockFilled_ = 0;
};

}  // namespace veyra::import
