#include "engines/repeater/staged_columns_p.h"

#include <algorithm>
#include <cstring>

namespace veyra::repeater {

namespace {

bool rowLayout(_EBufferMode m) { return m == BufferMode_HorizLines_OrgLB || m == BufferMode_HorizLines_OrgLT; }

template <std::size_t bytes>
void writeRows(const unsigned char* held, std::int64_t rowsHeld, const BufferShape& b, std::int64_t first,
               std::int64_t count, std::int64_t p, std::int64_t y, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) {
    auto* at = static_cast<unsigned char*>(b.data) + static_cast<std::size_t>(elementIndex(b, first, y + i)) * bytes;
    const unsigned char* from = held + static_cast<std::size_t>(p + i) * bytes;
    for (std::int64_t j = 0; j < count; ++j)
      std::memcpy(at + static_cast<std::size_t>(j) * bytes, from + static_cast<std::size_t>(j * rowsHeld) * bytes,
                  bytes);
  }
}

}  // namespace

bool StagedColumns::stages(const BufferShape& shape, std::int64_t height) {
  const std::int64_t rows = std::min(height, shape.height);
  return rowLayout(shape.mode) && (shape.bytesPerPixel == 1 || shape.bytesPerPixel == 2 || shape.bytesPerPixel == 4) &&
         rows > 0 && rows * shape.bytesPerPixel <= kColumnBytes;
}

void StagedColumns::add(const void* pixels, const BufferShape& shape, std::int64_t c, std::int64_t height,
                        std::int64_t y0) {
  const bool continues = count_ > 0 && count_ < kColumns && c == first_ + count_ && height == height_ &&
                         y0 == y0_ && shape.data == shape_.data && shape.width == shape_.width &&
                         shape.height == shape_.height && shape.mode == shape_.mode &&
                         shape.bytesPerPixel == shape_.bytesPerPixel;
  if (!continues) {
    flush();
    shape_ = shape;
    height_ = height;
    y0_ = y0;
    first_ = c;
    rows_ = std::min(height, shape.height);
    pixels_.resize(static_cast<std::size_t>(kColumns * rows_ * shape.bytesPerPixel));
  }
  const auto bytes = static_cast<std::size_t>(rows_ * shape.bytesPerPixel);
  std::memcpy(pixels_.data() + static_cast<std::size_t>(count_) * bytes, pixels, bytes);
  ++count_;
}

void StagedColumns::flush() noexcept {
  if (count_ == 0) return;
  const std::int64_t count = count_;
  count_ = 0;
  forEachRingRun(height_, shape_.height, y0_, [&](std::int64_t p, std::int64_t y, std::int64_t n) {
    switch (shape_.bytesPerPixel) {
      case 1: return writeRows<1>(pixels_.data(), rows_, shape_, first_, count, p, y, n);
      case 2: return writeRows<2>(pixels_.data(), rows_, shape_, first_, count, p, y, n);
      default: return writeRows<4>(pixels_.data(), rows_, shape_, first_, count, p, y, n);
    }
  });
}

}  // namespace veyra::repeater
