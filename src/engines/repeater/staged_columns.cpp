/*
 * Gathers neighbouring columns of pixels and writes them into a row-ordered buffer together, row
 * by row, instead of one pixel per row for each column. A column enters through add, which copies
 * it, or addHeld, which keeps only its pointer; both go through claim, which extends the current
 * batch or flushes it and starts another. The buffer gets the pixels only in flush, so a batch
 * still open must be flushed before the buffer is read or its memory goes away.
 */
#include "engines/repeater/staged_columns_p.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veyra::repeater {

namespace {

bool rowLayout(_EBufferMode m) { return m == BufferMode_HorizLines_OrgLB || m == BufferMode_HorizLines_OrgLT; }

// Row i of `count` held columns gathered into `to`.
void gatherRow(unsigned char* to, const unsigned char* const* held, std::int64_t count, std::size_t bytes,
               std::int64_t i) {
  const std::size_t at = static_cast<std::size_t>(i) * bytes;
  for (std::int64_t j = 0; j < count; ++j, to += bytes) std::memcpy(to, held[j] + at, bytes);
}

#if defined(__SSE2__)
// Rows i .. i + 15 of sixteen held 8-bit columns into rows[0..15] (count bytes of each; the
// columns from count on are read and not written).
void turnSixteen(unsigned char* const rows[16], const unsigned char* const held[16], std::int64_t i,
                 std::int64_t count) {
  // Four interleaving rounds turn the block; vector k then holds row k with its four bits
  // reversed.
  __m128i a[16], b[16];
#pragma GCC unroll 16
  // Sixteen bytes are read from each column whatever count is, so each pointer needs rows i to i +
  // 15 behind it.
  for (int j = 0; j < 16; ++j) a[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(held[j] + i));
#pragma GCC unroll 16
  for (int j = 0; j < 8; ++j)
    b[j] = _mm_unpacklo_epi8(a[2 * j], a[2 * j + 1]), b[j + 8] = _mm_unpackhi_epi8(a[2 * j], a[2 * j + 1]);
#pragma GCC unroll 16
  for (int j = 0; j < 8; ++j)
    a[j] = _mm_unpacklo_epi16(b[2 * j], b[2 * j + 1]), a[j + 8] = _mm_unpackhi_epi16(b[2 * j], b[2 * j + 1]);
#pragma GCC unroll 16
  for (int j = 0; j < 8; ++j)
    b[j] = _mm_unpacklo_epi32(a[2 * j], a[2 * j + 1]), b[j + 8] = _mm_unpackhi_epi32(a[2 * j], a[2 * j + 1]);
#pragma GCC unroll 16
  for (int j = 0; j < 8; ++j)
    a[j] = _mm_unpacklo_epi64(b[2 * j], b[2 * j + 1]), a[j + 8] = _mm_unpackhi_epi64(b[2 * j], b[2 * j + 1]);
  // Vector 1 (binary 0001) holds row 8 (1000), and vector 3 (0011) holds row 12 (1100).
  constexpr int kReversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
#pragma GCC unroll 16
  for (int k = 0; k < 16; ++k) {
    unsigned char* to = rows[kReversed[k]];
    if (count == 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a[k]);
    } else {
      // A full store would overwrite the buffer pixels to the right of a batch narrower than
      // sixteen columns.
      alignas(16) unsigned char row[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(row), a[k]);
      std::memcpy(to, row, static_cast<std::size_t>(count));
    }
  }
}
#endif

}  // namespace

// Height is cut to the buffer's first: 300 rows for a buffer of 200 count as 200, which is 800
// bytes a column at 4 bytes per pixel.
bool StagedColumns::stages(const BufferShape& shape, std::int64_t height) {
  const std::int64_t rows = std::min(height, shape.height);
  return rowLayout(shape.mode) && (shape.bytesPerPixel == 1 || shape.bytesPerPixel == 2 || shape.bytesPerPixel == 4) &&
         rows > 0 && rows * shape.bytesPerPixel <= kColumnBytes;
}

void StagedColumns::add(const void* pixels, const BufferShape& shape, std::int64_t c, std::int64_t height,
                        std::int64_t y0) {
  void* to = claim(shape, c, height, y0);
  // The size is taken after claim, which sets rows_ for a new batch.
  std::memcpy(to, pixels, static_cast<std::size_t>(rows_ * shape.bytesPerPixel));
  keep();
}

// The slot claim prepared stays unused, as its pointer is replaced by the caller's; those pixels
// must stay valid and unchanged until the flush.
void StagedColumns::addHeld(const void* pixels, const BufferShape& shape, std::int64_t c, std::int64_t height,
                            std::int64_t y0) {
  claim(shape, c, height, y0);
  from_[count_] = static_cast<const unsigned char*>(pixels);
  keep();
}

// The slot for column c, not yet counted in the batch. A gap, a step back to column 0 at the
// buffer's edge, a full batch or another shape, height or start row ends the old batch.
void* StagedColumns::claim(const BufferShape& shape, std::int64_t c, std::int64_t height, std::int64_t y0) {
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
    // Resizing may move the storage from_ points into; the flush above has emptied the batch, so
    // no pointer in use is lost.
    pixels_.resize(static_cast<std::size_t>(kColumns * rows_ * shape.bytesPerPixel));
  }
  const auto column = static_cast<std::size_t>(rows_ * shape.bytesPerPixel);
  unsigned char* to = pixels_.data() + static_cast<std::size_t>(count_) * column;
  from_[count_] = to;
  return to;
}

void StagedColumns::flush() noexcept {
  if (count_ == 0) return;
  const std::int64_t count = count_;
  count_ = 0;
  const auto bytes = static_cast<std::size_t>(shape_.bytesPerPixel);
  const auto rowAt = [&](std::int64_t y) {
    return static_cast<unsigned char*>(shape_.data) + static_cast<std::size_t>(elementIndex(shape_, first_, y)) * bytes;
  };
  forEachRingRun(height_, shape_.height, y0_, [&](std::int64_t p, std::int64_t y, std::int64_t n) {
    // Rows of a run lie one row pitch apart (up or down by the layout's origin).
    unsigned char* const first = rowAt(y);
    // A run of one row has no second row to measure from, and its pitch is never needed.
    const std::ptrdiff_t pitch = n > 1 ? rowAt(y + 1) - first : 0;
    std::int64_t i = 0;
#if defined(__SSE2__)
    if (bytes == 1) {
      // The columns beyond count are read as the first one again.
      const unsigned char* held[16];
      for (int j = 0; j < 16; ++j) held[j] = from_[j < count ? j : 0];
      for (; i + 16 <= n; i += 16) {
        unsigned char* rows[16];
        for (int k = 0; k < 16; ++k) rows[k] = first + (i + k) * pitch;
        turnSixteen(rows, held, p + i, count);
      }
    }
#endif
    // Takes the rows left over, or all of them for wider pixels: of 37 rows at one byte, the SSE2
    // loop writes 32 and this one 5.
    for (; i < n; ++i) gatherRow(first + i * pitch, from_, count, bytes, p + i);
  });
}

}  // namespace veyra::repeater
