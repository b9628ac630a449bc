// The colouring object on an offscreen image with the print tests' design and pixel renderer:
// the block room, the captions, blocks that do not fit, both sides, the image size of each
// mode with its cap, one render per re-render flag, when the renderer is bound again, and an
// image beyond the memory budget.
#include <gtest/gtest.h>

#include <functional>

#include "framework/veyra_exception.h"
#include "plugins/print/colouring_preview/print_varitint_obj.h"
#include "qualmont_fixture.h"

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

TEST(VaritintBlockArea, BlocksStackInColumnsOfTheObjectsHeight) {
  struct Case {
    int n;
    double res;
    int w, h;
    int areaW, areaH;
  };
  const Case cases[] = {
      {5, 300, 2000, 710, 885, 590},  // 60 mm high at 300 dpi: 2 blocks a column
      {2, 300, 2000, 710, 295, 590},  // one column holds them all
      {0, 300, 2000, 710, 295, 0},    // no entries: a column with nothing in it
      {5, 300, 200, 710, 0, 0},       // narrower than one block
      {5, 300, 2000, 200, 0, 0},      // lower than one block
      {3, 1.0, 50, 50, 0, 0},         // under 1.02 dpi a block has no size
  };
  for (const Case& c : cases) {
    const QSize a = CPrintVaritintObj::BlockArea(c.n, c.res, c.res, c.w, c.h);
    EXPECT_EQ(a, QSize(c.areaW, c.areaH)) << c.n << " " << c.res << " " << c.w << "x" << c.h;
  }
}

class Varitint : public QualmontTest {
 protected:
  void SetUp() override {
    QualmontTest::SetUp();
    design->width = 400;
    design->height = 200;
    design->res = 10;  // 40 x 20 mm
    canvas.fill(QColor::fromRgb(kPage));
    object = std::make_unique<CPrintVaritintObj>(0, design.Get(), nullptr);
    place(*object, 0, 0, 100, 60);
  }
  void draw(int cx, int cy, double zoom = 1.0) { object->Draw(dc.get(), 0, 0, cx, cy, zoom, &progress); }
  void settings(const std::function<void(VaritintSettings&)>& change) {
    VaritintSettings s = object->GetSettings();
    change(s);
    object->SetSettings(s);
  }
  // The box of what was drawn inside `within`: the page's colour is none the renderer makes.
  QRect drawnImage(QRect within = QRect()) const {
    if (within.isNull()) within = canvas.rect();
    QRect r;
    for (int y = within.top(); y <= within.bottom(); ++y)
      for (int x = within.left(); x <= within.right(); ++x)
        if (canvas.pixel(x, y) != kPage) r |= QRect(x, y, 1, 1);
    return r;
  }
  static constexpr QRgb kPage = 0xFFFEFDFC;

  std::unique_ptr<CPrintVaritintObj> object;
};

TEST_F(Varitint, ANewObjectShowsTheDesignsColorwayWithoutBlocksAndItsSize) {
  EXPECT_EQ(object->GetName(), QStringLiteral("Colouring 1"));
  EXPECT_EQ(object->GetSubID(), 20);
  EXPECT_EQ(object->GetSettings().showBlocks, 0);
  EXPECT_EQ(object->GetSettings().sourceWidth, 400);
  EXPECT_EQ(object->GetSettings().sourceHeight, 200);
  design->displayMode = DisplayMode_OverlaySimulation;
  const CPrintVaritintObj simulated(1, design.Get(), nullptr);
  EXPECT_EQ(simulated.GetSettings().imageMode, VaritintImage_ActualSize);
  EXPECT_TRUE(simulated.IsSimulationDisplay());
}

TEST_F(Varitint, CaptionsCarryTheOpenAreaAndTheBlotchHasNone) {
  design->colorways[0]->blotch = true;
  settings([](VaritintSettings& s) { s.showBlocks = 1; });
  draw(1181, 709);
  const auto& blocks = object->GetColourBlocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].screen, QStringLiteral("Red"));
  EXPECT_EQ(blocks[0].openArea, QStringLiteral("12.50 %"));
  EXPECT_EQ(blocks[1].openArea, QStringLiteral("0.00 %"));
  EXPECT_NE(blocks[1].screen, QStringLiteral("Green"));
}

TEST_F(Varitint, BlocksGoToTheRightEdgeAndTheImageTakesTheRest) {
  settings([](VaritintSettings& s) { s.showBlocks = 1; });
  draw(1181, 709);
  EXPECT_EQ(object->GetSettings().showBlocks, 1);
  EXPECT_FALSE(object->GetBlocksOffNotice());
  // The swatch of the first block, 1 mm inside its 295-dot cell at the right edge.
  EXPECT_NE(canvas.pixel(1181 - 295 + 30, 30), kPage);
  // Fit mode: the free width 1181 - 295, the height by the design's aspect.
  EXPECT_EQ(drawnImage(QRect(0, 0, 886, 900)), QRect(0, 0, 886, 443));
  EXPECT_EQ(object->GetAspectRatio(), 0.0);  // blocks are on
}

TEST_F(Varitint, BlocksThatDoNotFitSwitchOffOnceWithTheNotice) {
  settings([](VaritintSettings& s) { s.showBlocks = 1; });
  draw(250, 200);
  EXPECT_EQ(object->GetSettings().showBlocks, 0);
  EXPECT_TRUE(object->GetBlocksOffNotice());
  EXPECT_TRUE(object->TakeBlocksOffMessage());
  EXPECT_FALSE(object->TakeBlocksOffMessage());
  draw(250, 200);
  EXPECT_FALSE(object->TakeBlocksOffMessage());
  // The image takes the whole width.
  EXPECT_EQ(drawnImage().width(), 250);
}

TEST_F(Varitint, BothSidesPutBlocksLeftAndRightAndTheImageBetween) {
  settings([](VaritintSettings& s) {
    s.showBlocks = 1;
    s.bothSides = true;
  });
  draw(1181, 709);
  EXPECT_EQ(object->GetSettings().showBlocks, 1);
  EXPECT_NE(canvas.pixel(30, 30), kPage);
  EXPECT_NE(canvas.pixel(1181 - 295 + 30, 30), kPage);
  EXPECT_EQ(drawnImage(QRect(295, 0, 591, 900)), QRect(295, 0, 591, 295));
}

TEST_F(Varitint, TheImageSizeFollowsTheModeAndTheHeightCap) {
  struct Case {
    int mode;
    bool fill;
    double percentage;
    int cx, cy;
    QSize size;
    double aspect;
  };
  design->job[0] = 5, design->job[1] = 2, design->job[2] = 10, design->job[3] = 10;  // a 10 mm square
  // 300 dpi over a design of 10 pixels per mm: 1.1811 dots per design pixel.
  const Case cases[] = {
      {VaritintImage_Fit, true, 100, 600, 500, {600, 300}, 2.0},
      {VaritintImage_Fit, true, 100, 600, 100, {200, 100}, 2.0},  // capped by the height
      {VaritintImage_ActualSize, true, 100, 600, 500, {600, 500}, 0},
      {VaritintImage_ActualSize, false, 100, 1000, 800, {472, 236}, 0},
      {VaritintImage_ActualSize, false, 100, 300, 100, {300, 100}, 0},
      {VaritintImage_Percentage, true, 50, 1000, 800, {236, 118}, 0},
      {VaritintImage_JobSize, true, 100, 300, 500, {300, 300}, 1.0},
      {VaritintImage_JobSize, true, 100, 300, 120, {120, 120}, 1.0},
  };
  for (const Case& c : cases) {
    canvas.fill(QColor::fromRgb(kPage));
    settings([&](VaritintSettings& s) {
      s.imageMode = c.mode;
      s.fillWithRepeats = c.fill;
      s.percentage = c.percentage;
      s.sourceWidth = 400, s.sourceHeight = 200;
    });
    object->SetReRender(true);
    draw(c.cx, c.cy);
    EXPECT_EQ(drawnImage().size(), c.size) << c.mode << " " << c.cx << "x" << c.cy;
    EXPECT_NEAR(object->GetAspectRatio(), c.size.width() / double(c.size.height()) * (c.aspect > 0), 1e-9) << c.mode;
  }
  // The job's region is the rendered one.
  EXPECT_EQ(renderers.renderer->lastX, 50);
  EXPECT_EQ(renderers.renderer->lastY, 20);
}

TEST_F(Varitint, OneRenderPerReRenderFlagInTheObjectsColorwayUpright) {
  design->currentColorway = 0;
  draw(400, 300);
  draw(400, 300);
  EXPECT_EQ(renderers.renderer->renders, 1);
  EXPECT_EQ(renderers.renderer->pipeline->colorway, 0);
  EXPECT_EQ(progress.steps, std::vector<int>({100}));
  EXPECT_FALSE(object->GetReRender());
  object->SetReRender(true);
  draw(400, 300);
  EXPECT_EQ(renderers.renderer->renders, 2);
  // Buffers hold their lowest row first: the image's top row is the buffer's last, file row
  // 199 at zoom 400 / 400.
  const QRgb top = canvas.pixel(0, 0), bottom = canvas.pixel(0, 199);
  EXPECT_EQ(top & 0xFFFF, 0u);
  EXPECT_EQ((top >> 16) & 0xFF, 199u);
  EXPECT_EQ((bottom >> 16) & 0xFF, 0u);
}

// Binding the renderer reads the design: a render binds again only after a design change, a
// new design, another colorway or another zoom, never for a render of the same design.
TEST_F(Varitint, TheRendererIsBoundAgainOnlyWhenWhatItShowsChanged) {
  PixelRenderer& r = *renderers.renderer.Get();
  auto second = makeComObject<PrintColorway>();
  second->name = QStringLiteral("Red");
  second->screens = design->colorways[0]->screens;
  design->colorways.push_back(second);
  // In fit mode 400 pixels show the design at 1; 1600 are held to 600 by the height of 300,
  // a zoom of 1.5 (the renderer's largest 2).
  const auto renderAgain = [&](int width) {
    object->SetReRender(true);
    draw(width, 300);
  };
  draw(400, 300);
  ASSERT_EQ(r.binds, 1);
  renderAgain(400);
  EXPECT_EQ(r.binds, 1);
  EXPECT_EQ(r.renders, 2);
  object->DesignChanged();
  renderAgain(400);
  EXPECT_EQ(r.binds, 2);
  object->SetColorway(1);
  renderAgain(400);
  EXPECT_EQ(r.binds, 3);
  EXPECT_EQ(r.pipeline->colorway, 1);
  renderAgain(1600);
  EXPECT_EQ(r.binds, 4);
  EXPECT_EQ(r.maxZoom, 2u);
  object->SetPattern(design.Get());
  renderAgain(1600);
  EXPECT_EQ(r.binds, 5);
}

TEST_F(Varitint, AnImageBeyondTheMemoryBudgetIsError1AndADottedCross) {
  try {
    draw(2'000'000'000, 2'000'000'000);
    FAIL() << "no error";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 1);
  }
  EXPECT_EQ(renderers.renderer->renders, 0);
  EXPECT_NE(canvas.pixel(0, 0), kPage);  // the cross's corner
}

}  // namespace
}  // namespace veyra::test
