// The length field's units and the drop field's range, kinds and user changes, offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDoubleSpinBox>

#include "ui/fields/dimension_field.h"
#include "ui/fields/drop_field.h"

namespace veyra::fields {
namespace {

TEST(DimensionField, ShowsTheUnitKeepsMillimetresAndTellsOnlyEdits) {
  struct Case {
    _ELengthUnit unit;
    double shownFor10mm;
  };
  for (const Case c : {Case{LengthUnit_mm, 10.0}, Case{LengthUnit_Pixel, 40.0}, Case{LengthUnit_inch, 0.3937}}) {
    CDimensionField field(c.unit);
    int changes = 0;
    QObject::connect(&field, &CDimensionField::changed, [&] { ++changes; });
    field.SetRes(4.0);
    field.SetMm(10.0);
    EXPECT_NEAR(field.editor()->value(), c.shownFor10mm, 1e-4) << c.unit;
    EXPECT_DOUBLE_EQ(field.GetMm(), 10.0) << "the kept value is not rounded to the shown one";
    EXPECT_EQ(changes, 0);
    field.editor()->setValue(c.shownFor10mm * 2);
    EXPECT_NEAR(field.GetMm(), 20.0, 1e-3) << c.unit;
    EXPECT_EQ(changes, 1);
    field.SetDisabled(true);
    EXPECT_FALSE(field.editor()->isEnabled());
  }
}

TEST(DropField, RangeFollowsTheEdgeOfTheKindAndThePixelDropShowsInMillimetres) {
  CDropField field;
  int changes = 0;
  QObject::connect(&field, &CDropField::dropChanged, [&] { ++changes; });
  field.SetWidthPixel(60);
  field.SetHeightPixel(40);
  field.SetResX(2.0);
  field.SetResY(4.0);
  field.SetDropKind(DropKind_Side);
  field.SetDropPixel(20);
  EXPECT_DOUBLE_EQ(field.GetDropmm(), 5.0);               // along the height, at 4 px/mm
  EXPECT_DOUBLE_EQ(field.dropEditor()->maximum(), 10.0);  // the height, 40 px
  field.SetDropKind(DropKind_Head);
  EXPECT_DOUBLE_EQ(field.dropEditor()->maximum(), 30.0);  // the width, 60 px at 2 px/mm
  field.SetDropKind(DropKind_None);
  field.SetDropPixel(20);
  EXPECT_DOUBLE_EQ(field.GetDropmm(), 0.0);
  EXPECT_FALSE(field.dropEditor()->isEnabled());
  EXPECT_EQ(changes, 0) << "values set by the program are no user change";
  EXPECT_EQ(field.IsDropReset(), 0);
}

TEST(DropField, UserChangesOfKindAndAmountAreToldAndTypedMillimetresKept) {
  CDropField field;
  int changes = 0;
  QObject::connect(&field, &CDropField::dropChanged, [&] { ++changes; });
  field.SetWidthPixel(60);
  field.SetHeightPixel(40);
  field.SetResX(2.0);
  field.SetResY(2.0);
  field.kindButtons()->button(DropKind_Head)->click();
  EXPECT_EQ(field.GetDropKind(), DropKind_Head);
  EXPECT_EQ(changes, 1);
  field.dropEditor()->setValue(10.25);  // between two pixels
  EXPECT_DOUBLE_EQ(field.GetDropmm(), 10.25);
  EXPECT_EQ(changes, 2);
  field.dropEditor()->setValue(99);  // beyond the width: the edge
  EXPECT_DOUBLE_EQ(field.GetDropmm(), 30.0);
  // Back to a side drop: the amount is held within the height.
  field.kindButtons()->button(DropKind_Side)->click();
  EXPECT_DOUBLE_EQ(field.GetDropmm(), 20.0);
}

}  // namespace
}  // namespace veyra::fields
