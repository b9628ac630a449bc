// The tile loop's arithmetic: snapping to design pixels and the nominal tile of a block.
#include <gtest/gtest.h>

#include "engines/rendering/tile_geometry_p.h"

using namespace veyra::rendering;

namespace {

TEST(Snapping, MovesAViewPositionBackToTheFirstViewPixelOfItsDesignPixel) {
  struct Case {
    int v, repeat;
    double zoom;
    int expected;
  } cases[] = {
      {7, 300, 1.0, 7},     // at zoom 1 nothing moves
      {7, 300, 0.5, 7},     // nor below
      {7, 300, 3.0, 6},     // design pixel 2 covers view pixels 6 to 8
      {6, 300, 3.0, 6},     //
      {-1, 30, 3.0, -3},    // -1 is view pixel 29 of the repeat before: design pixel 9 starts at 27
      {-30, 30, 3.0, -30},  // a repeat's first pixel stays
      {10, 25, 2.5, 10},    // design pixel 4 starts at view pixel 10
      {12, 25, 2.5, 10},    //
      {13, 25, 2.5, 13},    // design pixel 5 starts at ceil(12.5)
      {24, 25, 2.5, 23},
  };
  for (const Case& c : cases)
    EXPECT_EQ(snapToDesignPixel(c.v, c.repeat, c.zoom), c.expected) << c.v << " at " << c.zoom;
}

TEST(Snapping, NeverMovesFurtherThanTheWidestDesignPixel) {
  for (double zoom : {1.5, 2.0, 3.0, 7.25, 32.0})
    for (int v = -200; v < 200; ++v) {
      const int s = snapToDesignPixel(v, 97 * static_cast<int>(zoom), zoom);
      EXPECT_LE(s, v);
      EXPECT_LE(v - s, largestSnap(zoom)) << v << " at " << zoom;
    }
}

TileRequest request(int bw, int bh, int tw, int th, double zoom = 1, bool quick = false) {
  TileRequest r;
  r.blockWidth = bw;
  r.blockHeight = bh;
  r.tileWidth = tw;
  r.tileHeight = th;
  r.heightLimit = th;
  r.border = 32;
  r.quickMask = quick;
  r.zoomX = r.zoomY = zoom;
  r.capacity = std::int64_t{tw + 32} * (th + 32);
  r.quickMaskCapacity = std::int64_t{tw + 65} * (th + 65);
  return r;
}

TEST(TilePlan, KeepsTheTileAreaWhateverTheBlocksShape) {
  struct Case {
    int bw, bh, tw, th, width, height;
  } cases[] = {
      {1000, 700, 1280, 1024, 1000, 700},  // one tile
      {600, 100, 256, 256, 600, 100},      // a flat block gets a wide tile
      {600, 300, 256, 256, 256, 256},      // three columns and two rows
  };
  for (const Case& c : cases) {
    const TilePlan p = planTiles(request(c.bw, c.bh, c.tw, c.th));
    EXPECT_EQ(p.width, c.width) << c.bw << " x " << c.bh;
    EXPECT_EQ(p.height, c.height) << c.bw << " x " << c.bh;
  }
}

TEST(TilePlan, NarrowsATileWhoseSnapExtensionWouldNotFitTheBuffers) {
  // 256 x 1080 tiles at zoom 32: a strip starting 31 rows into a design pixel would need
  // 1800 x 181 pixels of buffers holding 288 x 1112.
  const TilePlan p = planTiles(request(1800, 150, 256, 1080, 32));
  EXPECT_EQ(p.height, 150);
  EXPECT_LT(p.width, 1800);
  EXPECT_LE(std::int64_t{p.width + 31} * (150 + 31), std::int64_t{288} * 1112);
  const TilePlan q = planTiles(request(1800, 150, 256, 1080, 32, true));
  EXPECT_LE(std::int64_t{q.width + 31 + 33} * (150 + 31 + 33), std::int64_t{256 + 65} * (1080 + 65));
}

}  // namespace
