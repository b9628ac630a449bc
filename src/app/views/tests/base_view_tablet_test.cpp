// The pen of a graphics tablet in the base view: tablet events of each device kind read into
// the values the event records carry, the three pen messages sent only for what changed, the
// eraser end told once, a puck at full pressure, and a plain mouse untouched by all of it.
#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QTabletEvent>
#include <cmath>

#include "app/views/event_messages.h"
#include "framework/observer_events.h"
#include "services/service_registry/process_values.h"
#include "testsupport/input_handler_fakes.h"
#include "view_fixture.h"

namespace veyra::views::test {
namespace {

using veyra::test::FakeEventHandler;
using Cap = QInputDevice::Capability;

constexpr QPoint kInside{30, 20};

// The id is derived from the type, so a stylus, an airbrush and a puck differ in it, while the pen
// end and the eraser end of a stylus share one. The default capabilities include pressure and both
// tilts; a test that wants a simpler pen passes its own.
struct Device {
  explicit Device(QInputDevice::DeviceType type,
                  QPointingDevice::PointerType pointer = QPointingDevice::PointerType::Pen,
                  QInputDevice::Capabilities caps = Cap::Position | Cap::Pressure | Cap::XTilt | Cap::YTilt |
                                                    Cap::Rotation | Cap::TangentialPressure)
      : device(QStringLiteral("test tablet"), 90 + int(type), type, pointer, caps, 1, 3) {}
  QPointingDevice device;
};

// A base view that counts its pen messages.
class PenView : public OpenView {
 public:
  PenView() {
    m_pEventHandler = handler;
    // Without this move the view would ignore the presses that record() sends, as it does for a
    // mouse that has not entered.
    sendMouse(this, QEvent::MouseMove, kInside);  // the mouse is in the view from now
  }
  void OnPressureChanged() override { ++pressureMessages; }
  void OnOrientationChanged() override { ++orientationMessages; }
  void OnTangentPressureChanged() override { ++tangentMessages; }

  // A tablet move, then the mouse move Qt makes of it; answers whether the view accepted the
  // tablet event (it must not, or Qt makes no mouse event).
  bool pen(const QPointingDevice& d, double pressure, float xTilt = 0, float yTilt = 0, double rotation = 0,
           float tangential = 0, QPoint at = kInside) {
    // The tablet event uses the given position, but the mouse move below stays at kInside. A test
    // can therefore put the pen outside the view and still get records.
    QTabletEvent e(QEvent::TabletMove, &d, QPointF(at), QPointF(mapToGlobal(at)), pressure, xTilt, yTilt, tangential,
                   rotation, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
    // Set beforehand, so that a false answer can come only from the view turning the event down.
    e.accept();
    QCoreApplication::sendEvent(this, &e);
    sendMouse(this, QEvent::MouseMove, kInside);
    return e.isAccepted();
  }
  // What the next event record carries.
  _EventMSG record() {
    // The handler listens for left presses alone, so its last record is the one made by this
    // press. The release after it leaves no button held for the next call.
    sendMouse(this, QEvent::MouseButtonPress, kInside, Qt::LeftButton, Qt::LeftButton);
    sendMouse(this, QEvent::MouseButtonRelease, kInside, Qt::LeftButton, Qt::NoButton);
    return handler->events.back();
  }

  ComPtr<FakeEventHandler> handler = makeComObject<FakeEventHandler>(std::vector<unsigned int>{msg::LButtonDown});
  int pressureMessages = 0, orientationMessages = 0, tangentMessages = 0;
};

// Notes each one-byte eraser message before it gives its answer, so a watcher told to fail still
// shows that it was informed.
class RubberWatcher : public ComObject<RubberWatcher, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    if (e == ObserverEvent_RubberStatusChanged && size == 1) flags.push_back(data[0]);
    return answer;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  std::vector<int> flags;
  HRESULT answer = S_OK;
};

TEST(BaseViewTablet, EachEventGivesTheRecordThePensValues) {
  const Device stylus(QInputDevice::DeviceType::Stylus);
  const Device airbrush(QInputDevice::DeviceType::Airbrush);
  const Device eraser(QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser);
  // This stylus lacks the pressure capability, so the 0.5 its event carries is disregarded and the
  // record reads 1023.
  const Device noPressure(QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                          Cap::Position | Cap::XTilt | Cap::YTilt);
  const double nan = std::nan("");
  // A pressure of 0.25 gives 255.75 and is cut to 255. A tilt of 500 is clamped to 89.9 degrees,
  // which leaves an altitude of 0.1 degree, or 1. A rotation of 720 is 7200 tenths, two full
  // turns, and wraps to 0.
  const struct {
    const char* name;
    const QPointingDevice& device;
    double pressure;
    float xTilt, yTilt;
    double rotation;
    float tangential;
    int wantPressure, wantTangent, wantAzimuth, wantAltitude, wantTwist, wantErase;
  } cases[] = {
      // pressure × 1023, truncated; a pen that hovers (0) reads full; upright: altitude 90°
      {"half pressure", stylus.device, 0.5, 0, 0, 0, 0, 511, 1023, 0, 900, 0, 0},
      {"full pressure", stylus.device, 1, 0, 0, 0, 0, 1023, 1023, 0, 900, 0, 0},
      {"hovering", stylus.device, 0, 0, 0, 0, 0, 1023, 1023, 0, 900, 0, 0},
      // tilted 60° to the right: altitude 30°, azimuth 90° clockwise from the top
      {"tilted right", stylus.device, 0.25, 60, 0, 0, 0, 255, 1023, 900, 300, 0, 0},
      {"tilted away", stylus.device, 0.25, 0, -60, 0, 0, 255, 1023, 0, 300, 0, 0},
      // 45/45: altitude 90° − atan(√2) = 35.26°, azimuth 135°
      {"tilted right and near", stylus.device, 0.25, 45, 45, 0, 0, 255, 1023, 1350, 353, 0, 0},
      {"turned", stylus.device, 0.25, 0, 0, -90, 0, 255, 1023, 0, 900, 2700, 0},
      // the wheel of an airbrush: (t + 1) / 2 × 1023
      {"airbrush wheel", airbrush.device, 0.75, 0, 0, 0, 0.5, 767, 767, 0, 900, 0, 0},
      {"eraser end", eraser.device, 0.5, 0, 0, 0, 0, 511, 1023, 0, 900, 0, 1},
      {"a pen without pressure", noPressure.device, 0.5, 0, 0, 0, 0, 1023, 1023, 0, 900, 0, 0},
      // what a driver gets wrong is clamped or read as upright at full pressure
      {"pressure above one", stylus.device, 7, 0, 0, 0, 0, 1023, 1023, 0, 900, 0, 0},
      {"undefined values", airbrush.device, nan, float(nan), float(nan), nan, float(nan), 1023, 1023, 0, 900, 0, 0},
      {"tilt beyond the pen", stylus.device, 0.5, 500, 0, 720, 0, 511, 1023, 900, 1, 0, 0},
  };
  for (const auto& c : cases) {
    // A new view starts from the values of a mouse, so no row can pass on what an earlier row left
    // behind.
    PenView view;
    // The view reads the tablet event but must leave it unaccepted, or Qt would not make the mouse
    // event that carries the values on.
    EXPECT_FALSE(view.pen(c.device, c.pressure, c.xTilt, c.yTilt, c.rotation, c.tangential)) << c.name;
    const _EventMSG r = view.record();
    EXPECT_EQ(r.usPressure, c.wantPressure) << c.name;
    EXPECT_EQ(r.usTangentPressure, c.wantTangent) << c.name;
    EXPECT_EQ(r.inAzimuth, c.wantAzimuth) << c.name;
    EXPECT_EQ(r.inAltitude, c.wantAltitude) << c.name;
    EXPECT_EQ(r.inTwist, c.wantTwist) << c.name;
    EXPECT_EQ(r.boErase, c.wantErase) << c.name;
  }
}

TEST(BaseViewTablet, OnlyWhatChangedIsAnnounced) {
  const Device stylus(QInputDevice::DeviceType::Stylus);
  const Device airbrush(QInputDevice::DeviceType::Airbrush);
  PenView view;
  // The view starts at 1023, so 511 is a change of pressure. The angles of an upright pen equal
  // the starting ones and announce nothing.
  view.pen(stylus.device, 0.5);
  EXPECT_EQ(view.pressureMessages, 1);
  EXPECT_EQ(view.orientationMessages, 0) << "upright, as a mouse";
  view.pen(stylus.device, 0.5);
  EXPECT_EQ(view.pressureMessages, 1) << "the same pen again announces nothing";
  view.pen(stylus.device, 0.5, 30, 0);
  EXPECT_EQ(view.pressureMessages, 1);
  EXPECT_EQ(view.orientationMessages, 1) << "a tilt alone";
  view.pen(stylus.device, 0.5, 30, 0, 45);
  EXPECT_EQ(view.orientationMessages, 2) << "a turn alone";
  EXPECT_EQ(view.tangentMessages, 0);
  // Pressure stays at 511 and the angles are repeated, so the wheel is the one difference: -0.5
  // gives 255, where the stylus had a fixed 1023.
  view.pen(airbrush.device, 0.5, 30, 0, 45, -0.5);
  EXPECT_EQ(view.pressureMessages, 1);
  EXPECT_EQ(view.tangentMessages, 1) << "the airbrush wheel alone";
}

TEST(BaseViewTablet, TheEraserEndIsToldOnceEachWayAndAFailingObserverStopsNothing) {
  const Device pen(QInputDevice::DeviceType::Stylus);
  const Device eraser(QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser);
  PenView view;
  const auto watcher = makeComObject<RubberWatcher>();
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(view.veyraView(), &observing), S_OK);
  ASSERT_EQ(observing->AddObserver(watcher.Get()), S_OK);
  // The pressure differs in each event, so the view has something new to take every time, yet the
  // eraser end is reported just once.
  for (double pressure : {0.2, 0.4, 0.6}) view.pen(eraser.device, pressure);
  EXPECT_EQ(watcher->flags, std::vector<int>{1});
  // From now on the watcher answers with a failure. It must still be told of the change back, and
  // the view must still take the new pen.
  watcher->answer = E_FAIL;
  view.pen(pen.device, 0.6);
  EXPECT_EQ(watcher->flags, (std::vector<int>{1, 0}));
  EXPECT_EQ(view.record().boErase, 0) << "the pen was taken although the observer failed";
  ASSERT_EQ(observing->RemoveObserver(watcher.Get()), S_OK);
}

TEST(BaseViewTablet, APuckPaintsAtThePlainSizeAndAPenOutsideTheViewAtFullPressure) {
  const Device puck(QInputDevice::DeviceType::Puck, QPointingDevice::PointerType::Cursor);
  const Device stylus(QInputDevice::DeviceType::Stylus);
  PenView view;
  // Starts from a factor other than 1, so the 1.0 expected below can come only from the puck's
  // event.
  SetCursorPressureFactor(0.5f);
  // The event carries 0.3 for both pressures, but a puck is neither stylus nor airbrush, so both
  // read as 1023.
  view.pen(puck.device, 0.3, 0, 0, 0, 0.3f);
  EXPECT_FLOAT_EQ(GetCursorPressureFactor(), 1.0f);
  _EventMSG r = view.record();
  EXPECT_EQ(r.usPressure, 1023);
  EXPECT_EQ(r.usTangentPressure, 1023);

  // X 500 lies outside the view, so the 0.3 does not count, although the mouse move that follows
  // is inside.
  view.pen(stylus.device, 0.3, 0, 0, 0, 0, {500, 20});
  EXPECT_EQ(view.record().usPressure, 1023) << "outside the view";
  // The factor outlives the view, so it is put back for the tests that follow.
  SetCursorPressureFactor(1.0f);
}

TEST(BaseViewTablet, AMouseReadsFullPressureUprightUntilItLeavesTheView) {
  PenView view;
  _EventMSG r = view.record();
  EXPECT_EQ(r.usPressure, 1023);
  EXPECT_EQ(r.usTangentPressure, 1023);
  EXPECT_EQ(r.inAltitude, 900);
  EXPECT_EQ(r.inAzimuth, 0);
  EXPECT_EQ(r.boErase, 0);
  // Without a tablet event nothing is announced, not even at the first press.
  EXPECT_EQ(view.pressureMessages + view.orientationMessages + view.tangentMessages, 0);

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&view, &leave);
  // The mouse has to enter again before record() can get a press through to the handler.
  sendMouse(&view, QEvent::MouseMove, kInside);
  r = view.record();
  EXPECT_EQ(r.usPressure, 1023);
  EXPECT_EQ(r.inAltitude, 0) << "a pen that left reads no altitude";
  // Leaving takes the altitude from 900 to 0, which is one orientation change; coming back and
  // clicking add no further message.
  EXPECT_EQ(view.orientationMessages, 1);
}

}  // namespace
}  // namespace veyra::views::test
