// The bitmap element: its layout, the picture or the shrinking text, the name's colour, the
// refusals of bad pictures and the mouse's events.
#include <gtest/gtest.h>
#include <QTest>

#include "testsupport/fake_font_manager.h"
#include "testsupport/qstring_print.h"
#include "ui/controls/bitmap_tile/bitmap_tile.h"

namespace veyra::controls::pixtonne {
namespace bitmap_tile_test {
namespace {

// The fonts are declared first, so they are published before the tile can draw and go away after
// the host has destroyed its child. The host is 20 pixels larger each way, which leaves a 10-pixel
// rim where the cursor is outside the tile.
struct TileHost {
  veyra::test::PublishedFonts fonts;
  QWidget host;
  CBitmapCtl* tile = new CBitmapCtl(&host);
  QStringList events;
  explicit TileHost(QSize size = {140, 100}) {
    host.resize(size + QSize(20, 20));
    tile->setGeometry(QRect(QPoint(10, 10), size));
    tile->put_BitmapNr(7);
    tile->focusChanged().connect([this](long on, long nr) { events << QStringLiteral("focus %1 %2").arg(on).arg(nr); });
    tile->lButtonClicked().connect([this](long nr) { events << QStringLiteral("clicked %1").arg(nr); });
    tile->lButtonUp().connect([this](long nr) { events << QStringLiteral("up %1").arg(nr); });
    tile->lButtonDoubleClicked().connect([this](long nr) { events << QStringLiteral("double %1").arg(nr); });
    tile->rButtonClicked().connect([this](long nr) { events << QStringLiteral("right %1").arg(nr); });
    tile->mouseMove().connect([this](long nr) { events << QStringLiteral("move %1").arg(nr); });
    tile->mouseLeave().connect([this](long nr) { events << QStringLiteral("leave %1").arg(nr); });
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  // grab() paints the tile at once, so the pixels and lastTextHeight() are up to date without
  // waiting for a scheduled repaint.
  QImage look() { return tile->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QStringList take() { return std::exchange(events, {}); }
  void move(QPoint p, Qt::MouseButtons b) {
    // Sent directly, with no event loop in between, so the leave timer can't fire between two
    // moves; the real cursor stays where it was.
    QMouseEvent e(QEvent::MouseMove, p, tile->mapToGlobal(p), Qt::NoButton, b, Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &e);
  }
};

// size × size pixels of one colour, blue, green, red, unused, with a red bottom row.
std::vector<unsigned char> pixels(int size, QRgb colour) {
  std::vector<unsigned char> b(std::size_t(size) * size * 4);
  for (int i = 0; i < size * size; ++i) {
    const QRgb c = i < size ? qRgb(255, 0, 0) : colour;
    // The fourth byte stays 0, so the tile itself has to make the pixels opaque.
    b[i * 4] = qBlue(c);
    b[i * 4 + 1] = qGreen(c);
    b[i * 4 + 2] = qRed(c);
  }
  return b;
}

TEST(BitmapTile, ThePictureAreaFollowsTheHeight) {
  // The width of 300 has no part in the picture area: its right edge is 100 − 3 = 97. Only the
  // name line uses it, ending at 300 − 5 = 295.
  const TileLayout l = tileLayout(300, 100);
  EXPECT_EQ(l.picture, (Rect{3, 3, 97, 77}));
  EXPECT_EQ(l.picture.width(), 94);
  EXPECT_EQ(l.picture.height(), 74);
  EXPECT_EQ(l.name, (Rect{5, 80, 295, 100}));
}

TEST(BitmapTile, TheOverviewIsStretchedBottomRowFirstIntoThePictureArea) {
  TileHost t;
  const auto bits = pixels(4, qRgb(0, 0, 255));
  ASSERT_EQ(t.tile->SetBitmapOverview(bits.data(), 4), S_OK);
  const QImage img = t.look();
  // Four rows stretched over 74 pixels take 18.5 each, so the red one covers about y = 58 to 77: y
  // = 10 is blue and y = 75 red. The area ends at x = 97.
  EXPECT_EQ(QColor(img.pixel(50, 10)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(img.pixel(50, 75)), QColor(255, 0, 0));                    // the first row given is the bottom
  EXPECT_EQ(QColor(img.pixel(120, 40)), qcolor(GetSysColor(COLOR_BTNFACE)));  // beside the area
}

TEST(BitmapTile, BadPicturesAreRefusedAndThePictureKept) {
  TileHost t;
  const auto bits = pixels(4, qRgb(0, 0, 255));
  t.tile->SetBitmapOverview(bits.data(), 4);
  EXPECT_EQ(t.tile->SetBitmapOverview(nullptr, 4), E_INVALIDARG);
  EXPECT_EQ(t.tile->SetBitmapOverview(bits.data(), 0), E_INVALIDARG);
  // One above the largest size. The size is tested before any pixel is read, so the small buffer
  // does no harm here.
  EXPECT_EQ(t.tile->SetBitmapOverview(bits.data(), 4097), E_INVALIDARG);
  EXPECT_EQ(t.tile->SetBitmapText(QStringLiteral("x"), 0, -1), E_INVALIDARG);
  EXPECT_EQ(t.tile->overview().width(), 4);
  EXPECT_EQ(QColor(t.tile->overview().pixel(0, 0)), QColor(0, 0, 255));
}

TEST(BitmapTile, AWideTextShrinksByThirdsUntilItFitsAndEmptyTextBringsThePictureBack) {
  TileHost t;
  const auto bits = pixels(4, qRgb(0, 0, 255));
  t.tile->SetBitmapOverview(bits.data(), 4);
  t.tile->SetBitmapText(QStringLiteral("A"), 0x0000FF, 4);
  t.look();
  // One letter fits at the base height, so the first try stands. A wide text goes on through 12,
  // 8, 5, 4 and so on until it is at most 94 − 10 = 84 pixels wide or the height is 1.
  EXPECT_EQ(t.tile->lastTextHeight(), 12);
  t.tile->SetBitmapText(QStringLiteral("A rather long picture text"), 0x0000FF, 4);
  const QImage withText = t.look();
  EXPECT_LT(t.tile->lastTextHeight(), 12);
  EXPECT_EQ(QColor(withText.pixel(50, 10)), qcolor(GetSysColor(COLOR_BTNFACE)));  // no picture
  const auto again = pixels(4, qRgb(0, 255, 0));
  t.tile->SetBitmapOverview(again.data(), 4);  // the text still wins
  EXPECT_EQ(QColor(t.look().pixel(50, 10)), qcolor(GetSysColor(COLOR_BTNFACE)));
  // The size is still 4, so the green picture set behind the text is kept; another size would have
  // put a black one in its place.
  t.tile->SetBitmapText(QString(), 0, 4);
  EXPECT_EQ(QColor(t.look().pixel(50, 10)), QColor(0, 255, 0));
}

TEST(BitmapTile, AClickFocusesOnlyWithFocusEnabledAndALockedTileIsSilent) {
  TileHost t;
  t.tile->put_EnableFocus(0);
  QTest::mouseClick(t.tile, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(t.take(), (QStringList{"clicked 7", "up 7"}));
  t.tile->put_EnableFocus(1);
  QTest::mouseClick(t.tile, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseClick(t.tile, Qt::LeftButton, {}, QPoint(20, 20));
  // The second click tells the focus again although the tile already has it, and the click always
  // comes before the focus.
  EXPECT_EQ(t.take(), (QStringList{"clicked 7", "focus 1 7", "up 7", "clicked 7", "focus 1 7", "up 7"}));
  // The frame is black with the focus, the ground's colour without.
  EXPECT_EQ(QColor(t.look().pixel(2, 40)), QColor(Qt::black));
  // Setting the focus from the host repaints the frame but fires no event, so the list is still
  // empty after the locked clicks.
  t.tile->put_Focus(0);
  EXPECT_EQ(QColor(t.look().pixel(2, 40)), qcolor(GetSysColor(COLOR_BTNFACE)));
  t.tile->LockControl(1);
  QTest::mouseClick(t.tile, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseClick(t.tile, Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_TRUE(t.take().isEmpty());
  // Starts at 1, so the 0 below shows that get_Focus wrote it and that the locked click did not
  // bring the focus back.
  long focus = 1;
  t.tile->get_Focus(&focus);
  EXPECT_EQ(focus, 0);
}

TEST(BitmapTile, MovesWithTheButtonDownTellAndLeavingASelectedTileTellsItToo) {
  TileHost t;
  t.move({20, 20}, Qt::NoButton);  // the first move only starts the tracking
  t.move({21, 20}, Qt::NoButton);
  EXPECT_TRUE(t.take().isEmpty());
  QTest::mousePress(t.tile, Qt::LeftButton, {}, QPoint(21, 20));
  // The press does not change the remembered place, which is still (21, 20) from the second move.
  t.move({21, 20}, Qt::LeftButton);  // the same place: nothing
  t.move({25, 22}, Qt::LeftButton);
  t.move({30, 22}, Qt::LeftButton);
  EXPECT_EQ(t.take(), (QStringList{"clicked 7", "focus 1 7", "move 7", "move 7"}));
  // pollLeave asks for the real cursor position, which the sent moves don't change. (1, 1) lies on
  // the host's rim, outside the tile that starts at (10, 10).
  QCursor::setPos(t.host.mapToGlobal(QPoint(1, 1)));
  // Long enough for two rounds of the 100 ms timer; the event still comes once, because the first
  // round that finds the cursor outside stops it.
  QTest::qWait(250);
  EXPECT_EQ(t.take(), QStringList{"leave 7"});
}

TEST(BitmapTile, TheNameIsWhiteOnADarkGroundAndBlackOnALightOne) {
  TileHost t;
  t.tile->put_BitmapName(QStringLiteral("Name"));
  const QImage img = t.look();
  bool black = false;
  // Scans the start of the name line. The tile has no focus, so its frame is drawn in the ground's
  // colour and adds no black. The weights 30, 59 and 11 sum to 100, so a grey ground counts as
  // light above 128.
  for (int y = 80; y < 100; ++y)
    for (int x = 5; x < 60; ++x) black = black || QColor(img.pixel(x, y)) == QColor(Qt::black);
  EXPECT_TRUE(black);  // the classic button face is light
}

}  // namespace
}  // namespace bitmap_tile_test
}  // namespace veyra::controls::pixtonne
