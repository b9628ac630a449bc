// The tile loop through real pipelines: the tiles each stage is given, snapping, the design
// position of a tile, job-size display, and the copies out into a caller's buffer.
#include <QGuiApplication>
#include <QPalette>
#include <cmath>
#include <cstring>

#include "engines/rendering/tests/render_fixture.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

// [Start, probe, screen probe]: the probe sees every tile, the screen probe its blits.
class TileLoop : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    published.settings->tileWidth = published.settings->tileHeight = 256;
    newPipeline();
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 1), S_OK);
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_GDI, 2), S_OK);
    ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  }
  ProbeEndStage& screen() { return *ScopedStageClass<ProbeEndStage>::created().back().Get(); }
  HRESULT renderBlock(int x, int y, int w, int h, int vsx, int vsy, double zoom, int viewHeight = 600) {
    return pipeline->RenderBlock(x, y, w, h, vsx, vsy, 800, viewHeight, static_cast<int>(7 * zoom),
                                 static_cast<int>(5 * zoom), 7, 5, 0, zoom, zoom, RenderBufferType_RGB, 1);
  }
  StageRecord probe, end;
  ScopedStageClass<ProbeStage> texture{CLSID_TextureRenderer, probe};
  ScopedStageClass<ProbeEndStage> gdi{CLSID_GDIRenderer, end};
};

TEST_F(TileLoop, ColumnsOfTheBlockOuterRowsInnerEachTileShownOnce) {
  ASSERT_EQ(renderBlock(0, 0, 600, 300, 0, 0, 1), S_OK);
  const std::vector<std::vector<int>> expected = {{0, 0, 256, 256},    {0, 256, 256, 44}, {256, 0, 256, 256},
                                                  {256, 256, 256, 44}, {512, 0, 88, 256}, {512, 256, 88, 44}};
  ASSERT_EQ(probe.renders.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const RenderCall& c = probe.renders[i];
    EXPECT_EQ((std::vector<int>{c.posx, c.posy, c.w, c.h}), expected[i]) << i;
    EXPECT_EQ(c.tileWidth, 256);
    EXPECT_EQ(c.tileHeight, 256);
  }
  EXPECT_EQ(end.renders.size(), expected.size());
  EXPECT_EQ(screen().blits, expected);
  // In preview use the caller shows the block.
  ASSERT_EQ(pipeline->SetUse(RenderUse_Preview), S_OK);
  screen().blits.clear();
  ASSERT_EQ(renderBlock(0, 0, 600, 300, 0, 0, 1), S_OK);
  EXPECT_TRUE(screen().blits.empty());
}

TEST_F(TileLoop, AtAZoomATileStartsOnTheFirstViewPixelOfItsDesignPixel) {
  ASSERT_EQ(renderBlock(7, 4, 10, 5, 0, 0, 3), S_OK);
  ASSERT_EQ(probe.renders.size(), 1u);
  const RenderCall& c = probe.renders[0];
  EXPECT_EQ(c.posx, 6);
  EXPECT_EQ(c.w, 11);
  EXPECT_EQ(c.tileWidth, 11);
  EXPECT_EQ(c.posy, 3);
  EXPECT_EQ(c.h, 6);
  // The design position of the unsnapped block position, through the chain.
  EXPECT_EQ(c.fileStartX, 2);
  EXPECT_EQ(c.fileStartY, 1);
}

TEST_F(TileLoop, TheRepeatOfARenderBlockMustHoldAViewPixel) {
  EXPECT_EQ(pipeline->RenderBlock(0, 0, 10, 10, 0, 0, 800, 600, 0, 10, 7, 5, 0, 2, 2, RenderBufferType_RGB, 1),
            E_INVALIDARG);
  EXPECT_EQ(renderBlock(0, 0, 10, 10, 0, 0, 33), E_INVALIDARG);  // beyond the border of 32
  EXPECT_EQ(renderBlock(0, 0, 10, 10, 0, 0, std::nan("")), E_INVALIDARG);
  EXPECT_TRUE(probe.renders.empty());
}

TEST_F(TileLoop, APreviewBlockIsShownWithItsSeparatorAtTheRightEdge) {
  ASSERT_EQ(pipeline->SetUse(RenderUse_Preview), S_OK);
  using Lines = std::vector<std::pair<int, unsigned int>>;
  struct Case {
    int x, width, dib;
    Lines lines;
  } cases[] = {
      {0, 100, 1, Lines{{100, 0x00FFFFFFu}, {99, 0u}, {101, 0u}}},
      {700, 100, 1, Lines{{799, 0u}}},  // at the view's right edge only the black line inside it
      {0, 100, 0, Lines{}},             // bitmap 0 has no separators
  };
  for (const Case& c : cases) {
    screen().lines.clear();
    ASSERT_EQ(pipeline->DrawBlock(c.x, 0, c.width, 50, 0, 0, 800, 600, 7, 5, 1, 1, c.dib), S_OK);
    EXPECT_EQ(screen().lines, c.lines) << c.x;
  }
  EXPECT_EQ(screen().draws.size(), 3u);
}

TEST_F(TileLoop, APreviewSeparatorTheScreenStageCannotDrawLeavesTheBlockShown) {
  ASSERT_EQ(pipeline->SetUse(RenderUse_Preview), S_OK);
  screen().lineAnswer = E_NOTIMPL;
  EXPECT_EQ(pipeline->DrawBlock(0, 0, 100, 50, 0, 0, 800, 600, 7, 5, 1, 1, 1), S_OK);
  screen().lineAnswer = E_FAIL;
  EXPECT_TRUE(FAILED(pipeline->DrawBlock(0, 0, 100, 50, 0, 0, 800, 600, 7, 5, 1, 1, 1)));
  EXPECT_EQ(screen().draws.size(), 2u);
}

TEST_F(TileLoop, RemovingTheScreenStageForgetsIt) {
  ASSERT_EQ(pipeline->RemoveRendererFromPipeline(2), S_OK);
  ComPtr<IEndRenderer> stage;
  ASSERT_EQ(pipeline->GetEndRenderer(stage.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_FALSE(stage);
  EXPECT_EQ(pipeline->DrawBlock(0, 0, 1, 1, 0, 0, 10, 10, 7, 5, 1, 1, 1), S_FALSE);
}

// Job-size display on a 16 x 16 tile: the job covers design x 0 to 14 and y 17 to 30.
class JobSize : public TileLoop, public ::testing::WithParamInterface<_EDropKind> {
 protected:
  void SetUp() override {
    TileLoop::SetUp();
    design->end();
    design = makeComObject<RenderDesign>(7, 5, 0, GetParam());
    design->raw->jobMode = static_cast<_EJobSizeMode>(1);
    design->raw->jobX = 0;
    design->raw->jobY = 8.5;
    design->raw->jobWidth = 7;
    design->raw->jobHeight = 6.5;
    published.settings->tileWidth = published.settings->tileHeight = 16;
    ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
    ASSERT_EQ(pipeline->SetMaxZoom(32), S_OK);  // the buffers for the new tile size
    ASSERT_EQ(pipeline->SetJobSizeDisplayMode(1), S_OK);
    end.onRender = [this](const RenderCall& c) { firstPixels.push_back(*static_cast<std::uint32_t*>(c.result)); };
  }
  std::vector<std::uint32_t> firstPixels;
};

TEST_P(JobSize, ATileHalfInsideShowsTheBackgroundOutsideAndTheRowsBelowAnOutsideTileStillRender) {
  char shown = 0;
  ASSERT_EQ(pipeline->IsJobSizeDisplayed(&shown), S_OK);
  ASSERT_EQ(shown, 1);
  end.renders.clear();
  ASSERT_EQ(renderBlock(0, 0, 16, 32, 0, 0, 1, 64), S_OK);
  // Row 0 lies below the job: the background alone. Row 1 is cut to the job.
  ASSERT_EQ(probe.renders.size(), 1u);
  const RenderCall& c = probe.renders[0];
  EXPECT_EQ((std::vector<int>{c.posx, c.posy, c.w, c.h}), (std::vector<int>{0, 17, 14, 13}));
  EXPECT_EQ(c.fileStartY, 17);
  ASSERT_EQ(end.renders.size(), 3u);
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  const std::uint32_t background = static_cast<std::uint32_t>(face.red()) << 16 |
                                   static_cast<std::uint32_t>(face.green()) << 8 |
                                   static_cast<std::uint32_t>(face.blue());
  EXPECT_EQ(firstPixels[0], background);
  EXPECT_EQ(firstPixels[1], background);
  EXPECT_EQ(end.renders[2].posy, 17);
  EXPECT_EQ(screen().blits, (std::vector<std::vector<int>>{{0, 16, 16, 16}}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDrop, JobSize, ::testing::Values(DropKind_Side, DropKind_None));

// [Start, probe] into caller buffers of a design of known pixels; the probe stands in for
// the blend stage: it copies the picture's buffer into the result.
class BufferCopies : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    probe.onRender = [](const RenderCall& c) {
      if (c.nrOfBuffers < 2 || !c.buffers[1]) return;
      std::memcpy(c.result, c.buffers[1], static_cast<std::size_t>(c.tileWidth) * c.tileHeight * 4);
    };
    addStages();
  }
  void addStages() {
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 1), S_OK);
  }
  StageRecord probe;
  ScopedStageClass<ProbeStage> texture{CLSID_TextureRenderer, probe};
  static unsigned model(int type, std::int64_t x, std::int64_t y) { return defaultTileValue(type, x, y); }
};

TEST_F(BufferCopies, ABlockStartingInsideADesignPixelIsCutAtTheBuffersEdges) {
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  constexpr int kBw = 20, kBh = 12;
  // The buffer between two guards that must stay as they are.
  std::vector<std::uint32_t> memory(kBw * kBh + 2 * 64, 0xA5A5A5A5u);
  std::uint32_t* buffer = memory.data() + 64;
  // View start 1 at zoom 3: the first tile starts one view pixel left of and below the buffer.
  ASSERT_EQ(pipeline->RenderBlockToBuffer(buffer, RenderBufferType_All, kBw, kBh, 0, 0, kBw + 5, kBh + 4, 1, 1, 800,
                                          600, 7, 5, 0, 3, 3),
            S_OK);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(memory[static_cast<std::size_t>(i)], 0xA5A5A5A5u);
    EXPECT_EQ(memory[memory.size() - 1 - static_cast<std::size_t>(i)], 0xA5A5A5A5u);
  }
  for (int y = 0; y < kBh; ++y)
    for (int x = 0; x < kBw; ++x)
      ASSERT_EQ(buffer[y * kBw + x], model(6, ((1 + x) / 3) % 7, ((1 + y) / 3) % 5) & 0xFFFFFFFF) << x << ", " << y;
}

TEST_F(BufferCopies, EveryModelOfTheSequenceGetsItsPlaneTwelveBitOnesToo) {
  design->layers = {RenderLayer{1, PixmapType_L08Expanded}, RenderLayer{5, PixmapType_TrCExpanded},
                    RenderLayer{3, PixmapType_L12Expanded}};
  design->pictures = 3;
  _ModelPosition models[] = {{0xFFFF, 0xFFFF}, {0, 1}, {0, 5}, {0, 3}};
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 4, models), S_OK);
  constexpr int kBw = 9, kBh = 6;
  std::vector<unsigned char> planes(kBw * kBh * (1 + 4 + 2), 0xEE);
  ASSERT_EQ(
      pipeline->RenderBlockToBufferFP(-2, 3, planes.data(), RenderBufferType_All, kBw, kBh, kBw, kBh, 7, 5, 0, 1, 1),
      S_OK);
  // The planes follow one another without gaps, whatever that does to their alignment.
  const auto pixel = [&](std::size_t offset, int bytes, int i) {
    std::uint32_t v = 0;
    std::memcpy(&v, planes.data() + offset + static_cast<std::size_t>(i) * bytes, static_cast<std::size_t>(bytes));
    return v;
  };
  for (int y = 0; y < kBh; ++y)
    for (int x = 0; x < kBw; ++x) {
      const std::int64_t dx = ((x - 2) % 7 + 7) % 7, dy = (y + 3) % 5;
      const int i = y * kBw + x;
      EXPECT_EQ(pixel(0, 1, i), model(2, dx, dy));
      EXPECT_EQ(pixel(kBw * kBh, 4, i), model(6, dx, dy));
      EXPECT_EQ(pixel(kBw * kBh * 5, 2, i), model(4, dx, dy));
    }
}

// The quick mask comes with a margin of the design pixel before the tile on each axis: the
// tile's first pixel lies at the extension's offset.
TEST_F(BufferCopies, TheQuickMaskOfABlockStartsOneDesignPixelBeforeIt) {
  design->layers = {RenderLayer{5, PixmapType_TrCExpanded}, RenderLayer{1, PixmapType_L08Expanded, 256}};
  design->masks = 1;
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  for (int zoom : {1, 2}) {
    bool checked = false;
    probe.onRender = [&](const RenderCall& c) {
      const auto* mask = static_cast<const unsigned char*>(c.buffers[2]);
      const int margin = zoom, stride = c.tileWidth + margin + 1;
      for (int r = -margin; r < c.h; ++r)
        for (int k = -margin; k < c.w; ++k)
          ASSERT_EQ(mask[(r + margin) * stride + k + margin],
                    model(2, ((c.fileStartX + (k >= 0 ? k / zoom : -1)) % 7 + 7) % 7,
                          ((c.fileStartY + (r >= 0 ? r / zoom : -1)) % 5 + 5) % 5))
              << k << ", " << r << " at zoom " << zoom;
      checked = true;
    };
    std::vector<std::uint32_t> out(40 * 30);
    ASSERT_EQ(
        pipeline->RenderBlockToBufferFP(3, -2, out.data(), RenderBufferType_RGB, 40, 30, 40, 30, 7, 5, 0, zoom, zoom),
        S_OK)
        << lastError(pipeline.Get());
    EXPECT_TRUE(checked);
  }
}

// Strips of a 1080-line screen's default tile (256 x screen height) at large zooms, started
// inside a design pixel: every tile must fit in the buffers with its snap extension.
TEST_F(BufferCopies, StripsAtLargeZoomsFitTheBuffers) {
  veyra::settings::setDisplayProbe([] {
    veyra::settings::DisplayInfo d;
    d.screenHeightPixels = 1080;
    return d;
  });
  published.settings->tileWidth = 256;
  published.settings->tileHeight = -1;
  newPipeline();
  addStages();
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  struct Case {
    int w, h, viewStartX, viewStartY;
    double zoom;
  } cases[] = {{1800, 150, 0, 31, 32},  {1800, 150, 17, 5, 32}, {150, 1800, 31, 0, 32},
               {1800, 150, 3, 31, 7.5}, {300, 1000, 2, 2, 3},   {1, 1080, 0, 31, 32}};
  for (const Case& c : cases) {
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(c.w) * c.h);
    ASSERT_EQ(pipeline->RenderBlockToBuffer(buffer.data(), RenderBufferType_All, c.w, c.h, 0, 0, c.w, c.h, c.viewStartX,
                                            c.viewStartY, c.w, c.h, 7, 5, 0, c.zoom, c.zoom),
              S_OK)
        << c.w << " x " << c.h << " at zoom " << c.zoom << ": error " << lastError(pipeline.Get());
    if (c.zoom != std::floor(c.zoom)) continue;
    const int z = static_cast<int>(c.zoom);
    for (int y = 0; y < c.h; y += 7)
      for (int x = 0; x < c.w; x += 5)
        ASSERT_EQ(buffer[static_cast<std::size_t>(y) * c.w + x],
                  model(6, ((c.viewStartX + x) / z) % 7, ((c.viewStartY + y) / z) % 5))
            << x << ", " << y;
  }
  veyra::settings::setDisplayProbe(&screen1280);
}

}  // namespace
