// The image view's redraw path, scrolling, resize, zoom, auto-save and closing, on a
// pipeline that counts what it is asked.
#include <QPaintEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/views/error_numbers.h"
#include "app/views/tests/image_view_fixture.h"
#include "app/views/view_cursors.h"
#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/module_mgr.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "testsupport/screen_info_header_stub.h"
#include "testsupport/screen_info_stub.h"

using namespace veyra::views;
using namespace veyra::views::test;

namespace {

TEST_F(ImageViewTest, PaintingOnlyShowsTheWindowImage) {
  open();
  view->repaint();
  view->grab();
  EXPECT_TRUE(pipeline->calls.empty());
}

TEST_F(ImageViewTest, SetUpAddsTheStagesInOrderAndShowsTheDesign) {
  view = std::make_unique<TestImageView>();
  view->setPattern(design.Get());
  view->resize(300, 200);
  view->show();
  ASSERT_EQ(view->identity().SetRenderPipeline(pipeline.Get()), S_OK);
  // No vector objects, no annotations shown: start, blend, screen, contiguous from 0.
  EXPECT_EQ(pipeline->stages, (std::vector<_ERenderType>{RenderType_Start, RenderType_Blend, RenderType_GDI}));
  EXPECT_EQ(pipeline->of("joining"), (std::vector<Block>{{"joining", int(0xFFFFFF00), 0, 0, 0}}));
  const int w = view->GetViewWidth(), h = view->GetViewHeight();
  EXPECT_EQ(pipeline->of("renderdraw"), (std::vector<Block>{{"renderdraw", 0, 0, w, h}}));
}

TEST_F(ImageViewTest, TheTextureStageFollowsTheBlendForAColorwayWithTheTextureToggle) {
  design->colours->colorway->toggle = true;
  open();
  EXPECT_EQ(pipeline->stages,
            (std::vector<_ERenderType>{RenderType_Start, RenderType_Blend, RenderType_Texture, RenderType_GDI}));
}

TEST_F(ImageViewTest, AMissingPipelineOrPolygonHandlerIsLoggedAndTheViewOpens) {
  std::vector<QString> lines;
  const auto previous = veyra::setPlatformLogHandler(
      [&](veyra::LogLevel, const char*, int, const QString& text) { lines.push_back(text); });
  view = std::make_unique<TestImageView>();
  view->setPattern(design.Get());
  view->OnInitialUpdate();  // no pipeline class in this program
  EXPECT_FALSE(view->IsRenderReady());
  EXPECT_EQ(view->state_.geometry.fileWidth, 100u);
  ASSERT_EQ(view->identity().SetRenderPipeline(pipeline.Get()), S_OK);  // nor a polygon handler
  EXPECT_TRUE(view->IsRenderReady());
  veyra::setPlatformLogHandler(previous);
  const auto has = [&](const QString& s) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(s); });
  };
  EXPECT_TRUE(has(QStringLiteral("Error: Failed to create Renderpipeline !")));
  EXPECT_TRUE(has(QStringLiteral("error %1").arg(err::PolygonHandlerNotCreated)));
}

TEST_F(ImageViewTest, UpdateBlockClipsToTheView) {
  open(400, 300);
  struct Case {
    int x, y, w, h;
    Block expected;
  };
  for (const Case& c :
       {Case{-10, 5, 30, 20, {"render", 0, 5, 20, 20}}, Case{390, 295, 30, 20, {"render", 390, 295, 10, 5}},
        Case{400, 0, 10, 10, {}}, Case{0, -20, 10, 20, {}}}) {
    pipeline->calls.clear();
    view->UpdateBlock(c.x, c.y, c.w, c.h, Update_Render);
    if (c.expected.call.empty())
      EXPECT_TRUE(pipeline->calls.empty()) << c.x << ", " << c.y;
    else
      EXPECT_EQ(pipeline->calls, (std::vector<Block>{c.expected}));
  }
}

TEST_F(ImageViewTest, ARequestDuringAnotherRunsAfterIt) {
  open(400, 300);
  bool once = false;
  pipeline->onCall = [&](const Block& b) {
    if (b.call == "render" && !once) {
      once = true;
      view->UpdateBlock(1, 2, 3, 4, Update_Draw);
      EXPECT_EQ(pipeline->calls.size(), 1u);  // not inside the render
    }
  };
  view->UpdateBlock(0, 0, 10, 10, Update_Render);
  EXPECT_EQ(pipeline->calls, (std::vector<Block>{{"render", 0, 0, 10, 10}, {"draw", 1, 2, 3, 4}}));
  EXPECT_FALSE(view->m_boUpdating);
}

TEST_F(ImageViewTest, AScrollRendersOnlyTheUncoveredStrip) {
  open(400, 300);
  struct Case {
    int dx, dy;
    std::vector<Block> expected;
  };
  const std::vector<Case> cases = {
      {1, 0, {{"move", 0, 0, 1, 0}, {"render", 399, 0, 1, 300}}},
      {-7, 0, {{"move", 7, 0, 0, 0}, {"render", 0, 0, 7, 300}}},
      {0, 5, {{"move", 0, 0, 0, 5}, {"render", 0, 295, 400, 5}}},
      {0, -3, {{"move", 0, 3, 0, 0}, {"render", 0, 0, 400, 3}}},
      {399, 0, {{"move", 0, 0, 399, 0}, {"render", 1, 0, 399, 300}}},
      {400, 0, {{"move", 0, 0, 400, 0}, {"render", 0, 0, 400, 300}}},  // by the view width: all
      {0, -300, {{"render", 0, 0, 400, 300}}},
  };
  for (const Case& c : cases) {
    pipeline->calls.clear();
    const int x = view->GetViewStartX(), y = view->GetViewStartY();
    view->ScrollViewTo(c.dx < 0 ? x + c.dx : x + c.dx, c.dy < 0 ? y + c.dy : y + c.dy, 400, 300, false);
    EXPECT_EQ(pipeline->calls, c.expected) << "scroll " << c.dx << ", " << c.dy;
  }
}

TEST_F(ImageViewTest, AScrollDrawsOnlyWhatItUncoversUnlessASizeWaits) {
  open(400, 300);
  view->ScrollTo(view->GetViewStartX() + 1, view->GetViewStartY(), true);
  EXPECT_EQ(pipeline->calls, (std::vector<Block>{{"move", 0, 0, 1, 0}, {"renderdraw", 399, 0, 1, 300}}));
  // The window image has the new size already, the back buffer not yet: all is drawn.
  view->OnSize(420, 300);
  pipeline->calls.clear();
  view->ScrollTo(view->GetViewStartX() + 1, view->GetViewStartY(), true);
  EXPECT_EQ(pipeline->calls,
            (std::vector<Block>{{"move", 0, 0, 1, 0}, {"render", 399, 0, 1, 300}, {"draw", 0, 0, 400, 300}}));
}

// A design not wholly in memory reads its lines from the file while it renders, which may take
// seconds: the view shows the wait cursor meanwhile, and its own cursor comes back after.
TEST_F(ImageViewTest, ARenderThatReadsTheFileShowsTheWaitCursor) {
  open(400, 300);
  view->setCursor(Qt::CrossCursor);
  std::vector<Qt::CursorShape> during;
  pipeline->onCall = [&](const Block& b) {
    if (b.call == "render" || b.call == "renderdraw") during.push_back(view->cursor().shape());
  };
  struct Case {
    char full;
    Qt::CursorShape shown;
  };
  for (const Case& c : {Case{0, Qt::WaitCursor}, Case{1, Qt::CrossCursor}}) {
    design->full = c.full;
    during.clear();
    view->ScrollTo(view->GetViewStartX() + 1, view->GetViewStartY(), true);  // a pan
    view->SetZoomFactor(2.0, Zooming_Origin, 1, 0);
    view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
    ASSERT_GE(during.size(), 3u);
    for (const Qt::CursorShape shape : during) EXPECT_EQ(shape, c.shown) << "in memory " << int(c.full);
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor) << "in memory " << int(c.full);
  }
  // A cursor asked for while the render runs shows after it.
  design->full = 0;
  pipeline->onCall = [&](const Block& b) {
    if (b.call == "render") view->SetViewCursor(Cursor_Pan);
  };
  view->SetZoomFactor(2.0, Zooming_Origin, 1, 0);
  EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);  // the pan hand's image
  // A kind that sets no cursor of its own (no zone) leaves the one from before, not the wait.
  view->setCursor(Qt::CrossCursor);
  pipeline->onCall = [&](const Block& b) {
    if (b.call == "render") view->SetViewCursor(Cursor_NoZone);
  };
  view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
  EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
}

TEST_F(ImageViewTest, StripsMeetWholeFilePixelsAtZoomsAboveOne) {
  open(400, 300);
  view->SetZoomModeEx(ZoomMode_Zoom, 0);
  view->SetZoomFactor(4.0, Zooming_Origin, 1, 0);
  pipeline->calls.clear();
  view->ScrollViewTo(view->GetViewStartX() + 9, 0, 400, 300, false);  // snaps to 8: two file pixels
  EXPECT_EQ(view->GetViewStartX(), 8);
  EXPECT_EQ(pipeline->calls, (std::vector<Block>{{"move", 0, 0, 8, 0}, {"render", 392, 0, 8, 300}}));
}

TEST_F(ImageViewTest, ManySizeEventsApplyOneResizeTheFirstAtOnce) {
  view = std::make_unique<TestImageView>();
  view->setPattern(design.Get());
  ASSERT_EQ(view->identity().SetRenderPipeline(pipeline.Get()), S_OK);
  view->OnSize(300, 200);
  EXPECT_EQ(view->appliedSizes, 1);  // the first real size at once
  EXPECT_EQ(view->GetViewWidth(), 300);
  // The burst runs within one turn of the event loop, so the timer cannot fire within it.
  for (int i = 0; i < 50; ++i) view->OnSize(300 + i, 200 + i);
  EXPECT_EQ(view->appliedSizes, 1);
  EXPECT_TRUE(waitFor([&] { return view->appliedSizes == 2; }));
  EXPECT_EQ(view->GetViewWidth(), 349);
  EXPECT_EQ(view->GetViewHeight(), 249);
  // A resize while the design is busy waits for the design.
  view->setBusy(true);
  view->OnSize(320, 210);
  view->OnResizeTimer();
  EXPECT_EQ(view->appliedSizes, 2);
  view->setBusy(false);
  EXPECT_EQ(view->appliedSizes, 3);
  EXPECT_EQ(view->GetViewWidth(), 320);
}

TEST_F(ImageViewTest, AGrownViewRendersWhatItUncovers) {
  open(400, 300);
  view->OnSize(410, 300);
  view->OnResizeTimer();
  EXPECT_EQ(pipeline->of("render"), (std::vector<Block>{{"render", 400, 0, 10, 300}}));
  pipeline->calls.clear();
  view->OnSize(410, 320);  // taller: the top stays, the start moves down
  view->OnResizeTimer();
  EXPECT_EQ(view->GetViewStartY(), -20);
  EXPECT_EQ(pipeline->of("render"), (std::vector<Block>{{"render", 0, 0, 410, 20}}));
  // Beyond the largest buffer (1280 x 1024 without an end renderer) all is rendered.
  pipeline->calls.clear();
  view->OnSize(1300, 320);
  view->OnResizeTimer();
  EXPECT_EQ(pipeline->of("render"), (std::vector<Block>{{"render", 0, 0, 1300, 320}}));
}

TEST_F(ImageViewTest, RedrawRequestsOfTheInterface) {
  open(400, 300);
  view->SetViewStart(100, 50);
  pipeline->calls.clear();
  IVeyraView* v = &view->identity();
  EXPECT_EQ(v->ViewInvalidate(), S_OK);
  EXPECT_EQ(v->ViewInvalidatePart(90, 60, 30, 10), S_OK);   // overlaps the left edge
  EXPECT_EQ(v->ViewInvalidatePart(600, 60, 30, 10), S_OK);  // outside: nothing
  EXPECT_EQ(v->UpdateViewPart(110, 50, 5, 5), S_OK);
  EXPECT_EQ(v->SimpleViewInvalidate(), S_OK);              // no end renderer: nothing
  EXPECT_EQ(v->UpdateViewRectFP(120, 70, 120, 70), S_OK);  // one file pixel, 10 around it
  EXPECT_EQ(
      pipeline->calls,
      (std::vector<Block>{
          {"draw", 0, 0, 400, 300}, {"draw", 0, 10, 20, 10}, {"renderdraw", 10, 0, 5, 5}, {"draw", 10, 10, 21, 21}}));
}

TEST_F(ImageViewTest, ADisplayModeChangeRendersTheWholeView) {
  open(400, 300);
  view->UpdateDisplayMode();
  EXPECT_EQ(pipeline->calls, (std::vector<Block>{{"displaymode", 0, 0, 0, 0}, {"renderdraw", 0, 0, 400, 300}}));
}

TEST_F(ImageViewTest, AFileRectangleAsLargeAsTheRepeatUpdatesTheWholeView) {
  open(400, 300);
  ASSERT_EQ(view->UpdateViewForFileRect(99, 0, 0, 10), S_OK);  // corners in any order
  EXPECT_EQ(pipeline->calls, (std::vector<Block>{{"renderdraw", 0, 0, 400, 300}}));
  pipeline->calls.clear();
  // Zoom 1, design 100 x 100 without drop: four columns, three rows of copies.
  ASSERT_EQ(view->UpdateViewForFileRect(10, 20, 10, 20), S_OK);
  EXPECT_EQ(pipeline->of("renderdraw").size(), 12u);
}

// The zoom's rules, each from a fresh view of 800 x 600 over a design of the given size.
TEST_F(ImageViewTest, ZoomRules) {
  struct Case {
    const char* what;
    unsigned int w, h;
    _EZoomMode mode;
    double request;
    double zoom;
    double minZoom;
  };
  const Case cases[] = {
      {"quantised to the larger side", 3000, 1000, ZoomMode_Zoom, 0.3337, 1001.0 / 3000, -1},
      {"a vanishing design raises the minimum", 10, 1000, ZoomMode_Zoom, 0.01, 0.1, 0.1},
      {"at most 32", 100, 100, ZoomMode_Zoom, 40.0, 32.0, -1},
      {"zero is the minimum", 100, 100, ZoomMode_Zoom, 0.0, 1.0 / 32, -1},
      {"not a number is the minimum", 100, 100, ZoomMode_Zoom, std::nan(""), 1.0 / 32, -1},
      {"repeats: two across 800 x 600", 100, 100, ZoomMode_Repeat, 2.0, 3.0, -1},
      {"a design 0 wide keeps its zoom", 0, 100, ZoomMode_Zoom, 2.0, 1.0, -1},
      {"a design 0 high keeps its zoom", 100, 0, ZoomMode_Repeat, 2.0, 1.0, -1},
  };
  for (const Case& c : cases) {
    design->raw->width = c.w;
    design->raw->height = c.h;
    open(800, 600);
    view->SetZoomModeEx(c.mode, 0);
    view->SetZoomFactor(c.request, Zooming_Origin, 1, 0);
    EXPECT_NEAR(view->GetZoomX(), c.zoom, 1e-12) << c.what;
    if (c.minZoom > 0) {
      EXPECT_NEAR(view->state_.geometry.minZoom, c.minZoom, 1e-12) << c.what;
    }
  }
}

// A new view asks for one repeat before it has a size: its first size fits the repeat (the
// frame's zoom box shows 100 %), not the vanishing zoom of a view 0 pixels wide.
TEST_F(ImageViewTest, ARepeatCountAskedBeforeTheFirstSizeFitsAtIt) {
  design->raw->width = 120;
  design->raw->height = 80;
  view = std::make_unique<TestImageView>();
  view->setPattern(design.Get());
  ASSERT_EQ(view->identity().SetRenderPipeline(pipeline.Get()), S_OK);
  ASSERT_EQ(view->GetViewWidth(), 0);
  EXPECT_EQ(view->GetZoomMode(), ZoomMode_Repeat);
  const double minZoom = view->state_.geometry.minZoom;
  const double dpr = view->devicePixelRatioF();
  view->resize(int(360 / dpr), int(200 / dpr));
  view->show();
  ASSERT_TRUE(waitFor([&] { return view->GetViewWidth() == 360; }));
  EXPECT_DOUBLE_EQ(view->GetZoomX(), 2.5);  // min(360 / 120, 200 / 80)
  EXPECT_NEAR(view->GetRepeatsInView(), 1.0, 0.01);
  EXPECT_DOUBLE_EQ(view->state_.geometry.minZoom, minZoom);
  EXPECT_EQ(pipeline->of("render"), (std::vector<Block>{{"render", 0, 0, 360, 200}}));
}

// A window that opens maximised is laid out at a first size and takes its own before it is
// painted: the view fits its repeat to the size it shows with (it showed 5.9 repeats of a
// 4000 x 4000 design, fitted to the 200 x 150 it never showed). Once painted, a new size keeps
// the zoom and shows more or fewer repeats.
TEST_F(ImageViewTest, SizesBeforeTheFirstPaintFitTheRepeatAgainLaterOnesKeepTheZoom) {
  design->raw->width = 120;
  design->raw->height = 80;
  view = std::make_unique<TestImageView>();
  view->setPattern(design.Get());
  ASSERT_EQ(view->identity().SetRenderPipeline(pipeline.Get()), S_OK);
  view->OnSize(200, 150);
  EXPECT_DOUBLE_EQ(view->GetZoomX(), 200.0 / 120);
  view->OnSize(600, 400);
  view->OnResizeTimer();
  EXPECT_EQ(view->GetViewWidth(), 600);
  EXPECT_DOUBLE_EQ(view->GetZoomX(), 5.0);  // min(600 / 120, 400 / 80)
  EXPECT_NEAR(view->GetRepeatsInView(), 1.0, 0.01);
  const double dpr = view->devicePixelRatioF();
  view->resize(int(600 / dpr), int(400 / dpr));
  view->show();
  ASSERT_TRUE(waitFor([&] { return view->windowHandle() && view->windowHandle()->isExposed(); }));
  view->OnResizeTimer();  // the size the window's show handed on
  view->repaint();
  view->OnSize(900, 800);
  view->OnResizeTimer();
  EXPECT_EQ(view->GetViewWidth(), 900);
  EXPECT_DOUBLE_EQ(view->GetZoomX(), 5.0);
  EXPECT_NEAR(view->GetRepeatsInView(), 1.5, 0.01);
}

TEST_F(ImageViewTest, MinimumZoomFollowsTheMonitor) {
  struct Case {
    int mw, mh;
    unsigned int w, h;
    double expected;
  };
  for (const Case& c :
       {Case{1280, 1024, 1000, 1000, 764.0 / 32000}, Case{1280, 1024, 100, 100, 1.0 / 32},
        Case{300, 200, 1000, 1000, 1.0 / 32}, Case{0, 0, 5000, 5000, 1.0 / 32}, Case{1280, 1024, 0, 0, 1.0 / 32}})
    EXPECT_DOUBLE_EQ(minimumZoomForMonitor(c.mw, c.mh, c.w, c.h), c.expected) << c.mw << " " << c.w;
  settings->monitorWidth = 1280;
  design->raw->width = design->raw->height = 1000;
  open();
  EXPECT_DOUBLE_EQ(view->state_.geometry.minZoom, 764.0 / 32000);
}

TEST_F(ImageViewTest, TheSameZoomWithoutForceRendersNothing) {
  open(400, 300);
  view->SetZoomModeEx(ZoomMode_Zoom, 0);
  view->SetZoomFactor(2.0, Zooming_Center, 0, 0);
  pipeline->calls.clear();
  view->SetZoomFactor(2.0, Zooming_Center, 0, 0);
  EXPECT_TRUE(pipeline->calls.empty());
  view->SetZoomFactor(2.0, Zooming_Center, 1, 0);
  EXPECT_EQ(pipeline->of("render"), (std::vector<Block>{{"render", 0, 0, 400, 300}}));
  EXPECT_EQ(pipeline->of("draw"), (std::vector<Block>{{"draw", 0, 0, 400, 300}}));
}

TEST_F(ImageViewTest, WheelNotchesZoomByFifthsOnce) {
  struct Case {
    _EZoomMode mode;
    double start;  // zoom, or repeats in repeat mode
    int notches;
    double expected;
  };
  for (const Case& c : {Case{ZoomMode_Zoom, 1.0, 2, 1.5625}, Case{ZoomMode_Zoom, 1.0, -3, 0.512},
                        Case{ZoomMode_Repeat, 2.0, 2, 1.28}}) {
    design->raw->width = design->raw->height = 1000;
    open(800, 800);
    view->SetZoomModeEx(c.mode, 0);
    view->SetZoomFactor(c.start, Zooming_Origin, 1, 0);
    for (int i = 0; i < std::abs(c.notches); ++i) view->OnWheelNotch(c.notches > 0 ? 120 : -120);
    pipeline->calls.clear();
    ASSERT_TRUE(waitFor([&] { return !pipeline->calls.empty(); }));
    const double shown = c.mode == ZoomMode_Repeat ? view->GetRepeatsInView() : view->GetZoomX();
    EXPECT_NEAR(shown, c.expected, 1e-3) << c.notches;
  }
}

TEST_F(ImageViewTest, ZoomingAboutTheCursorKeepsThePixelUnderIt) {
  design->raw->width = 97;
  design->raw->height = 61;
  open(400, 300);
  view->SetZoomModeEx(ZoomMode_Zoom, 0);
  struct Case {
    double from, to;
    int mouseX, mouseY;
  };
  for (const Case& c : {Case{1.0, 3.0, 120, 80}, Case{3.0, 0.5, 17, 250}, Case{0.5, 7.25, 399, 0},
                        Case{2.0, 2.5, 200, 150}, Case{31.0, 1.0 / 32, 5, 5}}) {
    view->SetZoomFactor(c.from, Zooming_Origin, 1, 0);
    view->SetViewStart(37, -11);
    view->m_inLastMouseX = c.mouseX;
    view->m_inLastMouseY = c.mouseY;
    const auto designPoint = [&] {
      const ViewGeometry& g = view->state_.geometry;
      const double vx = g.viewStartX + c.mouseX, vy = g.viewStartY + (g.viewHeight - c.mouseY);
      return std::pair{vx / g.effectiveZoomX(), vy / g.effectiveZoomY()};
    };
    const auto before = designPoint();
    view->SetZoomFactor(c.to, Zooming_Cursor, 0, 0);
    const auto after = designPoint();
    const ViewGeometry& g = view->state_.geometry;
    // Within one view pixel (plus the snap of the start to whole file pixels).
    const double tolerance = (1.0 + std::max(1.0, g.zoomX)) / g.effectiveZoomX();
    EXPECT_NEAR(after.first, before.first, tolerance) << c.from << " -> " << c.to;
    EXPECT_NEAR(after.second, before.second, tolerance) << c.from << " -> " << c.to;
  }
}

TEST_F(ImageViewTest, ZoomRectangles) {
  design->raw->width = design->raw->height = 1000;
  open(800, 600);
  view->SetZoomModeEx(ZoomMode_Zoom, 0);
  view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
  struct Case {
    unsigned int flags;
    QPoint anchor, end;
    double zoom;
  };
  for (const Case& c : {Case{8, {10, 10}, {11, 11}, 1.0},         // 1 x 1: nothing
                        Case{9, {100, 100}, {200, 150}, 1.0},     // other keys: nothing
                        Case{8, {300, 200}, {400, 250}, 8.0}}) {  // 100 x 50 in 800 x 600
    view->m_ptRubberAnchor = c.anchor;
    view->ZoomToRectangle(c.flags, c.end.x(), c.end.y());
    EXPECT_DOUBLE_EQ(view->GetZoomX(), c.zoom);
  }
  // The rectangle's centre (350, 225 from the top) is now the view's centre.
  const ViewGeometry& g = view->state_.geometry;
  EXPECT_NEAR((g.viewStartX + 400) / 8.0, 350, 1);
  EXPECT_NEAR((g.viewStartY + 300) / 8.0, 600 - 225, 1);
  // A rectangle without height zooms by its width.
  view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
  view->m_ptRubberAnchor = {0, 100};
  view->ZoomToRectangle(8, 200, 100);
  EXPECT_DOUBLE_EQ(view->GetZoomX(), 4.0);
}

TEST_F(ImageViewTest, RealSizeTakesTheMonitorSizeOfTheSettingsWhenKnown) {
  open();
  const double screen = view->GetRealSizeZoom();
  EXPECT_GT(screen, 0);
  settings->monitorMMWidth = 1e9;  // only one value known: the screen's holds
  EXPECT_DOUBLE_EQ(view->GetRealSizeZoom(), screen);
  settings->monitorMMHeight = 1e9;
  EXPECT_LT(view->GetRealSizeZoom(), screen);
}

TEST_F(ImageViewTest, AutoSavePeriods) {
  EXPECT_EQ(autoSavePeriodMs(0), 60000);
  EXPECT_EQ(autoSavePeriodMs(5), 300000);
  EXPECT_EQ(autoSavePeriodMs(0xFFFFFFFFu), 35791 * 60000);
}

TEST_F(ImageViewTest, AutoSaveWhileBusyRetriesAndSavesNothing) {
  settings->autoSave = 1;
  open();
  view->setBusy(true);
  view->OnAutoSaveTimer();
  EXPECT_EQ(design->quickSaves, 0);
  view->OnQuickSave();  // asked by the user meanwhile: told, not saved
  EXPECT_EQ(design->quickSaves, 0);
  EXPECT_EQ(texts->infos, (std::vector<int>{12}));
  view->setBusy(false);
  ASSERT_TRUE(waitFor([&] { return design->quickSaves == 1; }, 3000));  // the one-second retry
}

TEST_F(ImageViewTest, ABusyViewDoesNotClose) {
  open();
  view->setBusy(true);
  EXPECT_FALSE(view->CloseView());
  EXPECT_EQ(texts->infos, (std::vector<int>{12}));
  view->setBusy(false);
  EXPECT_TRUE(view->CloseView());
}

// Screens whose calibration no longer holds, as a reopened design reports them, and what the
// view made of them.
class WrongScreens : public ComObject<WrongScreens, veyra::test::ScreenInfoHeaderStub, veyra::test::ScreenInfoStub> {
 public:
  char calibrator = 1;
  std::vector<_WrongPP> wrong;
  std::vector<std::string> calls;
  HRESULT GetWrongPPs(char* present, unsigned short* count, _WrongPP** list) override {
    *present = calibrator;
    *count = static_cast<unsigned short>(wrong.size());
    *list = nullptr;
    if (wrong.empty()) return S_OK;
    *list = static_cast<_WrongPP*>(CoTaskMemAlloc(wrong.size() * sizeof(_WrongPP)));
    std::uninitialized_copy(wrong.begin(), wrong.end(), *list);
    return S_OK;
  }
  HRESULT SetPPDataFromCalibrator(unsigned short s, const QString& customer, const QString& name) override {
    calls.push_back("data " + std::to_string(s) + " " + (customer + u'/' + name).toStdString());
    return S_OK;
  }
  HRESULT SetTypeOfDevice(unsigned short s, _ETypeOfOutputDevice type) override {
    calls.push_back("device " + std::to_string(s) + " " + std::to_string(int(type)));
    return S_OK;
  }
};

class KindTellingDevice : public ComObject<KindTellingDevice, ICAMDeviceForCAD> {
 public:
  HRESULT GetDeviceName(QString* n) override { return *n = QStringLiteral("Sleeve engraver"), S_OK; }
  HRESULT GetSystemInfo(_SystemInfo* info) override {
    info->eTypeOfOutput = TypeOfOutputDevice_Endless;
    return S_OK;
  }
};

class OneDeviceModules : public ComObject<OneDeviceModules, IModuleMgr> {
 public:
  HRESULT GetCAMDeviceForCAD(ICAMDeviceForCAD** d) override {
    *d = ComPtr<ICAMDeviceForCAD>(makeComObject<KindTellingDevice>()).Detach();
    return S_OK;
  }
};

class FirstDisplayCalibrations : public ImageViewTest {
 protected:
  void SetUp() override {
    ImageViewTest::SetUp();
    design->screens = screens;
    screens->wrong = {
        {PPStatus_DataMismatch, 1, QStringLiteral("Red"), QStringLiteral("Acme"), QStringLiteral("Fine")},
        {PPStatus_NotFound, 2, QStringLiteral("Blue"), QStringLiteral("Acme"), QStringLiteral("Gone")},
        {PPStatus_DeviceMismatch, 3, QStringLiteral("Green"), QStringLiteral("Acme"), QStringLiteral("Flat")},
        {PPStatus_DataMismatch, 4, QStringLiteral("Black"), QStringLiteral("Acme"), QStringLiteral("Dark")}};
  }
  void TearDown() override {
    ImageViewTest::TearDown();
    DllReleaseModuleMgr();
  }
  std::vector<unsigned int> asked() const {
    std::vector<unsigned int> out;
    for (const auto& m : texts->messages)
      if (m.kind == QStringLiteral("custom")) out.push_back(m.buttons);
    return out;
  }
  ComPtr<WrongScreens> screens = makeComObject<WrongScreens>();
};

TEST_F(FirstDisplayCalibrations, YesTakesTheCalibrationOrTheDeviceKindNoPassesAndCancelEnds) {
  DllSetModuleMgr(makeComObject<OneDeviceModules>().Get());
  texts->answers = {IDYES, IDYES, IDNO};
  open();
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"data 1 Acme/Fine",
                                                      "device 3 " + std::to_string(int(TypeOfOutputDevice_Endless))}));
  const unsigned int yesNoCancel = MB_YESNOCANCEL | MB_ICONQUESTION;
  EXPECT_EQ(asked(), (std::vector<unsigned int>{yesNoCancel, yesNoCancel, yesNoCancel}))
      << "a screen not found is not asked";

  view.reset();
  screens->calls.clear();
  texts->messages.clear();
  texts->answers = {IDCANCEL};
  open();
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_EQ(asked().size(), 1u) << "Cancel leaves the other screens unasked";
}

TEST_F(FirstDisplayCalibrations, WithoutACalibratorOrADeviceThatTellsItsKindNothingIsMovedToAGuess) {
  texts->answers = {IDYES, IDYES};
  open();  // no module manager: the device mismatch is not offered
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"data 1 Acme/Fine", "data 4 Acme/Dark"}));
  view.reset();
  screens->calls.clear();
  texts->messages.clear();
  screens->calibrator = 0;
  open();
  EXPECT_TRUE(asked().empty());
  EXPECT_TRUE(screens->calls.empty());
}

}  // namespace
