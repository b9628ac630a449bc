#pragma once
// The working rectangle of the image analysis.
#include <algorithm>

namespace veyra::pixel_maths {

struct ObjRect {
  int x, y, w, h;
};

// x and y into the image, w and h so that x + w and y + h stay inside it: the last column
// and row never start an object, although a fill reaches them.
inline ObjRect clampObjRect(int width, int height, int x, int y, int w, int h) {
  ObjRect r;
  r.x = std::clamp(x, 0, std::max(width - 1, 0));
  r.y = std::clamp(y, 0, std::max(height - 1, 0));
  r.w = std::clamp(w, 0, std::max(width - r.x - 1, 0));
  r.h = std::clamp(h, 0, std::max(height - r.y - 1, 0));
  return r;
}

}  // namespace veyra::pixel_maths
