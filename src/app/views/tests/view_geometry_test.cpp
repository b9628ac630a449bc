// The view geometry: pixel-grid alignment, repeats, the fit zoom and the conversions, the
// latter against the shared repeat formulas written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/views/view_geometry.h"

namespace veyra::views {
namespace {

// Sets the resolution-independent fields first and calls setZoom last, because the zoom along and
// the design's size in view pixels are worked out there. A test that then changes resX or resY has
// to call setZoom again before it reads zoomY, fileWidthVP or fileHeightVP.
ViewGeometry geometry(unsigned w, unsigned h, int cw, int ch, double zoom = 1.0) {
  ViewGeometry g;
  g.fileWidth = w;
  g.fileHeight = h;
  g.dropKind = DropKind_Side;
  g.viewWidth = cw;
  g.viewHeight = ch;
  g.setZoom(zoom);
  return g;
}

TEST(ViewGeometry, EdgeCasesOfTheGeometry) {
  struct Case {
    const char* name;
    std::function<double()> value;
    double expected;
  };
  // Snapping rounds down to the start of a file pixel, below zero too: at zoom 4, position 7 lies
  // in file pixel 1 and gives 4, while -1 lies in file pixel -1 and gives -4. Truncating towards
  // zero would give 0 there. The effective zoom comes from whole view pixels: 3 * 0.5 = 1.5 is cut
  // to 1, hence 1 / 3.
  const Case cases[] = {
      {"snap 7 in period 400 at zoom 4", [] { return SnapToPixelGrid(7, 400, 4.0); }, 4},
      {"snap -1 in period 400 at zoom 4", [] { return SnapToPixelGrid(-1, 400, 4.0); }, -4},
      {"snap at zoom 1 keeps the position", [] { return SnapToPixelGrid(123, 400, 1.0); }, 123},
      {"snap at zoom 0.5 keeps the position", [] { return SnapToPixelGrid(-77, 400, 0.5); }, -77},
      {"snap without a design keeps the position", [] { return SnapToPixelGrid(7, 0, 4.0); }, 7},
      {"snap at zoom 1.5 reaches the file pixel's first view pixel", [] { return SnapToPixelGrid(4, 300, 1.5); }, 3},
      {"repeats X of a 100 x 100 design in 200 x 100", [] { return geometry(100, 100, 200, 100).repeatsX(); }, 1.0},
      {"repeats in view of the same", [] { return geometry(100, 100, 200, 100).repeatsInView(); }, 1.0},
      {"fit zoom of one repeat of the same", [] { return geometry(100, 100, 200, 100).fitZoom(1.0); }, 1.0},
      {"fit zoom of two repeats", [] { return geometry(100, 100, 200, 100).fitZoom(2.0); }, 0.5},
      {"repeats X of a design of width 0", [] { return geometry(0, 100, 200, 100).repeatsX(); }, 1.0},
      {"repeats in view of a design of width 0", [] { return geometry(0, 100, 200, 100).repeatsInView(); }, 1.0},
      {"fit zoom of a design of width 0", [] { return geometry(0, 100, 200, 100).fitZoom(1.0); }, 1.0},
      {"fit zoom of a design of height 0", [] { return geometry(100, 0, 200, 100).fitZoom(1.0); }, 1.0},
      {"fit zoom into an empty client area shows one view pixel a repeat",
       [] { return geometry(100, 100, 0, 0).fitZoom(1.0); }, 0.01},
      {"fit zoom of a tiny design stays at 32", [] { return geometry(2, 2, 1000, 1000).fitZoom(1.0); }, 32.0},
      {"fit zoom of a 1000 x 1000 design in 20 x 20 is the smallest zoom",
       [] { return geometry(1000, 1000, 20, 20).fitZoom(1.0); }, kMinZoom},
      {"effective zoom after truncation", [] { return geometry(3, 3, 10, 10, 0.5).effectiveZoomX(); }, 1.0 / 3},
      {"the zoom box shows the three repeats the zoom fits, not the 3.003 its pixels hold",
       [] {
         // At zoom 1/3 a repeat takes 333 view pixels, and 1000 / 333 is about 3.003. The rounding
         // to nine decimals removes floating-point noise but would still show that difference.
         ViewGeometry g = geometry(1000, 1000, 1000, 1000, 1.0 / 3);
         g.zoomMode = ZoomMode_Repeat;
         return std::round(g.displayValue() * 1e9) / 1e9;
       },
       3.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value(), c.expected) << c.name;
}

TEST(ViewGeometry, FitZoomFitsTheHeightWhenTheResolutionsDiffer) {
  // 10 pixels per millimetre across, 20 along: the view shows the design half as high in
  // view pixels as in file pixels, so 40 client rows hold 80 design rows at zoom 0.8.
  ViewGeometry g = geometry(100, 100, 100, 40);
  g.resX = 10.0;
  g.resY = 20.0;
  const double z = g.fitZoom(1.0);
  EXPECT_DOUBLE_EQ(z, 0.8);
  g.setZoom(z);
  // zoomY is 0.8 * 10 / 20 = 0.4, so 100 rows become 40 view pixels and fill the client height
  // exactly. The width alone would give 100 / 80 = 1.25 repeats; the expected 1.0 is that of the
  // tighter height.
  EXPECT_EQ(g.fileHeightVP, 40);
  EXPECT_DOUBLE_EQ(g.repeatsX(), 1.0);
}

TEST(ViewGeometry, ZoomYFollowsTheResolutionsAndTheViewStartIsAligned) {
  ViewGeometry g = geometry(100, 50, 300, 200);
  g.resX = 10.0;
  g.resY = 12.5;
  g.setZoom(4.0);
  EXPECT_DOUBLE_EQ(g.zoomY, 3.2);
  EXPECT_EQ(g.fileWidthVP, 400);
  EXPECT_EQ(g.fileHeightVP, 160);
  // Starts at a value other than 0, so that the check below proves the offset was cleared when the
  // view start was set.
  g.rulerOffsetY = 9;
  g.setViewStartX(7);
  g.setViewStartY(-1);
  EXPECT_EQ(g.viewStartX, 4);
  EXPECT_EQ(g.viewStartY, -3);  // file pixel 49 of the repeat below covers view pixels 156.8 to 160
  EXPECT_EQ(g.rulerOffsetY, 0);
}

TEST(ViewGeometry, ClientRectangleAndCentre) {
  ViewGeometry g = geometry(100, 100, 1, 1);
  EXPECT_EQ(g.viewRectFP(), (FileRect{0, 0, 2, 2}));
  // The view start (50, 20) is file pixel (25, 10) at zoom 2. The size is the client size over the
  // zoom plus one file pixel, 200 / 2 + 1 = 101 by 100 / 2 + 1 = 51, which also explains the 2 x 2
  // above.
  g = geometry(1000, 1000, 200, 100, 2.0);
  g.setViewStartX(50);
  g.setViewStartY(20);
  EXPECT_EQ(g.viewCenterFP(), (Point{75, 35}));
  EXPECT_EQ(g.viewRectFP(), (FileRect{25, 10, 101, 51}));
  EXPECT_DOUBLE_EQ(g.clientToMMX(10), 60 / 20.0);
  // Client rows count down from the top while view rows count up, so client row 0 is view row 20 +
  // 99. The divisor 20 is zoom 2 times 10 pixels per millimetre.
  EXPECT_DOUBLE_EQ(g.clientToMMY(0), (20 + 99) / 20.0);
}

TEST(ViewGeometry, FileBoxVisibility) {
  ViewGeometry g = geometry(1000, 1000, 100, 50);
  EXPECT_TRUE(g.fileBoxVisible(10, 10, 20, 20));
  EXPECT_TRUE(g.fileBoxVisible(20, 20, 10, 10));  // corners in any order
  EXPECT_TRUE(g.fileBoxVisible(99, 49, 99, 49));  // an empty box is one pixel
  EXPECT_FALSE(g.fileBoxVisible(100, 10, 120, 20));
  EXPECT_FALSE(g.fileBoxVisible(-20, 10, -1, 20));
  EXPECT_TRUE(g.fileBoxVisible(-20, -20, 500, 500));  // covers the whole client area
}

// The shared repeat formulas, written out: file to view and view to file, with and without
// folding into the repeat.
long long fdiv(long long a, long long b) { return b == 0 ? 0 : (a >= 0 ? a / b : -((-a + b - 1) / b)); }
// The remainder is never negative for a positive b: pmod(-1, 200) is 199. It pairs with fdiv(-1,
// 200) = -1, since -1 * 200 + 199 is -1 again.
long long pmod(long long a, long long b) { return b == 0 ? a : ((a % b) + b) % b; }
int tr(double v) { return static_cast<int>(std::trunc(v)); }

Point formulaFileToView(int x, int y, long long W, long long H, long long D, _EDropKind kind, double zx, double zy,
                        bool wrap) {
  const long long o = fdiv(x, W), r = fdiv(y, H), a = pmod(x, W), b = pmod(y, H);
  // A repeat advances by its truncated size, so every repeat starts on a whole view pixel. At zoom
  // 1/32 a width of 300 gives 9, not 9.375, and file column 301 maps to 9 * 1 + 1/32, cut to 9.
  const long long WV = tr(W * zx), HV = tr(H * zy);
  if (!wrap) return {tr(WV * o + zx * a), tr(HV * r + zy * b)};
  // With folding, each repeat passed in x moves y back by the drop. At zoom 1 with height 200 and
  // drop 70, file point (301, 0) lies in repeat 1, so y is -70 and folds to 130.
  if (kind == DropKind_Side) return {tr(zx * a), int(pmod(tr(HV * r + zy * b - zy * D * o), HV))};
  return {int(pmod(tr(WV * o + zx * a - zx * D * r), WV)), tr(zy * b)};
}

Point formulaViewToFile(int x, int y, long long W, long long H, long long D, _EDropKind kind, double zx, double zy,
                        bool wrap) {
  const long long WV = tr(W * zx), HV = tr(H * zy);
  // The repeat is found with the truncated view size, but the drop is taken off in file pixels. At
  // zoom 1/32 view column 9 is the start of repeat 1 and gives 300, so a round trip from file
  // column 301 does not return to 301.
  const long long o = fdiv(x, WV), u = fdiv(y, HV), a = pmod(x, WV), b = pmod(y, HV);
  if (!wrap) return {int(W * o + tr(a / zx)), int(H * u + tr(b / zy))};
  if (kind == DropKind_Side) return {tr(a / zx), int(pmod(H * u + tr(b / zy) - D * o, H))};
  return {int(pmod(W * o + tr(a / zx) - D * u, W)), tr(b / zy)};
}

TEST(ViewGeometry, ConversionsFollowTheRepeatFormulasForAllZoomsAndDropKinds) {
  const double zooms[] = {1.0 / 32, 1.0 / 16, 0.3, 0.5, 1.0, 1.5, 2.0, 2.7, 4.0, 8.0, 16.0, 32.0};
  const int positions[] = {-1234, -301, -300, -1, 0, 1, 37, 199, 299, 300, 301, 777, 5000};
  for (const _EDropKind kind : {DropKind_Side, DropKind_Head, DropKind_None}) {
    // A design without drop kind is shown as a side drop of 0.
    const _EDropKind asKind = kind == DropKind_None ? DropKind_Side : kind;
    // The geometry below keeps fileDrop at 70 for every kind, so DropKind_None passes only if the
    // conversions ignore that value.
    const long long drop = kind == DropKind_None ? 0 : 70;
    for (const double resY : {10.0, 12.5}) {
      for (const double zoom : zooms) {
        ViewGeometry g = geometry(300, 200, 640, 480, 1.0);
        g.dropKind = kind;
        g.fileDrop = 70;
        g.resY = resY;
        g.setZoom(zoom);
        for (const bool wrap : {false, true})
          for (const int x : positions)
            for (const int y : positions) {
              const auto where = [&] {
                return testing::Message() << "kind " << kind << " zoom " << zoom << " resY " << resY << " wrap " << wrap
                                          << " at " << x << "," << y;
              };
              // The expected values use the geometry's own zoomX and zoomY, so a failure here
              // points to the conversion and not to how setZoom derives them.
              const Point v = formulaFileToView(x, y, 300, 200, drop, asKind, g.zoomX, g.zoomY, wrap);
              EXPECT_EQ(g.fileToView(x, y, wrap), v) << where();
              const Point f = formulaViewToFile(x, y, 300, 200, drop, asKind, g.zoomX, g.zoomY, wrap);
              EXPECT_EQ(g.viewToFile(x, y, wrap), f) << where();
            }
      }
    }
  }
}

TEST(ViewGeometry, FileToScreenIsFileToViewMinusTheViewStart) {
  ViewGeometry g = geometry(300, 200, 640, 480, 2.0);
  // The starts are odd on purpose: at zoom 2 they snap to 100 and -34. The expected point must
  // therefore use the stored starts, giving (500 - 100, 300 + 34).
  g.setViewStartX(101);
  g.setViewStartY(-33);
  const Point v = g.fileToView(250, 150, false);
  EXPECT_EQ(g.fileToScreen(250, 150, false), (Point{v.x - g.viewStartX, v.y - g.viewStartY}));
}

}  // namespace
}  // namespace veyra::views
