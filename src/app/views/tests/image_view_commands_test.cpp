// The image view's own commands on the counting pipeline: the joining display, zoom in and
// out, real size, one repeat, the origin to the centre and the entries a command locks.
#include "app/views/error_numbers.h"
#include "app/views/tests/image_view_fixture.h"
#include "app/views/view_geometry.h"

namespace veyra::views::test {
namespace {

// Sends the image view its own command numbers and checks the zoom, the view start, the joining
// state and which entries are enabled. openView builds a view on the fixture's fake design and
// counting pipeline, brings it to zoom 1 at start 0, 0 and clears the recorded calls, so a test
// sees only what its commands cause. The enabled helper asks the view about an entry as the shell
// would. Fake settings and fake colours supply the values that the commands store or depend on.
constexpr int kZoomIn = 32893, kZoomOut = 32894, kRealSize = 32909, kOneRepeat = 35020, kOriginToCentre = 32900;
constexpr int kJoiningCycle = 32899, kJoiningBlack = 32905, kJoiningWhite = 32906, kJoiningNone = 32907,
              kJoiningColour = 32908;

// Picks the joining colour as a user would, or cancels (the colour handed in comes back).
class CommandView : public TestImageView {
 public:
  unsigned long picked = 0;
  bool cancel = false;
  // Handing back the colour it was given is how a cancel reaches the view, which then keeps that
  // colour.
  unsigned long chooseJoiningColour(unsigned long colour) override { return cancel ? colour : picked; }
  using CImageView::m_boMouseInView;
  using CImageView::m_eJoiningStatus;
  using CImageView::m_ptLastMouse;
  using CImageView::m_ptPanStart;
  using CImageView::m_ulJoiningColor;
};

class ImageViewCommands : public ImageViewTest {
 protected:
  // The size is meant in device pixels, so it is divided by the screen's ratio: 400 at a ratio of
  // 2 makes a widget 200 wide. The returned pointer is owned by the fixture and ends with its
  // view.
  CommandView* openView(int w = 400, int h = 300) {
    view = std::make_unique<CommandView>();
    auto* v = static_cast<CommandView*>(view.get());
    v->setPattern(design.Get());
    const double dpr = v->devicePixelRatioF();
    v->resize(int(w / dpr), int(h / dpr));
    v->show();
    EXPECT_EQ(v->identity().SetRenderPipeline(pipeline.Get()), S_OK);
    v->SetZoomModeEx(ZoomMode_Zoom, 0);
    v->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
    v->SetViewStart(0, 0);
    // Cleared last, so that the drawing caused by showing and zooming is not counted.
    pipeline->calls.clear();
    return v;
  }
  bool enabled(int id) {
    // Starts as enabled, so a false result must have been set by the view. The expectation inside
    // also demands that the view answers for the entry at all.
    shell::CommandState state{true, false};
    EXPECT_TRUE(view->updateCommand(id, state)) << id;
    return state.enabled;
  }
};

TEST_F(ImageViewCommands, ZoomInAndOutStopAtTheirLimits) {
  struct Case {
    int command;
    double from, to;
  };
  CommandView* v = openView();
  v->m_boMouseInView = 0;
  const double minZoom = v->state_.geometry.minZoom;
  // Steps double or halve the zoom but stop at the limits: 20 would give 40 and ends at 32, and
  // 1.5 times the smallest zoom would give 0.75 times and ends at the smallest.
  for (const Case& c : {Case{kZoomIn, 20.0, 32.0}, Case{kZoomIn, 1.0, 2.0}, Case{kZoomOut, 1.0, 0.5},
                        Case{kZoomOut, minZoom * 1.5, minZoom}}) {
    v->SetZoomFactor(c.from, Zooming_Origin, 1, 0);
    const double from = v->GetZoomX();
    v->onCommand(c.command);
    EXPECT_NEAR(v->GetZoomX(), c.to, 1e-9) << c.command << " from " << from;
  }
  // The last case left the view at its smallest zoom, where zooming out and real size are both
  // greyed.
  EXPECT_FALSE(enabled(kZoomOut));
  EXPECT_FALSE(enabled(kRealSize));
  EXPECT_TRUE(enabled(kZoomIn));
  v->SetZoomFactor(32.0, Zooming_Origin, 1, 0);
  EXPECT_FALSE(enabled(kZoomIn));
  EXPECT_TRUE(enabled(kZoomOut));
  EXPECT_TRUE(enabled(kRealSize));
  // Zoom 2 lies away from both limits, so the entries below can be disabled only by the busy
  // state.
  v->SetZoomFactor(2.0, Zooming_Origin, 1, 0);
  v->setBusy(true);
  for (int id : {kZoomIn, kZoomOut, kRealSize, kOneRepeat, kOriginToCentre}) EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(ImageViewCommands, OutsideTheViewTheZoomKeepsTheCentreAndTheMousePoint) {
  CommandView* v = openView(400, 300);
  v->m_boMouseInView = 0;
  v->m_ptLastMouse = QPoint(7, 9);
  v->m_inLastMouseX = 7, v->m_inLastMouseY = 9;
  // At zoom 1 the centre of the 400 by 300 view shows 100 + 200 = 300 and 50 + 150 = 200. At zoom
  // 2 that point lies at 600, 400, so the start becomes 400, 250.
  v->SetViewStart(100, 50);
  v->onCommand(kZoomIn);
  // The design point at the centre (300, 200 at zoom 1) is at the centre at zoom 2.
  EXPECT_EQ(v->GetViewStartX(), 2 * 300 - 200);
  EXPECT_EQ(v->GetViewStartY(), 2 * 200 - 150);
  // The zoom went round the centre, so the mouse point has not moved, and the start of a pan is
  // set to that same point.
  EXPECT_EQ(v->m_ptLastMouse, QPoint(7, 9));
  EXPECT_EQ(v->m_inLastMouseX, 7);
  EXPECT_EQ(v->m_ptPanStart, QPoint(7, 9));
}

TEST_F(ImageViewCommands, InRepeatModeZoomCountsRepeats) {
  design->raw->width = design->raw->height = 100;
  CommandView* v = openView(400, 400);
  v->SetZoomModeEx(ZoomMode_Repeat, 0);
  // In this mode the factor is a number of repeats, so zooming in halves it from 2 to 1 and
  // zooming out doubles it again.
  v->SetZoomFactor(2.0, Zooming_Origin, 1, 0);
  ASSERT_NEAR(v->GetRepeatsInView(), 2.0, 1e-9);
  v->onCommand(kZoomIn);
  EXPECT_NEAR(v->GetRepeatsInView(), 1.0, 1e-9);
  v->onCommand(kZoomOut);
  EXPECT_NEAR(v->GetRepeatsInView(), 2.0, 1e-9);
}

TEST_F(ImageViewCommands, RealSizeKeepsTheModeAndOneRepeatFillsTheView) {
  // Set before the view is opened. The outcome is compared with the view's own GetRealSizeZoom,
  // within 0.01, and not with a fixed number.
  settings->monitorMMWidth = 400, settings->monitorMMHeight = 300;
  CommandView* v = openView(400, 400);
  v->onCommand(kRealSize);
  EXPECT_EQ(v->GetZoomMode(), ZoomMode_Zoom);
  EXPECT_NEAR(v->GetZoomX(), v->GetRealSizeZoom(), 0.01);
  v->onCommand(kOneRepeat);
  // Unlike real size, this command changes the mode: it leaves the view counting repeats.
  EXPECT_EQ(v->GetZoomMode(), ZoomMode_Repeat);
  EXPECT_NEAR(v->GetRepeatsInView(), 1.0, 1e-9);
}

TEST_F(ImageViewCommands, TheOriginGoesToTheCentre) {
  CommandView* v = openView(401, 301);
  v->SetViewStart(60, 70);
  v->onCommand(kOriginToCentre);
  // Half of 401 by 301 in whole pixels is 200, 150, so the origin is centred by a start of -200,
  // -150. The earlier start of 60, 70 plays no part.
  EXPECT_EQ(v->GetViewStartX(), -200);
  EXPECT_EQ(v->GetViewStartY(), -150);
}

TEST_F(ImageViewCommands, JoiningCommandsStoreTheStatusAndDrawIt) {
  struct Case {
    int command;
    bool cancel;
    _EJoiningStatus status;
    unsigned long colour;
    Block joining;
  };
  CommandView* v = openView();
  v->picked = 0x123456;
  const Case cases[] = {
      {kJoiningBlack, false, JoiningStatus_Black, 0, {"joining", 0x000000, 1, 0, 0}},
      {kJoiningWhite, false, JoiningStatus_White, 0, {"joining", 0xFFFFFF, 1, 0, 0}},
      {kJoiningColour, false, JoiningStatus_Color, 0x123456, {"joining", 0x123456, 1, 0, 0}},
      // From the own colour the cycle goes to none; the colour stays.
      {kJoiningCycle, false, JoiningStatus_None, 0x123456, {"toggle", 0, 0, 0, 0}},
      // A cancelled colour dialog shows the colour chosen before.
      {kJoiningColour, true, JoiningStatus_Color, 0x123456, {"joining", 0x123456, 1, 0, 0}},
      {kJoiningNone, false, JoiningStatus_None, 0x123456, {"joining", int(0xFFFFFF00), 0, 0, 0}},
  };
  // The cases share one view and build on each other: the cycle starts from the own colour set
  // just before it, and the cancelled dialog falls back on the same colour. They cannot be
  // reordered freely.
  for (const Case& c : cases) {
    pipeline->calls.clear();
    v->cancel = c.cancel;
    v->onCommand(c.command);
    EXPECT_EQ(v->m_eJoiningStatus, c.status) << c.command;
    EXPECT_EQ(settings->joining, c.status) << c.command;
    EXPECT_EQ(v->m_ulJoiningColor, c.colour) << c.command;
    // Exactly one call of that name is expected, so drawing the joining twice fails as well as not
    // drawing it.
    EXPECT_EQ(pipeline->of(c.joining.call), std::vector<Block>{c.joining}) << c.command;
    EXPECT_TRUE(texts->messages.empty()) << c.command;
  }
  EXPECT_EQ(settings->joiningColour, 0x123456u);
  EXPECT_TRUE(enabled(kJoiningCycle));
}

TEST_F(ImageViewCommands, FileEntriesAreLockedOnlyWhileACommandRuns) {
  CommandView* v = openView();
  for (int id : {57665, 57603, 57604, 35053}) {
    shell::CommandState state{true, false};
    EXPECT_FALSE(v->updateCommand(id, state)) << id;  // the document decides
    // While busy the view answers for these entries itself and disables them; otherwise it returns
    // false and leaves the decision to others.
    v->setBusy(true);
    EXPECT_TRUE(v->updateCommand(id, state)) << id;
    EXPECT_FALSE(state.enabled) << id;
    v->setBusy(false);
  }
}

// The open-area display: enabled for a valid design in package 0 with a screen beside the
// ground; here its component is not in the process, so the command shows the failure.
class OpenAreaColours : public FakeColorInfo {
 public:
  unsigned short screens = 2;
  // The comma writes the count first and then returns S_OK. Packages other than the first have no
  // screens.
  HRESULT GetNumberOfScreens(unsigned short p, unsigned short* n) override { return *n = p == 0 ? screens : 0, S_OK; }
};
class OpenAreaDesign : public FakeDesign {
 public:
  char valid = 1;
  unsigned short package = 0;
  ComPtr<OpenAreaColours> areaColours = makeComObject<OpenAreaColours>();
  HRESULT IsValid(char* v) override { return *v = valid, S_OK; }
  HRESULT GetCurrentPackage(unsigned short* p) override { return *p = package, S_OK; }
  HRESULT GetColorInfo(IColorInfo** c) override {
    *c = ComPtr<IColorInfo>(areaColours.Get()).Detach();
    return S_OK;
  }
};

TEST_F(ImageViewCommands, TheOpenAreaDisplayNeedsAValidFirstPackageWithAScreen) {
  auto areaDesign = makeComObject<OpenAreaDesign>();
  // Must come before openView, which hands the fixture's design to the view; areaDesign keeps the
  // concrete type so that the cases can change its answers.
  design = areaDesign;
  CommandView* v = openView();
  struct Case {
    char valid;
    unsigned short package, screens;
    bool enabled;
  };
  // After the enabled case, each one breaks a single condition: the design is invalid, the package
  // is 1, or there is one screen only, the ground with nothing beside it.
  for (const Case& c : {Case{1, 0, 2, true}, Case{0, 0, 2, false}, Case{1, 1, 2, false}, Case{1, 0, 1, false}}) {
    areaDesign->valid = c.valid, areaDesign->package = c.package, areaDesign->areaColours->screens = c.screens;
    EXPECT_EQ(enabled(35022), c.enabled) << int(c.valid) << " " << c.package << " " << c.screens;
  }
  // The last case left the entry disabled, but onCommand is called directly and still ends in one
  // error message.
  v->onCommand(35022);
  EXPECT_EQ(texts->numbers(QStringLiteral("error")).size(), 1u);
}

}  // namespace
}  // namespace veyra::views::test
