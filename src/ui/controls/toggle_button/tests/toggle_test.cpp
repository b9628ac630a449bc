// The toggle button: what it paints in each state, and what the mouse does to it.
#include <gtest/gtest.h>
#include <QTest>

#include "testsupport/qstring_print.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::controls::flipmore {
namespace toggle_test {
namespace {

QPixmap plain(QColor c) {
  QPixmap p(8, 8);
  p.fill(c);
  return p;
}

// The handlers capture this, so a ToggleHost must stay where it was built. host is declared first
// because the toggle takes it as parent, and it deletes the toggle.
struct ToggleHost {
  QWidget host;
  CFlipmoreCtrl* toggle = new CFlipmoreCtrl(&host);
  QStringList events;
  ToggleHost() {
    host.resize(60, 60);
    toggle->setGeometry(10, 10, 40, 30);
    toggle->stateChanged().connect([this](long s) { events << QStringLiteral("state %1").arg(s); });
    toggle->mouseButtonDown().connect([this](short b) { events << QStringLiteral("down %1").arg(b); });
    toggle->SetStateBitmaps(plain(Qt::red), plain(Qt::blue));
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  // grab() paints the toggle alone, so pixel positions count from its own corner and not the
  // host's.
  QImage look() { return toggle->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Empties the record while returning it, so the next check sees only what happened since.
  QStringList take() { return std::exchange(events, {}); }
};

TEST(Toggle, EachStateShowsItsPictureAndADisabledOneItsOwnOrNone) {
  ToggleHost t;
  const QPoint middle(20, 15);
  EXPECT_EQ(QColor(t.look().pixel(middle)), QColor(Qt::blue));
  t.toggle->put_State(5);  // any non-zero state is on
  EXPECT_EQ(QColor(t.look().pixel(middle)), QColor(Qt::red));
  // The state is still 5 here: disabling hides the on picture, and no disabled picture has been
  // set yet to replace it.
  t.toggle->put_Enable(0);
  EXPECT_EQ(QColor(t.look().pixel(middle)), QColor(Qt::white));  // the face only
  t.toggle->SetDisabledBitmap(plain(Qt::green));
  EXPECT_EQ(QColor(t.look().pixel(middle)), QColor(Qt::green));
  t.toggle->SetFaceColor(0x00FF00);
  t.toggle->SetStateBitmaps({}, {});
  EXPECT_EQ(QColor(t.look().pixel(middle)), QColor(0, 0xFF, 0));
}

TEST(Toggle, TheCornerTriangleTakesTheProcessColourAndNoneOutsideTheFour) {
  ToggleHost t;
  struct Case {
    int status;
    QColor colour;
  } cases[] = {{1, QColor(0, 255, 255)}, {2, QColor(255, 0, 255)}, {3, QColor(255, 255, 0)}, {4, QColor(0, 0, 0)},
               {0, QColor(Qt::blue)},    {5, QColor(Qt::blue)},    {-1, QColor(Qt::blue)}};
  // One toggle serves all the cases, so the later ones also prove that a triangle goes away:
  // status 0 follows the black of 4 and must show the blue picture again.
  for (const Case& c : cases) {
    t.toggle->SetCMYKStatus(c.status);
    const QImage img = t.look();
    EXPECT_EQ(QColor(img.pixel(3, 26)), c.colour) << c.status;            // inside the corner, above the edge
    EXPECT_EQ(QColor(img.pixel(12, 20)), QColor(Qt::blue)) << c.status;   // beside the hypotenuse
    EXPECT_EQ(QColor(img.pixel(39, 29)), QColor(Qt::white)) << c.status;  // the sunken edge's light side
  }
}

TEST(Toggle, PressFlipsReleaseTellsAndLockedOrDisabledStaysSilent) {
  ToggleHost t;
  QTest::mousePress(t.toggle, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(t.toggle, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(t.toggle, Qt::LeftButton, {}, QPoint(5, 5));
  // The press tells its button and the release the new state; two clicks go from 0 to 1 and back.
  EXPECT_EQ(t.take(), (QStringList{"down 1", "state 1", "down 1", "state 0"}));
  t.toggle->LockControl(1);
  QTest::mouseClick(t.toggle, Qt::LeftButton, {}, QPoint(5, 5));
  // The lock stops the mouse but not the setter. The setter tells no event either, which the empty
  // record at the end checks together with both clicks.
  t.toggle->put_State(1);  // still settable
  long s = 0;
  t.toggle->get_State(&s);
  EXPECT_EQ(s, 1);
  t.toggle->LockControl(0);
  t.toggle->put_Enable(0);
  QTest::mouseClick(t.toggle, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(t.take().isEmpty());
}

TEST(Toggle, AMoveWithTheButtonHeldAfterTheFirstTellsADrag) {
  ToggleHost t;
  auto move = [&](QPoint p, Qt::MouseButtons b) {
    // Built by hand to carry a held button without a press, which would add a "down 1" of its own.
    QMouseEvent e(QEvent::MouseMove, p, t.toggle->mapToGlobal(p), Qt::NoButton, b, Qt::NoModifier);
    QCoreApplication::sendEvent(t.toggle, &e);
  };
  move({5, 5}, Qt::LeftButton);  // the first only starts the hover
  move({5, 5}, Qt::LeftButton);  // the same place: nothing
  move({6, 5}, Qt::LeftButton);
  move({7, 5}, Qt::LeftButton);
  move({8, 5}, Qt::NoButton);
  EXPECT_EQ(t.take(), (QStringList{"down 2", "down 2"}));
  EXPECT_TRUE(t.toggle->hovering());
  EXPECT_EQ(t.toggle->cursor().shape(), Qt::PointingHandCursor);
  // The toggle covers 10 to 49 across and 10 to 39 down in the host, so (55, 55) is outside it.
  // The wait gives the control time to end the hover.
  QCursor::setPos(t.host.mapToGlobal(QPoint(55, 55)));
  QTest::qWait(250);
  EXPECT_FALSE(t.toggle->hovering());
}

}  // namespace
}  // namespace toggle_test
}  // namespace veyra::controls::flipmore
