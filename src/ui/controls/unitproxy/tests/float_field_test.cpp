// The float field: the user's entries tell, a host's SetValue does not; bounds; a resolution
// shown in the unit mode; the wheel changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "testsupport/unit_settings_fake.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::unitproxy {
namespace float_field_test {
namespace {

struct Field {
  QWidget host;
  // The host owns the field as its Qt child and destroys it.
  CFloatField* field = new CFloatField(&host);
  int told = 0;
  Field() {
    field->setGeometry(10, 10, 160, 24);
    field->valueChanged().connect([this] { ++told; });
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  double value() {
    double v = 0;
    EXPECT_EQ(field->GetValue(&v), S_OK);
    return v;
  }
  void type(const QString& text, Qt::Key finish) {
    field->edit()->setFocus();
    // The typed text replaces the selection, so the shown value does not mix with it.
    field->edit()->selectAll();
    QTest::keyClicks(field->edit(), text);
    QTest::keyClick(field->edit(), finish);
  }
};

TEST(FloatField, OnlyTheUserTells) {
  Field f;
  f.field->SetMax(50);
  ASSERT_EQ(f.field->SetValue(12.5), S_OK);
  EXPECT_EQ(f.told, 0);
  EXPECT_EQ(f.field->edit()->text(), "12.50");
  f.type("20.25", Qt::Key_Return);
  EXPECT_EQ(f.told, 1);
  EXPECT_DOUBLE_EQ(f.value(), 20.25);
  // Above the maximum of 50, so 50 is stored; Enter tells this as the second entry.
  f.type("99", Qt::Key_Return);
  EXPECT_EQ(f.told, 2);
  EXPECT_DOUBLE_EQ(f.value(), 50.0) << "kept inside the bounds";
  // Losing the focus also runs the entry code, but the value is still 50 and so nothing is told.
  f.field->edit()->setFocus();
  f.field->edit()->clearFocus();
  EXPECT_EQ(f.told, 2) << "leaving without a change tells nothing";
  EXPECT_EQ(f.field->SetValue(std::nan("")), E_INVALIDARG);
  EXPECT_DOUBLE_EQ(f.value(), 50.0);
}

TEST(FloatField, AResolutionIsShownInTheUnitMode) {
  test::PublishedUnits units;
  // Set before the field is used, since the field reads the mode while it refreshes.
  units.settings->mode = UnitMode_Inch;
  Field f;
  f.field->SetMax(1000);
  f.field->SetLabelLength(40);
  f.field->UseForRes(1);
  f.field->SetValue(10);  // pixels per millimetre
  EXPECT_EQ(f.field->edit()->text(), "254.00");
  EXPECT_EQ(f.field->label()->text(), "dpi");
  // 508 / 25.4 = 20, so the value goes back to pixels per millimetre before it is stored.
  f.type("508", Qt::Key_Return);
  EXPECT_DOUBLE_EQ(f.value(), 20.0);
  units.settings->mode = UnitMode_Metric;
  // Changing the mode alone does not reach the field; this call refreshes it, and the edit and the
  // label then follow the metric mode.
  f.field->SetValue(20);
  EXPECT_EQ(f.field->edit()->text(), "20.00");
  EXPECT_EQ(f.field->label()->text(), "pixel/mm");
}

TEST(FloatField, TheWheelChangesNothing) {
  Field f;
  f.field->SetValue(5);
  // The edit covers most of the field and gets its own wheel events, so both have to be tried.
  for (QWidget* w : {static_cast<QWidget*>(f.field), static_cast<QWidget*>(f.field->edit())}) {
    // An angle of 120 is one usual wheel step, enough to move a spin box by one.
    QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
  }
  EXPECT_EQ(f.told, 0);
  EXPECT_DOUBLE_EQ(f.value(), 5.0);
}

}  // namespace
}  // namespace float_field_test
}  // namespace veyra::controls::unitproxy
