// Pixel runs between lines and caller buffers: one block copy where the buffer column is
// contiguous, element by element in the row layouts.
#include "buffer_ring_p.h"

#include <cstddef>
#include <cstring>

#include "engines/repeater/error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::repeater {

// With width 4 and height 3, column 1, row 0 gives 3, 1, 5 and 9 for the four layouts in case
// order: the OrgLT ones count rows from the far end. Neither c nor r is checked against the shape.
std::int64_t elementIndex(const BufferShape& b, std::int64_t c, std::int64_t r) {
  switch (b.mode) {
    case BufferMode_VertLines_OrgLB: return c * b.height + r;
    case BufferMode_HorizLines_OrgLB: return r * b.width + c;
    case BufferMode_VertLines_OrgLT: return c * b.height + (b.height - 1 - r);
    case BufferMode_HorizLines_OrgLT: return (b.height - 1 - r) * b.width + c;
  }
  return -1;
}

namespace {

void requireWidth(int bytes) {
  if (bytes != 1 && bytes != 2 && bytes != 4) VEYRA_THROW(err::PixelTypeRefused);
}

// Element steps between rows r and r + 1 of one column, by layout.
std::int64_t rowStep(const BufferShape& b) {
  // Each value is the change of elementIndex when r grows by one, so the two switches must be
  // changed together.
  switch (b.mode) {
    case BufferMode_VertLines_OrgLB: return 1;
    case BufferMode_HorizLines_OrgLB: return b.width;
    case BufferMode_VertLines_OrgLT: return -1;
    case BufferMode_HorizLines_OrgLT: return -b.width;
  }
  return 0;
}

// Pixels of a fixed width, moved as bytes: a caller's buffer need not be aligned.
template <bool toBuffer, std::size_t bytes>
void moveRun(void* pixels, std::int64_t p, const BufferShape& b, std::int64_t c, std::int64_t r, std::int64_t count) {
  auto* line = static_cast<unsigned char*>(pixels) + static_cast<std::size_t>(p) * bytes;
  auto* at = static_cast<unsigned char*>(b.data) + static_cast<std::size_t>(elementIndex(b, c, r)) * bytes;
  // Only here do ascending rows lie in ascending adjacent elements. VertLines_OrgLT is adjacent
  // too, but reversed, so it takes the loop below.
  if (b.mode == BufferMode_VertLines_OrgLB) {
    const std::size_t n = static_cast<std::size_t>(count) * bytes;
    toBuffer ? std::memcpy(at, line, n) : std::memcpy(line, at, n);
    return;
  }
  // Signed arithmetic, because the OrgLT layouts walk backwards: HorizLines_OrgLT with width 4 and
  // 2-byte pixels steps by -8 bytes.
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(rowStep(b)) * static_cast<std::ptrdiff_t>(bytes);
  for (std::int64_t i = 0; i < count; ++i, at += step, line += bytes)
    toBuffer ? std::memcpy(at, line, bytes) : std::memcpy(line, at, bytes);
}

template <bool toBuffer>
void move(void* pixels, std::int64_t p, const BufferShape& b, std::int64_t c, std::int64_t r, std::int64_t count) {
  // Checked before the count, so an unsupported width throws even for an empty run, and the
  // default case below can only mean 4.
  requireWidth(b.bytesPerPixel);
  // An index of -1 must stop here, since moveRun casts it to an unsigned offset. The run's end is
  // not checked: callers split runs at the buffer's height, as forEachRingRun does.
  if (count <= 0 || elementIndex(b, c, r) < 0) return;
  switch (b.bytesPerPixel) {
    case 1: return moveRun<toBuffer, 1>(pixels, p, b, c, r, count);
    case 2: return moveRun<toBuffer, 2>(pixels, p, b, c, r, count);
    default: return moveRun<toBuffer, 4>(pixels, p, b, c, r, count);
  }
}

}  // namespace

void copyPixelsToBuffer(const void* pixels, std::int64_t p, const BufferShape& b, std::int64_t c, std::int64_t r,
                        std::int64_t count) {
  // The cast is sound because move<true> only reads from pixels.
  move<true>(const_cast<void*>(pixels), p, b, c, r, count);
}

void copyBufferToPixels(const BufferShape& b, std::int64_t c, std::int64_t r, void* pixels, std::int64_t p,
                        std::int64_t count) {
  move<false>(pixels, p, b, c, r, count);
}

}  // namespace veyra::repeater
