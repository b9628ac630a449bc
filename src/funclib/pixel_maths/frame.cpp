/*
 * Draws frames by stamping a disc around each boundary pixel. The three frame functions differ in
 * which pixels count as centres and in what they write, and leave the walk to aroundCentres.
 * Centres are judged on src while writes go to dst, so with separate buffers a stamped pixel never
 * becomes a new centre. The distance table must be built with the same R that is passed in.
 */
#include "funclib/pixel_maths/frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace veyra::pixel_maths {

namespace {

bool hasZeroNeighbour(const L08* p, unsigned width) {
  // Reads all four neighbours unchecked, relying on the margin in aroundCentres. The cast is
  // needed because negating an unsigned width would wrap.
  return p[-1] == 0 || p[1] == 0 || p[-std::ptrdiff_t(width)] == 0 || p[width] == 0;
}

bool hasObjectNeighbour(const L08* p, unsigned width) {
  return p[-1] != 0 || p[1] != 0 || p[-std::ptrdiff_t(width)] != 0 || p[width] != 0;
}

// Calls f(centre value, dst pixel, distance) for every window position around each
// centre that isCentre(src pixel) selects.
template <typename IsCentre, typename F>
void aroundCentres(const L08* src, L08* dst, unsigned width, unsigned height, const int* table, int R, int r,
                   IsCentre isCentre, F f) {
  if (r < 0 || R < r || !table) return;
  // At least 1 even for r = 0, since the centre tests read adjacent pixels.
  const int margin = std::max(r, 1);
  const int W = int(width), H = int(height);
  const int side = 2 * R + 1;
  for (int y = margin; y < H - margin; ++y) {
    for (int x = margin; x < W - margin; ++x) {
      const L08* s = src + std::size_t(y) * width + x;
      if (!isCentre(s)) continue;
      for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
          const int d = table[(j + R) * side + (i + R)];
          // Rounded distances shape the disc: for r = 2, offset (1, 2) rounds to 2 and is in,
          // while (2, 2) rounds to 3 and is out.
          if (d <= r) f(*s, dst[std::size_t(y + j) * width + (x + i)], d);
        }
      }
    }
  }
}

}  // namespace

std::unique_ptr<int[]> CreateDistTableForSoftFrame(int R) {
  const int side = 2 * std::max(R, 0) + 1;
  auto table = std::make_unique<int[]>(std::size_t(side) * side);
  for (int j = -R; j <= R; ++j) {
    for (int i = -R; i <= R; ++i) {
      table[(j + R) * side + (i + R)] = int(std::lround(std::sqrt(double(i * i + j * j))));
    }
  }
  return table;
}

void SoftFrameL08toL08(const L08* src, L08* dst, unsigned width, unsigned height, const int* table, int R, int r) {
  if (r <= 0 || 2 * std::size_t(r) >= height) return;
  aroundCentres(
      src, dst, width, height, table, R, r, [&](const L08* s) { return *s != 0 && hasZeroNeighbour(s, width); },
      [r](L08 e, L08& d, int dist) {
        // The contour pixel itself keeps at least its own value.
        const int v = dist == 0 ? e : e * (r - dist + 1) / r;
        // The value falls off with distance: e = 200 and r = 4 give 200 at distance 1 and 50 at
        // distance 4. Taking the maximum makes overlapping discs independent of visiting order.
        d = L08(std::max<int>(d, v));
      });
}

void HardFrameDownL08toL08(const L08* src, L08* dst, unsigned width, unsigned height, const int* table, int R, int r) {
  // Centres here are background pixels touching an object, so clearing their discs eats into the
  // object's edge.
  aroundCentres(
      src, dst, width, height, table, R, r, [&](const L08* s) { return *s == 0 && hasObjectNeighbour(s, width); },
      [](L08, L08& d, int) { d = 0; });
}

void HardFrameL08toL08(const L08* src, L08* dst, unsigned width, unsigned height, const int* table, int R, int r,
                       bool binary) {
  aroundCentres(
      src, dst, width, height, table, R, r, [&](const L08* s) { return *s != 0 && hasZeroNeighbour(s, width); },
      [binary](L08 e, L08& d, int) { d = binary ? 255 : std::max(d, e); });
}

}  // namespace veyra::pixel_maths
