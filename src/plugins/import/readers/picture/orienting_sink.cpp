/*
 * Passes stored rows to a pixel sink in the order the orientation asks for. Orientation 1 goes
 * straight through, 2 to 4 are mirrored within each call, and 5 to 8 turn each stored row into a
 * picture column, collected in a block until that is full. Rows must come in ascending order
 * without gaps, and finish checks that no block is left open.
 */
#include "orienting_sink.h"

#include <algorithm>
#include <cstring>

namespace veyra::import {

OrientingSink::OrientingSink(PixelSink& target, int orientation, std::uint32_t fileWidth, std::uint32_t fileHeight,
                             unsigned pixelBytes)
    : target_(target),
      orientation_(orientation >= 1 && orientation <= 8 ? orientation : 1),
      fileW_(fileWidth),
      fileH_(fileHeight),
      bpp_(pixelBytes) {
  mirrorColumns_ = orientation_ == 2 || orientation_ == 3;
  // Orientation 3 sets both flags, which makes a half turn.
  mirrorRows_ = orientation_ == 3 || orientation_ == 4;
}

void OrientingSink::rows(std::uint32_t first, std::uint32_t count, std::span<const std::uint8_t> pixels) {
  const std::size_t rowBytes = std::size_t(fileW_) * bpp_;
  // The sum is taken in 64 bits so that it cannot wrap past the height check.
  if (pixels.size() < rowBytes * count || std::uint64_t(first) + count > fileH_)
    throwPictureError(QStringLiteral("The decoded rows do not fit the picture."), __FILE__, __LINE__);
  if (!transposes(orientation_)) return flipped(first, count, pixels);
  for (std::uint32_t i = 0; i < count; ++i) gathered(first + i, pixels.subspan(i * rowBytes, rowBytes));
}

std::span<std::uint8_t> OrientingSink::rowsBuffer(std::uint64_t bytes) {
  if (transposes(orientation_) || mirrorColumns_ || mirrorRows_) return {};
  return target_.rectBuffer(bytes);
}

void OrientingSink::flipped(std::uint32_t first, std::uint32_t count, std::span<const std::uint8_t> pixels) {
  if (!mirrorColumns_ && !mirrorRows_) return target_.rect(first, 0, count, fileW_, pixels);
  const std::size_t rowBytes = std::size_t(fileW_) * bpp_;
  std::vector<std::uint8_t> out(rowBytes * count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* src = pixels.data() + i * rowBytes;
    std::uint8_t* dst = out.data() + (mirrorRows_ ? count - 1 - i : i) * rowBytes;
    if (!mirrorColumns_) {
      std::memcpy(dst, src, rowBytes);
      continue;
    }
    for (std::uint32_t c = 0; c < fileW_; ++c)
      std::memcpy(dst + std::size_t(fileW_ - 1 - c) * bpp_, src + c * bpp_, bpp_);
  }
  // The rows are reversed inside the block, and the block itself moves to the other end: rows 0 to
  // 9 of 100 go to 90 to 99.
  target_.rect(mirrorRows_ ? fileH_ - first - count : first, 0, count, fileW_, out);
}

// Stored row r is picture column r (5, 8) or fileH - 1 - r (6, 7); stored column c is
// picture row c (5, 6) or fileW - 1 - c (7, 8).
void OrientingSink::gathered(std::uint32_t fileRow, std::span<const std::uint8_t> row) {
  const std::uint32_t width = fileH_, height = fileW_;  // of the picture
  const std::uint32_t column = orientation_ == 6 || orientation_ == 7 ? fileH_ - 1 - fileRow : fileRow;
  const std::uint32_t per = std::clamp<std::uint32_t>(target_.columnsPerRect(), 1, width);
  // Entering another block discards the current one, so a block must be filled before its
  // neighbour begins.
  if (block_.empty() || column < blockFirst_ || column >= blockFirst_ + blockColumns_) {
    // Rounding down gives the same block edges whether columns rise or fall. With 256 per block
    // and a width of 1000, column 600 belongs to the block from 512, and column 999 to the one
    // from 768, which has just 232 columns.
    blockFirst_ = column / per * per;
    blockColumns_ = std::min(per, width - blockFirst_);
    blockFilled_ = 0;
    block_.assign(std::size_t(height) * blockColumns_ * bpp_, 0);
  }
  const bool bottomUp = orientation_ == 7 || orientation_ == 8;
  const std::size_t stride = std::size_t(blockColumns_) * bpp_;
  std::uint8_t* dst = block_.data() + std::size_t(column - blockFirst_) * bpp_;
  for (std::uint32_t c = 0; c < height; ++c) {
    const std::uint32_t r = bottomUp ? height - 1 - c : c;
    // One stored row is spread down the block, one pixel per picture row, at its column.
    std::memcpy(dst + r * stride, row.data() + std::size_t(c) * bpp_, bpp_);
  }
  // Columns are counted as they arrive, not tracked singly, so a row given twice would count
  // twice.
  if (++blockFilled_ == blockColumns_) {
    target_.rect(0, blockFirst_, height, blockColumns_, block_);
    // An empty block means that none is open, which the test above and finish both depend on.
    block_.clear();
  }
}

void OrientingSink::finish() {
  // Full blocks were handed on as they filled, so one still open means that rows are missing.
  if (!block_.empty()) throwPictureError(QStringLiteral("The picture ended before all its rows."), __FILE__, __LINE__);
}

}  // namespace veyra::import
