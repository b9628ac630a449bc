// The graph editor's value fields and buttons: the index each field stands for, typed values
// in percent and absolute, values dropped, Tab, and the buttons' refusals on a one-value curve.
#include <gtest/gtest.h>

#include "graph_fixture.h"
#include "ui/widgets/veyra_button.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::graph::test {
namespace graph_fields_test {
namespace {

// Each test starts from an advanced editor that has been painted with the ramp and has an empty
// event list. The final take() drops whatever the set-up recorded, so a test sees its own events
// alone.
struct FieldTest : ::testing::Test {
  GraphHost h{{400, 260}};
  void SetUp() override {
    h.graph->put_Advanced(1);
    h.show();
    h.set(ramp(), 255);
    h.settle();
    h.take();
  }
  // v[i] = i: a straight line, which the commit's interpolation keeps exactly.
  static std::vector<unsigned short> ramp() {
    std::vector<unsigned short> v(256);
    for (int i = 0; i < 256; ++i) v[std::size_t(i)] = static_cast<unsigned short>(i);
    return v;
  }
  // Selecting the old text first makes the typed text replace it. Nothing is committed until the
  // key at the end, which is Return unless a test passes Tab.
  void type(int i, const QString& text, Qt::Key key = Qt::Key_Return) {
    widgets::CVeyraEdit* f = h.graph->field(i);
    f->setFocus();
    f->selectAll();
    QTest::keyClicks(f, text);
    QTest::keyClick(f, key);
  }
};

// Ten steps span the 255 intervals of the curve, 25.5 indices each: field 1 rounds up to 26, and
// field 10 lands on the last index, 255.
TEST_F(FieldTest, EachFieldStandsForTheRoundedIndexOfItsGridLine) {
  EXPECT_EQ(h.graph->fieldIndex(1), 26);
  EXPECT_EQ(h.graph->fieldIndex(10), 255);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(h.graph->field(i)->isVisible()) << i;
}

TEST_F(FieldTest, APercentValueIsScaledWithTheSinglePrecisionHundredthAndInterpolated) {
  h.graph->put_ShowUnitsInPercent(1);
  type(5, QStringLiteral("50"));
  // 0.01f is a hair below a hundredth, so 50 * 0.01f * 255 in double arithmetic stays just under
  // 127.5 and rounds to 127. An exact hundredth would give 128.
  EXPECT_EQ(h.values()[128], 127);
  EXPECT_EQ(h.take(), QStringList{QStringLiteral("value")});
  const std::vector<int> v = h.values();
  const int a = h.graph->fieldIndex(4), b = 128;
  for (int i = a + 1; i < b; ++i) {
    // The fraction is cut off counting from the lower end, whichever side that is. Here index 102
    // holds 102 and index 128 holds 127, so index 115 becomes 102 + int(25 / 26 * 13) = 114.
    const int d = std::abs(v[std::size_t(b)] - v[std::size_t(a)]);
    const int want = v[std::size_t(a)] < v[std::size_t(b)] ? v[std::size_t(a)] + int(double(d) / (b - a) * (i - a))
                                                           : v[std::size_t(b)] + int(double(d) / (b - a) * (b - i));
    EXPECT_EQ(v[std::size_t(i)], want) << i;
  }
}

TEST_F(FieldTest, ValuesTooCloseOrBeyondTheMaximumOrNotFiniteLeaveTheCurve) {
  const std::vector<int> before = h.values();
  type(3, h.graph->field(3)->text());  // the shown value again
  EXPECT_TRUE(h.take().isEmpty());
  // 300 exceeds the maximum of 255. The curve keeps its values and the field goes back to showing
  // the curve's own, yet one value event is still fired.
  type(3, QStringLiteral("300"));
  EXPECT_EQ(h.values(), before);
  EXPECT_EQ(h.graph->field(3)->GetValueDb(), before[std::size_t(h.graph->fieldIndex(3))]);
  EXPECT_EQ(h.take(), QStringList{QStringLiteral("value")});
  h.graph->SetGraphScaling(1, 0, 0);  // a Y factor 0 divides to infinity
  // An infinite value has no integer counterpart, and converting it would be undefined behaviour,
  // so it must be dropped before it reaches the curve.
  type(4, QStringLiteral("12"));
  EXPECT_EQ(h.values(), before);
}

TEST_F(FieldTest, TabCommitsAndMovesOnExceptFromTheLastField) {
  type(2, QStringLiteral("10"), Qt::Key_Tab);
  EXPECT_EQ(h.values()[std::size_t(h.graph->fieldIndex(2))], 10);
  EXPECT_TRUE(h.graph->field(3)->hasFocus());
  // Field 10 has no successor: Tab still commits its value to index 255, but the focus stays.
  type(10, QStringLiteral("200"), Qt::Key_Tab);
  EXPECT_EQ(h.values()[255], 200);
  EXPECT_TRUE(h.graph->field(10)->hasFocus());
}

TEST_F(FieldTest, InSplineModeTheFieldsAreReadOnly) {
  h.graph->SetRasterGraphMode(RasterGraphMode_Spline);
  EXPECT_TRUE(h.graph->field(0)->isReadOnly());
  h.graph->SetRasterGraphMode(RasterGraphMode_Normal);
  EXPECT_FALSE(h.graph->field(0)->isReadOnly());
}

// Reversing a straight ramp and turning its values upside down look the same, so the second button
// brings the ends back to 0 and 255. The mirror button fires two value events, the flip button
// one.
TEST_F(FieldTest, TheButtonsMirrorFlipAndSmoothWithTheirEvents) {
  h.graph->button(MirrorButton)->click();
  EXPECT_EQ(h.take(), (QStringList{QStringLiteral("value"), QStringLiteral("value")}));
  EXPECT_EQ(h.values()[0], 255);
  h.graph->button(FlipButton)->click();
  EXPECT_EQ(h.values()[0], 0);
  EXPECT_EQ(h.values()[255], 255);
  EXPECT_EQ(h.take(), QStringList{QStringLiteral("value")});
  h.graph->button(SplineButton)->click();
  EXPECT_EQ(h.take(), QStringList{QStringLiteral("mode")});
  EXPECT_TRUE(h.graph->button(SplineButton)->isChecked());
}

// Five-digit values in a narrow editor: whole numbers, each field beside its neighbours, and
// every text fits its field (before, eleven fields 42 pixels wide stood 35 apart, cut off).
TEST(GraphFields, WideValuesNeitherOverlapNorAreCutOff) {
  GraphHost h{{430, 330}};
  h.graph->put_Advanced(1);
  h.show();
  std::vector<unsigned short> v(4096);
  // The curve falls from 30000 at index 0 to 0 at index 4095, which puts the widest number in the
  // first field. The product stays below 123 million and fits an int.
  for (int i = 0; i < 4096; ++i) v[std::size_t(i)] = static_cast<unsigned short>(30000 - i * 30000 / 4095);
  ASSERT_EQ(h.set(v, 30000), S_OK);
  h.settle();
  for (int i = 0; i < 11; ++i) {
    widgets::CVeyraEdit* f = h.graph->field(i);
    ASSERT_TRUE(f->isVisible()) << i;
    EXPECT_FALSE(f->text().contains(QLatin1Char('.'))) << f->text().toStdString();
    // Two pixels of the width are kept back, so text that fills the field exactly counts as cut
    // off.
    EXPECT_LE(QFontMetrics(f->font()).horizontalAdvance(f->text()), f->width() - 2) << i;
    if (i) {
      EXPECT_LE(h.graph->field(i - 1)->geometry().right(), f->geometry().left()) << i;
    }
  }
  EXPECT_EQ(h.graph->field(0)->text(), QStringLiteral("30000"));
  // Where a decimal fits, it stays.
  GraphHost wide{{900, 330}};
  wide.graph->put_Advanced(1);
  wide.show();
  ASSERT_EQ(wide.set(v, 30000), S_OK);
  wide.settle();
  EXPECT_EQ(wide.graph->field(0)->text(), QStringLiteral("30000.0"));
}

// A click would normally check the spline button, so finding it unchecked shows the refusal. The
// preset button is disabled outright, and enabled starts at 1 to prove that the getter wrote the
// 0.
TEST(GraphButtons, OnAOneValueCurveEveryButtonRefuses) {
  GraphHost h;
  h.show();
  std::vector<unsigned short> one{3};
  h.graph->SetGraphArray(1, 10, one.data(), 0);
  h.take();
  for (GraphButton b : {MirrorButton, FlipButton, SmoothButton, SplineButton}) {
    h.graph->button(b)->click();
    EXPECT_FALSE(h.graph->button(b)->isChecked());
  }
  EXPECT_TRUE(h.take().isEmpty());
  long enabled = 1;
  h.graph->get_EnablePresetButton(&enabled);
  EXPECT_EQ(enabled, 0);
}

}  // namespace
}  // namespace graph_fields_test
}  // namespace veyra::controls::graph::test
