// The display stage's own overlays: the joining lines against a model of the repeat borders
// drawn into an array, the grid at its design positions, and the cross hair and cursor text
// moved over the view, each erased strip equal to the cache with the overlays redrawn there.
#include <cmath>
#include <tuple>

#include "engines/rendering/tests/gdi_renderer_stage_fixture.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/cursor_manager.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

// QRgb keeps red in the high byte, while the stage takes GDI colours with red in the low byte, so
// SetJoining(0x0000FF) has to show as 0xFFFF0000. The alpha is set because pixel() of the window
// image gives opaque values.
constexpr QRgb kCacheGrey = 0xFF808080u, kJoinRed = 0xFFFF0000u;
constexpr int kViewW = 200, kViewH = 100;

// Drives the stage directly against a window image, with no pipeline. Window rows count from the
// top and view positions from the bottom, so a test converts with kViewH - 1 - y.
class ScreenOverlays : public ScreenStageTest {
 protected:
  void SetUp() override {
    ScreenStageTest::SetUp();
    ASSERT_EQ(stage->SetViewWnd(window.Get()), S_OK);
    window->image.fill(Qt::white);
    // The cursor manager is a singleton, so every setting these tests depend on is set here, and
    // TearDown destroys the instance to keep a test's cursor from reaching the next one.
    GCursorManager::Instance()->SetCursorType(CursorType_Arrow);
    GCursorManager::Instance()->SetCursorColor(CursorColor_Black, 0);
    GCursorManager::Instance()->SetLineStyle(LineStyle_Normal);
  }
  void TearDown() override {
    if (design) design->end();
    GCursorManager::DestroyInstance();
    ScreenStageTest::TearDown();
  }
  // Sets the design only. The file size handed to Render and Draw comes from fileW and fileH,
  // which a test must change too when its design is not 70 x 50.
  void useDesign(int w, int h, int dropPixels, _EDropKind kind) {
    design = makeComObject<RenderDesign>(w, h, dropPixels, kind);
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  }
  // A grey cache of the whole view, shown with everything over it.
  void showView(int vsx = 0, int vsy = 0, double zoom = 1) {
    Tile t = makeTile(0, 0, kViewW, kViewH, [](int, int) { return 0x00808080u; });
    // Render gets the tile into the cache and draw() then puts the cache and its overlays on the
    // window. A test that changes an overlay needs only the second step to see it.
    ASSERT_EQ(stage->Render(nullptr, 0, t.pixels.data(), 0, 0, kViewW, kViewH, kViewW, kViewH, vsx, vsy, kViewW, kViewH,
                            0, 0, fileW, fileH, 0, zoom, zoom, 0),
              S_OK);
    ASSERT_EQ(draw(vsx, vsy, zoom), S_OK);
  }
  HRESULT draw(int vsx = 0, int vsy = 0, double zoom = 1) {
    return stage->Draw(0, 0, kViewW, kViewH, vsx, vsy, kViewW, kViewH, fileW, fileH, zoom, zoom, 0);
  }
  // Uses view start 0, 0 and zoom 1, so it fits a view shown with the defaults of showView().
  HRESULT move(int x, int y) { return stage->SetMousePosition(x, y, 0, 0, kViewW, kViewH, fileW, fileH, 1, 1, 0); }
  // The window after a full redraw, to hold a picture against.
  QImage redrawn() {
    // The picture built up by the moves is put back after the full redraw. Otherwise the redraw
    // would wipe out a trail, and later moves would no longer be tested on top of earlier ones.
    const QImage kept = window->image;
    EXPECT_EQ(draw(), S_OK);
    const QImage full = window->image;
    window->image = kept;
    return full;
  }

  ComPtr<WindowImage> window = makeComObject<WindowImage>();
  ComPtr<RenderDesign> design;
  int fileW = 70, fileH = 50;
};

// Column 69 is a border of the 70 pixel repeat, so it takes each joining colour in turn, and the
// cache shows through again after the third toggle.
TEST_F(ScreenOverlays, ToggleJoiningCyclesNoneBlackWhiteNone) {
  useDesign(70, 50, 0, DropKind_Side);
  std::vector<QRgb> seen;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(stage->ToggleJoining(), S_OK);
    showView();
    seen.push_back(window->image.pixel(69, 50));  // the last column of the first repeat
  }
  EXPECT_EQ(seen, (std::vector<QRgb>{0xFF000000u, 0xFFFFFFFFu, kCacheGrey}));
}

// Whether view-bitmap pixel (bx, by) lies on a border: the last and first column of two
// repeats, or in its column the last and first row, moved by the column's drop.
bool onBorder(int bx, int by, int vsx, int vsy, double zoom, int W, int H, double dropPixels, _EDropKind kind) {
  const int RW = int(W * zoom), RH = int(H * zoom);
  // The remainder in C++ takes the sign of the dividend. This one stays in 0..m-1 for views that
  // start left of or below the design: -94 with 70 gives 46, not -24.
  const auto mod = [](std::int64_t a, std::int64_t m) { return ((a % m) + m) % m; };
  // With RW = 70, position 69 gives 0 and position 70 gives 1, so both sides of the join count.
  if (mod(bx + vsx + 1, RW) <= 1) return true;
  // floor gives column -1 just left of the design, where an integer division would give 0. The + 1
  // cannot pick the wrong column, as a repeat's last pixel has already returned above.
  const std::int64_t c = std::int64_t(std::floor(double(bx + vsx + 1) / RW));
  std::int64_t d = 0;
  // The side drop wraps at the height and the head drop at the width. With drop 5, column -1 moves
  // by 45 for a side drop but by 65 for a head drop, which are different rows in a repeat of 50.
  if (kind == DropKind_Side) d = mod(std::llround(double(c) * dropPixels), H);
  if (kind == DropKind_Head) d = mod(std::llround(double(c) * dropPixels), W);
  // The drop is wrapped in design pixels and zoomed afterwards. Column 1 with drop 5 at zoom 2 has
  // D = 10 and RH = 100, so its borders lie at view rows 9 and 10.
  const std::int64_t D = std::int64_t(double(d) * zoom);
  return mod(by + vsy - D + 1, RH) <= 1;
}

using JoinCase = std::tuple<int, _EDropKind, double>;  // drop pixels, kind, zoom
class ScreenJoining : public ScreenOverlays, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(ScreenJoining, BordersEqualTheModel) {
  const auto [drop, kind, zoom] = GetParam();
  useDesign(70, 50, drop, kind);
  ASSERT_EQ(stage->SetJoining(0x0000FF, 1), S_OK);
  struct Start {
    int x, y;
  };
  // The starts cover negative columns and a drop that has wrapped: at 1000 and zoom 1 the view
  // begins in column 14, where drop 5 adds up to 70, which is 20 for a side drop and 0 for a head
  // drop.
  for (const Start s : {Start{0, 0}, Start{37, 11}, Start{-95, 44}, Start{1000, -333}}) {
    showView(s.x, s.y, zoom);
    std::string wrong;
    for (int wy = 0; wy < kViewH; ++wy)
      for (int x = 0; x < kViewW; ++x) {
        const bool want = onBorder(x, kViewH - 1 - wy, s.x, s.y, zoom, 70, 50, drop, kind);
        // The size limit only bounds the message. The first wrong pixel is always recorded, so a
        // mismatch still fails the test.
        if ((window->image.pixel(x, wy) == kJoinRed) != want && wrong.size() < 400)
          wrong += "(" + std::to_string(x) + "," + std::to_string(wy) + (want ? " missing) " : " drawn) ");
      }
    EXPECT_EQ(wrong, "") << "start " << s.x << "," << s.y;
  }
}

INSTANTIATE_TEST_SUITE_P(DropsAndZooms, ScreenJoining,
                         ::testing::Combine(::testing::Values(0, 5), ::testing::Values(DropKind_Side, DropKind_Head),
                                            ::testing::Values(1.0, 2.0)));

TEST_F(ScreenOverlays, RepeatsBelowTenScreenPixelsShowNoJoining) {
  // Returns the number of joining pixels for a design of w x h. It ends each design before the
  // next replaces it, and TearDown ends the last one a second time.
  auto count = [&](int w, int h) {
    fileW = w;
    fileH = h;
    useDesign(w, h, 0, DropKind_Side);
    showView();
    int n = 0;
    for (int y = 0; y < kViewH; ++y)
      for (int x = 0; x < kViewW; ++x) n += window->image.pixel(x, y) == kJoinRed;
    design->end();
    return n;
  };
  ASSERT_EQ(stage->SetJoining(0x0000FF, 1), S_OK);
  // One side below ten is enough to suppress all lines, here a width of 9 with a height of 500.
  EXPECT_EQ(count(9, 500), 0);
  EXPECT_GT(count(10, 10), 0);
  // A caller's file size of 0 with the geometry known: no lines, no division by it.
  fileW = 0;
  showView();
  // Column 9 would be a border of the 10 x 10 design that is still set.
  EXPECT_NE(window->image.pixel(9, 50), kJoinRed);
}

TEST_F(ScreenOverlays, JobSizeDisplayLimitsTheJoiningToTheJob) {
  useDesign(70, 50, 0, DropKind_Side);
  ASSERT_EQ(stage->SetJoining(0x0000FF, 1), S_OK);
  auto* repeat = static_cast<RenderRepeat*>(design->raw.Get());
  repeat->jobMode = JobSizeMode_SingleRepeat;
  repeat->jobWidth = 0;  // a zero width: the whole view
  repeat->jobHeight = 20;
  ASSERT_EQ(stage->SetJobSizeDisplayMode(1), S_OK);
  showView();
  // Row 10 is view row 89, far above a job of height 20, so the line here shows that the zero
  // width lifted the height limit as well.
  EXPECT_EQ(window->image.pixel(139, 10), kJoinRed);
  // The design has 2 pixels per millimetre: x runs from 10 x 2 = 20 to (10 + 40) x 2 = 100, y from
  // 5 x 2 = 10 to (5 + 20) x 2 = 50.
  repeat->jobX = 10, repeat->jobY = 5, repeat->jobWidth = 40, repeat->jobHeight = 20;  // pixels 20..100, 10..50
  ASSERT_EQ(stage->SetJobSizeDisplayMode(1), S_OK);
  showView();
  for (int y = 0; y < kViewH; ++y)
    for (int x = 0; x < kViewW; ++x)
      if (window->image.pixel(x, y) == kJoinRed) {
        // One pixel of slack on each side, since a border is two pixels wide.
        EXPECT_TRUE(x >= 19 && x <= 101 && kViewH - 1 - y >= 9 && kViewH - 1 - y <= 51) << x << "," << y;
      }
  // View row 29 lies inside the job. Without this check the loop above would also pass with no
  // line drawn at all.
  EXPECT_EQ(window->image.pixel(69, 70), kJoinRed);
}

TEST_F(ScreenOverlays, GridLinesLieAtTheirDesignPositionsOnce) {
  useDesign(70, 50, 0, DropKind_Side);
  // The stage is given the addresses of these vectors, so they stay alive until the view has been
  // shown.
  const std::vector<int> xs{10, 75, -3, 400}, ys{20};
  ASSERT_EQ(stage->SetGridLines(&xs, &ys, 0), S_OK);
  ASSERT_EQ(stage->DrawGridLines(1), S_OK);
  showView();
  std::vector<int> columns;
  for (int x = 0; x < kViewW; ++x)
    if (window->image.pixel(x, 5) == 0xFF000000u) columns.push_back(x);
  // The exact list also rules out repeats: 10 + 70 = 80 would otherwise appear.
  EXPECT_EQ(columns, (std::vector<int>{10, 75}));  // -3 and 400 lie outside the view
  EXPECT_EQ(window->image.pixel(150, kViewH - 1 - 20), 0xFF000000u);
  EXPECT_NE(window->image.pixel(150, kViewH - 1 - 70), 0xFF000000u);  // not repeated
}

TEST_F(ScreenOverlays, AnArrowWithoutTextDrawsNothingAndRecordsThePosition) {
  useDesign(70, 50, 0, DropKind_Side);
  showView();
  const QImage before = window->image;
  const int calls = window->getHdcCalls;
  ASSERT_EQ(move(40, 30), S_OK);
  EXPECT_EQ(window->image, before);
  // An equal picture could also come from an erase followed by a redraw; the unchanged count shows
  // that the window was not even asked for a painter.
  EXPECT_EQ(window->getHdcCalls, calls);
}

TEST_F(ScreenOverlays, TheCrossHairMovesWithoutATrail) {
  useDesign(70, 50, 0, DropKind_Side);
  ASSERT_EQ(stage->SetJoining(0x0000FF, 1), S_OK);
  GCursorManager::Instance()->SetCursorType(CursorType_CrossHair);
  showView();
  ASSERT_EQ(move(40, 30), S_OK);
  EXPECT_EQ(window->image, redrawn());
  // Read after redrawn(), whose full draw uses the window too and would spoil the count.
  const int before = window->getHdcCalls;
  ASSERT_EQ(move(100, 30), S_OK);  // x only: the horizontal line stays, one column erased
  EXPECT_EQ(window->getHdcCalls, before + 1);
  EXPECT_EQ(window->image.pixel(40, 10), kCacheGrey);
  EXPECT_EQ(window->image.pixel(100, 10), 0xFF000000u);
  EXPECT_EQ(window->image, redrawn());
  // The moves change y only, then land on a joining column and row at (69, 49), then reach the
  // bottom row and the top. Leaving (69, 49) must bring the joining lines back, not plain cache.
  for (const QPoint p : {QPoint(100, 60), QPoint(69, 49), QPoint(3, 99), QPoint(150, 2)}) {
    ASSERT_EQ(move(p.x(), p.y()), S_OK);
    const QImage full = redrawn();
    std::string wrong;
    for (int y = 0; y < kViewH; ++y)
      for (int x = 0; x < kViewW; ++x)
        if (window->image.pixel(x, y) != full.pixel(x, y) && wrong.size() < 300)
          wrong += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    EXPECT_EQ(wrong, "") << p.x() << "," << p.y();
  }
}

TEST_F(ScreenOverlays, TheCursorTextSitsBesideTheMouseAndGoesWithIt) {
  useDesign(70, 50, 0, DropKind_Side);
  showView();
  ASSERT_EQ(stage->SetCursorText(QStringLiteral("12 mm")), S_OK);
  ASSERT_EQ(move(100, 60), S_OK);
  QRect ink;
  for (int y = 0; y < kViewH; ++y)
    for (int x = 0; x < kViewW; ++x)
      if (window->image.pixel(x, y) != kCacheGrey) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  // The text starts at least 4 pixels right of the mouse at 100 and ends at least 5 above it at
  // 60.
  EXPECT_GE(ink.left(), 104);
  EXPECT_LE(ink.bottom(), 55);
  EXPECT_EQ(window->image, redrawn());
  ASSERT_EQ(move(20, 90), S_OK);
  EXPECT_EQ(window->image.pixel(ink.center()), kCacheGrey);
  EXPECT_EQ(window->image, redrawn());
  // Any use but the normal one draws no cursor.
  ASSERT_EQ(stage->SetUse(RenderUse_Preview), S_OK);
  // The text from the last move is still in this picture, so the move below must neither draw a
  // new one nor erase the old.
  const QImage kept = window->image;
  ASSERT_EQ(move(150, 50), S_OK);
  EXPECT_EQ(window->image, kept);
}

}  // namespace

namespace {

TEST_F(ScreenOverlays, TheShapeCursorOutlinesTheBrushAndGoesWithIt) {
  useDesign(70, 50, 0, DropKind_Side);
  ComPtr<IBrushletMgr> brush = createInstance<IBrushletMgr>(CLSID_BrushletMgr);
  ASSERT_TRUE(brush);
  ASSERT_EQ(brush->SetRes(1, 1), S_OK);
  ASSERT_EQ(brush->SetSize(20, 50), S_OK);  // 20 x 10 design pixels
  // Set before the view is shown, and released at the end so that a later test does not get this
  // brush.
  DllSetBrushletMgr(brush.Get());
  GCursorManager::Instance()->SetCursorType(CursorType_Shape);
  showView();
  ASSERT_EQ(move(100, 50), S_OK);
  QRect ink;
  for (int y = 0; y < kViewH; ++y)
    for (int x = 0; x < kViewW; ++x)
      if (window->image.pixel(x, y) != kCacheGrey) ink |= QRect(x, y, 1, 1);
  // With no joining or text shown, every pixel that is not grey belongs to the outline, so its
  // bounding box gives the size and centre of the brush.
  EXPECT_NEAR(ink.width(), 20, 2);
  EXPECT_NEAR(ink.height(), 10, 2);
  EXPECT_NEAR(ink.center().x(), 100, 2);
  EXPECT_NEAR(ink.center().y(), 50, 2);
  EXPECT_EQ(window->image, redrawn());
  ASSERT_EQ(move(30, 70), S_OK);  // the old outline is erased
  // A point on the left side of the old outline, well clear of the new one around (30, 70).
  EXPECT_EQ(window->image.pixel(ink.left(), ink.center().y()), kCacheGrey);
  EXPECT_EQ(window->image, redrawn());
  DllReleaseBrushletMgr();
}

}  // namespace
