// The distance ruler window: the distances and the angle of two ends in each length unit.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "app/views/distance_ruler_dialog.h"
#include "framework/interfaces/coord.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/settings_stubs.h"
#include "testsupport/test_design.h"

namespace veyra::input::test {
namespace distance_ruler_test {
namespace {

// Feeds pairs of ends in file pixels to the ruler window through its measure sink and compares the
// texts, components and angle it then reports. The length unit and the angle mode come from a
// settings stub that stands as the registry while a fixture lives. A test changes a field of that
// stub; a new unit is followed by OnUnitChanged, while a new angle mode is picked up by the next
// OnMeasureChanged.
class UnitSettings : public ComObject<UnitSettings, veyra::test::GeneralSettingsStub> {
 public:
  _ELengthUnit unit = LengthUnit_mm;
  _EAngleMode angleMode = AngleMode_East_CCW;
  HRESULT GetUnit(_ELengthUnit* u) override { return *u = unit, S_OK; }
  HRESULT GetAngleMode(_EAngleMode* m) override { return *m = angleMode, S_OK; }
};

// The destructor body runs before the member is destroyed, so the registry is released while the
// stub still exists.
struct PublishedSettings {
  ComPtr<UnitSettings> settings = makeComObject<UnitSettings>();
  PublishedSettings() { DllSetVeyraRegistry(settings.Get()); }
  ~PublishedSettings() { DllReleaseVeyraRegistry(); }
};

// A failed creation is recorded as a test failure and gives back null instead of being
// dereferenced.
ComPtr<ICoordPair> point(int x, int y) {
  ComPtr<ICoordPair> p = createInstance<ICoordPair>(CLSID_CoordPair);
  EXPECT_TRUE(p);
  if (p) {
    EXPECT_EQ(p->SetFP(x, y), S_OK);
  }
  return p;
}

// Keeps what stands before the first space, so "10.00 mm" becomes "10.00" and one list of numbers
// can be compared whatever the unit.
QStringList numbers(const views::CDistanceRulerDialog& ruler) {
  QStringList out;
  for (const QString& t : ruler.valueTexts()) out << t.section(QLatin1Char(' '), 0, 0);
  return out;
}

class DistanceRuler : public ::testing::Test {
 protected:
  // The published settings are a member, so they are constructed and registered before this runs.
  void SetUp() override { veyra::test::prepareDesignProcess(); }
  PublishedSettings published;
};

TEST_F(DistanceRuler, AHundredFilePixelsAtTenPerMillimetreInEachUnit) {
  views::CDistanceRulerDialog ruler(10, 10);
  const auto a = point(20, 30), b = point(120, 30);
  EXPECT_FALSE(ruler.isVisible());
  ASSERT_EQ(ruler.measureSink()->OnMeasureChanged(a.Get(), b.Get()), S_OK);
  EXPECT_TRUE(ruler.isVisible()) << "shown at the first change";
  EXPECT_TRUE(ruler.measuring());
  // The values are dx, dy, distance and angle. The ends differ by 100 pixels in x: 100 / 10 = 10
  // mm, and 10 / 25.4 = 0.3937 inch, shown as 0.39. The angle keeps its two decimals when lengths
  // are whole pixels.
  const struct {
    _ELengthUnit unit;
    QStringList values;
    QString unitText;
  } cases[] = {
      {LengthUnit_mm, {"10.00", "0.00", "10.00", "0.00"}, "mm"},
      {LengthUnit_inch, {"0.39", "0.00", "0.39", "0.00"}, "inch"},
      {LengthUnit_Pixel, {"100", "0", "100", "0.00"}, "pixel"},
  };
  for (const auto& c : cases) {
    published.settings->unit = c.unit;
    // The ends are not sent again: the texts must be rebuilt from the measurement the window
    // already holds.
    ruler.OnUnitChanged();
    EXPECT_EQ(ruler.lengthUnit(), c.unit);
    EXPECT_EQ(numbers(ruler), c.values) << c.unitText.toStdString();
    EXPECT_EQ(ruler.valueTexts()[0].section(QLatin1Char(' '), 1), c.unitText);
  }
  EXPECT_EQ(ruler.valueTexts()[3], QStringLiteral("0.00 \u00B0"));
  ASSERT_EQ(ruler.measureSink()->OnMeasureAborted(), S_OK);
  EXPECT_FALSE(ruler.isVisible());
  EXPECT_FALSE(ruler.measuring());
}

TEST_F(DistanceRuler, TheAngleIsTheUsersAndEqualEndsMeasureNothing) {
  views::CDistanceRulerDialog ruler(10, 10);
  // File y grows upwards here: from (10, 10) to (10, 110) is 90 degrees counted from east and 0
  // counted from north. The equal ends come last because the checks after the loop read the state
  // they leave.
  const struct {
    _EAngleMode mode;
    int x2, y2;
    double angle;
  } cases[] = {
      {AngleMode_East_CCW, 110, 110, 45}, {AngleMode_North_CW, 110, 110, 45}, {AngleMode_East_CCW, 10, 110, 90},
      {AngleMode_North_CW, 10, 110, 0},   {AngleMode_North_CW, 110, 10, 90},  {AngleMode_East_CCW, 10, 10, 90},
  };
  for (const auto& c : cases) {
    published.settings->angleMode = c.mode;
    ASSERT_EQ(ruler.measureSink()->OnMeasureChanged(point(10, 10).Get(), point(c.x2, c.y2).Get()), S_OK);
    EXPECT_NEAR(ruler.angle(), c.angle, 1e-9) << c.mode << " " << c.x2 << " " << c.y2;
  }
  EXPECT_EQ(ruler.dx(), 0);
  EXPECT_EQ(ruler.distance(), 0) << "equal ends";
}

TEST_F(DistanceRuler, WithUnequalResolutionsPixelsComeFromTheRoundedComponents) {
  views::CDistanceRulerDialog ruler(10, 4);
  published.settings->unit = LengthUnit_Pixel;
  ruler.OnUnitChanged();
  ASSERT_EQ(ruler.measureSink()->OnMeasureChanged(point(0, 0).Get(), point(30, 40).Get()), S_OK);
  // 30 / 10 = 3 mm and 40 / 4 = 10 mm. The pixel distance is the root of 30² + 40² = 50, which the
  // length in millimetres could not give with one common factor.
  EXPECT_DOUBLE_EQ(ruler.dx(), 3.0);
  EXPECT_DOUBLE_EQ(ruler.dy(), 10.0);
  EXPECT_EQ(numbers(ruler).mid(0, 3), (QStringList{"30", "40", "50"}));
}

TEST_F(DistanceRuler, ABadPointIsRefusedAndTheSinkIsNotCounted) {
  views::CDistanceRulerDialog ruler(10, 10);
  EXPECT_EQ(ruler.measureSink()->OnMeasureChanged(nullptr, point(1, 1).Get()), E_FAIL);
  EXPECT_FALSE(ruler.measuring());
  IMeasureHandlerSink* sink = ruler.measureSink();
  // A counted object would return two numbers one apart.
  EXPECT_EQ(sink->AddRef(), sink->Release());
  // Starts non-null so that the last check proves the refused query cleared it.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(sink->QueryInterface(iid_of<ICoordPair>(), &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

TEST_F(DistanceRuler, DraggingTheWindowKeepsItsSize) {
  views::CDistanceRulerDialog ruler(10, 10);
  ruler.setGeometry(100, 100, 150, 48);
  ruler.show();
  // The grab point is global (110, 110). Moving it by (30, 20) must take the corner from (100,
  // 100) to (130, 120).
  const QPoint grabAt = ruler.mapToGlobal(QPoint(10, 10));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(grabAt), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&ruler, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), QPointF(grabAt + QPoint(30, 20)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&ruler, &move);
  EXPECT_EQ(ruler.pos(), QPoint(130, 120));
  EXPECT_EQ(ruler.size(), QSize(150, 48));
}

}  // namespace
}  // namespace distance_ruler_test
}  // namespace veyra::input::test
