// The text tool's page without the program: the font it opens with, the font dialog's
// choice, frame mode, the angle, and the style buttons reaching the current run.
#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "plugins/edit/vector_tools/shapes/shape_tool.h"
#include "plugins/edit/vector_tools/tests/listed_design.h"
#include "plugins/edit/vector_tools/text/text_dlg.h"
#include "plugins/edit/vector_tools/text/vector_text.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/fields/dimension_field.h"

namespace veyra::vector_tools::text_tool_tests {

// Drives the text tool's page by its controls and compares the page with the object behind it.
// Text sets the tool font first and then attaches a page built on itself, so the page opens with
// that font. The tests click buttons, type or set fields by control id and then read the runs,
// frame and layout back from the object, or go the other way and check what the page shows. Owned
// ends each object with Destroy and then FinalDestroy.
struct Text : CVectorText {
  explicit Text(int fontSize, const QString& face = {}) {
    setToolFont(face, fontSize);
    attachPage(new CTextDlg(*this, 10, 10));
  }
  CTextDlg* page() const { return dialog(); }
};

struct Owned {
  Text* text;
  explicit Owned(int fontSize = 0, const QString& face = {}) : text(new Text(fontSize, face)) {}
  ~Owned() {
    text->Destroy();
    text->FinalDestroy();
  }
  Text* operator->() const { return text; }
};

// Stops at 32 units because a name that fills the array has no terminating zero.
QString face(const FontRecord& f) {
  int n = 0;
  while (n < 32 && f.face[n]) ++n;
  return QString::fromUtf16(f.face, n);
}

TEST(TextTool, ASmallOrMissingFontOpensAsArialAtEighteenPoints) {
  struct Case {
    int size;
    QString face;
    int tenths;
    QString shown;
  };
  // Sizes are tenths of a point: 9 and 0 are replaced by 180, while 120 is kept.
  for (const Case& c : {Case{9, "", 180, "Arial"}, Case{0, "DejaVu Sans", 180, "DejaVu Sans"},
                        Case{120, "DejaVu Sans", 120, "DejaVu Sans"}}) {
    Owned t(c.size, c.face);
    EXPECT_EQ(t->fontSize(), c.tenths) << c.size;
    EXPECT_EQ(face(t->page()->font()), c.shown);
    // 720 is 72 points per inch in tenths: 180 × 96 / 720 gives a height of -24, and 120 gives
    // -16.
    EXPECT_EQ(t->page()->font().height, -MulDiv(c.tenths, 96, 720));
  }
}

TEST(TextTool, TheFontDialogsChoiceOfNoSizeIsTenPoints) {
  Owned t;
  QFont chosen(QStringLiteral("DejaVu Sans"));
  chosen.setBold(true);
  t->page()->TakeChosenFont(chosen, 0);
  // 100 tenths, so 10 points, and not the 18 points a missing size gets when the page opens.
  EXPECT_EQ(t->fontSize(), 100);
  EXPECT_EQ(t->fontName(), chosen.family());
  EXPECT_TRUE(t->page()->button(239)->isChecked());
}

TEST(TextTool, TypingMakesRunZeroAndTheStyleButtonsReachIt) {
  Owned t(240, "DejaVu Sans");
  t->page()->textEdit()->setPlainText("Veyra");
  ASSERT_EQ(t->runs().size(), 1u);
  EXPECT_EQ(t->runs()[0].text, "Veyra");
  // 24 pt in millimetres: 240 × 25.4 / 720 is about 8.47.
  EXPECT_FLOAT_EQ(t->runs()[0].size, float(240 * 25.4 / 720));
  t->page()->button(239)->click();
  t->page()->button(240)->click();
  t->page()->button(241)->click();
  t->page()->button(232)->click();
  const FontRecord f = t->runs()[0].fontRecord();
  EXPECT_EQ(f.weight, 700);
  EXPECT_EQ(f.italic, 1);
  EXPECT_EQ(f.underline, 1);
  EXPECT_EQ(t->alignment(), 1);
  // Alignment buttons exclude each other: pressing 232 releases 231.
  EXPECT_FALSE(t->page()->button(231)->isChecked());
  t->page()->check(236)->setChecked(false);
  EXPECT_FALSE(t->antiAlias());
}

TEST(TextTool, FrameModeOffZeroesAndDisablesTheFrame) {
  Owned t;
  t->SetPosX(5, false);
  t->SetWidth(40, false);
  // Brings the position and width to the page first, so the zeros checked below come from
  // switching frame mode off.
  t->page()->UpdateParameterFromPlugin(false);
  // Must be on beforehand: clearing a box that is already clear sends no signal, and the test
  // would show nothing.
  ASSERT_TRUE(t->page()->check(208)->isChecked());
  t->page()->check(208)->setChecked(false);
  EXPECT_FALSE(t->frameMode());
  EXPECT_EQ(t->frame(), TextFrame{});
  for (int id : {263, 264, 265, 266}) {
    EXPECT_EQ(t->page()->field(id)->GetMm(), 0) << id;
    EXPECT_FALSE(t->page()->field(id)->isEnabled()) << id;
  }
  EXPECT_FALSE(t->page()->angle()->isEnabled());
}

TEST(TextTool, AnAngleOfThreeHundredSeventyIsTen) {
  EXPECT_EQ(WrapAngle(370), 10);
  EXPECT_EQ(WrapAngle(360), 0);
  EXPECT_EQ(WrapAngle(-10), 350);
  // A huge or undefined angle ends at once inside the circle (subtracting 360 would not).
  EXPECT_GE(WrapAngle(1e300), 0);
  EXPECT_LT(WrapAngle(1e300), 360);
  // NaN fails every comparison, so a range check alone wouldn't catch it.
  EXPECT_EQ(WrapAngle(std::nan("")), 0);
  Owned t;
  t->page()->angle()->SetAngle(370);
  EXPECT_DOUBLE_EQ(t->frame().angle, 10);
  EXPECT_FALSE(t->page()->field(263)->isEnabled());
}

// A listed text taken over by the tool shows its own run on the page (font, alignment), not
// the page's state written over it; an abort lets go of the listed text.
TEST(TextTool, AListedTextShowsItsOwnRunWhenTakenOver) {
  listed::ListedDesign d(QStringLiteral("text-modify"));
  {
    // The inner scope ends this object before the takeover, so what the page shows later has to
    // come from the list.
    Owned stored(240, "DejaVu Sans");
    stored->page()->textEdit()->setPlainText("Veyra");
    stored->page()->button(232)->click();
    ASSERT_EQ(d.list->AppendObject(stored.text), S_OK);
  }
  // Opens with another font than the listed text, so page state written over the run would be
  // noticed.
  Owned t(180, "");
  ASSERT_EQ(face(t->page()->font()), "Arial");
  d.takeOver(t.text, 0);
  EXPECT_EQ(face(t->page()->font()), "DejaVu Sans");
  EXPECT_TRUE(t->page()->button(232)->isChecked());
  EXPECT_FALSE(t->page()->button(231)->isChecked());
  ASSERT_EQ(t->runs().size(), 1u);
  EXPECT_EQ(t->runs()[0].text, "Veyra");
  EXPECT_EQ(face(t->runs()[0].fontRecord()), "DejaVu Sans");
  // Taking over marks the listed object as selected, and the abort has to clear that mark again.
  EXPECT_EQ(d.selected(0), 1);
  ASSERT_EQ(t->OnObjectAborted(), S_OK);
  EXPECT_EQ(d.selected(0), 0);
}

}  // namespace veyra::vector_tools::text_tool_tests
