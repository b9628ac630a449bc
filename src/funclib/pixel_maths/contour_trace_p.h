#pragma once
// Tracing an object's contour clockwise from a start pixel.
#include <cmath>
#include <functional>

#include "funclib/pixel_maths/object_rect_p.h"

namespace veyra::pixel_maths {

inline const double kSqrt2 = std::sqrt(2.0);

// Steps of the directions 0 up-left, 1 up, 2 up-right, 3 right, 4 down-right, 5 down,
// 6 down-left, 7 left (y grows downward).
constexpr int kDirX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int kDirY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// Returns the length of the path through the recorded points; record(x, y) is called
// for each point in order.
template <typename P, typename Record>
double traceContour(const P* image, int width, int height, int sx, int sy, const ObjRect& r, P value, Record record) {
  int cx = sx, cy = sy, dir = 3, attempts = 0;
  double length = 0;
  const double limit = double(r.w) * r.h;
  auto inImage = [&](int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; };
  while (attempts < 8) {
    const int nx = cx + kDirX[dir], ny = cy + kDirY[dir];
    if (!inImage(nx, ny) || image[std::size_t(ny) * width + nx] != value) {
      dir = (dir + 1) % 8;
      ++attempts;
      continue;
    }
    record(cx, cy);
    cx = nx;
    cy = ny;
    if (cx < r.x || cx >= r.x + r.w || cy < r.y || cy >= r.y + r.h) break;
    if (cx == sx && cy == sy) break;
    if (length > limit) break;
    length += (dir % 2) ? 1.0 : kSqrt2;
    attempts = 0;
    dir = (dir + 5) % 8;
  }
  return length;
}

}  // namespace veyra::pixel_maths
