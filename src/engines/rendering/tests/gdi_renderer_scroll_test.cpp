// The display stage's scroll: cached pixels moved as the view scrolls (eight directions) and
// resizes, then only the exposed strips rendered, show the same as a full render; the moved
// pixels equal a reference move of a copy, also while the view grows and scrolls at once.
#include <algorithm>

#include "engines/rendering/tests/gdi_renderer_fixture.h"
#include "engines/rendering/tests/gdi_renderer_stage_fixture.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

class ScreenScroll : public ScreenTest {
 protected:
  // Scrolls the view by (ddx, ddy) view pixels (the view start grows by them) while it
  // takes the logical size w x h; renders what the move did not bring.
  void scroll(int vsx, int vsy, int ddx, int ddy, int w, int h, double zoom) {
    const int w0 = viewWidth(), h0 = viewHeight();
    view->resize(w, h);
    const int nw = viewWidth(), nh = viewHeight();
    const int sx = std::max(ddx, 0), dx = std::max(-ddx, 0), sy = std::max(ddy, 0), dy = std::max(-ddy, 0);
    const int nvsx = vsx + ddx, nvsy = vsy + ddy;
    ASSERT_EQ(pipeline->MoveDIB(sx, sy, nvsx, nvsy, nw, nh, dx, dy, 0), S_OK);
    // The moved rectangle of the new view; the rest is rendered again.
    const int x0 = std::clamp(-ddx, 0, nw), x1 = std::clamp(w0 - ddx, x0, nw);
    const int y0 = std::clamp(-ddy, 0, nh), y1 = std::clamp(h0 - ddy, y0, nh);
    const auto strip = [&](int x, int y, int sw, int sh) {
      if (sw > 0 && sh > 0) {
        ASSERT_EQ(renderView(nvsx, nvsy, zoom, x, y, sw, sh), S_OK);
      }
    };
    strip(0, 0, x0, nh);
    strip(x1, 0, nw - x1, nh);
    strip(x0, 0, x1 - x0, y0);
    strip(x0, y1, x1 - x0, nh - y1);
    ASSERT_EQ(pipeline->DrawBlock(0, 0, nw, nh, nvsx, nvsy, nw, nh, kFileWidth, kFileHeight, zoom, zoom, 0), S_OK);
  }
};

TEST_F(ScreenScroll, EightDirectionsGrowingAndShrinkingEqualAFullRender) {
  struct Size {
    int w, h;
  };
  for (const double zoom : {1.0, 3.0})
    for (const Size to : {Size{120, 90}, Size{150, 110}, Size{100, 70}})
      for (int ddx : {-16, 0, 23})
        for (int ddy : {-9, 0, 16}) {
          if (ddx == 0 && ddy == 0 && to.w == 120) continue;
          showView(120, 90);
          const int vsx = 40, vsy = -12;
          ASSERT_EQ(renderView(vsx, vsy, zoom), S_OK);
          scroll(vsx, vsy, ddx, ddy, to.w, to.h, zoom);
          const int nw = viewWidth(), nh = viewHeight();
          EXPECT_EQ(differences(grabbed(), block(vsx + ddx, vsy + ddy, nw, nh, zoom), nw, nh), 0)
              << "scroll " << ddx << ", " << ddy << " to " << to.w << " x " << to.h << " zoom " << zoom;
        }
}

using ScreenMove = ScreenStageTest;

// The moved pixels against a reference move of a copy of the old bitmap: a pixel at old
// (x, y) goes to new (x + dx - sx, y + dy - sy) where both lie inside their bitmaps.
TEST_F(ScreenMove, MovedPixelsEqualAReferenceCopy) {
  struct Case {
    int w0, h0, sx, sy, nw, nh, dx, dy;
  };
  const Case cases[] = {
      {100, 60, 10, 0, 100, 60, 0, 0},  {100, 60, 0, 0, 100, 60, 10, 0}, {100, 60, 0, 7, 100, 60, 0, 0},
      {100, 60, 0, 0, 100, 60, 0, 7},   {100, 60, 10, 0, 120, 60, 0, 0},  // grows and scrolls at once
      {100, 60, 0, 9, 100, 75, 0, 0},   {100, 60, 12, 9, 130, 80, 0, 0}, {100, 60, 0, 0, 130, 80, 12, 9},
      {100, 60, 12, 0, 80, 50, 0, 9},   {100, 60, 0, 9, 70, 40, 12, 0},  {100, 60, 5, 5, 90, 60, 5, 5},
      {100, 60, 3, 20, 100, 60, 0, 25},  // moving within the same rows of another start
  };
  for (const Case& c : cases) {
    ASSERT_EQ(stage->DestroyDIB(-1), S_OK);
    const auto colour = [](int x, int y) { return static_cast<std::uint32_t>(y * 1000 + x + 1); };
    Tile t = makeTile(0, 0, c.w0, c.h0, colour);
    ASSERT_EQ(render(t, c.w0, c.h0), S_OK);
    ASSERT_EQ(stage->MoveDIB(c.sx, c.sy, c.nw, c.nh, c.dx, c.dy, 0), S_OK);
    const auto b = dump(c.nw, c.nh);
    int moved = 0, wrong = 0;
    for (int y = 0; y < c.nh; ++y)
      for (int x = 0; x < c.nw; ++x) {
        const int ox = x - c.dx + c.sx, oy = y - c.dy + c.sy;
        if (ox < 0 || oy < 0 || ox >= c.w0 || oy >= c.h0) continue;
        ++moved;
        if (b[static_cast<std::size_t>(y) * c.nw + x] != colour(ox, oy)) ++wrong;
      }
    EXPECT_GT(moved, 0);
    EXPECT_EQ(wrong, 0) << c.sx << "," << c.sy << " " << c.nw << "x" << c.nh << " " << c.dx << "," << c.dy;
  }
}

TEST_F(ScreenMove, WhatDoesNotMoveIsLeftAlone) {
  EXPECT_EQ(stage->MoveDIB(0, 0, 10, 10, 5, 5, 67), S_FALSE);
  EXPECT_EQ(stage->MoveDIB(0, 0, 10, 10, 5, 5, 0), S_OK);  // no bitmap yet
  const auto colour = [](int x, int y) { return static_cast<std::uint32_t>(y * 1000 + x + 1); };
  Tile t = makeTile(0, 0, 40, 30, colour);
  ASSERT_EQ(render(t, 40, 30), S_OK);
  const auto before = dump(40, 30);
  EXPECT_EQ(stage->MoveDIB(3, 3, 40, 30, 3, 3, 0), S_OK);    // same place, same width
  EXPECT_EQ(stage->MoveDIB(0, 0, 1281, 30, 5, 0, 0), S_OK);  // past the allocation
  EXPECT_EQ(stage->MoveDIB(40, 0, 40, 30, 0, 0, 0), S_OK);   // nothing of the old view
  EXPECT_EQ(stage->MoveDIB(0, 0, 40, 30, 0, 30, 0), S_OK);   // nothing in the new view
  EXPECT_EQ(dump(40, 30), before);
}

TEST_F(ScreenMove, TheFlashBitmapMovesWithBitmapZero) {
  ASSERT_EQ(stage->SetFlashDisplayMode(1), S_OK);
  Tile t = makeTile(0, 0, 20, 10, [](int x, int) { return x == 0 ? 0x80000000u : 0x00000100u * x; });
  ASSERT_EQ(render(t, 20, 10), S_OK);
  ASSERT_EQ(stage->MoveDIB(0, 0, 24, 10, 4, 0, 0), S_OK);
  const auto flash = dump(24, 10, 66);
  EXPECT_EQ(flash[4], 0x00FF0000u);
  EXPECT_EQ(flash[10], 0x00000600u);
}

}  // namespace
