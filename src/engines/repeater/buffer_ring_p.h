#pragma once
// A column of pixels moved between a line's pixel array and a caller's buffer in one of
// the buffer layouts; the column's rows wrap at the buffer's height.
#include <cstdint>

#include "framework/interfaces/pixmap.h"

namespace veyra::repeater {

struct BufferShape {
  void* data = nullptr;
  std::int64_t width = 0, height = 0;
  _EBufferMode mode = BufferMode_VertLines_OrgLB;
  int bytesPerPixel = 1;
};

// Element index of (c, r), or -1 for a mode that addresses nothing.
std::int64_t elementIndex(const BufferShape& b, std::int64_t c, std::int64_t r);

// count pixels of pixels[p..] into column c, rows r, r+1, ... (no wrap inside).
void copyPixelsToBuffer(const void* pixels, std::int64_t p, const BufferShape& b, std::int64_t c, std::int64_t r,
                        std::int64_t count);
// The reverse: count pixels of column c from row r into pixels[p..].
void copyBufferToPixels(const BufferShape& b, std::int64_t c, std::int64_t r, void* pixels, std::int64_t p,
                        std::int64_t count);

// Runs of one column of `height` pixels against the buffer ring starting at row y0:
// run(linePosition, bufferRow, count), at most min(height, bufHeight) pixels in all.
template <class Run>
void forEachRingRun(std::int64_t height, std::int64_t bufHeight, std::int64_t y0, Run&& run) {
  if (height <= 0 || bufHeight <= 0) return;
  std::int64_t remaining = height < bufHeight ? height : bufHeight;
  std::int64_t p = 0, y = y0;
  while (remaining > 0) {
    std::int64_t n = bufHeight - y;
    if (height - p < n) n = height - p;
    if (remaining < n) n = remaining;
    run(p, y, n);
    p = (p + n) % height;
    y = (y + n) % bufHeight;
    remaining -= n;
  }
}

}  // namespace veyra::repeater
