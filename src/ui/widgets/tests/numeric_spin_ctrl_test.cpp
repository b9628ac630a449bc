// The spin buttons of a decimal field: up raises the field by the delta, down lowers it.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <memory>

#include "ui/widgets/numeric_spin_ctrl.h"

namespace veyra::widgets {
namespace numeric_spin_ctrl_test {
namespace {

// Clicks the up and down buttons of a CNumericSpinCtrl and reads the result from the
// QDoubleSpinBox set as its buddy. The test owns the buddy through a unique_ptr, so it can also
// destroy it while the control still exists.
TEST(NumericSpinCtrl, StepsTheBuddyByTheDeltaWithinItsRange) {
  CNumericSpinCtrl spin;
  spin.show();
  auto buddy = std::make_unique<QDoubleSpinBox>();
  buddy->setRange(-1.0, 2.0);
  buddy->setValue(1.0);
  spin.SetBuddy(buddy.get());
  spin.SetDelta(0.5);
  QTest::mouseClick(spin.upButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(buddy->value(), 1.5);
  QTest::mouseClick(spin.downButton(), Qt::LeftButton);
  QTest::mouseClick(spin.downButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(buddy->value(), 0.5);
  // Five steps from 0.5 would reach 3.0, but the buddy's maximum stops them at 2.0.
  for (int i = 0; i < 5; ++i) QTest::mouseClick(spin.upButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(buddy->value(), 2.0) << "the field keeps its own range";
  EXPECT_EQ(spin.GetBuddy(), buddy.get());
  EXPECT_DOUBLE_EQ(spin.GetDelta(), 0.5);
}

TEST(NumericSpinCtrl, WithoutABuddyOrAfterItIsGoneTheButtonsDoNothing) {
  CNumericSpinCtrl spin;
  spin.show();
  spin.SetDelta(1.0);
  QTest::mouseClick(spin.upButton(), Qt::LeftButton);
  auto buddy = std::make_unique<QDoubleSpinBox>();
  spin.SetBuddy(buddy.get());
  // The buddy goes without the control being told by a call, so the control has to notice this
  // itself before the next click.
  buddy.reset();
  QTest::mouseClick(spin.downButton(), Qt::LeftButton);
  EXPECT_EQ(spin.GetBuddy(), nullptr);
}

}  // namespace
}  // namespace numeric_spin_ctrl_test
}  // namespace veyra::widgets
