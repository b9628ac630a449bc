/*
 * Sorts palette colours into ink and paper by brightness, and gathers decoded rows into a buffer
 * that goes to the orienting sink in batches. A decoder fills the buffer at row(), calls commit()
 * after each row and finish() after the last. commit() flushes a full batch, finish() the partial
 * one that may remain.
 */
#include "own_rows.h"

#include <QStringLiteral>
#include <algorithm>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"

namespace veyra::import {
namespace {

constexpr std::uint64_t kBatchBytes = std::uint64_t(4) << 20;

int luminance(std::uint32_t c) { return int((c >> 16 & 0xFF) * 299 + (c >> 8 & 0xFF) * 587 + (c & 0xFF) * 114); }

}  // namespace

std::vector<std::uint8_t> inkOfPalette(std::span<const std::uint32_t> palette) {
  std::vector<std::uint8_t> ink(palette.size(), 0);
  if (palette.empty()) return ink;
  int darkest = luminance(palette[0]), lightest = darkest;
  for (const std::uint32_t c : palette) {
    darkest = std::min(darkest, luminance(c));
    lightest = std::max(lightest, luminance(c));
  }
  // The weights add up to 1000, so black and white lie at 0 and 255000 with the middle at 127500;
  // a palette of one shade is measured against 128 instead.
  const int middle = darkest == lightest ? 128 * 1000 : (darkest + lightest) / 2;
  for (std::size_t i = 0; i < palette.size(); ++i) ink[i] = luminance(palette[i]) < middle ? 255 : 0;
  return ink;
}

RowWriter::RowWriter(PixelSink& sink, int orientation, std::uint32_t width, std::uint32_t height, PixelLayout layout)
    : out_(sink, orientation, width, height, layoutBytes(layout)),
      height_(height),
      rowBytes_(std::size_t(width) * layoutBytes(layout)) {
  // Rows of 1000 bytes would give 4194 to a batch, cut to 256; a row above 4 MiB still gets a
  // batch of one.
  batchRows_ = std::uint32_t(std::clamp<std::uint64_t>(kBatchBytes / rowBytes_, 1, 256));
  batchRows_ = std::min(batchRows_, height);
  batch_.resize(rowBytes_ * batchRows_);
}

void RowWriter::commit() {
  if (done_ + filled_ >= height_)
    throwPictureError(QStringLiteral("The decoded rows do not fit the picture."), __FILE__, __LINE__);
  if (++filled_ == batchRows_) flush();
}

void RowWriter::flush() {
  if (filled_ == 0) return;
  out_.rows(done_, filled_, std::span<const std::uint8_t>(batch_.data(), rowBytes_ * filled_));
  done_ += filled_;
  filled_ = 0;
}

void RowWriter::finish() {
  flush();
  if (done_ != height_) throwPictureError(QStringLiteral("The picture ended before all its rows."), __FILE__, __LINE__);
  out_.finish();
}

}  // namespace veyra::import
