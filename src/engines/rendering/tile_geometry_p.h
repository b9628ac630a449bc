#pragma once
// The arithmetic of the tile loop: snapping a view position back to the first view pixel of
// its design pixel, and the nominal tile of a block.
#include <cstdint>

#include "framework/interfaces/drop_kind.h"
#include "funclib/pixel_maths/position.h"

namespace veyra::rendering {

// The first view pixel of the design pixel that holds view coordinate v, in the same repeat
// of repeat view pixels, at zoom view pixels per design pixel; v itself at a zoom up to 1.
// The repeat must be positive when the zoom is above 1.
int snapToDesignPixel(int v, int repeat, double zoom);

// At most how many view pixels snapping moves a position back: the widest design pixel, less one.
int largestSnap(double zoom);

// The drop kind the position conversions get: they write nothing for a design without drop,
// which maps like a side drop of 0.
inline _EDropKind positionDropKind(_EDropKind kind) { return pixel_maths::shownDrop(kind, 0).kind; }

struct TilePlan {
  int width = 0, height = 0;  // nominal tile: tw, th
};

struct TileRequest {
  int blockWidth = 0, blockHeight = 0;
  int tileWidth = 0, tileHeight = 0;  // the configured tile
  int heightLimit = 0;                // the view height of the view forms, else the tile height
  int border = 0;
  bool quickMask = false;
  double zoomX = 1, zoomY = 1;
  // What the buffers hold, in pixels: the smallest ordinary buffer and the quick mask's.
  std::int64_t capacity = 0, quickMaskCapacity = 0;
};

// The nominal tile of about tile width x tile height pixels for the block, narrowed so that
// every tile with its snap extension (and the quick mask's margins) fits in the buffers.
TilePlan planTiles(const TileRequest& r);

// The nominal tile of a block rendered on several threads: the plan's tile narrowed by halves,
// to no fewer than 64 columns, until every thread has a few tiles to take. Threads that finish
// early take more, the calling thread shows the first tiles while the last are rendered, and a
// thread's tile buffers stay in its core's cache.
TilePlan planThreadTiles(TilePlan plan, int blockWidth, int blockHeight, int threads);

}  // namespace veyra::rendering
