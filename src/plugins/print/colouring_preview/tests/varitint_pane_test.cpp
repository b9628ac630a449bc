// The colouring pane offscreen: which fields each image mode enables, colour blocks and both
// sides, and changes that reach the control at once or only through Apply.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include "plugins/print/colouring_preview/varitint_pane.h"
#include "qualmont_fixture.h"
#include "ui/fields/dimension_field.h"

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

class Pane : public QualmontTest {
 protected:
  // A dimension field is judged by its inner editor, not by the field widget itself; other
  // controls by their own state. An id with no control counts as disabled.
  bool enabled(int id) const {
    QWidget* w = pane.Control(id);
    if (auto* f = qobject_cast<fields::CDimensionField*>(w)) return f->editor()->isEnabled();
    return w && w->isEnabled();
  }
  CVaritintPropSheet pane;
};

TEST_F(Pane, EachImageModeEnablesItsFields) {
  struct Case {
    int mode;
    bool start, size, percentage, fill;
  };
  // Columns after the mode are start (262, 263), size (264, 265), percentage (260) and fill (259).
  // Mode 2 trades the fill box for size and percentage, and modes 0 and 3 leave all of them off.
  const Case cases[] = {{1, true, false, false, true},
                        {2, true, true, true, false},
                        {0, false, false, false, false},
                        {3, false, false, false, false}};
  auto* mode = static_cast<QComboBox*>(pane.Control(217));
  for (const Case& c : cases) {
    // QComboBox signals a change of index only when the index differs, so each case first moves to
    // another mode: 3 before 0, and 0 before 1, 2 or 3.
    mode->setCurrentIndex(c.mode == 0 ? 3 : 0);  // a change each time
    mode->setCurrentIndex(c.mode);
    EXPECT_EQ(enabled(262), c.start) << c.mode;
    EXPECT_EQ(enabled(263), c.start) << c.mode;
    EXPECT_EQ(enabled(264), c.size) << c.mode;
    EXPECT_EQ(enabled(265), c.size) << c.mode;
    EXPECT_EQ(enabled(260), c.percentage) << c.mode;
    EXPECT_EQ(enabled(259), c.fill) << c.mode;
  }
}

TEST_F(Pane, BlocksOnFromTheControlSetBothSidesAndOffDisablesThem) {
  pane.SetFlag256(true);
  EXPECT_EQ(pane.bothSides, 1);
  EXPECT_TRUE(static_cast<QCheckBox*>(pane.Control(276))->isChecked());
  EXPECT_TRUE(enabled(276));
  // setChecked emits toggled but not clicked, so the pane has to react to the box's state and not
  // only to a mouse click.
  static_cast<QCheckBox*>(pane.Control(256))->setChecked(false);
  EXPECT_FALSE(enabled(276));
}

TEST_F(Pane, WithoutApplyAtOnceChangesReachTheControlOnlyThroughApply) {
  int notices = 0;
  pane.SetNotify([&](CVaritintPropSheet*) { ++notices; });
  static_cast<QCheckBox*>(pane.Control(259))->setChecked(false);
  EXPECT_EQ(notices, 1);
  static_cast<QCheckBox*>(pane.Control(243))->setChecked(false);
  // Counted after the apply-at-once box (243) is switched off, because that change may itself send
  // a notice.
  const int before = notices;
  static_cast<QCheckBox*>(pane.Control(256))->setChecked(true);
  static_cast<QComboBox*>(pane.Control(217))->setCurrentIndex(2);
  EXPECT_EQ(notices, before);
  // One click delivers both held changes in a single notice. No event loop runs before the count
  // is read, so the notice must arrive within the click.
  static_cast<QPushButton*>(pane.Control(210))->click();
  EXPECT_EQ(notices, before + 1);
  EXPECT_EQ(pane.showBlocks, 1);
  EXPECT_EQ(pane.imageMode, 2);
}

}  // namespace
}  // namespace veyra::test
