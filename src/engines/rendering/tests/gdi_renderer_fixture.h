#pragma once
// The display stage's tests: a real pipeline [fill, screen] whose fill stage (in the place of
// the blend stage still to come) writes a colour of the zoomed design position into every
// tile, and the real base view on the offscreen platform as the window.
#include <QImage>
#include <cstdint>
#include <vector>

#include "app/views/base_view.h"
#include "engines/rendering/tests/render_fixture.h"

namespace veyra::test::rendering {

// The colour of view position (x, y) at view start (0, 0); marks in the extra byte now and
// then, for the flash display.
inline std::uint32_t fillColour(int x, int y) {
  const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
  std::uint32_t v = ((ux * 7u) & 0xFFu) << 16 | ((uy * 13u) & 0xFFu) << 8 | (((ux + uy) * 3u) & 0xFFu);
  const std::uint32_t m = (ux * 5u + uy * 3u) % 11u;
  if (m == 0) v |= 0x80000000u;
  if (m == 1) v |= 0x40000000u;
  if (m == 2) v |= 0xC0000000u;
  return v;
}

class ScreenTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    published.settings->tileWidth = 64;
    published.settings->tileHeight = 48;
    fill.onRender = [](const RenderCall& c) {
      auto* out = static_cast<std::uint32_t*>(c.result);
      for (int r = 0; r < c.h; ++r)
        for (int i = 0; i < c.w; ++i)
          out[r * c.tileWidth + i] = fillColour(c.viewStartX + c.posx + i, c.viewStartY + c.posy + r);
    };
    buildChain();
  }
  void TearDown() override {
    if (pipeline) pipeline->RemoveAllRendererFromPipeline();
    end = nullptr;
    view.reset();
    RenderTest::TearDown();
  }
  void buildChain() {
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 0), S_OK);
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_GDI, 1), S_OK);
    ASSERT_EQ(pipeline->GetEndRenderer(end.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(end);
  }
  // A shown base view of logical size w x h; its view size is in device pixels.
  void showView(int w, int h) {
    view = std::make_unique<views::BaseView>();
    view->resize(w, h);
    view->show();
    ASSERT_EQ(pipeline->SetViewWnd(static_cast<IViewWnd*>(&view->identity())), S_OK);
  }
  int viewWidth() const { return view->GetViewWidth(); }
  int viewHeight() const { return view->GetViewHeight(); }

  // The view as the window system shows it, in device pixels, rows from the top.
  QImage grabbed() const { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // The block as the chain renders it for a caller, rows from the bottom.
  std::vector<std::uint32_t> block(int vsx, int vsy, int w, int h, double zoom) {
    std::vector<std::uint32_t> b(static_cast<std::size_t>(w) * h, 0xDEADBEEF);
    EXPECT_EQ(pipeline->RenderBlockToBuffer(b.data(), RenderBufferType_RGB, w, h, 0, 0, w, h, vsx, vsy, w, h,
                                            kFileWidth, kFileHeight, 0, zoom, zoom),
              S_OK);
    return b;
  }
  HRESULT renderView(int vsx, int vsy, double zoom, int x = 0, int y = 0, int w = -1, int h = -1) {
    const int rw = static_cast<int>(kFileWidth * zoom), rh = static_cast<int>(kFileHeight * zoom);
    return pipeline->RenderBlock(x, y, w < 0 ? viewWidth() : w, h < 0 ? viewHeight() : h, vsx, vsy, viewWidth(),
                                 viewHeight(), rw, rh, kFileWidth, kFileHeight, 0, zoom, zoom, RenderBufferType_RGB, 0);
  }
  // Counts the pixels of the grabbed view that differ from the block (its extra byte not shown).
  static int differences(const QImage& shown, const std::vector<std::uint32_t>& b, int w, int h) {
    int bad = 0;
    if (shown.width() != w || shown.height() != h) return -1;
    for (int y = 0; y < h; ++y) {
      const auto* line = reinterpret_cast<const std::uint32_t*>(shown.constScanLine(h - 1 - y));
      for (int x = 0; x < w; ++x)
        if ((line[x] & 0xFFFFFFu) != (b[static_cast<std::size_t>(y) * w + x] & 0xFFFFFFu)) ++bad;
    }
    return bad;
  }

  static constexpr int kFileWidth = 70, kFileHeight = 50;
  StageRecord fill;
  ScopedStageClass<ProbeStage> texture{CLSID_TextureRenderer, fill};
  ComPtr<IEndRenderer> end;
  std::unique_ptr<views::BaseView> view;
};

}  // namespace veyra::test::rendering
