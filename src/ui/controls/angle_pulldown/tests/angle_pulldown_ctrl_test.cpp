// The angle input offscreen over the real settings store in the test's own folders, in both
// angle modes: one oracle table of the dial, screen, user and host angles; angles set, typed
// and turned on the dial with every event written down; the button and the dial's window; a
// disabled control; angles that are no number or huge; a store that fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <chrono>
#include <limits>

#include "framework/interfaces/general_settings.h"
#include "framework/qv_error.h"
#include "funclib/pixel_maths/small_maths.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/qstring_print.h"
#include "testsupport/settings_stubs.h"
#include "testsupport/watchdog.h"
#include "ui/controls/angle_dial/angle_ctrl.h"
#include "ui/controls/angle_dial/dial_geometry.h"
#include "ui/controls/angle_pulldown/angle_conventions.h"
#include "ui/controls/angle_pulldown/angle_dial_popup.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/controls/angle_pulldown/float_field_wnd.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::angle_pulldown {
namespace angle_pulldown_ctrl_test {
namespace {

using angle_dial::dialAngleOfPointer;
using angle_dial::pointAt;
using angle_dial::screenAngleFromPoint;

// The real settings store, in the XDG folders the test main made, set to one angle mode.
struct AngleModeIs {
  ComPtr<IGeneralSettings> settings;
  // The mode is stored before any Input exists, so the control is built with it already in force.
  explicit AngleModeIs(_EAngleMode mode) {
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    EXPECT_TRUE(settings);
    if (settings) {
      EXPECT_EQ(settings->SetAngleMode(mode), S_OK);
    }
  }
  // The tests declare this guard before their Input, so the control is destroyed first and the
  // store is given back after it.
  ~AngleModeIs() { DllReleaseVeyraRegistry(); }
};

// In the table the dial angle is the screen angle less 90. East_CCW uses the dial angle for user
// and host alike. North_CW takes user = 90 − dial and host = 360 − user, brought into the circle:
// dial 300 gives 90 − 300 = −210, so user 150 and host 210.
TEST(AngleConventions, OneTableOfDialScreenUserAndHostAngles) {
  const struct {
    double dial, screen, userNorth, hostNorth;
  } rows[] = {{0, 90, 90, 270},   {90, 180, 0, 360},  {180, 270, 270, 90},
              {270, 0, 180, 180}, {45, 135, 45, 315}, {300, 30, 150, 210}};
  for (const auto& r : rows) {
    const QPoint tip = pointAt(r.screen, 20);
    // pointAt answers whole pixels, and one pixel at radius 20 is nearly 3 degrees of arc, hence
    // the wide tolerance here and exact comparison for the pure arithmetic below.
    EXPECT_NEAR(screenAngleFromPoint(tip.x(), tip.y()), r.screen, 3) << r.dial;
    EXPECT_DOUBLE_EQ(dialAngleOfPointer(r.screen), r.dial);
    EXPECT_DOUBLE_EQ(pixel_maths::GetUserAngleFromSystemAngle(r.dial, AngleMode_North_CW), r.userNorth) << r.dial;
    EXPECT_DOUBLE_EQ(pixel_maths::GetSystemAngleFromUserAngle(r.userNorth, AngleMode_North_CW), r.dial) << r.dial;
    EXPECT_DOUBLE_EQ(hostAngleOfUser(r.userNorth, AngleMode_North_CW), r.hostNorth);
    EXPECT_DOUBLE_EQ(pixel_maths::GetUserAngleFromSystemAngle(r.dial, AngleMode_East_CCW), r.dial);
    EXPECT_DOUBLE_EQ(hostAngleOfUser(r.dial, AngleMode_East_CCW), r.dial);
  }
  // The way back is 360 − host, so 30 gives 330, but host 0 stays 0. User 0 goes out as host 360,
  // so a 0 sent through both functions comes back as 360.
  EXPECT_DOUBLE_EQ(userAngleOfHost(30, AngleMode_North_CW), 330);
  EXPECT_DOUBLE_EQ(userAngleOfHost(0, AngleMode_North_CW), 0);
  EXPECT_DOUBLE_EQ(userAngleOfHost(30, AngleMode_East_CCW), 30);
}

// Creates the control by class id, as a host does, and writes its four events into one list of
// strings, so a test checks their order and their values in a single comparison.
struct Input {
  QWidget host;
  CAnglePulldownCtrl* ctrl = nullptr;
  QStringList events;
  Input() {
    IAnglePulldownCtrl* c = nullptr;
    EXPECT_EQ(createControl(CLSID_AnglePulldownCtrl, &host, iid_of<IAnglePulldownCtrl>(), reinterpret_cast<void**>(&c)),
              S_OK);
    ctrl = static_cast<CAnglePulldownCtrl*>(c);
    host.resize(200, 60);
    // The tests' mouse points count on this size: x = 100 is the right edge, where the dial's
    // window has to appear, and x = 4 lies on the frame, left of the 23-pixel button.
    ctrl->setGeometry(10, 10, 100, 22);
    ctrl->buttonPressed().connect([this] { events << QStringLiteral("pressed"); });
    ctrl->buttonReleased().connect([this] { events << QStringLiteral("released"); });
    ctrl->angleChanged().connect([this](double a) { events << QStringLiteral("changed %1").arg(a); });
    ctrl->angleChange().connect([this](double a) { events << QStringLiteral("change %1").arg(a); });
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  // Empties the list as it answers it, so each check sees only the events since the last call.
  QStringList take() { return std::exchange(events, {}); }
  widgets::CVeyraEdit* edit() const {
    return static_cast<unitproxy::CFloatField*>(ctrl->fieldWindow()->fieldWidget())->edit();
  }
  QString shown() const { return edit()->text(); }
  double angle() {
    // Starts at −1, a value outside the circle, so an answer that was not written shows up in the
    // comparison.
    double a = -1;
    EXPECT_EQ(ctrl->GetAngle(&a), S_OK);
    return a;
  }
  void type(const QString& text) {
    edit()->setFocus();
    // With everything selected the typed keys replace the old text instead of adding to it.
    edit()->selectAll();
    QTest::keyClicks(edit(), text);
    QTest::keyClick(edit(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the field's change arrives queued
  }
  QPoint button() const {
    const Rect b = ctrl->buttonRect();
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  }
  void clickButton() {
    QTest::mousePress(ctrl, Qt::LeftButton, {}, button());
    QTest::mouseRelease(ctrl, Qt::LeftButton, {}, button());
  }
};

// The event tells the angle after the range's bounds, the field shows it in the user's convention
// and GetAngle converts it back. With the starting range of 0 to 32767, −10 becomes 0; under
// North_CW that 0 reads back as 360. 400 lies inside the range, so it is told and read as 400
// although the field shows 360.00.
TEST(AngleInput, SetAngleIsToldShownAndReadBackInBothModes) {
  const struct {
    _EAngleMode mode;
    double set;
    const char* told;
    const char* shown;
    double read;
  } cases[] = {
      {AngleMode_East_CCW, 30, "changed 30", "30.00", 30},   {AngleMode_North_CW, 30, "changed 30", "330.00", 30},
      {AngleMode_East_CCW, -10, "changed 0", "0.00", 0},     {AngleMode_North_CW, -10, "changed 0", "0.00", 360},
      {AngleMode_North_CW, 360, "changed 360", "0.00", 360}, {AngleMode_East_CCW, 400, "changed 400", "360.00", 400}};
  for (const auto& c : cases) {
    AngleModeIs mode(c.mode);
    Input in;
    ASSERT_EQ(in.ctrl->SetAngle(c.set), S_OK);
    EXPECT_EQ(in.take(), QStringList({c.told})) << c.mode << " " << c.set;
    EXPECT_EQ(in.shown(), c.shown) << c.mode << " " << c.set;
    EXPECT_DOUBLE_EQ(in.angle(), c.read) << c.mode << " " << c.set;
    EXPECT_DOUBLE_EQ(in.ctrl->dial()->pointerAngle(), 90) << "the dial waits for the next press of the button";
  }
}

// A typed −30 becomes 330 in both modes, while −360 becomes 360 and not 0. Under North_CW the host
// hears 360 − 330 = 30, and the dial angle is 90 − 330 = −240, so 120; the pointer's own angle is
// 90 more, 210.
TEST(AngleInput, ATypedAngleIsBroughtIntoTheCircleToldAndTurnsTheDial) {
  {
    AngleModeIs mode(AngleMode_East_CCW);
    Input in;
    in.type("-30");
    EXPECT_EQ(in.shown(), "330.00");
    EXPECT_EQ(in.take(), QStringList({"changed 330"}));
    EXPECT_DOUBLE_EQ(in.ctrl->dial()->pointerAngle(), 330 + 90);
    EXPECT_DOUBLE_EQ(in.angle(), 330);
    in.type("-360");
    EXPECT_EQ(in.shown(), "360.00");
    EXPECT_EQ(in.take(), QStringList({"changed 360"}));
  }
  AngleModeIs mode(AngleMode_North_CW);
  Input in;
  in.type("-30");
  EXPECT_EQ(in.shown(), "330.00");
  EXPECT_EQ(in.take(), QStringList({"changed 30"}));
  EXPECT_DOUBLE_EQ(in.ctrl->dial()->pointerAngle(), 120 + 90) << "330 clockwise from north is 120 on the dial";
  EXPECT_DOUBLE_EQ(in.angle(), 30) << "GetAngle answers the host angle, as the events do";
}

TEST(AngleInput, TheDialPointingUpInTheCompassConventionIsZeroInTheField) {
  AngleModeIs mode(AngleMode_North_CW);
  Input in;
  in.clickButton();
  ASSERT_TRUE(in.ctrl->popup()->isVisible());
  EXPECT_EQ(in.take(), QStringList({"pressed", "released"}));
  angle_dial::CAngleCtrl* dial = in.ctrl->dial();
  // (20, 5) points the dial straight up: dial angle 90, user 0, host 360. The press alone already
  // counts as a drag step and fills the field.
  QTest::mousePress(dial, Qt::LeftButton, {}, {20, 5});
  EXPECT_EQ(in.shown(), "0.00");
  EXPECT_EQ(in.take(), QStringList({"change 360"}));
  // (35, 20) points it to the right: dial angle 0, user 90, host 270. The move gives the step, and
  // the release adds only the final angleChanged.
  QTest::mouseMove(dial, {35, 20});
  EXPECT_EQ(in.shown(), "90.00");
  QTest::mouseRelease(dial, Qt::LeftButton, {}, {35, 20});
  EXPECT_EQ(in.take(), QStringList({"change 270", "changed 270"}));
  EXPECT_DOUBLE_EQ(in.angle(), 270);
}

TEST(AngleInput, TheButtonOpensTheDialAtTheTopRightAndClosesIt) {
  Input in;
  in.ctrl->SetAngle(45);
  // Throws away the event of SetAngle, so that the count of presses at the end starts from
  // nothing.
  in.take();
  in.clickButton();
  CAngleDialPopup* popup = in.ctrl->popup();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->geometry(), QRect(in.ctrl->mapToGlobal(QPoint(100, 0)), QSize(47, 47)));
  EXPECT_DOUBLE_EQ(in.ctrl->dial()->pointerAngle(), 45 + 90) << "the press takes the field's angle";
  EXPECT_TRUE(in.ctrl->popupOpenFlag());
  in.clickButton();
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FALSE(in.ctrl->popupOpenFlag());
  EXPECT_EQ(QApplication::focusWidget(), in.edit()) << "closing puts the focus into the field";
  QTest::mouseDClick(in.ctrl, Qt::LeftButton, {}, in.button());
  EXPECT_TRUE(popup->isVisible()) << "a double click follows what is on the screen";
  QTest::mousePress(in.ctrl, Qt::LeftButton, {}, {4, 10});
  // The two clicks and the double click, which counts as one press, make three; the press at x = 4
  // adds none.
  EXPECT_EQ(in.take().count("pressed"), 3) << "the frame left of the button does nothing";
}

// No button is held and none was pressed before. The points lie at the right end and in the far
// left corner, and each tells a release, so a host can't take buttonReleased as the end of a
// press.
TEST(AngleInput, EveryMoveTellsARelease) {
  Input in;
  QTest::mouseMove(in.ctrl, {95, 3});
  QTest::mouseMove(in.ctrl, {90, 12});
  QTest::mouseMove(in.ctrl, {1, 1});
  EXPECT_EQ(in.take(), QStringList({"released", "released", "released"}));
}

TEST(AngleInput, ADisabledControlIgnoresTheMouseAndThePopupKeepsItsState) {
  Input in;
  in.clickButton();
  ASSERT_TRUE(in.ctrl->popup()->isVisible());
  in.take();
  in.ctrl->SetDisabled(1);
  EXPECT_FALSE(in.edit()->isEnabled());
  in.clickButton();
  QTest::mouseDClick(in.ctrl, Qt::LeftButton, {}, in.button());
  QTest::mouseMove(in.ctrl, in.button());
  EXPECT_TRUE(in.take().isEmpty());
  EXPECT_TRUE(in.ctrl->popup()->isVisible());
  EXPECT_TRUE(in.ctrl->popupOpenFlag());
  in.ctrl->SetDisabled(0);
  // The popup and its flag came through the disabled time unchanged, so the first click after it
  // closes the dial instead of opening it again.
  in.clickButton();
  EXPECT_FALSE(in.ctrl->popup()->isVisible());
}

TEST(AngleInput, TheDialsWindowHidesOnAFocusLossAfterTheFirstAndOnAPressElsewhere) {
  Input in;
  in.clickButton();
  angle_dial::CAngleCtrl* dial = in.ctrl->dial();
  // The events go straight to the dial, so the test does not hang on how the platform moves the
  // focus. The first loss is passed over and the second hides the window.
  for (int i = 0; i < 2; ++i) {
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(dial, &out);
  }
  EXPECT_FALSE(in.ctrl->popup()->isVisible());
  EXPECT_TRUE(in.ctrl->popupOpenFlag()) << "the flag follows on the next move over the button";
  QTest::mouseMove(in.ctrl, in.button());
  EXPECT_FALSE(in.ctrl->popupOpenFlag());
  in.clickButton();
  ASSERT_TRUE(in.ctrl->popup()->isVisible());
  // The control covers (10, 10) to (110, 32) of the host, so this point is on the host's bare
  // ground.
  QTest::mouseClick(&in.host, Qt::LeftButton, {}, {150, 40});
  EXPECT_FALSE(in.ctrl->popup()->isVisible()) << "a press elsewhere in the program hides it too";
}

TEST(AngleInput, AnAngleThatIsNoNumberIsRefusedAndAHugeOneEndsAtOnce) {
  // Bringing an angle into the circle by taking off 360 at a time would not end here: doubles near
  // 1e20 lie 16384 apart, so 1e20 − 360 is 1e20 again. The watchdog's 20 seconds are there for
  // such a hang.
  const veyra::test::Watchdog watchdog(std::chrono::seconds(20), "huge angles");
  AngleModeIs mode(AngleMode_North_CW);
  Input in;
  EXPECT_EQ(in.ctrl->SetAngle(std::nan("")), E_INVALIDARG);
  EXPECT_EQ(in.ctrl->SetRange(0, std::numeric_limits<double>::infinity()), E_INVALIDARG);
  EXPECT_TRUE(in.take().isEmpty());
  ASSERT_EQ(in.ctrl->SetRange(-1e300, 1e300), S_OK);
  // The told angle is the one after the bounds: −1e301 is raised to −1e300, and infinity is
  // lowered to 1e300. An infinite angle is therefore accepted, while NaN, which has no place in a
  // range, and an infinite bound are refused.
  const struct {
    double set;
    const char* told;
  } cases[] = {{1e20, "changed 1e+20"},
               {-1e301, "changed -1e+300"},
               {std::numeric_limits<double>::infinity(), "changed 1e+300"}};
  for (const auto& c : cases) {
    ASSERT_EQ(in.ctrl->SetAngle(c.set), S_OK);
    EXPECT_EQ(in.take(), QStringList({c.told})) << "within the host's own range";
    // Opening and closing the dial sends the huge value through the button's path as well; the
    // events of these clicks are taken away at the end of the round.
    in.clickButton();
    in.clickButton();
    double a = 0;
    EXPECT_EQ(in.ctrl->GetAngle(&a), S_OK);
    EXPECT_TRUE(std::isfinite(a) && a >= 0 && a <= 360) << c.set;
    in.take();
  }
  in.take();
  in.type("99999999999999999999");
  // QString's arg writes a double this large with an exponent, so an "e+" in an event would mean
  // that the typed number was told without being brought into the circle.
  for (const QString& e : in.take()) EXPECT_FALSE(e.contains("e+")) << e.toStdString();
}

class FailingAngleMode : public ComObject<FailingAngleMode, veyra::test::GeneralSettingsStub> {
 public:
  HRESULT GetAngleMode(_EAngleMode*) override { return E_FAIL; }
};

TEST(AngleInput, GetAngleRecordsAStoreThatFailsAndAnswersTheFieldsValue) {
  Input in;
  in.ctrl->SetAngle(42);
  const ComPtr<FailingAngleMode> failing = makeComObject<FailingAngleMode>();
  // The failing store takes over only after SetAngle, so 42 is already in the field when GetAngle
  // meets the failure. The error code and the value come together: a caller gets E_FAIL and still
  // finds 42 in its variable.
  DllSetVeyraRegistry(failing.Get());
  double a = 0;
  EXPECT_EQ(in.ctrl->GetAngle(&a), E_FAIL);
  EXPECT_DOUBLE_EQ(a, 42);
  int number = 0;
  EXPECT_EQ(in.ctrl->GetError(&number), S_OK);
  EXPECT_EQ(number, 3);
  DllReleaseVeyraRegistry();
  EXPECT_EQ(in.ctrl->GetAngle(nullptr), E_FAIL);
}

TEST(AngleInput, TheWheelOverTheFieldChangesNothing) {
  Input in;
  in.ctrl->SetAngle(10);
  in.take();
  QWidget* edit = in.edit();
  QWheelEvent wheel(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(edit, &wheel);
  // A change of the field would arrive queued, so the queue has to be emptied before an empty
  // event list proves anything.
  QCoreApplication::processEvents();
  EXPECT_EQ(in.shown(), "10.00");
  EXPECT_TRUE(in.take().isEmpty());
}

}  // namespace
}  // namespace angle_pulldown_ctrl_test
}  // namespace veyra::controls::angle_pulldown
