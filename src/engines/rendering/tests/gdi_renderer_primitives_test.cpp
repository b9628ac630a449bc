// The feedback primitives against the mapping written out here (64-bit, truncating), at the
// zooms, snaps, drops and draw modes of the views; lines against netpbm's ppmdraw and
// squares and filled rectangles against ImageMagick, one pixel short of the end as GDI draws;
// hooks, texts, pen styles and the faults a primitive must survive.
#include <QFont>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <tuple>

#include "engines/rendering/tests/gdi_renderer_stage_fixture.h"
#include "framework/interfaces/coord.h"
#include "services/service_registry/service_registry.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

constexpr unsigned kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// The part of a view the mapping depends on. The height is needed because design rows count
// upwards and window rows downwards.
struct View {
  int vsx = 0, vsy = 0, vh = 100;
  double zx = 1, zy = 1;
};

// The window pixel of a design position (fractional for millimetres), as the views place it.
QPoint expected(double x, double y, double W, double H, const View& v, bool snap) {
  // Repeat column and row, with floor so that negative positions fall in the repeat before: x = -5
  // with W = 70 gives t = -1 and ix = 65.
  const auto t = static_cast<std::int64_t>(std::floor(x / W)), u = static_cast<std::int64_t>(std::floor(y / H));
  const double ix = x - double(t) * W, iy = y - double(u) * H;
  // The zoomed repeat width is truncated before it is multiplied, as repeats start on whole
  // pixels. At zoom 0.25 with vsx = -82, x = 73 gives 17 + 0.75 + 82 = 99.75, so pixel 99; plain
  // scaling of 73 would give 100.
  auto vx = static_cast<std::int64_t>(std::trunc(W * v.zx) * double(t) + v.zx * ix - v.vsx);
  // The row is truncated after the flip, so a fraction moves it up: an offset of 0.75 in a height
  // of 100 gives 99 - 0.75 = 98.25, row 98, not 99.
  auto vy = static_cast<std::int64_t>((v.vh - 1) - (std::trunc(H * v.zy) * double(u) + v.zy * iy - v.vsy));
  // Snapping moves to the middle of the zoomed pixel. At zoom 4, -2.5 truncates to -2, so x grows
  // by 2, and 1.5 truncates to 1, so y drops by 1. At zoom 1 and below nothing moves.
  if (snap && v.zx > 1) vx -= static_cast<std::int64_t>(-(v.zx + 1) * 0.5);
  if (snap && v.zy > 1) vy -= static_cast<std::int64_t>(v.zy * 0.5 - 0.5);
  return {int(vx), int(vy)};
}

// Lists every pixel that is not white, whatever its colour, row by row. The fixed order lets two
// lists be compared directly.
std::vector<QPoint> blackPixels(const QImage& im) {
  std::vector<QPoint> out;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x)
      if (im.pixel(x, y) != kWhite) out.emplace_back(x, y);
  return out;
}

// The pixels where two pictures differ, for the failure message.
std::string difference(const QImage& a, const QImage& b) {
  std::string out;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) != kWhite) != (b.pixel(x, y) != kWhite))
        out +=
            "(" + std::to_string(x) + "," + std::to_string(y) + (a.pixel(x, y) != kWhite ? " drawn) " : " missing) ");
  return out;
}

// Draws on a white window image with no cache rendered first, so whatever is not white afterwards
// came from the primitive under test.
class ScreenPrimitives : public ScreenStageTest {
 protected:
  void SetUp() override {
    ScreenStageTest::SetUp();
    ASSERT_EQ(stage->SetViewWnd(window.Get()), S_OK);
    window->image.fill(Qt::white);
    pool = createInstance<ICoordPool>(CLSID_CoordPool);
    ASSERT_TRUE(pool);
    // The pool is handed over before a test makes its first polygon, and TearDown releases it
    // while the stage still exists.
    DllSetCoordPool(pool.Get());
  }
  void TearDown() override {
    DllReleaseCoordPool();
    if (design) design->end();
    ScreenStageTest::TearDown();
  }
  void useDesign(int w, int h, int drop, _EDropKind kind) {
    design = makeComObject<RenderDesign>(w, h, drop, kind);
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  }
  // Takes the lists by value because the buffers are passed as non-const pointers. Both must have
  // the same length, as only the size of xs is passed.
  ComPtr<ICoordPolygon> polygon(std::vector<int> xs, std::vector<int> ys, double res = 2) {
    auto p = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
    EXPECT_EQ(p->SetPointBuffersFP(xs.data(), ys.data(), unsigned(xs.size()), RoundMode_FP, res, res), S_OK);
    return p;
  }
  // A black line of width 1 given in window pixels, so it needs no design and no mapping gets in
  // the way.
  HRESULT line(int sx, int sy, int dx, int dy, int style = 0, char hooks = 0, int hook = 0) {
    return stage->DrawLine(sx, sy, dx, dy, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, style, 1, 0, hooks, hook);
  }
  // The picture a netpbm or ImageMagick command draws on a white 200 x 100 image.
  QImage peer(const QString& shell) {
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // A shell is needed for the pipes and redirections in the commands. The command must write
    // out.ppm, which lands in the test's own temporary directory.
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), shell});
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Converted to RGB32 so that white reads as the opaque kWhite; any other alpha would make the
    // whole background count as drawn.
    return QImage(dir.filePath(QStringLiteral("out.ppm"))).convertToFormat(QImage::Format_RGB32);
  }

  ComPtr<WindowImage> window = makeComObject<WindowImage>();
  ComPtr<ICoordPool> pool;
  ComPtr<RenderDesign> design;
  QTemporaryDir dir;
};

using Case = std::tuple<double, bool, _EDropKind>;
class ScreenMapping : public ScreenPrimitives, public ::testing::WithParamInterface<Case> {};

TEST_P(ScreenMapping, EveryModePutsAVertexOnTheMappedPixel) {
  const auto [zoom, snap, kind] = GetParam();
  // expected() has no term for the drop, so all drop kinds must give the same pixel: a drop does
  // not shift the feedback.
  useDesign(70, 50, kind == DropKind_None ? 0 : 16, kind);
  const double res = 2;  // of the test design
  struct Point {
    int x, y;
  };
  // Inside the first repeat, in the second column, and left of, above and below the first repeat.
  for (const Point p : {Point{0, 0}, Point{10, 20}, Point{73, 3}, Point{-5, 51}, Point{139, -49}, Point{35, 98}}) {
    for (const _ETactrelDrawMode mode : {TactrelDrawMode_Normal, TactrelDrawMode_UseMM, TactrelDrawMode_UseAsSP}) {
      // In millimetre mode the same numbers are lengths, so 10 stands for design pixel 20 here.
      const double fx = mode == TactrelDrawMode_UseMM ? p.x * res : p.x,
                   fy = mode == TactrelDrawMode_UseMM ? p.y * res : p.y;
      // A view start that brings the point into the window at this zoom.
      View v{int(fx * zoom) - 100, int(fy * zoom) - 50, 100, zoom, zoom};
      // Window pixels pass through unmapped, even with snap on at zoom 4. The masks only fold the
      // points into the 200 x 100 window: -5 & 127 is 123 and -49 & 63 is 15.
      const QPoint want =
          mode == TactrelDrawMode_UseAsSP ? QPoint(p.x & 127, p.y & 63) : expected(fx, fy, 70, 50, v, snap);
      const int x = mode == TactrelDrawMode_UseAsSP ? want.x() : p.x,
                y = mode == TactrelDrawMode_UseAsSP ? want.y() : p.y;
      window->image.fill(Qt::white);
      ASSERT_EQ(stage->DrawVertex(x, y, 0, v.vsx, v.vsy, v.vh, v.zx, v.zy, mode, 0, snap), S_OK);
      // Stays empty when the mapped pixel is outside the window; then nothing at all may be drawn.
      std::vector<QPoint> want1;
      if (window->image.rect().contains(want)) want1.push_back(want);
      EXPECT_EQ(blackPixels(window->image), want1)
          << "point " << p.x << "," << p.y << " mode " << mode << " zoom " << zoom << " snap " << snap;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ZoomsSnapsDrops, ScreenMapping,
                         ::testing::Combine(::testing::Values(0.25, 1.0, 4.0, 32.0), ::testing::Bool(),
                                            ::testing::Values(DropKind_Side, DropKind_Head, DropKind_None)));

// Checks expected() itself against numbers worked out by hand, since the parameterised test relies
// on it.
TEST_F(ScreenPrimitives, ThePartsExamplesMapAsStated) {
  useDesign(70, 50, 0, DropKind_Side);
  EXPECT_EQ(expected(10, 20, 70, 50, View{0, 0, 600, 1, 1}, false), QPoint(10, 579));
  EXPECT_EQ(expected(0, 0, 70, 50, View{0, 0, 600, 4, 4}, true), QPoint(2, 598));
  // The second repeat column at zoom 1.5 starts at trunc(70 x 1.5) = 105.
  EXPECT_EQ(expected(73, 0, 70, 50, View{0, 0, 100, 1.5, 1.5}, false).x(), int(105 + 3 * 1.5));
  // Row 598 needs a taller window than the fixture's 100 rows.
  window->image = QImage(200, 600, QImage::Format_RGB32);
  window->image.fill(Qt::white);
  ASSERT_EQ(stage->DrawVertex(0, 0, 0, 0, 0, 600, 4, 4, TactrelDrawMode_Normal, 0, 1), S_OK);
  EXPECT_EQ(blackPixels(window->image), std::vector<QPoint>{QPoint(2, 598)});
}

TEST_F(ScreenPrimitives, AxisAndDiagonalLinesEqualPpmdrawOneShortOfTheEnd) {
  struct Seg {
    int x0, y0, x1, y1;
  };
  // Only axis-parallel and 45 degree lines, in several directions. For these, one step back on
  // each changing axis is exactly the last pixel drawn; at another slope it would not be.
  const std::vector<Seg> segs{{5, 5, 60, 5}, {70, 90, 70, 10}, {80, 10, 120, 50}, {190, 10, 130, 70}, {20, 95, 3, 95}};
  QString script = QStringLiteral("setcolor black;");
  for (const Seg& s : segs) {
    ASSERT_EQ(line(s.x0, s.y0, s.x1, s.y1), S_OK);
    // One short of the end: a step back towards the start.
    const int ex = s.x1 - (s.x1 > s.x0) + (s.x1 < s.x0), ey = s.y1 - (s.y1 > s.y0) + (s.y1 < s.y0);
    script += QStringLiteral("line %1 %2 %3 %4;").arg(s.x0).arg(s.y0).arg(ex).arg(ey);
  }
  // A polyline: only its last end is left out.
  auto poly = polygon({100, 150, 150, 180}, {90, 90, 60, 90});
  ASSERT_EQ(stage->DrawCLine(poly.Get(), 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, 1, 0, 0, 0, 0), S_OK);
  // The inner corners are drawn in full, and only the end at (180, 90) steps back to (179, 89).
  script += QStringLiteral("line 100 90 150 90; line 150 90 150 60; line 150 60 179 89;");
  const QImage want = peer(QStringLiteral("ppmmake white 200 100 | ppmdraw -script='%1' > out.ppm").arg(script));
  EXPECT_EQ(blackPixels(window->image), blackPixels(want)) << difference(window->image, want);
}

TEST_F(ScreenPrimitives, HookSquaresAndFilledRectanglesEqualImageMagick) {
  useDesign(70, 50, 0, DropKind_Side);
  // Hook half size 2 at (20, 20): a filled 5 x 5 square; a filled rectangle leaves out its
  // right column and bottom row.
  ASSERT_EQ(stage->DrawVertex(20, 20, 2, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0), S_OK);
  ASSERT_EQ(stage->DrawRect(50, 10, 90, 40, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 1, 0, 1, 0, 0, 0), S_OK);
  // The corners are given in reverse and must be sorted by the stage. The outline stops at 149 and
  // 79, but the hooks are centred on the corners as given, so the one at (150, 80) covers 149..151
  // and 79..81.
  ASSERT_EQ(stage->DrawRect(150, 80, 110, 60, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, 0, 1, 0, 1, 1), S_OK);
  // Antialiasing is off because a grey edge pixel would count as drawn.
  const QImage want =
      peer(QStringLiteral("convert -size 200x100 xc:white +antialias -fill black -stroke none "
                          "-draw 'rectangle 18,18 22,22' -draw 'rectangle 50,10 89,39' "
                          "-fill none -stroke black -strokewidth 1 -draw 'rectangle 110,60 149,79' "
                          "-fill black -stroke none -draw 'rectangle 109,59 111,61' -draw 'rectangle 109,79 111,81' "
                          "-draw 'rectangle 149,59 151,61' -draw 'rectangle 149,79 151,81' out.ppm"));
  EXPECT_EQ(blackPixels(window->image), blackPixels(want)) << difference(window->image, want);
}

TEST_F(ScreenPrimitives, HooksAreSquaresPointsOrCrosses) {
  ASSERT_EQ(stage->DrawVertex(10, 10, 0, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0), S_OK);
  EXPECT_EQ(blackPixels(window->image), std::vector<QPoint>{QPoint(10, 10)});
  window->image.fill(Qt::white);
  // A negative half size selects the cross, and its absolute value gives the arm length.
  ASSERT_EQ(stage->DrawVertex(10, 10, -2, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0), S_OK);
  std::vector<QPoint> cross;
  for (int y = 8; y <= 12; ++y)
    for (int x = 8; x <= 12; ++x)
      if (x - 10 == y - 10 || x - 10 == 10 - y) cross.emplace_back(x, y);
  EXPECT_EQ(blackPixels(window->image), cross);  // two diagonals of 5 pixels
}

TEST_F(ScreenPrimitives, HooksFollowTheStepOfEachPrimitive) {
  // All points lie on row 50, so the edges stay on that row. Only a hook of half size 3 reaches
  // row 47, where hooksAt() looks.
  const std::vector<int> xs{10, 30, 50, 70, 90, 110, 130}, ys(7, 50);
  auto poly = polygon(xs, ys);
  auto hooksAt = [&] {
    std::vector<int> at;
    for (int i = 0; i < 7; ++i)
      if (window->image.pixel(xs[i], 47) != kWhite) at.push_back(i);
    // Cleared after each reading, so the next call sees only its own hooks.
    window->image.fill(Qt::white);
    return at;
  };
  auto cline = [&](int each) {
    return stage->DrawCLine(poly.Get(), 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, 1, 0, 1, 3, each);
  };
  ASSERT_EQ(cline(3), S_OK);
  // A line puts its first hook on point 0 and then on every third one.
  EXPECT_EQ(hooksAt(), (std::vector<int>{0, 3, 6}));
  ASSERT_EQ(cline(0), S_OK);
  EXPECT_EQ(hooksAt(), std::vector<int>{});
  ASSERT_EQ(cline(-2), S_OK);  // would never step on
  EXPECT_EQ(hooksAt(), std::vector<int>{});
  ASSERT_EQ(stage->DrawPolygon(poly.Get(), 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, 0, 1, 0, 1, 3, 3), S_OK);
  // A polygon counts to the step first: with 3 the hooks fall on points 2 and 5, and the next
  // would be 8, past the end.
  EXPECT_EQ(hooksAt(), (std::vector<int>{2, 5}));
  char flags[7] = {1, 1, 0, 1, 1, 1, 1};
  ASSERT_EQ(
      stage->DrawPolygonWithHooks(poly.Get(), flags, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, 0, 1, 0, 1, 3, 1),
      S_OK);
  // With step 1 each point gets a hook unless its flag is 0, as for point 2.
  EXPECT_EQ(hooksAt(), (std::vector<int>{0, 1, 3, 4, 5, 6}));
  ASSERT_EQ(stage->DrawPolygonWithHooks(poly.Get(), nullptr, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, 0, 1, 0, 1,
                                        3, 1),
            S_OK);
  // Without flags the call still succeeds, but draws no hooks.
  EXPECT_EQ(hooksAt(), std::vector<int>{});
}

TEST_F(ScreenPrimitives, PolygonsInMillimetresUseTheirOwnResolution) {
  useDesign(70, 50, 0, DropKind_Side);
  auto poly = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  std::vector<double> xs{5, 10, 10}, ys{5, 5, 10};
  ASSERT_EQ(poly->SetPointBuffersMM(xs.data(), ys.data(), 3, RoundMode_None, 4, 4), S_OK);
  ASSERT_EQ(stage->DrawPolygon(poly.Get(), 0, 0, 100, 1, 1, TactrelDrawMode_UseMM, 0, 0, 0, 1, 0, 0, 0, 0), S_OK);
  // 5 mm at 4 pixels per millimetre (not the design's 2): design pixel 20, window row 79.
  EXPECT_NE(window->image.pixel(20, 79), kWhite);
  // 10 mm is design pixel 40, and the edge ends one short of it.
  EXPECT_NE(window->image.pixel(39, 79), kWhite);
  // Where the first vertex would be at the design's 2 pixels per millimetre: 10 across and 99 - 10
  // = 89 down.
  EXPECT_EQ(window->image.pixel(10, 89), kWhite);
}

TEST_F(ScreenPrimitives, APolygonWithoutPointsLeavesTheWindowAlone) {
  auto poly = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  ASSERT_EQ(stage->DrawPolygon(poly.Get(), 0, 0, 100, 1, 1, TactrelDrawMode_Normal, 0, 1, 0, 1, 0, 0, 0, 0), S_OK);
  // The empty polygon returns before a painter is requested, and with S_OK although no design is
  // set.
  EXPECT_EQ(window->getHdcCalls, 0);
}

TEST_F(ScreenPrimitives, BeforeTheDesignIsSetOnlyWindowPixelsAreDrawn) {
  EXPECT_EQ(line(1, 1, 20, 1), S_OK);
  EXPECT_EQ(stage->DrawLine(1, 5, 20, 5, 0, 0, 100, 1, 1, TactrelDrawMode_Normal, 0, 0, 1, 0, 0, 0), S_FALSE);
  EXPECT_EQ(stage->DrawRect(1, 5, 20, 9, 0, 0, 100, 1, 1, TactrelDrawMode_UseMM, 0, 1, 0, 1, 0, 0, 0), S_FALSE);
  // The line from 1 to 20 covers 1..19, which is 19 pixels, so the two refused calls added
  // nothing.
  EXPECT_EQ(blackPixels(window->image).size(), 19u);
}

TEST_F(ScreenPrimitives, AFarDesignPointIsClampedNotOverflowed) {
  useDesign(70, 50, 0, DropKind_Side);
  // From inside the window to x = 2^31 - 1 at zoom 32: a line to the right edge.
  ASSERT_EQ(stage->DrawLine(1, 1, 2147483647, 1, 0, 0, 100, 32, 32, TactrelDrawMode_Normal, 0, 0, 1, 0, 0, 0), S_OK);
  // Design row 1 at zoom 32 is window row 99 - 32 = 67. The far end times 32 does not fit in 32
  // bits; a wrapped value could send the line left, away from these two pixels.
  EXPECT_NE(window->image.pixel(199, 100 - 1 - 32), kWhite);
  EXPECT_NE(window->image.pixel(40, 100 - 1 - 32), kWhite);
}

TEST_F(ScreenPrimitives, PatternedPensLieOverWhite) {
  // A grey window tells a gap painted white from one left untouched, which would read as '?'.
  window->image.fill(QColor(0x80, 0x80, 0x80));
  ASSERT_EQ(stage->DrawLine(0, 5, 24, 5, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0x0000FF, 2, 1, 0, 0, 0), S_OK);
  QString seen;
  for (int x = 0; x < 24; ++x)
    seen += window->image.pixel(x, 5) == 0xFFFF0000u ? 'r' : window->image.pixel(x, 5) == kWhite ? 'w' : '?';
  // Style 2 repeats every 6 pixels, 2 in the pen colour and 4 white, so 24 pixels hold four full
  // periods.
  EXPECT_EQ(seen, QStringLiteral("rrwwwwrrwwwwrrwwwwrrwwww"));
  // Style 5 draws no line; 0 and 6 draw solid.
  ASSERT_EQ(stage->DrawLine(0, 7, 24, 7, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 5, 1, 0, 0, 0), S_OK);
  EXPECT_EQ(window->image.pixel(3, 7), 0xFF808080u);
  ASSERT_EQ(stage->DrawLine(0, 9, 24, 9, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 6, 1, 0, 0, 0), S_OK);
  EXPECT_EQ(window->image.pixel(23, 9), kBlack);
  EXPECT_EQ(window->image.pixel(24, 9), 0xFF808080u);
}

TEST_F(ScreenPrimitives, TextWithLineStyleOneLiesInsideAWindowColouredBox) {
  window->image.fill(QColor(0x80, 0x80, 0x80));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  ASSERT_EQ(stage->DrawText(QStringLiteral("Mg 12"), 30, 40, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 1, &font),
            S_OK);
  QRect box, ink;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const QRgb c = window->image.pixel(x, y);
      if (c != 0xFF808080u) box |= QRect(x, y, 1, 1);
      // Counts only pure black, so blended glyph edges enter the box but not the ink.
      if (c == kBlack) ink |= QRect(x, y, 1, 1);
    }
  // The box begins one pixel left of and above the text position (30, 40).
  EXPECT_EQ(box.topLeft(), QPoint(29, 39));
  EXPECT_FALSE(ink.isEmpty());
  EXPECT_TRUE(box.adjusted(1, 1, -1, -1).contains(ink));
  EXPECT_EQ(window->image.pixel(box.topLeft()), kWhite);
  // Any other style leaves the background as it is.
  window->image.fill(QColor(0x80, 0x80, 0x80));
  ASSERT_EQ(stage->DrawText(QStringLiteral("Mg"), 30, 40, 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, &font), S_OK);
  EXPECT_EQ(window->image.pixel(29, 39), 0xFF808080u);
}

TEST_F(ScreenPrimitives, APolygonThatFailsIsKeptAndLoggedNotShown) {
  auto poly = polygon({1, 20, 3}, {1, 2, 30});
  window->hdcResult = E_FAIL;  // the window gives no painter
  // Drawn twice to show that a failed polygon does not turn the next call into a failure either;
  // the error is found only through lastError().
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(stage->DrawPolygon(poly.Get(), 0, 0, 100, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, 0, 1, 0, 0, 0, 0), S_OK);
  EXPECT_NE(lastError(stage.Get()), 0);
  // The other primitives report it.
  EXPECT_EQ(line(1, 1, 5, 5), E_FAIL);
}

}  // namespace
