// The length field's units and pixel face, the drop field's range, kinds and user changes,
// the picture button's check mode and the intermediate colour grid, offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QMouseEvent>

#include "ui/fields/dimension_field.h"
#include "ui/fields/drop_field.h"
#include "ui/fields/intermediate_color.h"
#include "ui/fields/pic_button.h"
#include "ui/fields/raster_entries.h"

namespace veyra::fields {
namespace fields_test {
namespace {

// Each unit gets a fresh field, so one case's value or resolution cannot leak into the next. The
// program's setters must leave the change counter alone, and one edit must raise it by one.
TEST(DimensionField, ShowsTheUnitKeepsMillimetresAndTellsOnlyEdits) {
  struct Case {
    _ELengthUnit unit;
    double shownFor10mm;
  };
  // At 4 pixels per millimetre 10 mm are 40 pixels, and 10 / 25.4 gives 0.3937 inch; the
  // millimetre face does not depend on the resolution.
  for (const Case c : {Case{LengthUnit_mm, 10.0}, Case{LengthUnit_Pixel, 40.0}, Case{LengthUnit_inch, 0.3937}}) {
    CDimensionField field(c.unit);
    int changes = 0;
    QObject::connect(&field, &CDimensionField::changed, [&] { ++changes; });
    field.SetRes(4.0);
    field.SetMm(10.0);
    EXPECT_NEAR(field.editor()->value(), c.shownFor10mm, 1e-4) << c.unit;
    EXPECT_DOUBLE_EQ(field.GetMm(), 10.0) << "the kept value is not rounded to the shown one";
    EXPECT_EQ(changes, 0);
    // Setting the spin box's value stands for typing, since both end in its value signal. For
    // inches 0.7874 × 25.4 is 19.99996 mm, hence the wider tolerance below.
    field.editor()->setValue(c.shownFor10mm * 2);
    EXPECT_NEAR(field.GetMm(), 20.0, 1e-3) << c.unit;
    EXPECT_EQ(changes, 1);
    field.SetDisabled(true);
    EXPECT_FALSE(field.editor()->isEnabled());
  }
}

TEST(DimensionField, PixelFaceKeepsItsBoundsAcrossResolutionAndUnit) {
  CDimensionField field(LengthUnit_mm);
  field.SetRes(4.0);
  field.SetMinFP(1);
  field.SetMaxFP(100);
  // The bounds and the value are given in pixels while the field shows millimetres: 50 pixels / 4
  // per millimetre = 12.5 mm.
  field.SetFp(50);
  EXPECT_EQ(field.GetFp(), 50);
  EXPECT_DOUBLE_EQ(field.editor()->value(), 12.5);
  field.SetFp(500);
  EXPECT_EQ(field.GetFp(), 100) << "the program's value is bounded too";
  field.editor()->setValue(0.0);  // the user types below the bound
  // 0 mm is 0 pixels, below the minimum of 1, so the typed value is raised to that pixel.
  EXPECT_EQ(field.GetFp(), 1);
  field.SetFp(30);
  // 30 pixels are 7.5 mm here. A change of unit changes only the face, and the editor's own
  // maximum turns into the 100 pixels.
  field.SetUnit(LengthUnit_Pixel);
  EXPECT_EQ(field.GetFp(), 30);
  EXPECT_DOUBLE_EQ(field.editor()->value(), 30.0);
  EXPECT_DOUBLE_EQ(field.editor()->maximum(), 100.0);
  field.SetRes(2.0);  // the millimetres stay, so the pixels follow the resolution
  // 7.5 mm × 2 pixels per millimetre.
  EXPECT_EQ(field.GetFp(), 15);
}

// The steps build on one another: the value and bounds left by one are the start of the next, so a
// step put in between shifts the later expectations.
TEST(DimensionField, MillimetreBoundsHoldTheValueAcrossResolutionAndLowering) {
  CDimensionField field(LengthUnit_Pixel);
  field.EnableFPMode(false);
  EXPECT_EQ(field.editor()->suffix(), QStringLiteral(" mm")) << "no design: millimetres, not pixels";
  field.SetRes(4.0);
  field.SetMinMM(0.1);
  field.SetMaxMM(300.0);
  field.SetMm(250.0);
  EXPECT_DOUBLE_EQ(field.editor()->value(), 250.0);
  field.SetMaxMM(120.0);  // the device's screen got shorter
  EXPECT_DOUBLE_EQ(field.GetMm(), 120.0) << "a lowered maximum lowers the value";
  // Setting back what was just read must change nothing.
  field.SetMm(field.GetMm());
  EXPECT_DOUBLE_EQ(field.GetMm(), 120.0);
  // Bounds held as pixels would fail here: 120 mm at 4 per millimetre are 480 pixels, which would
  // read as 960 mm at 0.5.
  field.SetRes(0.5);
  EXPECT_DOUBLE_EQ(field.maxMm(), 120.0) << "millimetre bounds do not follow the resolution";
  field.SetMm(-5.0);
  EXPECT_DOUBLE_EQ(field.GetMm(), 0.1);
  field.editor()->setValue(500.0);  // typed above the bound
  EXPECT_DOUBLE_EQ(field.GetMm(), 120.0);
  field.SetMinMM(200.0);  // a minimum above the maximum takes the maximum with it
  EXPECT_DOUBLE_EQ(field.minMm(), 200.0);
  EXPECT_DOUBLE_EQ(field.maxMm(), 200.0);
  // The old value of 120 lies below the new minimum; with both bounds at 200 that is the one value
  // left.
  EXPECT_DOUBLE_EQ(field.GetMm(), 200.0);
}

TEST(DimensionField, RoundModeKeepsTheShownDecimals) {
  CDimensionField field(LengthUnit_mm);
  field.SetMm(1.23456);
  EXPECT_DOUBLE_EQ(field.GetMm(), 1.23456) << "mode 0 keeps the value as set";
  // The switch itself rounds the value already held, 1.23456 to 1.235; values set later are
  // rounded as they come in, 2.0004 to 2.000.
  field.SetRoundMode(1);
  EXPECT_DOUBLE_EQ(field.GetMm(), 1.235);
  field.SetMm(2.0004);
  EXPECT_DOUBLE_EQ(field.GetMm(), 2.0);
}

TEST(PicButton, CheckModeStaysDownUntilTheProgramReleasesIt) {
  CPicButton button;
  int clicks = 0;
  QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
  button.SetBitmap(QPixmap(16, 16));
  EXPECT_EQ(button.iconSize(), QSize(16, 16));
  button.click();
  EXPECT_FALSE(button.GetCheck()) << "without check mode a button never stays down";
  button.SetCheckMode(true);
  button.click();
  button.click();
  EXPECT_TRUE(button.GetCheck()) << "a second click does not let it up";
  button.SetCheck(false);
  EXPECT_FALSE(button.GetCheck());
  button.setEnabled(false);
  button.click();
  // One click before check mode and two in it. click() on a disabled button does nothing, so the
  // fourth call is not counted.
  EXPECT_EQ(clicks, 3);
  EXPECT_FALSE(button.GetCheck());
}

TEST(IntermediateColor, BlendsBetweenCornersAndBoundsItsCounts) {
  CIntermediateColor grid;
  grid.SetCornerColor(CIntermediateColor::TopLeft, QColor(0, 0, 0));
  grid.SetCornerColor(CIntermediateColor::TopRight, QColor(200, 0, 0));
  grid.SetCornerColor(CIntermediateColor::BottomLeft, QColor(0, 0, 200));
  grid.SetCornerColor(CIntermediateColor::BottomRight, QColor(200, 200, 200));
  grid.SetColumns(3);
  grid.SetRows(3);
  EXPECT_EQ(grid.cellColor(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(grid.cellColor(2, 2), QColor(200, 200, 200));
  EXPECT_EQ(grid.cellColor(1, 0), QColor(100, 0, 0));
  // The middle of 3 × 3 cells lies halfway on both axes, so each channel is the mean of the four
  // corners: red (0 + 200 + 0 + 200) / 4 = 100, green 200 / 4 = 50, blue 400 / 4 = 100.
  EXPECT_EQ(grid.cellColor(1, 1), QColor(100, 50, 100));
  grid.SetRows(1);  // a single row runs between the upper corners
  EXPECT_EQ(grid.cellColor(2, 0), QColor(200, 0, 0));
  struct Case {
    short columns, shown;
  };
  // Negative counts become 0 and large ones stop at 100; 101 is the first value cut.
  for (const Case c : {Case{0, 0}, Case{-4, 0}, Case{1, 1}, Case{100, 100}, Case{101, 100}, Case{32767, 100}}) {
    grid.SetColumns(c.columns);
    EXPECT_EQ(grid.shownColumns(), c.shown) << c.columns;
  }
}

TEST(IntermediateColor, AClickOnACornerCellChoosesItsColour) {
  CIntermediateColor grid;
  grid.resize(100, 50);
  grid.SetColumns(4);
  grid.SetRows(2);
  // The chooser reads this by reference, so assigning it later changes the answer to the next
  // click.
  QColor answer(10, 20, 30);
  int asked = 0;
  grid.setColorChooser([&](const QColor&) {
    ++asked;
    return answer;
  });
  // sendEvent delivers at once, so the counter is settled when the call returns, without an event
  // loop. Only the release is sent: the grid has to act on it without a press before.
  auto click = [&](QPoint at) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &release);
  };
  // Cells are 25 × 25 in the 100 × 50 grid: (40, 10) is column 1 of row 0, (95, 45) is column 3 of
  // row 1, the lower right corner.
  click({40, 10});  // an inner cell of the top row
  EXPECT_EQ(asked, 0);
  click({95, 45});
  EXPECT_EQ(grid.GetCornerColor(CIntermediateColor::BottomRight), answer);
  answer = QColor();  // the user cancels
  click({5, 5});
  EXPECT_EQ(asked, 2);
  // The chooser was asked, but its invalid colour must not replace the corner's.
  EXPECT_NE(grid.GetCornerColor(CIntermediateColor::TopLeft), QColor());
  grid.SetColumns(0);
  click({5, 5});
  EXPECT_EQ(asked, 2) << "an empty grid has no cells";
}

TEST(DropField, RangeFollowsTheEdgeOfTheKindAndThePixelDropShowsInMillimetres) {
  CDropField field;
  int changes = 0;
  QObject::connect(&field, &CDropField::dropChanged, [&] { ++changes; });
  // Edges and resolutions differ per axis, so a mix-up shows: 40 / 2 would give 20 and 60 / 4
  // would give 15, neither of which is expected below.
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
  // A click on the group's button counts as a user change and is told, unlike SetDropKind.
  field.kindButtons()->button(DropKind_Head)->click();
  EXPECT_EQ(field.GetDropKind(), DropKind_Head);
  EXPECT_EQ(changes, 1);
  // 10.25 mm × 2 = 20.5 pixels; an amount kept in whole pixels would come back as 10 or 10.5.
  field.dropEditor()->setValue(10.25);  // between two pixels
  EXPECT_DOUBLE_EQ(field.GetDropmm(), 10.25);
  EXPECT_EQ(changes, 2);
  field.dropEditor()->setValue(99);  // beyond the width: the edge
  EXPECT_DOUBLE_EQ(field.GetDropmm(), 30.0);
  // Back to a side drop: the amount is held within the height.
  field.kindButtons()->button(DropKind_Side)->click();
  // 40 pixels / 2 = 20 mm: the 30 mm that fitted the width are cut at the change of kind.
  EXPECT_DOUBLE_EQ(field.GetDropmm(), 20.0);
}

// The raster pages' lists: one item per mode, the corrections' three items, and where a list
// without a selection or a stored value beyond the list lands.
TEST(RasterEntries, ItemsMapToStoredValuesBothWays) {
  EXPECT_EQ(rasterModeTexts().size(), 11);
  EXPECT_EQ(rasterCorrTexts().size(), 3);
  for (int i : {0, 1, 3, 7, 10}) EXPECT_EQ(rasterModeOfIndex(i), _ERasterMode(i));
  // −1 is a list without a selection, 11 the first index past the last item.
  for (int i : {-1, 11, 200}) EXPECT_EQ(rasterModeOfIndex(i), RasterMode_ChessBoard) << i;
  EXPECT_EQ(indexOfRasterMode(_ERasterMode(42)), 2);
  // A valid index wins over the fallback passed for no selection.
  EXPECT_EQ(rasterCorrOfIndex(0, RasterCorr_Uncorrected), RasterCorr_None);
  EXPECT_EQ(rasterCorrOfIndex(1), RasterCorr_Raster);
  EXPECT_EQ(rasterCorrOfIndex(2), RasterCorr_Uncorrected);
  EXPECT_EQ(rasterCorrOfIndex(-1), RasterCorr_None) << "the calibration's page";
  EXPECT_EQ(rasterCorrOfIndex(-1, RasterCorr_Uncorrected), RasterCorr_Uncorrected) << "the output parameters' page";
  EXPECT_EQ(indexOfRasterCorr(RasterCorr_Uncorrected), 2);
  // Corrections without an item of their own share item 0, so a trip through the list turns them
  // into none.
  for (const _ERasterCorr c : {RasterCorr_None, RasterCorr_RasterAndFeed, RasterCorr_Repeat})
    EXPECT_EQ(indexOfRasterCorr(c), 0) << int(c);
}

}  // namespace
}  // namespace fields_test
}  // namespace veyra::fields
