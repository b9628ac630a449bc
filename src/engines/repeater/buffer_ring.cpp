// Pixel runs between lines and caller buffers: one block copy where the buffer column is
// contiguous, element by element in the row layouts.
#include "buffer_ring_p.h"

#include <cstring>

#include "engines/repeater/error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::repeater {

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

template <bool toBuffer>
void move(void* pixels, std::int64_t p, const BufferShape& b, std::int64_t c, std::int64_t r, std::int64_t count) {
  requireWidth(b.bytesPerPixel);
  if (count <= 0 || elementIndex(b, c, r) < 0) return;
  const std::size_t bpp = static_cast<std::size_t>(b.bytesPerPixel);
  auto* line = static_cast<unsigned char*>(pixels) + static_cast<std::size_t>(p) * bpp;
  auto* buf = static_cast<unsigned char*>(b.data);
  if (b.mode == BufferMode_VertLines_OrgLB) {
    unsigned char* at = buf + static_cast<std::size_t>(elementIndex(b, c, r)) * bpp;
    const std::size_t bytes = static_cast<std::size_t>(count) * bpp;
    toBuffer ? std::memcpy(at, line, bytes) : std::memcpy(line, at, bytes);
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    unsigned char* at = buf + static_cast<std::size_t>(elementIndex(b, c, r + i)) * bpp;
    toBuffer ? std::memcpy(at, line + i * bpp, bpp) : std::memcpy(line + i * bpp, at, bpp);
  }
}

}  // namespace

void copyPixelsToBuffer(const void* pixels, std::int64_t p, const BufferShape& b, std::int64_t c, std::int64_t r,
                        std::int64_t count) {
  move<true>(const_cast<void*>(pixels), p, b, c, r, count);
}

void copyBufferToPixels(const BufferShape& b, std::int64_t c, std::int64_t r, void* pixels, std::int64_t p,
                        std::int64_t count) {
  move<false>(pixels, p, b, c, r, count);
}

}  // namespace veyra::repeater
