// The pull-down button: zones, looks, the grey copy, and the mouse and Space key.
#include <gtest/gtest.h>
#include <QTest>

#include "testsupport/qstring_print.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/pulldown_button/pulldown_ctrl.h"

namespace veyra::controls::knapwell {
namespace pulldown_test {
namespace {

// A shown window with one button in it, which notes the button's events in the order they fire.
// The button is a child of host, so Qt deletes it with the host and no delete is needed.
struct ButtonHost {
  QWidget host;
  CPulldownBtnCtrl* button = new CPulldownBtnCtrl(&host);
  QStringList events;
  ButtonHost() {
    host.resize(120, 60);
    button->setGeometry(10, 10, 80, 40);
    button->pressed().connect([this] { events << "pressed"; });
    button->unpressed().connect([this] { events << "unpressed"; });
    button->pulldown().connect([this] { events << "pulldown"; });
    button->clicked().connect([this] { events << "clicked"; });
    button->mouseEnter().connect([this] { events << "enter"; });
    button->mouseLeave().connect([this] { events << "leave"; });
    host.show();
    // The looks and the Space key depend on the focus, which a widget receives only in an active
    // window.
    host.activateWindow();
    (void)QTest::qWaitForWindowActive(&host);
  }
  QImage look() { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Hands over the events so far and leaves the list empty, so each check sees just what came
  // after the last one.
  QStringList take() { return std::exchange(events, {}); }
};

TEST(Pulldown, ColumnsLeftAndRMinus26BelongToNeitherZone) {
  struct Case {
    int x;
    Zone zone;
  } cases[] = {{0, Zone::None},      {1, Zone::Main},      {53, Zone::Main}, {54, Zone::None},
               {55, Zone::DropDown}, {79, Zone::DropDown}, {80, Zone::None}};
  for (const Case& c : cases) EXPECT_EQ(zoneAt(c.x, 80), c.zone) << c.x;
  ButtonHost b;
  // Column 54 is 80 - 26, the gap between the parts: the press sets no flag, so the release stops
  // early as well.
  QTest::mouseClick(b.button, Qt::LeftButton, {}, QPoint(54, 20));
  EXPECT_TRUE(b.take().isEmpty());
  EXPECT_FALSE(b.button->mainPressed());
}

TEST(Pulldown, ClicksInEachZoneAndTheDoubleClickSequence) {
  ButtonHost b;
  // x = 20 lies in the main zone and x = 70 in the drop-down zone of the 80 wide button.
  QTest::mouseClick(b.button, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseClick(b.button, Qt::LeftButton, {}, QPoint(70, 20));
  EXPECT_EQ(b.take(), (QStringList{"pressed", "clicked", "pulldown", "unpressed"}));
  // The system's double click: press, release, double click, release.
  QTest::mouseClick(b.button, Qt::LeftButton, {}, QPoint(20, 20));
  // The double click fires clicked alone. It also sets the pressed flag, which lets the release
  // after it fire the last clicked.
  QTest::mouseDClick(b.button, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseRelease(b.button, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(b.take(), (QStringList{"pressed", "clicked", "clicked", "clicked"}));
}

TEST(Pulldown, SpaceOpensAndClosesWithoutTheMouse) {
  ButtonHost b;
  b.button->setFocus();
  QTest::keyPress(b.button, Qt::Key_Space);
  EXPECT_TRUE(b.button->dropDownPressed());
  QTest::keyRelease(b.button, Qt::Key_Space);
  EXPECT_EQ(b.take(), (QStringList{"pulldown", "unpressed"}));
}

TEST(Pulldown, FlyByDrawsNoEdgesUntilHot) {
  ButtonHost b;
  // Showing the window may have given the button the focus, which would make it hot and draw the
  // edges.
  b.button->clearFocus();
  const QRgb face = qcolor(GetSysColor(COLOR_BTNFACE)).rgb();
  EXPECT_EQ(b.look().pixel(0, 0), face);
  b.button->put_FlyBy(0);
  EXPECT_NE(b.look().pixel(0, 0), face);  // the raised edge's light side
  // The arrow: black, moved by two when the drop-down part is pressed.
  const QImage cold = b.look();
  // The arrow starts at x = 80 - 4 - 11 = 65 and y = 18. Four columns further, (69, 18) is the
  // middle of its top row, which is black.
  EXPECT_EQ(QColor(cold.pixel(80 - 4 - 11 + 4, 20 - 2)), QColor(Qt::black));
}

TEST(Pulldown, TheGreyCopyTakesTheRedAndTurns198IntoTheFace) {
  QImage img(2, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(198, 0, 0));
  img.setPixel(1, 0, qRgb(50, 200, 10));
  const QImage grey = greyCopy(img);
  EXPECT_EQ(grey.pixel(0, 0), qcolor(GetSysColor(COLOR_BTNFACE)).rgb());
  EXPECT_EQ(grey.pixel(1, 0), qRgb(50, 50, 50));
  // Drawn: grey while cold, in colour while hot.
  ButtonHost b;
  QPixmap red(10, 10);
  red.fill(QColor(198, 0, 0));
  b.button->InsertBitmap(red);
  b.button->clearFocus();
  // This is (30, 20), the centre of the main part. The 10 by 10 picture covers 25 to 34 across and
  // 15 to 24 down, so the point lies inside it.
  const QPoint middle((80 - 20) / 2, 40 / 2);
  // The red of 198 turns into the button face, so the cold picture cannot be told from its ground.
  EXPECT_EQ(b.look().pixel(middle), qcolor(GetSysColor(COLOR_BTNFACE)).rgb());
  // The focus alone makes the button hot, without any mouse event.
  b.button->setFocus();
  EXPECT_EQ(QColor(b.look().pixel(middle)), QColor(198, 0, 0));
  // A null pixmap takes the picture away, and the ground shows again although the button is still
  // hot.
  b.button->InsertBitmap(QPixmap());
  EXPECT_EQ(b.look().pixel(middle), qcolor(GetSysColor(COLOR_BTNFACE)).rgb());
}

TEST(Pulldown, TheCaptionReadsBackAsIndependentCopiesAndTheSetUpComesBack) {
  ButtonHost b;
  // Starting from "x" proves that get_Caption overwrote the string and did not just leave it
  // alone.
  QString none = QStringLiteral("x");
  b.button->get_Caption(&none);
  EXPECT_TRUE(none.isNull());
  b.button->put_Caption(QStringLiteral("Open"));
  QString one, two;
  b.button->get_Caption(&one);
  b.button->get_Caption(&two);
  // Changing one copy must reach neither the other copy nor the button.
  one[0] = QLatin1Char('X');
  EXPECT_EQ(two, QStringLiteral("Open"));
  b.button->put_FlyBy(0);
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  ASSERT_EQ(b.button->saveProperties(out), S_OK);
  // The second button starts with FlyBy at 1, so reading 0 below shows that the value came from
  // the stream.
  ButtonHost c;
  QDataStream in(bytes);
  ASSERT_EQ(c.button->loadProperties(in), S_OK);
  long flyBy = 1;
  c.button->get_FlyBy(&flyBy);
  c.button->get_Caption(&one);
  EXPECT_EQ(flyBy, 0);
  EXPECT_EQ(one, QStringLiteral("Open"));
}

}  // namespace
}  // namespace pulldown_test
}  // namespace veyra::controls::knapwell
