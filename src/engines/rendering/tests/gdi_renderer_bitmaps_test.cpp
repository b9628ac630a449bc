// The display stage's bitmap cache and tile intake: used and allocated sizes, the slots, the
// tile copy clipped to the view, the flash bitmap, greying outside the first repeat, the
// scaled copy and the refusals.
#include <QGuiApplication>
#include <QPalette>

#include "engines/rendering/tests/gdi_renderer_stage_fixture.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/service_fakes.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

// The palette colour comes with an opaque alpha byte; it is masked off because the bitmaps are
// compared as plain 0x00RRGGBB values.
std::uint32_t buttonFace() { return QGuiApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFFu; }

// Gives neighbouring pixels different colours, so that a shifted or flipped copy is noticed: (70,
// 50) becomes 0x46322C. The coordinates wrap at 256, so positions further apart can share a byte.
std::uint32_t xyColour(int x, int y) {
  return static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x * y) & 0x7F));
}

using ScreenBitmaps = ScreenStageTest;

TEST_F(ScreenBitmaps, AViewOfNoPixelsKeepsOnePixel) {
  Tile t = makeTile(0, 0, 1, 1, [](int, int) { return 0x00123456u; });
  ASSERT_EQ(render(t, 0, 0), S_OK);
  // A used size of 1 x 1: the scaled copy repeats the one pixel.
  const auto b = dump(2, 2);
  for (std::uint32_t p : b) EXPECT_EQ(p, 0x00123456u);
}

TEST_F(ScreenBitmaps, GrowingPastTheAllocationRebuildsTheBitmapsOnce) {
  // Installed before the first render so that it catches the reallocation message, and taken out
  // again at the end of the test.
  ComPtr<FakeLogger> logger{new FakeLogger};
  DllSetLogger(logger.Get());
  Tile t = makeTile(0, 0, 4, 4, xyColour);
  ASSERT_EQ(render(t, 800, 600, 0), S_OK);
  // A second slot is filled so that the growth below can be seen to drop it.
  ASSERT_EQ(render(t, 800, 600, 3), S_OK);
  EXPECT_EQ(count(), 2);
  int w = 0, h = 0;
  ASSERT_EQ(stage->GetAllocDibSize(&w, &h), S_OK);
  // The allocation is larger than the 800 x 600 view in use, so views up to this size need no new
  // bitmap.
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(1280, 1024));

  // The tile's last pixel is (1599, 1199), the far corner of the larger view; it would be lost if
  // the bitmap had kept its old size.
  Tile far = makeTile(1590, 1190, 10, 10, xyColour);
  ASSERT_EQ(render(far, 1600, 1200, 0), S_OK);
  // The second render at the same size must find the bitmap large enough: the message is expected
  // once, not twice.
  ASSERT_EQ(render(far, 1600, 1200, 0), S_OK);
  // Growing threw away the bitmaps in slots 0 and 3, and just slot 0 has been drawn to since.
  EXPECT_EQ(count(), 1);
  ASSERT_EQ(stage->GetAllocDibSize(&w, &h), S_OK);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(1600, 1200));
  const QString line = QStringLiteral(
      "Info: INFO:GDI-Bitmap was used with bigger dimension than allocated ! Reallocation is necessary !");
  EXPECT_EQ(logger->lines().count(line), 1);
  const auto b = dump(1600, 1200);
  EXPECT_EQ(b[1199u * 1600 + 1599], xyColour(1599, 1199));
  EXPECT_EQ(b[0], buttonFace());  // the rebuilt bitmap lost its content
  DllReleaseLogger();
}

TEST_F(ScreenBitmaps, SlotsAreCountedAndDestroyed) {
  Tile t = makeTile(0, 0, 2, 2, xyColour);
  ASSERT_EQ(render(t, 40, 30, 0), S_OK);
  ASSERT_EQ(render(t, 40, 30, 66), S_OK);
  EXPECT_EQ(count(), 2);
  // Slots run from 0 to 66. Destroying an empty one succeeds and changes nothing, while 67 lies
  // outside the range and gives S_FALSE.
  EXPECT_EQ(stage->DestroyDIB(5), S_OK);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(stage->DestroyDIB(67), S_FALSE);
  EXPECT_EQ(stage->DestroyDIB(66), S_OK);
  EXPECT_EQ(count(), 1);
  // Here -1 stands for every slot at once; render() refuses the same number.
  EXPECT_EQ(stage->DestroyDIB(-1), S_OK);
  EXPECT_EQ(count(), 0);
}

TEST_F(ScreenBitmaps, NumbersWithoutABitmapAndEmptyCopiesAreRefused) {
  Tile t = makeTile(0, 0, 2, 2, xyColour);
  for (int dib : {-1, 67, 1000}) {
    EXPECT_EQ(render(t, 40, 30, dib), E_FAIL) << dib;
    EXPECT_EQ(lastError(stage.Get()), 7);
  }
  EXPECT_EQ(count(), 0);
  std::vector<std::uint32_t> b(16);
  EXPECT_EQ(stage->CopyBitmapToBuffer(b.data(), 4, 4, 0), E_FAIL);  // slot 0 is empty
  EXPECT_EQ(lastError(stage.Get()), 7);
  EXPECT_EQ(stage->CopyBitmapToBuffer(b.data(), 4, 4, 67), E_FAIL);
  ASSERT_EQ(render(t, 40, 30, 0), S_OK);
  EXPECT_EQ(stage->CopyBitmapToBuffer(b.data(), 0, 4, 0), E_INVALIDARG);
  EXPECT_EQ(stage->CopyBitmapToBuffer(b.data(), 4, 0, 0), E_INVALIDARG);
  // A missing target gives E_FAIL, whereas a size of zero gives E_INVALIDARG.
  EXPECT_EQ(stage->CopyBitmapToBuffer(nullptr, 4, 4, 0), E_FAIL);
  EXPECT_EQ(stage->CopyBitmapTo(nullptr, 0), E_FAIL);
  // A tile larger than its own buffer is not read.
  Tile wide = makeTile(0, 0, 2, 2, xyColour);
  // The buffer was made for 2 x 2 pixels; claiming a width of 3 would make a row copy run past its
  // end, so the render has to fail.
  wide.w = 3;
  EXPECT_EQ(render(wide, 40, 30, 0), E_FAIL);
}

TEST_F(ScreenBitmaps, ATileIsCopiedClippedToTheView) {
  struct Case {
    int posx, posy, w, h;
  };
  // Snapped tiles start left of or below the view; others reach past its right or top edge.
  for (const Case c : {Case{-3, -2, 10, 6}, Case{5, 3, 10, 6}, Case{-20, 0, 5, 5}, Case{0, 0, 8, 5}}) {
    // Starting without bitmaps gives a freshly cleared one, so pixels outside the tile cannot show
    // what the previous case drew.
    ASSERT_EQ(stage->DestroyDIB(-1), S_OK);
    Tile t = makeTile(c.posx, c.posy, c.w, c.h, xyColour);
    ASSERT_EQ(render(t, 8, 5), S_OK);
    const auto b = dump(8, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 8; ++x) {
        // The tile at (-3, -2) of 10 x 6 pixels covers columns 0 to 6 and rows 0 to 3 of the view;
        // column 7 and row 4 stay button grey. The one at (-20, 0) misses the view altogether.
        const bool inTile = x >= c.posx && x < c.posx + c.w && y >= c.posy && y < c.posy + c.h;
        EXPECT_EQ(b[static_cast<std::size_t>(y) * 8 + x], inTile ? xyColour(x, y) : buttonFace())
            << c.posx << "," << c.posy << " at " << x << "," << y;
      }
  }
}

TEST_F(ScreenBitmaps, APreviewClearsFromTheTileToTheTopRightCorner) {
  // The view is filled in normal use first, so that pixels the preview leaves alone can be told
  // from those it clears.
  Tile full = makeTile(0, 0, 8, 5, xyColour);
  ASSERT_EQ(render(full, 8, 5), S_OK);
  ASSERT_EQ(stage->SetUse(RenderUse_Preview), S_OK);
  Tile t = makeTile(3, 2, 2, 2, [](int, int) { return 0x00ABCDEFu; });
  ASSERT_EQ(render(t, 8, 5), S_OK);
  const auto b = dump(8, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) {
      // The tile covers columns 3 and 4 in rows 2 and 3. The rest of columns 3 to 7 from row 2 up
      // is cleared, and what lies left of or below the tile keeps its old colour. Rows count from
      // the bottom.
      const std::uint32_t want = x >= 3 && x < 5 && y >= 2 && y < 4 ? 0x00ABCDEFu
                                 : x >= 3 && y >= 2                 ? buttonFace()
                                                                    : xyColour(x, y);
      EXPECT_EQ(b[static_cast<std::size_t>(y) * 8 + x], want) << x << "," << y;
    }
}

TEST_F(ScreenBitmaps, FlashBitmapShowsTheMarks) {
  ASSERT_EQ(stage->SetFlashDisplayMode(1), S_OK);
  // The two top bits are the marks. Bit 31 turns the pixel red, also when bit 30 is set with it;
  // bit 30 alone gives 0x00FFFF; a pixel with neither keeps its colour.
  const std::uint32_t in[4] = {0x80123456u, 0x40123456u, 0xC0123456u, 0x00123456u};
  Tile t = makeTile(0, 0, 4, 1, [&](int x, int) { return in[x]; });
  ASSERT_EQ(render(t, 4, 1, 0), S_OK);
  // One render into slot 0 filled two slots: its own and the flash bitmap in slot 66.
  EXPECT_EQ(count(), 2);
  const auto flash = dump(4, 1, 66);
  EXPECT_EQ(flash, (std::vector<std::uint32_t>{0x00FF0000u, 0x0000FFFFu, 0x00FF0000u, 0x00123456u}));
  // Slot 0 keeps the marks in its top byte; they are turned into colours in the flash bitmap
  // alone.
  EXPECT_EQ(dump(4, 1, 0), std::vector<std::uint32_t>(in, in + 4));
  // Other slots are not mirrored.
  ASSERT_EQ(stage->DestroyDIB(-1), S_OK);
  ASSERT_EQ(render(t, 4, 1, 2), S_OK);
  EXPECT_EQ(count(), 1);
}

TEST_F(ScreenBitmaps, ScaledCopyKeepsTheAspect) {
  Tile t = makeTile(0, 0, 1280, 1024, xyColour);
  ASSERT_EQ(render(t, 1280, 1024), S_OK);
  std::vector<std::uint32_t> b(128u * 128u);
  // The width needs a reduction by 10, the height by 8. The larger one serves both directions, so
  // the copy is 128 pixels wide and ends within row 102.
  ASSERT_EQ(stage->CopyBitmapToBuffer(b.data(), 128, 128, 0), S_OK);
  // Target pixel (7, 5) is source pixel (70, 50) unchanged: the copy picks single pixels and does
  // not average them.
  EXPECT_EQ(b[5u * 128 + 7], xyColour(70, 50));
  EXPECT_EQ(b[102u * 128 + 127], xyColour(1270, 1020));
  for (int i = 103; i < 128; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i) * 128], buttonFace()) << i;

  QImage upright(64, 64, QImage::Format_RGB32);
  ASSERT_EQ(stage->CopyBitmapTo(&upright, 0), S_OK);
  // The reduction is 1280 / 64 = 20, so column 3 comes from source column 60. The image's last
  // line holds bitmap row 0, since images run from the top and bitmaps from the bottom.
  EXPECT_EQ(upright.pixel(3, 63) & 0xFFFFFFu, xyColour(60, 0));  // the bottom line comes last
  // The top line would be source row 63 * 20 = 1260, beyond the 1024 rows drawn, so it shows the
  // background.
  EXPECT_EQ(upright.pixel(0, 0) & 0xFFFFFFu, buttonFace());
}

TEST_F(ScreenBitmaps, TransformTurnsWindowRowsIntoBitmapRows) {
  int x = 17, y = 0, xr = -1, yr = -1;
  ASSERT_EQ(stage->Transform(&x, &y, 0, 0, 800, 600, 0, 0, 0, 1, 1, 0), S_OK);
  // Window rows count from the top: row 0 of a view 600 high is bitmap row 600 - 1 - 0 = 599, and
  // x stays as it is.
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(17, 599));
  y = 10;
  ASSERT_EQ(stage->TransformEx(&x, &y, &xr, &yr, 0, 0, 800, 600, 0, 0, 0, 1, 1), S_OK);
  // Row 10 becomes 600 - 1 - 10 = 589, while the second pair returns the window position as it
  // came in, 17 and 10.
  EXPECT_EQ(std::make_tuple(x, y, xr, yr), std::make_tuple(17, 589, 17, 10));
  _ERenderType type{};
  ASSERT_EQ(stage->GetType(&type), S_OK);
  EXPECT_EQ(type, RenderType_GDI);
}

// Greying outside the first repeat: the design of the fixture is 7 x 5 pixels; at zoom 10
// the first repeat covers view pixels 0 to 70 and 0 to 50 from view start (0, 0).
class ScreenGreying : public ScreenStageTest, public ::testing::WithParamInterface<_EDropKind> {};

TEST_P(ScreenGreying, OnlyWhatLiesOutsideTheFirstRepeatIsGreyed) {
  // The drop is 0, so both drop kinds describe the same straight repeat and have to give the same
  // greying.
  auto d = makeComObject<RenderDesign>(7, 5, 0, GetParam());
  ASSERT_EQ(stage->SetPattern(d.Get(), -1, 0, nullptr), S_OK);
  ASSERT_EQ(stage->ShowOnlyOneRepeatActive(1), S_OK);
  // On a black tile greying shows as a value other than 0, which leaves the test independent of
  // the exact grey.
  const auto black = [](int, int) { return 0u; };
  struct Case {
    int posx, posy, w, h;
    bool greyLeft, greyRight;  // the tile's first and last column greyed
  };
  // The first tile ends at column 29, inside the repeat, and the second starts at 100, outside it.
  // The third runs from 60 to 79 across the edge at 70, so its first column stays black and its
  // last is greyed.
  for (const Case c :
       {Case{10, 10, 20, 20, false, false}, Case{100, 10, 20, 20, true, true}, Case{60, 10, 20, 20, false, true}}) {
    Tile t = makeTile(c.posx, c.posy, c.w, c.h, black);
    ASSERT_EQ(render(t, 200, 100, 0, 10.0), S_OK);
    const auto b = dump(200, 100);
    const auto at = [&](int x, int y) { return b[static_cast<std::size_t>(y) * 200 + x]; };
    // The row looked at is 15, well within the repeat's 50 rows, so the horizontal edge alone
    // decides the outcome.
    EXPECT_EQ(at(c.posx, c.posy + 5) != 0, c.greyLeft) << c.posx;
    EXPECT_EQ(at(c.posx + c.w - 1, c.posy + 5) != 0, c.greyRight) << c.posx;
  }
  d->end();
}

INSTANTIATE_TEST_SUITE_P(DropKinds, ScreenGreying, ::testing::Values(DropKind_Side, DropKind_None));

}  // namespace
