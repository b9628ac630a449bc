/*
 * Moves view positions back to the start of their design pixel and sizes tiles so that the columns
 * and rows this adds still fit the buffers, a reserve that planThreadTiles keeps because it can
 * only narrow the plan.
 */
#include "engines/rendering/tile_geometry_p.h"

#include <algorithm>
#include <cmath>

namespace veyra::rendering {

int snapToDesignPixel(int v, int repeat, double zoom) {
  if (zoom <= 1) return v;
  const std::int64_t R = repeat;
  // The remainder for a v on either side of 0, in 0 to R - 1: with R = 10, v = -1 gives 9 and v =
  // -10 gives 0.
  const std::int64_t r = v < 0 ? R - ((-static_cast<std::int64_t>(v) - 1) % R) - 1 : v % R;
  const auto p = static_cast<std::int64_t>(static_cast<double>(r) / zoom);
  const double exact = static_cast<double>(p) * zoom;
  // Rounding can land before the design pixel: zoom 2.4 and r = 3 give p = 1 and s = 2, but 2 /
  // 2.4 is below 1, so s goes on to 3.
  auto s = static_cast<std::int64_t>(exact >= 0 ? std::trunc(exact + 0.5) : std::trunc(exact - 0.5));
  while (static_cast<std::int64_t>(static_cast<double>(s) / zoom) < p) ++s;
  return static_cast<int>(v + s - r);
}

int largestSnap(double zoom) { return zoom > 1 ? static_cast<int>(std::ceil(zoom)) - 1 : 0; }

TilePlan planTiles(const TileRequest& r) {
  TilePlan t;
  t.height = std::min({r.blockHeight, r.tileHeight, r.heightLimit});
  if (t.height < 1) return t;
  const std::int64_t area = static_cast<std::int64_t>(r.tileWidth) * r.tileHeight;
  const std::int64_t rowsForArea = r.quickMask ? t.height + r.border + 1 : t.height;
  std::int64_t width = std::min<std::int64_t>(r.blockWidth, area / rowsForArea);
  // A snapped tile is up to ex columns wider and ey rows taller than the nominal one.
  const int ex = largestSnap(r.zoomX), ey = largestSnap(r.zoomY);
  width = std::min(width, r.capacity / (t.height + ey) - ex);
  if (r.quickMask) {
    // The start stage fetches the quick mask with one more snap and one pixel of margin.
    const int qx = ex + 2, qy = ey + 2;
    width = std::min(width, r.quickMaskCapacity / (t.height + ey + qy) - ex - qx);
  }
  t.width = static_cast<int>(std::max<std::int64_t>(width, 0));
  return t;
}

TilePlan planThreadTiles(TilePlan plan, int blockWidth, int blockHeight, int threads) {
  constexpr int kNarrowest = 64;
  constexpr std::int64_t kTilesPerThread = 3;
  if (plan.width < 1 || plan.height < 1 || blockWidth < 1 || blockHeight < 1) return plan;
  const std::int64_t rows = (std::int64_t{blockHeight} + plan.height - 1) / plan.height;
  // Both divisions round up. A 1024 x 512 block with 512 x 256 tiles and 4 threads wants 12 tiles:
  // widths 512 and 256 give 4 and 8, then 128 gives 16 and ends the halving.
  const auto tiles = [&](int width) { return (std::int64_t{blockWidth} + width - 1) / width * rows; };
  while (plan.width / 2 >= kNarrowest && tiles(plan.width) < kTilesPerThread * threads) plan.width /= 2;
  return plan;
}

}  // namespace veyra::rendering
