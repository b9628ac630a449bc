/*
 * Clips a tile against the plane it goes to and copies what is left of it row by row.
 */
#include "engines/rendering/tile_copy_p.h"

#include <algorithm>
#include <cstring>

namespace veyra::rendering {

void copyTileToPlane(const void* tile, int tileWidth, int cols, int rows, int pixelBytes, void* plane, int planeWidth,
                     int planeHeight, int x, int y) {
  // The tile columns that fall inside the plane: with x = -3, cols = 10 and a plane 100 wide,
  // columns 3 to 9 go to plane columns 0 to 6. An empty range of columns or rows ends the call
  // below.
  const int c0 = std::max(0, -x), c1 = std::min(cols, planeWidth - x);
  const int r0 = std::max(0, -y), r1 = std::min(rows, planeHeight - y);
  if (c0 >= c1 || r0 >= r1) return;
  const auto px = static_cast<std::size_t>(pixelBytes);
  const auto* src = static_cast<const unsigned char*>(tile);
  auto* dst = static_cast<unsigned char*>(plane);
  const std::size_t bytes = static_cast<std::size_t>(c1 - c0) * px;
  for (int r = r0; r < r1; ++r) {
    const std::size_t from = (static_cast<std::size_t>(r) * static_cast<std::size_t>(tileWidth) + c0) * px;
    const std::size_t to = (static_cast<std::size_t>(y + r) * static_cast<std::size_t>(planeWidth) + (x + c0)) * px;
    std::memcpy(dst + to, src + from, bytes);
  }
}

}  // namespace veyra::rendering
