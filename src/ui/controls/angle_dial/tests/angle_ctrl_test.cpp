// The angle dial offscreen: where its points lie, presses and drags through Qt Test with every
// event written down, the range, focus losses, and its look: dash marks found by their grey
// pixels, pointer and hub against a reviewed picture. VEYRA_WRITE_REFERENCES=1 writes the
// pictures anew for review.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QTest>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>

#include "framework/interfaces/angle_ctrl.h"
#include "testsupport/qstring_print.h"
#include "testsupport/watchdog.h"
#include "ui/controls/angle_dial/angle_ctrl.h"
#include "ui/controls/angle_dial/dial_geometry.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::angle_dial {
namespace angle_ctrl_test {
namespace {

// The points cover the centre, the four axes and the four diagonals, so every branch of the
// quadrant choice is taken. The last one, a single pixel off the downward axis, shows that small
// angles are not rounded.
TEST(DialGeometry, ScreenAnglesOfPointsAroundTheCentre) {
  const struct {
    int x, y;
    double screen;
  } cases[] = {{20, 20, 90}, {20, 40, 0},   {40, 20, 90},  {20, 0, 180},  {0, 20, 270},
               {30, 30, 45}, {30, 10, 135}, {10, 10, 225}, {10, 30, 315}, {21, 40, std::atan(0.05) * 180 / M_PI}};
  for (const auto& c : cases) EXPECT_NEAR(screenAngleFromPoint(c.x, c.y), c.screen, 1e-12) << c.x << "," << c.y;
  // At radius 1000, cutting both offsets to whole pixels turns the direction by less than 0.082
  // degrees, which the tolerance of 0.1 lets through. At the dial's own radius of 20 the error
  // would be far larger.
  for (int screen = 0; screen < 360; screen += 15) {
    const double a = screenAngleFromPoint(pointAt(screen, 1000).x(), pointAt(screen, 1000).y());
    EXPECT_NEAR(a, screen, 0.1) << "a point far out in the direction lies in it";
  }
  EXPECT_EQ(pointAt(std::nan(""), 20), QPoint(20, 20));
}

// With the range 30 to 60, 100 is 40 past the maximum and 350 is 40 short of the minimum, so they
// go to different ends. 225 lies 165 from both and shows that a tie goes to the maximum.
TEST(DialGeometry, ADragOutsideTheRangeGoesToTheNearerEnd) {
  const struct {
    double dial, snapped;
  } cases[] = {{100, 60}, {350, 30}, {10, 30}, {45, 45}, {30, 30}, {60, 60}, {225, 60}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(snapToRange(c.dial + 90, 30, 60) - 90, c.snapped) << c.dial;
  EXPECT_DOUBLE_EQ(snapToRange(300, 0, 360), 300) << "the default range takes every angle";
  EXPECT_DOUBLE_EQ(dialAngleOfPointer(90), 0) << "pointing right is 0, never 360";
  EXPECT_DOUBLE_EQ(dialAngleOfPointer(0), 270);
  EXPECT_DOUBLE_EQ(dialAngleOfPointer(180), 90);
}

// A dial made through the control registry inside a host widget, which owns it as its parent. Its
// three events are written down as text in the order they arrive, so a test can compare whole
// sequences.
struct Dial {
  QWidget host;
  CAngleCtrl* dial = nullptr;
  QStringList events;
  explicit Dial(bool shown = true) {
    IAngleCtrl* d = nullptr;
    // EXPECT, since gtest's ASSERT returns from the function and cannot be used in a constructor.
    EXPECT_EQ(createControl(CLSID_AngleCtrl, &host, iid_of<IAngleCtrl>(), reinterpret_cast<void**>(&d)), S_OK);
    dial = static_cast<CAngleCtrl*>(d);
    dial->move(5, 5);
    host.resize(51, 51);
    dial->angleChange().connect([this](double a) { events << QStringLiteral("change %1").arg(a); });
    dial->angleChanged().connect([this](double a) { events << QStringLiteral("changed %1").arg(a); });
    dial->focusLost().connect([this](double a) { events << QStringLiteral("focus lost %1").arg(a); });
    dial->SetCtrlAngle(0);
    // Tests that call methods, send events directly or grab the picture need no window on the
    // screen.
    if (!shown) return;
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  // Empties the list as it hands it out, so the next comparison sees just what came after this
  // one.
  QStringList take() { return std::exchange(events, {}); }
};

TEST(AngleDial, IsAFixed41By41Widget) {
  Dial d(false);
  d.dial->resize(100, 80);
  EXPECT_EQ(d.dial->size(), QSize(41, 41));
}

TEST(AngleDial, SetCtrlAngleMovesTheTipAndTellsNothing) {
  Dial d(false);
  // The fixture has set dial angle 0, which is screen angle 90, so the tip lies at the right edge.
  EXPECT_EQ(d.dial->pointerEnd(), QPoint(40, 20));
  ASSERT_EQ(d.dial->SetCtrlAngle(-90), S_OK);
  EXPECT_EQ(d.dial->pointerEnd(), QPoint(20, 40));
  EXPECT_EQ(d.dial->SetCtrlAngle(1e300), S_OK) << "a huge angle is only pointed";
  EXPECT_EQ(d.dial->SetCtrlAngle(std::numeric_limits<double>::infinity()), E_INVALIDARG);
  EXPECT_EQ(d.dial->SetCtrlAngle(std::nan("")), E_INVALIDARG);
  // The two refused angles before this have left the pointer as the last accepted one set it.
  EXPECT_DOUBLE_EQ(d.dial->pointerAngle(), 1e300 + 90);
  EXPECT_EQ(d.dial->SetRange(std::nan(""), 10), E_INVALIDARG);
  EXPECT_TRUE(d.events.isEmpty()) << d.events.join("; ").toStdString();
}

TEST(AngleDial, APressPointsTheDialAtThePressAndTheReleaseTellsIt) {
  Dial d;
  // Positions are in the dial's own pixels. The centre counts as pointing right and gives 0;
  // straight up is 90, left 180 and down 270.
  const struct {
    QPoint at;
    const char* angle;
  } cases[] = {{{20, 20}, "0"}, {{20, 5}, "90"}, {{5, 20}, "180"}, {{20, 35}, "270"}};
  for (const auto& c : cases) {
    QTest::mousePress(d.dial, Qt::LeftButton, {}, c.at);
    QTest::mouseRelease(d.dial, Qt::LeftButton, {}, c.at);
    // A press gives one change and its release one changed, without a second change between them.
    EXPECT_EQ(d.take(),
              QStringList({QStringLiteral("change %1").arg(c.angle), QStringLiteral("changed %1").arg(c.angle)}));
  }
  QTest::mousePress(d.dial, Qt::RightButton, {}, {20, 5});
  QTest::mouseRelease(d.dial, Qt::RightButton, {}, {20, 5});
  EXPECT_TRUE(d.take().isEmpty()) << "the right button turns nothing";
}

TEST(AngleDial, ADragReportsEveryStepWithinACircleAndToTheRightZero) {
  Dial d;
  QTest::mousePress(d.dial, Qt::LeftButton, {}, {20, 30});
  // (60, 20) and (-5, -5) lie outside the widget but still count, because the press has grabbed
  // the mouse.
  for (const QPoint p : {QPoint(30, 25), QPoint(35, 20), QPoint(60, 20), QPoint(35, 10), QPoint(-5, -5)})
    QTest::mouseMove(d.dial, p);
  QTest::mouseRelease(d.dial, Qt::LeftButton, {}, {-5, -5});
  // (30, 25) is 10 right and 5 down of the centre, so 270 + atan(2), about 333.4. The two points
  // straight to the right give 0 twice: a step is told even when the angle stays the same.
  const QStringList expected = {
      "change 270", QStringLiteral("change %1").arg(270 + std::atan(2.0) * 180 / M_PI), "change 0",
      "change 0",   QStringLiteral("change %1").arg(90 - std::atan(1.5) * 180 / M_PI),  "change 135",
      "changed 135"};
  EXPECT_EQ(d.take(), expected);
  EXPECT_EQ(d.dial->pointerEnd(), pointAt(135 + 90, 20));
}

TEST(AngleDial, DragsStayInTheRangeAndSetCtrlAngleDoesNot) {
  Dial d;
  ASSERT_EQ(d.dial->SetRange(30, 60), S_OK);
  for (const double to : {100.0, 350.0, 10.0}) {
    const QPoint p = pointAt(to + 90, 15);
    QTest::mousePress(d.dial, Qt::LeftButton, {}, p);
    QTest::mouseRelease(d.dial, Qt::LeftButton, {}, p);
  }
  EXPECT_EQ(d.take(), QStringList({"change 60", "changed 60", "change 30", "changed 30", "change 30", "changed 30"}));
  d.dial->SetCtrlAngle(200);
  EXPECT_EQ(d.dial->pointerEnd(), pointAt(290, 20)) << "the host's angle is not held to the range";
  // This release has no press before it, so no change comes first; the 30 is left over from the
  // third press, and the 200 set by the host does not show up.
  QTest::mouseRelease(d.dial, Qt::LeftButton, {}, {20, 20});
  EXPECT_EQ(d.take(), QStringList({"changed 30"})) << "a release tells the last dragged angle, not the set one";
}

TEST(AngleDial, TheFirstFocusLossIsSwallowed) {
  Dial d(false);
  for (int i = 0; i < 3; ++i) {
    // The event is sent straight to the dial, so the test does not depend on a window system
    // handing out focus.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(d.dial, &out);
  }
  EXPECT_EQ(d.take(), QStringList({"focus lost 0", "focus lost 0"}));
}

// The grey that the dial paints its marks with, 0xC0 in all three channels.
constexpr QRgb kGrey = qRgb(192, 192, 192);

// The grey pixels in groups that touch (8 neighbours).
int greyGroups(const QImage& image) {
  std::set<std::pair<int, int>> seen;
  int groups = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // A grey pixel not seen yet starts a new group, and the loop below then takes in everything
      // connected to it. Corners count as touching because a slanting mark is a staircase of
      // pixels.
      if (image.pixel(x, y) != kGrey || seen.count({x, y})) continue;
      ++groups;
      std::vector<std::pair<int, int>> open = {{x, y}};
      seen.insert({x, y});
      while (!open.empty()) {
        const auto [px, py] = open.back();
        open.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (!image.rect().contains(nx, ny) || image.pixel(nx, ny) != kGrey || seen.count({nx, ny})) continue;
            // Marked when it is put on the stack, not when it is taken off, so a pixel with
            // several grey neighbours is queued once.
            seen.insert({nx, ny});
            open.push_back({nx, ny});
          }
      }
    }
  }
  return groups;
}

QImage lookOf(double dash, double angle) {
  Dial d(false);
  d.dial->put_DashAngle(dash);
  d.dial->SetCtrlAngle(angle);
  // grab paints a widget that was never shown. The fixed format lets pixels be compared with qRgb
  // values and pictures with each other.
  return d.dial->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(AngleDialLook, DashMarksStartDownwardsAtWholeDegreeSteps) {
  const struct {
    double dash;
    int marks, step;
  } cases[] = {{45.7, 8, 45}, {30, 12, 30}, {360, 1, 360}, {1e300, 1, 360}};
  for (const auto& c : cases) {
    // Dial angle 200 is screen angle 290, between the marks at 270 and 300 or 315, so the black
    // pointer, painted after the marks, hides none of the pixels checked.
    const QImage image = lookOf(c.dash, 200);
    ASSERT_EQ(image.size(), QSize(41, 41));
    EXPECT_EQ(greyGroups(image), c.marks) << c.dash;
    // Both ends of a mark are checked, at radius 15 and 20, so a mark that is too short or turned
    // fails even when the count is right.
    for (int i = 0; i < 360; i += c.step) {
      EXPECT_EQ(image.pixel(pointAt(i, 15)), kGrey) << c.dash << " at " << i;
      EXPECT_EQ(image.pixel(pointAt(i, 20)), kGrey) << c.dash << " at " << i;
    }
  }
}

TEST(AngleDialLook, ADashAngleThatCannotAdvanceDrawsNoMarks) {
  // A step of 0.999 from 0 would be cut back to 0 for ever if paint did not refuse it; the
  // watchdog is there for such an endless loop.
  const veyra::test::Watchdog watchdog(std::chrono::seconds(10), "painting the dash marks");
  for (const double dash : {0.999, 0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()})
    EXPECT_EQ(greyGroups(lookOf(dash, 0)), 0) << dash;
}

TEST(AngleDialLook, PointerAndHubMatchTheReviewedPicture) {
  const bool write = qEnvironmentVariableIntValue("VEYRA_WRITE_REFERENCES") == 1;
  for (const auto& [name, angle] :
       {std::pair{"dial-0", 0.0}, std::pair{"dial-135", 135.0}, std::pair{"dial-300", 300.0}}) {
    const QImage image = lookOf(45, angle);
    const QString reference =
        QStringLiteral(VEYRA_SOURCE_ROOT "/src/ui/controls/angle_dial/tests/reference/%1.png").arg(name);
    // A writing run compares nothing, so it passes whatever the dial looks like; the pictures have
    // to be looked at before they serve as references.
    if (write) {
      ASSERT_TRUE(image.save(reference));
      continue;
    }
    const QImage expected(reference);
    // QImage gives a null image for a file that is missing or unreadable, which is reported here
    // with its path.
    ASSERT_FALSE(expected.isNull()) << reference.toStdString();
    EXPECT_EQ(image, expected.convertToFormat(QImage::Format_RGB32)) << name;
  }
}

}  // namespace
}  // namespace angle_ctrl_test
}  // namespace veyra::controls::angle_dial
