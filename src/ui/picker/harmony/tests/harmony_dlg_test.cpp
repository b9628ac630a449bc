// The harmony dialog offscreen with its real list and rows: the start, the wheel drawn at
// the brightness rules, markers grabbed and dragged with the mouse, the brightness pointer,
// the number of colours, a row's colour matched on the wheel, and the colour handed to the
// picker's pick target.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <cmath>

#include "framework/interfaces/coloring_modify_item.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/color_picker_fake.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/picker/colour_rules.h"
#include "ui/picker/harmony/harmony.h"
#include "ui/picker/harmony/harmony_dlg.h"

namespace veyra::picker::harmony {
namespace harmony_dlg_test {
namespace {

class RecordingTarget : public ComObject<RecordingTarget, IColorPickTarget> {
 public:
  QStringList log;
  HRESULT SetColor(unsigned long) override { return E_NOTIMPL; }
  HRESULT GetColor(unsigned long*) override { return E_NOTIMPL; }
  HRESULT SetColorPickerFocus(char) override { return S_OK; }
  HRESULT SetColorXYZ(float x, float y, float z, const QString& n, const QString& s, long p) override {
    log << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(x).arg(y).arg(z).arg(n.isNull()).arg(s.isNull()).arg(p);
    return S_OK;
  }
  HRESULT GetColorXYZ(float*, float*, float*, QString*, QString*, long*) override { return E_NOTIMPL; }
};

class HarmonyTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    ASSERT_EQ(ClassTable::instance().create(CLSID_Harmony, iid_of<IHarmony>(),
                                            reinterpret_cast<void**>(harmony.ReleaseAndGetAddressOf())),
              S_OK);
    ASSERT_EQ(harmony->ShowDialog(), S_OK);
    dialog = static_cast<CHarmony*>(harmony.Get())->dialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->redraw();
  }
  void TearDown() override { DllReleaseColorPicker(); }
  // The widget point of a wheel angle at the marker's radius.
  QPoint at(double degrees) const {
    const QRect& w = dialog->layout().wheel;
    const QPoint c(w.x() + w.width() / 2, w.y() + w.height() / 2);
    const double r = w.height() / 2.0 - 12, a = degrees * M_PI / 180.0;
    return QPoint(int(std::lround(c.x() + std::cos(a) * r)), int(std::lround(c.y() - std::sin(a) * r)));
  }
  QRgb wheelPixel(double degrees) const {
    const QPoint p = at(degrees);
    return dialog->picture().pixel(p);
  }
  void drag(QPoint from, QPoint to) {
    QTest::mousePress(dialog, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, dialog->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &move);
    QTest::mouseRelease(dialog, Qt::LeftButton, {}, to);
  }
  ComPtr<IHarmony> harmony;
  CHarmonyDlg* dialog = nullptr;
};

TEST_F(HarmonyTest, StartsWithTwoOppositeMarkersAtFullWheel) {
  EXPECT_EQ(dialog->count(), 2);
  EXPECT_EQ(dialog->angles()[0], 0);
  EXPECT_EQ(dialog->angles()[1], 180);
  EXPECT_EQ(dialog->brightness(), 100);
  EXPECT_EQ(dialog->selectedItem(), 0);
  // Each row's first colour is the wheel's under its marker.
  EXPECT_EQ(xyzToPacked(dialog->itemColour(0)), xyzToPacked(packedToXyz(wheelColour(0, 100))));
  EXPECT_EQ(harmony->SetColorRGB(0x123456), S_OK);
  EXPECT_EQ(dialog->angles()[0], 0) << "SetColorRGB changes nothing";
}

TEST_F(HarmonyTest, TheWheelIsDrawnByTheBrightnessRule) {
  const QRgb red = wheelPixel(-29.5);
  EXPECT_EQ(qRed(red), 255);
  EXPECT_LE(qGreen(red), 6) << "-30 degrees is red (its neighbours' green starts at 2 and 4)";
  EXPECT_EQ(qBlue(red), 0);
  EXPECT_EQ(wheelPixel(90.5) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(wheelPixel(120.5) & 0xFFFFFF, 0x00FF00u);
  const QRect& bar = dialog->layout().bar;
  drag(QPoint(bar.x() + bar.width() + 5, pointerY(bar.y(), bar.height(), 100)), QPoint(bar.x() + 15, bar.y() + 1));
  EXPECT_EQ(dialog->brightness(), 200);
  EXPECT_EQ(wheelPixel(200.5) & 0xFFFFFF, 0xFFFFFFu) << "at 200 the wheel is white";
  drag(QPoint(bar.x() + bar.width() + 5, pointerY(bar.y(), bar.height(), 200)),
       QPoint(bar.x() + 15, bar.y() + bar.height() - 1));
  EXPECT_LE(dialog->brightness(), 1);
  EXPECT_LE(qRed(wheelPixel(10.5)) + qGreen(wheelPixel(10.5)), 5) << "near 0 the wheel is black";
}

TEST_F(HarmonyTest, DraggingAMarkerTurnsTheSet) {
  dialog->setCount(1);  // three colours
  ASSERT_EQ(dialog->count(), 3);
  EXPECT_EQ(dialog->angles()[1], 240);
  drag(at(241), at(100));
  EXPECT_EQ(dialog->baseIndex(), 1);
  EXPECT_EQ(dialog->angles()[0], 220);
  EXPECT_EQ(dialog->angles()[1], 100);
  EXPECT_EQ(dialog->angles()[2], 340);
  // A press away from every marker grabs none.
  drag(at(160), at(10));
  EXPECT_EQ(dialog->angles()[1], 100);
}

// Rows made for a new count while the dialog is on the screen show their colour fields like
// the first rows did (a child made after its parent is shown stays hidden unless shown).
TEST_F(HarmonyTest, RowsOfANewCountShowTheirColourFields) {
  dialog->setCount(1);  // three colours
  int inShownRows = 0;
  for (const auto* field : dialog->findChildren<controls::huemark::CSingleColorCtrl*>()) {
    const QString id = field->objectName();
    if (id != QLatin1String("102") && id != QLatin1String("103")) continue;  // the rows' fields A and B
    if (!field->parentWidget()->isVisible()) continue;                       // rows removed, deleted later
    ++inShownRows;
    EXPECT_TRUE(field->isVisible()) << field->objectName().toStdString();
  }
  EXPECT_EQ(inShownRows, 6) << "two fields a row";
}

TEST_F(HarmonyTest, FewerColoursResetTheSelectionAndTheBase) {
  dialog->setCount(3);  // six colours
  dialog->selectItem(4);
  drag(at(dialog->angles()[4]), at(dialog->angles()[4] + 20));
  EXPECT_EQ(dialog->baseIndex(), 4);
  dialog->setCount(0);
  EXPECT_EQ(dialog->count(), 2);
  EXPECT_EQ(dialog->selectedItem(), 0);
  EXPECT_EQ(dialog->baseIndex(), 0);
}

TEST_F(HarmonyTest, TheSelectedColourGoesToThePickTarget) {
  auto picker = makeComObject<veyra::test::FakeColorPicker>();
  auto target = makeComObject<RecordingTarget>();
  picker->target = ComPtr<IColorPickTarget>(target.Get());
  DllSetColorPicker(picker.Get());
  dialog->selectItem(1);
  dialog->handOn();
  const Xyz second = dialog->itemColour(1);
  ASSERT_EQ(target->log.size(), 1);
  EXPECT_EQ(target->log[0], QStringLiteral("%1 %2 %3 1 1 0").arg(second[0]).arg(second[1]).arg(second[2]));
  EXPECT_TRUE(picker->calls.filter("SetColorXYZ").isEmpty()) << "the picker's own colour stays";
  DllReleaseColorPicker();
  dialog->handOn();  // no picker: nothing happens
  EXPECT_EQ(target->log.size(), 1);
}

TEST_F(HarmonyTest, ARowsNewColourMovesItsMarkerToTheWheel) {
  // The wheel's colour at 60 degrees and brightness 150, given to row 2.
  const unsigned long rgb = wheelColour(60, 150);
  ComPtr<IColoringModifyItem> row;
  ASSERT_TRUE(dialog->rowAt(1));
  dialog->rowAt(1)->SetColorA(packedToXyz(rgb)[0], packedToXyz(rgb)[1], packedToXyz(rgb)[2]);
  controls::ControlMessageEvent::send(dialog, kItemColourChanged, 0, 2);
  EXPECT_EQ(dialog->selectedItem(), 1);
  EXPECT_EQ(dialog->baseIndex(), 1);
  const unsigned long found = wheelColour(
      dialog->angles()[1] > kLastAngle ? dialog->angles()[1] - 360 : dialog->angles()[1], dialog->brightness(), true);
  for (int shift : {0, 8, 16})
    EXPECT_LE(std::abs(int((found >> shift) & 0xFF) - int((xyzToPacked(packedToXyz(rgb)) >> shift) & 0xFF)), 5);
  EXPECT_EQ(dialog->angles()[0], (dialog->angles()[1] + 180) % 360);
}

}  // namespace
}  // namespace harmony_dlg_test
}  // namespace veyra::picker::harmony
