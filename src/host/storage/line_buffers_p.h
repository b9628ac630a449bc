#pragma once
// The preallocated lines through which design blocks move, one set per pixel size, so a
// block of any width goes in strips of at most `width()` columns without allocating.
#include <array>
#include <vector>

#include "framework/interfaces/line_data.h"
#include "platform/com_ptr.h"

namespace veyra::storage {

class LineBuffers {
 public:
  // Throws when a line set cannot be made.
  explicit LineBuffers(unsigned int width);
  LineBuffers(const LineBuffers&) = delete;
  LineBuffers& operator=(const LineBuffers&) = delete;

  unsigned int width() const { return width_; }
  // The lines of 1, 2 or 4 bytes per pixel; null for any other size.
  ILineData** lines(int bytesPerPixel);

 private:
  static int slot(int bytesPerPixel);

  unsigned int width_;
  std::array<std::vector<ComPtr<ILineData>>, 3> owned_;
  std::array<std::vector<ILineData*>, 3> lines_;  // the same lines, as the repeater takes them
};

}  // namespace veyra::storage
