// The image view after the design's size, drop or resolution changed, on the counting
// pipeline: the geometry, the smallest zoom, the grid and snapping, the zoom kept or the one
// of a partly loaded design.
#include "app/views/tests/image_view_fixture.h"

namespace veyra::views::test {
namespace {

class ImageViewGeometry : public ImageViewTest {
 protected:
  // A view at zoom 2 with grid lines at 10 and 20 and snapping on.
  void openWithGrid() {
    open(400, 300);
    view->SetZoomFactor(2.0, Zooming_Origin, 1, 0);
    view->AddGridLineX(10, false);
    view->AddGridLineY(20, false);
    view->setSnapToGrid(true);
    texts->infos.clear();
  }
  void changed() { view->OnObserverEvent(0, ObserverEvent_RawDataChanged, nullptr, 0); }
  bool gridKept() const { return !view->GetGridLinesX().empty() && !view->GetGridLinesY().empty(); }
};

TEST_F(ImageViewGeometry, ASizeChangeKeepsTheZoomAndClearsTheGrid) {
  openWithGrid();
  design->raw->width = 4000;
  design->raw->height = 3000;
  changed();
  const ViewGeometry& g = view->state_.geometry;
  EXPECT_EQ(g.fileWidth, 4000u);
  EXPECT_EQ(g.fileHeight, 3000u);
  EXPECT_NEAR(g.minZoom, (1280.0 - 330) / 128000, 1e-12);
  EXPECT_NEAR(view->GetZoomX(), 2.0, 1e-9);
  EXPECT_FALSE(gridKept());
  EXPECT_FALSE(view->state_.snapToGrid);
  EXPECT_TRUE(texts->infos.empty());
  // The whole view is rendered at the new size.
  EXPECT_FALSE(pipeline->of("render").empty());
}

TEST_F(ImageViewGeometry, ADropChangeAloneKeepsGridAndSnapping) {
  openWithGrid();
  design->raw->drop = 30;
  view->OnObserverEvent(0, ObserverEvent_DropChanged, nullptr, 0);
  EXPECT_EQ(view->state_.geometry.fileDrop, 30u);
  EXPECT_TRUE(gridKept());
  EXPECT_TRUE(view->state_.snapToGrid);
}

TEST_F(ImageViewGeometry, AResolutionChangeClearsTheGrid) {
  openWithGrid();
  design->raw->resX = 20;
  changed();
  EXPECT_DOUBLE_EQ(view->state_.geometry.resX, 20.0);
  EXPECT_FALSE(gridKept());
  EXPECT_FALSE(view->state_.snapToGrid);
}

TEST_F(ImageViewGeometry, InTheRepeatModeTheRepeatsAreKept) {
  open(400, 400);
  view->SetZoomModeEx(ZoomMode_Repeat, 0);
  view->SetZoomFactor(2.0, Zooming_Origin, 1, 0);
  design->raw->width = design->raw->height = 50;
  changed();
  EXPECT_EQ(view->GetZoomMode(), ZoomMode_Repeat);
  EXPECT_NEAR(view->GetRepeatsInView(), 2.0, 1e-9);
}

TEST_F(ImageViewGeometry, APartlyLoadedDesignShowsItsCachedLinesAcrossTheView) {
  struct Case {
    unsigned int lines;
    double zoom;
  };
  // 92 % of the cached lines span the 400 pixels; under two lines the zoom stays.
  for (const Case& c : {Case{250, 400.0 / 230}, Case{1, 2.0}, Case{0, 2.0}}) {
    openWithGrid();
    design->full = 0;
    design->container->lines = c.lines;
    design->raw->width += 10;
    changed();
    EXPECT_EQ(texts->infos, std::vector<int>{22}) << c.lines;
    EXPECT_EQ(view->GetZoomMode(), ZoomMode_Zoom) << c.lines;
    EXPECT_NEAR(view->GetZoomX(), c.zoom, 0.01) << c.lines;
    design->full = 1;
  }
}

}  // namespace
}  // namespace veyra::views::test
