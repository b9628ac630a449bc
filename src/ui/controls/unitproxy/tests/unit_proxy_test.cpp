// The unit proxy: the speed table and its conversions, the speed unit kept across proxies,
// unit changes told to every live proxy once and queued, and the settings store's absence.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <cmath>

#include "testsupport/unit_settings_fake.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/unitproxy/unit_proxy.h"

namespace veyra::controls::unitproxy {
namespace unit_proxy_test {
namespace {

TEST(UnitProxy, SpeedsConvertByTheirTableAndBack) {
  // 3 m/s with a roller of 100 mm circumference (GNU units: '3 m/s' -> 'ft/min' = 590.55118).
  struct Case {
    // 3 m/s over 0.1 m of circumference is 30 turns a second, or 1800 a minute; 3 * 60 gives the
    // 180 m/min.
    _ESpeedUnit unit;
    const char* text;
    double shown;
  } cases[] = {{SpeedUnit_RPM, "rpm", 1800.0},
               {SpeedUnit_RPS, "rps", 30.0},
               {SpeedUnit_MPerS, "m/s", 3.0},
               {SpeedUnit_MPerMin, "m/min", 180.0},
               {SpeedUnit_FtPerMin, "ft/min", 590.5511811}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CUnitProxy::speedUnitText(c.unit), c.text);
    EXPECT_NEAR(CUnitProxy::convertSpeed(3.0, c.unit, 100.0, true), c.shown, 1e-6);
    // The last argument turns the direction round, so the shown speed must lead back to 3 m/s.
    EXPECT_NEAR(CUnitProxy::convertSpeed(c.shown, c.unit, 100.0, false), 3.0, 1e-9);
  }
  // Turns per time need a division by the circumference. Zero, a negative one and one that is no
  // number must give 0 instead of infinity or nonsense.
  for (const double none : {0.0, -5.0, std::nan("")}) {
    EXPECT_EQ(CUnitProxy::convertSpeed(3.0, SpeedUnit_RPM, none, true), 0.0) << "no division by " << none;
    EXPECT_EQ(CUnitProxy::convertSpeed(3.0, SpeedUnit_RPS, none, false), 0.0);
  }
}

TEST(UnitProxy, ToggleCyclesTheSpeedUnitForEveryProxy) {
  QWidget host;
  CUnitProxy a(&host), b(&host);
  short start = 0;
  // The start is read and not assumed, because the speed unit is shared and may have been moved by
  // another proxy in the same process.
  ASSERT_EQ(a.GetSpeedUnit(&start), S_OK);
  std::vector<short> seen;
  for (int i = 0; i < 5; ++i) {
    a.ToggleSpeedUnit();
    short u = 0;
    // Read through b although a was toggled, which shows that the two share one unit.
    b.GetSpeedUnit(&u);
    seen.push_back(u);
  }
  EXPECT_EQ(seen.back(), start) << "five toggles come round";
  EXPECT_EQ(seen[0], (start + 1) % 5);
  QString text;
  b.GetSpeedUnitText(&text);
  EXPECT_EQ(text, CUnitProxy::speedUnitText(_ESpeedUnit(start)));
}

TEST(UnitProxy, AChangeReachesEveryLiveProxyOnceAndLater) {
  test::PublishedUnits units;
  QWidget host;
  auto* a = new CUnitProxy(&host);
  auto* b = new CUnitProxy(&host);
  // Deleted while the notice is still queued, so delivery must cope with a proxy that no longer
  // exists.
  auto* gone = new CUnitProxy(&host);
  ComPtr<test::CountingObserving> observing = makeComObject<test::CountingObserving>();
  ASSERT_EQ(b->SetObserving(observing.Get()), S_OK);
  int toldA = 0, toldB = 0;
  a->unitChanged().connect([&] { ++toldA; });
  b->unitChanged().connect([&] { ++toldB; });
  ASSERT_EQ(a->SetLengthUnit(LengthUnit_inch), S_OK);
  delete gone;
  EXPECT_EQ(units.settings->unit, LengthUnit_inch) << "the store has it at once";
  EXPECT_EQ(toldA + toldB, 0) << "told later, on the UI thread";
  // Runs the queued notices; before this only the store has changed.
  QCoreApplication::processEvents();
  EXPECT_EQ(toldA, 1);
  EXPECT_EQ(toldB, 1);
  ASSERT_EQ(observing->told.size(), 1u);
  EXPECT_EQ(observing->told[0].event, ObserverEvent_UnitChanged);

  // Setting the unit it already has queues nothing, so of these two calls only the digits are told
  // and the count goes from 1 to 2.
  a->SetLengthUnit(LengthUnit_inch);  // no change
  a->SetFractalDigits(40);            // limited to 10
  QCoreApplication::processEvents();
  EXPECT_EQ(toldA, 2);
  EXPECT_EQ(units.settings->afterComma, 10);
  ASSERT_EQ(observing->told.size(), 2u);
  // Ends only the link to the observer. The proxy's own event still fires, so toldB reaches 3
  // while the observer stays at 2.
  b->ReleaseObserving();
  a->SetUnitMode(UnitMode_Inch);
  QCoreApplication::processEvents();
  EXPECT_EQ(toldB, 3);
  EXPECT_EQ(observing->told.size(), 2u) << "released";
  // A number that is no unit mode is refused.
  EXPECT_EQ(a->SetUnitMode(7), E_INVALIDARG);
}

TEST(UnitProxy, WithoutASettingsStoreTheUnitsFailWithARecord) {
  // No settings are published in this test, so the proxy finds no store. The call must fail and
  // leave an error record that can be read afterwards.
  CUnitProxy p;
  short u = 0;
  EXPECT_EQ(p.GetLengthUnit(&u), E_FAIL);
  int n = 0;
  p.GetError(&n);
  EXPECT_EQ(n, CVeyraException::NullPointer);
}

TEST(UnitProxy, CreatedByClassIdAsAChildOfItsHost) {
  QWidget host;
  IUnitProxy* p = nullptr;
  ASSERT_EQ(createControl(CLSID_UnitProxy, &host, iid_of<IUnitProxy>(), reinterpret_cast<void**>(&p)), S_OK);
  // The cast from the interface back to the class is needed because the two pointers can differ in
  // address. Finding the object by name under the host shows that it was made as its child.
  EXPECT_EQ(host.findChild<QObject*>("UnitProxy"), static_cast<CUnitProxy*>(p));
}

}  // namespace
}  // namespace unit_proxy_test
}  // namespace veyra::controls::unitproxy
