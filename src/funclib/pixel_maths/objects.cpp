// Flood fill, labelling and contour tracing.
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "funclib/pixel_maths/contour_trace_p.h"
#include "funclib/pixel_maths/objects.h"

namespace veyra::pixel_maths {

namespace {

// Depth-first flood fill with an explicit stack instead of recursion, so a large region costs heap
// rather than call depth. It paints a pixel on arrival, walks to the first neighbour still holding
// the region's value and backtracks when there is none. The result is always 0; the number of
// painted pixels comes back only through count.
template <typename P>
int fill(P* image, int width, int height, int seedX, int seedY, int x, int y, int w, int h, P colour, int* count) {
  if (count) *count = 0;
  if (!image || width <= 0 || height <= 0) return 0;
  const ObjRect r = clampObjRect(width, height, x, y, w, h);
  // The fill reaches the column and row just past the working rectangle.
  const int x1 = r.x + r.w, y1 = r.y + r.h;
  // A seed outside the working area is moved to its nearest edge, so the region filled is the one
  // found there.
  int cx = std::clamp(seedX, r.x, x1);
  int cy = std::clamp(seedY, r.y, y1);
  auto px = [&](int a, int b) -> P& { return image[std::size_t(b) * width + a]; };
  const P region = px(cx, cy);
  if (region == colour) return 0;  // nothing could be told apart from the fill
  std::vector<std::pair<int, int>> stack;
  stack.reserve(1024);
  stack.emplace_back(cx, cy);
  static constexpr int kNX[4] = {1, -1, 0, 0};
  static constexpr int kNY[4] = {0, 0, 1, -1};
  while (true) {
    // Backtracking lands on pixels already painted; this test keeps each one from being counted
    // twice.
    if (px(cx, cy) != colour) {
      px(cx, cy) = colour;
      if (count) ++*count;
    }
    bool moved = false;
    for (int k = 0; k < 4 && !moved; ++k) {
      const int nx = cx + kNX[k], ny = cy + kNY[k];
      // Painted pixels no longer equal region, so they are never entered again, which is what ends
      // the walk.
      if (nx < r.x || nx > x1 || ny < r.y || ny > y1 || px(nx, ny) != region) continue;
      // The current pixel is saved before leaving it, so its other neighbours get their turn on
      // the way back.
      stack.emplace_back(cx, cy);
      cx = nx;
      cy = ny;
      moved = true;
    }
    if (moved) continue;
    if (stack.empty()) break;
    std::tie(cx, cy) = stack.back();
    stack.pop_back();
  }
  return 0;
}

// Scans row by row and fills each object from the first of its pixels met, so labels follow scan
// order.
template <typename P>
int colorObjects(P* image, int width, int height, int x, int y, int w, int h, P skipValue, P objectValue, P firstColour,
                 bool ascending, P limit) {
  const ObjRect r = clampObjRect(width, height, x, y, w, h);
  P colour = firstColour;
  int objects = 0;
  // Steps the colour; false when the labelling has to stop.
  auto step = [&]() {
    colour = P(ascending ? colour + 1 : colour - 1);
    // Ascending, limit itself is not reached by stepping: from 2 with limit 5, the objects get 2,
    // 3 and 4, then labelling stops and returns 3. Descending ignores limit and stops on reaching
    // 1.
    return ascending ? colour != limit : colour != 1;
  };
  for (int row = r.y; row < r.y + r.h; ++row) {
    for (int col = r.x; col < r.x + r.w; ++col) {
      while (image[std::size_t(row) * width + col] == objectValue) {
        // Painting with objectValue would change nothing and this loop would never leave the
        // pixel; skipValue is passed over as a label too.
        if (colour == objectValue || colour == skipValue) {
          if (!step()) return objects;
          continue;
        }
        fill<P>(image, width, height, col, row, r.x, r.y, r.w, r.h, colour, nullptr);
        ++objects;
        if (!step()) return objects;
      }
    }
  }
  return objects;
}

template <typename P>
double followContour(const P* image, const P* start, int width, int height, int x, int y, int w, int h, P value,
                     CPoint* points, int* count) {
  int n = 0;
  double length = 0;
  if (image && start && width > 0) {
    // The offset counts pixels, not bytes, and start must point into image: with width 100, offset
    // 305 is column 5, row 3.
    const std::ptrdiff_t off = start - image;
    const ObjRect r = clampObjRect(width, height, x, y, w, h);
    length = traceContour(image, width, height, int(off % width), int(off / width), r, value, [&](int px, int py) {
      // Points are counted even when points is null, so a first call can size the array for a
      // second; no capacity is checked here.
      if (points) points[n] = CPoint{px, py};
      ++n;
    });
  }
  if (count) *count = n;
  return length;
}

}  // namespace

int Fill(unsigned char* image, int width, int height, int seedX, int seedY, int x, int y, int w, int h,
         unsigned char colour, int* count) {
  return fill(image, width, height, seedX, seedY, x, y, w, h, colour, count);
}

int Fill(int* image, int width, int height, int seedX, int seedY, int x, int y, int w, int h, int colour, int* count) {
  return fill(image, width, height, seedX, seedY, x, y, w, h, colour, count);
}

// Byte labels wrap: ascending from 254 with limit 0 uses 254 and 255, then stops at 0.
int ColorBinaryObjects(unsigned char* image, int width, int height, int x, int y, int w, int h, unsigned char skipValue,
                       unsigned char objectValue, unsigned char firstColour, bool ascending, unsigned char limit) {
  return colorObjects(image, width, height, x, y, w, h, skipValue, objectValue, firstColour, ascending, limit);
}

int ColorBinaryObjects(int* image, int width, int height, int x, int y, int w, int h, int skipValue, int objectValue,
                       int firstColour, bool ascending, int limit) {
  return colorObjects(image, width, height, x, y, w, h, skipValue, objectValue, firstColour, ascending, limit);
}

double FollowContour(const unsigned char* image, const unsigned char* start, int width, int height, int x, int y, int w,
                     int h, unsigned char value, CPoint* points, int* count) {
  return followContour(image, start, width, height, x, y, w, h, value, points, count);
}

double FollowContour(const int* image, const int* start, int width, int height, int x, int y, int w, int h, int value,
                     CPoint* points, int* count) {
  return followContour(image, start, width, height, x, y, w, h, value, points, count);
}

}  // namespace veyra::pixel_maths
