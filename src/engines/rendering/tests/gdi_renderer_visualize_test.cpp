// The objects that draw over a view's image: the list, the calls after a blit (with the
// window's painter) and after a tile (with the bitmap), one call per visible repeat at the
// repeat's cells with side and head drop, and failures that end only the drawing step.
#include <QImage>
#include <QPainter>
#include <memory>
#include <set>
#include <tuple>

#include "engines/rendering/tests/gdi_renderer_stage_fixture.h"
#include "framework/interfaces/view_wnd.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

using Cell = std::tuple<int, int, int, int>;

// One body serves both interfaces, which differ here only in the type of dc. A test sets fail
// before drawing to make the object refuse; the three query and setter methods succeed regardless.
template <class I, class Dc>
class Recorder : public ComObject<Recorder<I, Dc>, I> {
 public:
  // With these defaults a draw reaches DrawEx once, with the drawn area itself. Setting extended
  // to 0 sends the stage to the plain Draw instead, and repeated to 1 asks for one call per
  // visible repeat.
  char repeated = 0, extended = 1;
  HRESULT fail = S_OK;
  std::vector<Cell> cells;
  int plainDraws = 0;
  bool painterActive = false;
  HRESULT Draw() override {
    ++plainDraws;
    return fail;
  }
  // The cell is stored before fail is returned, so a refused call still counts in cells.
  HRESULT DrawEx(Dc dc, int x, int y, unsigned w, unsigned h, int, int, int, int, double, double) override {
    // The painter has to be looked at during the call, because the window destroys it in
    // ReleaseHDC. For void* the branch is dropped at compile time, as there is no isActive to ask.
    if constexpr (std::is_same_v<Dc, QPainter*>) painterActive = dc && dc->isActive();
    cells.emplace_back(x, y, static_cast<int>(w), static_cast<int>(h));
    return fail;
  }
  HRESULT IsDrawRepeated(char* r) override {
    *r = repeated;
    return S_OK;
  }
  HRESULT UseExtended(char* e) override {
    *e = extended;
    return S_OK;
  }
  HRESULT SetDrawRepeated(char r) override {
    repeated = r;
    return S_OK;
  }
};
using WindowRecorder = Recorder<IVisualize, QPainter*>;
using BitmapRecorder = Recorder<IDIBVisualize, void*>;

class ScreenVisualize : public ScreenStageTest {
 protected:
  void SetUp() override {
    ScreenStageTest::SetUp();
    ASSERT_EQ(stage->SetViewWnd(window.Get()), S_OK);
  }
  // The view is passed as 200 x 100, the size of WindowImage::image, so view and window coincide.
  HRESULT draw(int x, int y, int w, int h, int vsx = 0, int vsy = 0, double zoom = 1) {
    return stage->Draw(x, y, w, h, vsx, vsy, 200, 100, kFileWidth, kFileHeight, zoom, zoom, 0);
  }
  ComPtr<WindowImage> window = makeComObject<WindowImage>();
};

TEST_F(ScreenVisualize, ObjectsAreListedOnceAndRemovedInOrder) {
  auto a = makeComObject<WindowRecorder>(), b = makeComObject<WindowRecorder>();
  b->extended = 0;
  ASSERT_EQ(stage->AddVisualizeObject(a.Get()), S_OK);
  // Adding the same object again succeeds but must not list it twice: the draw below leaves a
  // single cell in a.
  ASSERT_EQ(stage->AddVisualizeObject(a.Get()), S_OK);
  ASSERT_EQ(stage->AddVisualizeObject(b.Get()), S_OK);
  ASSERT_EQ(draw(10, 20, 30, 40), S_OK);
  EXPECT_EQ(a->cells, std::vector<Cell>{Cell(10, 20, 30, 40)});
  EXPECT_TRUE(a->painterActive);
  EXPECT_EQ(b->plainDraws, 1);

  EXPECT_EQ(stage->RemoveVisualizeObject(b.Get()), S_OK);
  EXPECT_EQ(stage->RemoveVisualizeObject(b.Get()), S_FALSE);
  // The count runs from SetUp on, so it covers the three adds, the draw and both removals.
  EXPECT_EQ(window->invalidated, 2);
  ASSERT_EQ(draw(0, 0, 5, 5), S_OK);
  EXPECT_EQ(b->plainDraws, 1);
  EXPECT_EQ(a->cells.size(), 2u);
}

TEST_F(ScreenVisualize, AFailingObjectEndsOnlyTheDrawingStep) {
  auto a = makeComObject<WindowRecorder>(), b = makeComObject<WindowRecorder>();
  a->fail = E_FAIL;
  ASSERT_EQ(stage->AddVisualizeObject(a.Get()), S_OK);
  ASSERT_EQ(stage->AddVisualizeObject(b.Get()), S_OK);
  // The draw itself still reports success; the failure shows as error 3 in the stage's record, and
  // b, listed after a, is not reached.
  EXPECT_EQ(draw(0, 0, 50, 50), S_OK);
  EXPECT_EQ(a->cells.size(), 1u);
  EXPECT_TRUE(b->cells.empty());
  EXPECT_EQ(lastError(stage.Get()), 3);
  EXPECT_FALSE(window->painter);  // the painter was given back
}

TEST_F(ScreenVisualize, TheBlitIsClippedToTheView) {
  // Black marks the pixels the blit did not touch; they read back as 0xFF000000.
  window->image.fill(Qt::black);
  Tile t = makeTile(0, 0, 200, 100, [](int x, int y) { return y < 50 ? 0x00FF0000u : 0x000000FFu + x * 0; });
  ASSERT_EQ(render(t, 200, 100), S_OK);
  // The area spans x -10 to 19 and y -10 to 9, of which 20 x 10 pixels lie in the view. The checks
  // take the last column inside, the first one outside, and the window row just above the blit.
  EXPECT_EQ(stage->SimpleDraw(-10, -10, 30, 20, 0, 0, 200, 100, 0, 0, 1, 1, 0), S_OK);
  // Bitmap rows 0 to 9 are window rows 99 to 90.
  EXPECT_EQ(window->image.pixel(19, 99), 0xFFFF0000u);
  EXPECT_EQ(window->image.pixel(20, 99), 0xFF000000u);
  EXPECT_EQ(window->image.pixel(0, 89), 0xFF000000u);
  // Nothing is left to copy: 201 lies past the right edge, -10 plus width 5 ends at -5, and the
  // last call names bitmap 67.
  EXPECT_EQ(stage->SimpleDraw(201, 0, 10, 10, 0, 0, 200, 100, 0, 0, 1, 1, 0), S_FALSE);
  EXPECT_EQ(stage->SimpleDraw(-10, 0, 5, 10, 0, 0, 200, 100, 0, 0, 1, 1, 0), S_FALSE);
  EXPECT_EQ(stage->SimpleDraw(0, 0, 10, 10, 0, 0, 200, 100, 0, 0, 1, 1, 67), S_FALSE);
}

// The repeats of a 70 x 50 design met by an area, from plain intersection: column c starts at
// 70c - vsx (zoomed), row r of that column at 50r - vsy + drop(c).
std::vector<Cell> expectedCells(int x, int y, int w, int h, int vsx, int vsy, double zoom, _EDropKind kind,
                                int dropPixels) {
  std::vector<Cell> out;
  const int rw = static_cast<int>(70 * zoom), rh = static_cast<int>(50 * zoom);
  // At zoom 0.5 a column is 35 pixels wide, so 100 columns reach 3500 pixels either way, well past
  // the largest view start of 1000.
  for (int c = -100; c <= 100; ++c) {
    int d = 0;
    // The remainder of a negative number is negative in C++, hence the second step. Column -1 with
    // 16 drop pixels gives -16, then 34.
    if (kind == DropKind_Side) d = ((c * dropPixels) % 50 + 50) % 50;
    if (kind == DropKind_Head) d = ((c * dropPixels) % 70 + 70) % 70;
    // The drop is wrapped in design pixels first and zoomed after that: 34 becomes 17 at zoom 0.5.
    const int cs = rw * c - vsx, D = static_cast<int>(d * zoom);
    // Ranges are half open, so a column that merely touches the area is left out. For x 13, width
    // 150 and vsx 333 at zoom 1, columns 4 to 7 remain, starting at -53, 17, 87 and 157.
    if (std::max(x, cs) >= std::min(cs + rw, x + w)) continue;
    for (int r = -100; r <= 100; ++r) {
      const int rs = rh * r - vsy + D;
      if (std::max(y, rs) < std::min(rs + rh, y + h)) out.emplace_back(cs, rs, rw, rh);
    }
  }
  return out;
}

class ScreenRepeats : public ScreenVisualize, public ::testing::WithParamInterface<std::tuple<_EDropKind, double>> {};

TEST_P(ScreenRepeats, ARepeatedObjectIsCalledOncePerVisibleRepeat) {
  const auto [kind, zoom] = GetParam();
  const int dropPixels = kind == DropKind_None ? 0 : 16;
  auto d = makeComObject<RenderDesign>(70, 50, dropPixels, kind);
  auto o = makeComObject<WindowRecorder>();
  o->repeated = 1;
  auto bits = makeComObject<BitmapRecorder>();
  bits->repeated = 1;
  ASSERT_EQ(stage->AddVisualizeObject(o.Get()), S_OK);
  ASSERT_EQ(stage->AddDIBVisualizeObject(bits.Get()), S_OK);
  // Before the design's geometry is known nothing is drawn repeated.
  ASSERT_EQ(draw(0, 0, 200, 100), S_OK);
  EXPECT_TRUE(o->cells.empty());
  ASSERT_EQ(stage->SetPattern(d.Get(), -1, 0, nullptr), S_OK);
  struct Area {
    int x, y, w, h, vsx, vsy;
  };
  // The areas cover positive and negative starts and one that fits inside a repeat: without drop
  // at zoom 1, the 5 x 5 area at start 1000 meets just the cell at (50, 0).
  for (const Area a : {Area{0, 0, 200, 100, 0, 0}, Area{13, 7, 150, 80, 333, -121}, Area{0, 0, 200, 100, -95, 44},
                       Area{60, 30, 5, 5, 1000, 1000}}) {
    o->cells.clear();
    ASSERT_EQ(draw(a.x, a.y, a.w, a.h, a.vsx, a.vsy, zoom), S_OK);
    const auto want = expectedCells(a.x, a.y, a.w, a.h, a.vsx, a.vsy, zoom, kind, dropPixels);
    // The sets leave the order of the calls open; the size check below catches a repeat that was
    // drawn twice.
    EXPECT_EQ(std::set<Cell>(o->cells.begin(), o->cells.end()), std::set<Cell>(want.begin(), want.end()))
        << a.x << "," << a.y << " start " << a.vsx << "," << a.vsy;
    EXPECT_EQ(o->cells.size(), want.size());

    bits->cells.clear();
    // The tile covers the same area as the draw, so the same cells are expected in the bitmap.
    Tile t = makeTile(a.x, a.y, a.w, a.h, [](int, int) { return 0u; });
    ASSERT_EQ(render(t, 200, 100, 0, zoom, a.vsx, a.vsy), S_OK);
    EXPECT_EQ(std::set<Cell>(bits->cells.begin(), bits->cells.end()), std::set<Cell>(want.begin(), want.end()));
  }
  d->end();
}

INSTANTIATE_TEST_SUITE_P(DropsAndZooms, ScreenRepeats,
                         ::testing::Combine(::testing::Values(DropKind_None, DropKind_Side, DropKind_Head),
                                            ::testing::Values(1.0, 0.5)));

TEST_F(ScreenVisualize, ARepeatOfNoViewPixelIsAnError) {
  auto d = makeComObject<RenderDesign>(70, 50, 0, DropKind_Side);
  ASSERT_EQ(stage->SetPattern(d.Get(), -1, 0, nullptr), S_OK);
  auto o = makeComObject<WindowRecorder>();
  o->repeated = 1;
  ASSERT_EQ(stage->AddVisualizeObject(o.Get()), S_OK);
  // Called directly because the helper passes a fixed file size. A file width of 0 makes a repeat
  // zero pixels wide; the draw succeeds but records error 4 and calls no object.
  EXPECT_EQ(stage->Draw(0, 0, 50, 50, 0, 0, 200, 100, 0, 50, 1, 1, 0), S_OK);
  EXPECT_EQ(lastError(stage.Get()), 4);
  EXPECT_TRUE(o->cells.empty());
  d->end();
}

TEST_F(ScreenVisualize, BitmapObjectsGetTheTileInTheBitmap) {
  auto bits = makeComObject<BitmapRecorder>();
  ASSERT_EQ(stage->AddDIBVisualizeObject(bits.Get()), S_OK);
  Tile t = makeTile(-2, 5, 30, 20, [](int, int) { return 0u; });
  ASSERT_EQ(render(t, 200, 100), S_OK);
  // The tile starts two pixels left of the view, and the object still gets it unclipped.
  EXPECT_EQ(bits->cells, std::vector<Cell>{Cell(-2, 5, 30, 20)});
  EXPECT_EQ(stage->RemoveDIBVisualizeObject(bits.Get()), S_OK);
  ASSERT_EQ(render(t, 200, 100), S_OK);
  EXPECT_EQ(bits->cells.size(), 1u);
}

}  // namespace
