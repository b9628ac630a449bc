#include "engines/repeater/staged_columns_p.h"

#include <algorithm>
#include <cstring>

namespace veyra::repeater {

namespace {

bool rowLayout(_EBufferMode m) { return m == BufferMode_HorizLines_OrgLB || m == BufferMode_HorizLines_OrgLT; }

// The column's rows into place j of each held row (the held rows are kColumns pixels apart).
template <std::size_t bytes>
void holdColumn(unsigned char* held, std::int64_t j, const void* pixels, std::int64_t rows) {
  const auto* from = static_cast<const unsigned char*>(pixels);
  unsigned char* to = held + static_cast<std::size_t>(j) * bytes;
  for (std::int64_t i = 0; i < rows; ++i, from += bytes, to += StagedColumns::kColumns * bytes)
    std::memcpy(to, from, bytes);
}

}  // namespace

bool StagedColumns::stages(const BufferShape& shape, std::int64_t height) {
  const std::int64_t rows = std::min(height, shape.height);
  return rowLayout(shape.mode) && (shape.bytesPerPixel == 1 || shape.bytesPerPixel == 2 || shape.bytesPerPixel == 4) &&
         rows > 0 && rows * shape.bytesPerPixel <= kColumnBytes;
}

void StagedColumns::add(const void* pixels, const BufferShape& shape, std::int64_t c, std::int64_t height,
                        std::int64_t y0) {
  const bool continues = count_ > 0 && count_ < kColumns && c == first_ + count_ && height == height_ && y0 == y0_ &&
                         shape.data == shape_.data && shape.width == shape_.width && shape.height == shape_.height &&
                         shape.mode == shape_.mode && shape.bytesPerPixel == shape_.bytesPerPixel;
  if (!continues) {
    flush();
    shape_ = shape;
    height_ = height;
    y0_ = y0;
    first_ = c;
    rows_ = std::min(height, shape.height);
    pixels_.resize(static_cast<std::size_t>(kColumns * rows_ * shape.bytesPerPixel));
  }
  switch (shape.bytesPerPixel) {
    case 1: holdColumn<1>(pixels_.data(), count_, pixels, rows_); break;
    case 2: holdColumn<2>(pixels_.data(), count_, pixels, rows_); break;
    default: holdColumn<4>(pixels_.data(), count_, pixels, rows_); break;
  }
  ++count_;
}

void StagedColumns::flush() noexcept {
  if (count_ == 0) return;
  const std::int64_t count = count_;
  count_ = 0;
  const auto bytes = static_cast<std::size_t>(shape_.bytesPerPixel);
  forEachRingRun(height_, shape_.height, y0_, [&](std::int64_t p, std::int64_t y, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i)
      std::memcpy(static_cast<unsigned char*>(shape_.data) +
                      static_cast<std::size_t>(elementIndex(shape_, first_, y + i)) * bytes,
                  pixels_.data() + static_cast<std::size_t>((p + i) * kColumns) * bytes,
                  static_cast<std::size_t>(count) * bytes);
  });
}

}  // namespace veyra::repeater
