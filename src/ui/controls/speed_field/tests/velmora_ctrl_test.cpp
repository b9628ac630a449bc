// The speed field: clamping into its range, units that need a circumference, one commit per
// changed text, the unit switched by a click, the digit style's filled-up value, the border
// rings and the saved set-up; the property dialog over two fields.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "testsupport/qstring_print.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/speed_field/velmora_ctrl.h"
#include "ui/controls/speed_field/velmora_property_dlg.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/widgets/digistring.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::speed_field {
namespace velmora_ctrl_test {
namespace {

// Drives the field through its interface in metres per second and checks what it stores beside
// what it shows: the stored speed stays in m/s while the text follows the unit in use. Tests that
// depend on the text first bring the unit to a known one, and those that change it put it back to
// m/s at the end. The dialog tests fill in the inputs by number, apply them and read the fields
// back.
double mps(IVelmoraCtrl& c) {
  double v = -99;
  EXPECT_EQ(c.get_Mps(&v), S_OK);
  return v;
}

// The speed unit through a proxy of the field's own kind, so every test starts in m/s.
void useSpeedUnit(CVelmoraCtrl& field, _ESpeedUnit unit) {
  auto* proxy = field.findChild<unitproxy::CUnitProxy*>("UnitProxy");
  ASSERT_NE(proxy, nullptr);
  // The proxy can merely step to the next unit, so this steps until the wanted one comes up. The
  // limit of five keeps a unit that never appears from looping for ever.
  for (int i = 0; i < 5; ++i) {
    short now = 0;
    proxy->GetSpeedUnit(&now);
    if (now == unit) break;
    proxy->ToggleSpeedUnit();
  }
  QCoreApplication::processEvents();
}

TEST(VelmoraCtrl, SpeedsAreClampedIntoTheRange) {
  CVelmoraCtrl c;
  useSpeedUnit(c, SpeedUnit_MPerS);
  c.put_Mps(5);
  EXPECT_EQ(mps(c), 0.0) << "the initial range is 0 to 0";
  c.put_MaxMps(10);
  struct Case {
    double put, expected;
  } cases[] = {{12, 10}, {-1, 0}, {std::nan(""), 0}, {4.5, 4.5}};
  for (const Case& k : cases) {
    c.put_Mps(k.put);
    EXPECT_EQ(mps(c), k.expected) << k.put;
  }
  EXPECT_EQ(c.valueText(), "4.50");
  c.put_MinMps(6);
  EXPECT_EQ(mps(c), 6.0);
  EXPECT_EQ(c.valueText(), "6.00");
  // With the limits crossed, the lower one is tested first and its result stands: 15 is below 20
  // and becomes 20, not 10. 25 passes that test, exceeds the maximum and becomes 10.
  c.put_MinMps(20);  // above the maximum
  c.put_Mps(15);
  EXPECT_EQ(mps(c), 20.0);
  c.put_Mps(25);
  EXPECT_EQ(mps(c), 10.0);
}

TEST(VelmoraCtrl, RollerUnitsWithoutACircumferenceShowZeroReadOnly) {
  QWidget host;
  auto* c = new CVelmoraCtrl(&host);
  c->setGeometry(0, 0, 200, 24);
  useSpeedUnit(*c, SpeedUnit_RPM);
  c->put_MaxMps(10);
  c->put_Mps(3);
  host.show();
  (void)QTest::qWaitForWindowExposed(&host);
  c->repaint();
  EXPECT_EQ(c->valueText(), "0.00");
  EXPECT_TRUE(c->readOnly());
  EXPECT_FALSE(c->edit()->isEnabled());
  EXPECT_TRUE(c->toolTip().isEmpty());
  // 3 m/s is 180 m/min, and at 0.1 m a turn that makes 1800 rpm; the maximum of 10 m/s gives the
  // 6000 in the tool tip.
  c->put_CircumferenceMm(100);
  c->repaint();
  EXPECT_EQ(c->valueText(), "1800.00");
  EXPECT_TRUE(c->edit()->isEnabled());
  EXPECT_EQ(c->toolTip(), "0.00 ... 6000.00 rpm");
  useSpeedUnit(*c, SpeedUnit_MPerS);
}

TEST(VelmoraCtrl, OnlyAChangedTextCommitsAndTheUnitLabelSwitchesTheUnit) {
  QWidget host;
  auto* c = new CVelmoraCtrl(&host);
  c->setGeometry(0, 0, 200, 24);
  useSpeedUnit(*c, SpeedUnit_MPerS);
  c->put_MaxMps(10);
  c->put_Mps(2);
  int commits = 0;
  c->speedCommitted().connect([&] { ++commits; });
  host.show();
  (void)QTest::qWaitForWindowExposed(&host);
  c->repaint();
  c->edit()->setFocus();
  // Return commits by comparing texts, so pressing it on an untouched edit sends nothing.
  QTest::keyClick(c->edit(), Qt::Key_Return);
  EXPECT_EQ(commits, 0) << "the same text";
  c->edit()->selectAll();
  QTest::keyClicks(c->edit(), "7.5");
  QTest::keyClick(c->edit(), Qt::Key_Return);
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(mps(*c), 7.5);
  // Losing the focus is a second way to commit; the text was already taken by Return, so the count
  // must stay at 1.
  c->edit()->clearFocus();
  EXPECT_EQ(commits, 1) << "leaving after the commit sends nothing more";

  c->repaint();
  c->edit()->setFocus();
  QTest::mouseClick(c->unitLabel(), Qt::LeftButton);
  // 7.5 m/s times 60. The click changes the display and leaves the stored speed alone.
  EXPECT_EQ(c->valueText(), "450.00") << "m/min";
  EXPECT_EQ(c->edit()->text(), "450.00") << "shown at once, focus or not";
  EXPECT_EQ(mps(*c), 7.5);
  useSpeedUnit(*c, SpeedUnit_MPerS);
}

TEST(VelmoraCtrl, DigitStyleFillsTheValueUpBehindItsSign) {
  CVelmoraCtrl c;
  useSpeedUnit(c, SpeedUnit_MPerS);
  c.put_MinMps(-10);
  c.put_MaxMps(100);
  c.put_Mps(-5);
  // The blanks go between the sign and the digits, so both texts are six characters long and the
  // sign keeps its place at the front.
  EXPECT_EQ(c.digitValueText(), "- 5.00");
  c.put_Mps(5);
  EXPECT_EQ(c.digitValueText(), "  5.00");
  // A negative width is no longer one of four billion pixels: the parts stay in the field.
  c.resize(300, 40);
  c.put_Style(1);
  c.put_LabelWidth(-1);
  c.put_TextWidth(-1);
  c.grab();
  for (const QWidget* d : c.findChildren<widgets::CDigistring*>()) EXPECT_LE(d->width(), 300);
}

TEST(VelmoraCtrl, BorderRingsStopAtTwoPixels) {
  CVelmoraCtrl c;
  c.resize(40, 6);
  c.put_BorderVisible(true);
  // Five rings are asked for, but each takes a pixel from every side: the height shrinks from 6 to
  // 4 to 2, and the third ring is the last that fits.
  c.put_BorderWidth(5);
  c.grab();
  EXPECT_EQ(c.ringsDrawn(), 3);
}

TEST(VelmoraCtrl, SavedSetUpRoundTripsAndClampsInMapOrder) {
  CVelmoraCtrl a;
  a.put_Label("Speed");
  a.put_MaxMps(8);
  a.put_Mps(6);
  a.put_Style(1);
  QByteArray bytes;
  {
    // The inner block closes the stream and the buffer before the bytes are read back.
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QDataStream out(&b);
    ASSERT_EQ(a.saveProperties(out), S_OK);
  }
  CVelmoraCtrl b;
  QDataStream in(bytes);
  ASSERT_EQ(b.loadProperties(in), S_OK);
  QString label;
  b.get_Label(&label);
  EXPECT_EQ(label, "Speed");
  // The saved 6 is therefore lost on loading, although the saved maximum of 8 would allow it.
  EXPECT_EQ(mps(b), 0.0) << "Mps loads before its range, against 0 to 0";
  CVelmoraCtrl c;
  QDataStream shortIn(bytes.left(20));
  EXPECT_EQ(c.loadProperties(shortIn), E_FAIL);
}

TEST(VelmoraCtrl, CreatedByClassId) {
  QWidget host;
  IVelmoraCtrl* c = nullptr;
  ASSERT_EQ(createControl(CLSID_VelmoraCtrl, &host, iid_of<IVelmoraCtrl>(), reinterpret_cast<void**>(&c)), S_OK);
  bool valid = true;
  c->get_Valid(&valid);
  EXPECT_FALSE(valid) << "Valid starts false";
}

}  // namespace
}  // namespace velmora_ctrl_test
}  // namespace veyra::controls::speed_field

namespace veyra::controls::speed_field {
namespace velmora_ctrl_test {
namespace {

TEST(VelmoraPropertyDlg, ShowsTheLastFieldAndWritesIntoBoth) {
  CVelmoraCtrl first, second;
  first.put_Label("first");
  second.put_Label("second");
  second.put_MaxMps(4);
  second.put_Style(1);
  CVelmoraPropertyDlg dialog({&first, &second});
  QStringList boxes;
  // Collects the messages in a list, so that the test can count them and compare their words.
  dialog.setErrorBox([&](const QString& t) { boxes << t; });
  EXPECT_EQ(dialog.field(207)->text(), "second");
  EXPECT_EQ(dialog.field(212)->text(), "4.000000");
  EXPECT_TRUE(dialog.styleButton(1)->isChecked());
  EXPECT_FALSE(dialog.applyButton()->isEnabled());
  dialog.styleButton(0)->click();
  EXPECT_TRUE(dialog.applyButton()->isEnabled()) << "a style click marks the dialog dirty";
  dialog.field(212)->setText("9");
  // The maximum has to be written before the speed: 12 is then cut to the new 9. Against the old
  // maxima of 0 and 4 the fields would end up lower.
  dialog.field(213)->setText("12");  // above the entered highest speed
  ASSERT_TRUE(dialog.Apply());
  EXPECT_TRUE(boxes.isEmpty());
  for (CVelmoraCtrl* f : {&first, &second}) {
    QString label;
    f->get_Label(&label);
    // Apply writes all the shown values into both fields, so the first one loses its own label.
    EXPECT_EQ(label, "second");
    EXPECT_EQ(mps(*f), 9.0);
    short style = -1;
    f->get_Style(&style);
    EXPECT_EQ(style, 0);
  }
  EXPECT_FALSE(dialog.applyButton()->isEnabled());
}

TEST(VelmoraPropertyDlg, AnEmptyLabelWidthSkipsOnlyThatValueAndShowsTheErrorBox) {
  CVelmoraCtrl f;
  f.put_LabelWidth(33);
  CVelmoraPropertyDlg dialog({&f});
  QStringList boxes;
  dialog.setErrorBox([&](const QString& t) { boxes << t; });
  // An empty text is not a number. The width keeps its 33, while the spacing from the next input
  // is still written and Apply reports the failure.
  dialog.field(205)->clear();
  dialog.field(206)->setText("9");
  EXPECT_FALSE(dialog.Apply());
  EXPECT_EQ(boxes, QStringList({"Unknown Error"}));
  short v = 0;
  f.get_LabelWidth(&v);
  EXPECT_EQ(v, 33);
  f.get_Spacing(&v);
  EXPECT_EQ(v, 9);
}

}  // namespace
}  // namespace velmora_ctrl_test
}  // namespace veyra::controls::speed_field
