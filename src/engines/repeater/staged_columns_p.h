#pragma once
// Columns on their way into a caller's buffer in a row layout. Copied one at a time, a
// column touches one cache line of the buffer per pixel; held here a few at a time, they go
// in row by row, each row of them one short contiguous copy. Each column is held as it
// came (one copy); 8-bit columns are turned into rows sixteen by sixteen in vector
// registers.
#include <cstdint>
#include <vector>

#include "engines/repeater/buffer_ring_p.h"

namespace veyra::repeater {

class StagedColumns {
 public:
  static constexpr std::int64_t kColumns = 16;
  // The most bytes of one column held: a taller buffer takes its columns directly.
  static constexpr std::int64_t kColumnBytes = 16384;

  // Whether column c of `height` line pixels into `shape` from ring row y0 may wait here.
  static bool stages(const BufferShape& shape, std::int64_t height);
  // Takes the column, first writing out the columns held when it does not continue them.
  void add(const void* pixels, const BufferShape& shape, std::int64_t c, std::int64_t height, std::int64_t y0);
  // The same in two steps, for a caller that writes the column's pixels in place: where its
  // min(height, buffer height) pixels go, and then that they are there. A column claimed and
  // not kept (a failure between) is not written out.
  void* claim(const BufferShape& shape, std::int64_t c, std::int64_t height, std::int64_t y0);
  void keep() { ++count_; }
  // The same for pixels that stay where they are until the columns are written out: they are
  // turned into rows from there, without a copy.
  void addHeld(const void* pixels, const BufferShape& shape, std::int64_t c, std::int64_t height, std::int64_t y0);
  // Writes the columns held into their buffer.
  void flush() noexcept;

 private:
  BufferShape shape_;
  std::int64_t height_ = 0, y0_ = 0, first_ = 0, count_ = 0, rows_ = 0;
  std::vector<unsigned char> pixels_;         // held column j, row i at j x rows_ + i
  const unsigned char* from_[kColumns] = {};  // where column j's pixels are: in pixels_ or the caller's
};

}  // namespace veyra::repeater
