#pragma once
// Copying a rendered tile out into a caller's plane, leaving out whatever of the tile lies
// outside the plane (a snapped tile may start left of or below the plane's origin).
#include <cstdint>

namespace veyra::rendering {

// cols x rows pixels of pixelBytes from a packed tile with rows of tileWidth pixels into a
// plane of planeWidth x planeHeight pixels, tile pixel (0, 0) at plane position (x, y).
void copyTileToPlane(const void* tile, int tileWidth, int cols, int rows, int pixelBytes, void* plane, int planeWidth,
                     int planeHeight, int x, int y);

}  // namespace veyra::rendering
