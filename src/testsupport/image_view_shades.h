#pragma once
// The shades of the image view's screenshot designs: never 0 (white, like the frame around
// the view), scattered so that even a few pixels of a view tell where in the design they
// are, and pixel (0, 0) alone has the full shade.

namespace veyra::test {

inline unsigned int viewDesignShade(unsigned int x, unsigned int y) {
  if (x == 0 && y == 0) return 255;
  unsigned int h = x * 0x9E3779B1u + y * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return 40 + h % 200;
}

}  // namespace veyra::test
