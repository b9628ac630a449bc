#pragma once
// The display stage on its own, created by class id: tiles handed to it as the pipeline
// would, its bitmaps read back through its scaled copy at scale 1.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engines/rendering/tests/render_fixture.h"
#include "framework/interfaces/view_wnd.h"

namespace veyra::test::rendering {

// A window image with a painter on it, counting invalidations.
class WindowImage : public ComObject<WindowImage, IViewWnd> {
 public:
  QImage image{200, 100, QImage::Format_RGB32};
  std::unique_ptr<QPainter> painter;
  int invalidated = 0;
  int getHdcCalls = 0;
  HRESULT hdcResult = S_OK;
  HRESULT GetHDC(QPainter** dc) override {
    ++getHdcCalls;
    if (FAILED(hdcResult)) return hdcResult;
    painter = std::make_unique<QPainter>(&image);
    *dc = painter.get();
    return S_OK;
  }
  HRESULT ReleaseHDC(QPainter* dc) override {
    if (dc != painter.get()) return E_FAIL;
    painter.reset();
    return S_OK;
  }
  HRESULT InvalidateView() override {
    ++invalidated;
    return S_OK;
  }
  HRESULT GetViewWndSize(int* w, int* h) override {
    *w = image.width();
    *h = image.height();
    return S_OK;
  }
};

struct Tile {
  int posx = 0, posy = 0, w = 0, h = 0;
  int tileWidth = 0, tileHeight = 0;
  std::vector<std::uint32_t> pixels;  // tileWidth x tileHeight, row r = block row posy + r
};

// A tile whose pixel (i, r) is colour(posx + i, posy + r).
inline Tile makeTile(int posx, int posy, int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
  Tile t{posx, posy, w, h, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  for (int r = 0; r < h; ++r)
    for (int i = 0; i < w; ++i) t.pixels[static_cast<std::size_t>(r) * w + i] = colour(posx + i, posy + r);
  return t;
}

class ScreenStageTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_EQ(createInstance<IEndRenderer>(CLSID_GDIRenderer, stage.ReleaseAndGetAddressOf()), S_OK);
  }
  void TearDown() override {
    stage = nullptr;
    RenderTest::TearDown();
  }
  HRESULT render(Tile& t, int viewWidth, int viewHeight, int dib = 0, double zoom = 1, int vsx = 0, int vsy = 0) {
    return stage->Render(nullptr, 0, t.pixels.data(), t.posx, t.posy, t.w, t.h, t.tileWidth, t.tileHeight, vsx, vsy,
                         viewWidth, viewHeight, 0, 0, kFileWidth, kFileHeight, 0, zoom, zoom, dib);
  }
  // The bitmap's pixels at scale 1 (w x h must be its used size), rows from the bottom.
  std::vector<std::uint32_t> dump(int w, int h, int dib = 0) {
    std::vector<std::uint32_t> b(static_cast<std::size_t>(w) * h);
    EXPECT_EQ(stage->CopyBitmapToBuffer(b.data(), w, h, dib), S_OK);
    return b;
  }
  int count() {
    int n = -1;
    stage->GetNrOfDIBs(&n);
    return n;
  }

  static constexpr int kFileWidth = 70, kFileHeight = 50;
  ComPtr<IEndRenderer> stage;
};

}  // namespace veyra::test::rendering
