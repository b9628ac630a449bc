// The flexo page over a real design: what a load, pushed values and the user's edits do to
// the relief fields, and what the owner hears.
#include <QTest>

#include "output_detail_fixture.h"
#include "plugins/outputparams/dialogs/flexo_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace flexo_detail_test {

using namespace veyra::outputparams;
using namespace veyra::outputparams::test;
using veyra::controls::unitproxy::CFloatField;

namespace {

// Drives the flexo page's fields by pushed values and by typed ones, then reads them back along
// with what reached the owner and the observable. A test first stores a relief for a device type,
// then opens a page on the same screen, since the page takes its values from the stored pattern
// when the screen is set. The owner records the relief depths sent to it, and the observable
// counts changes. The last window test runs the same page inside the whole dialog.
double value(CFloatField* f) {
  double v = 0;
  f->GetValue(&v);
  return v;
}

// A value typed into a field and committed with Enter, as the user does.
void typeInto(CFloatField* f, double v) {
  // QString::number writes six significant digits, enough for the short values typed here: 0.2
  // becomes "0.2" and is parsed back to the same double.
  f->edit()->setText(QString::number(v));
  QTest::keyClick(f->edit(), Qt::Key_Return);
}

class FlexoDetailTest : public OutputDetailTest {
 protected:
  void storeRelief(_ETypeOfOutputDevice type, FlexoValues v) {
    // The type is set first because the relief is kept per device type and goes to the type now
    // stored. Two calls with different types leave two sets, and the last type stays the stored
    // one.
    ASSERT_EQ(info->SetTypeOfDevice(kScreen, type), S_OK);
    ASSERT_EQ(
        info->SetOutputFlexoParameter(kScreen, v.depth, v.firstStep, v.plateau, v.angle, v.distortionX, v.distortionY),
        S_OK);
  }
  void openFlexo(_ETypeOfOutputDevice type) {
    flexo = std::make_unique<CFlexoDetailDialog>(observable.Get(), eColorinfoMode, &owner, nullptr);
    flexo->SetPattern(design.Get());
    flexo->SetScreenNr(kScreen, type);
  }
  void TearDown() override {
    // The page was given the observable, the design and the owner, so it is destroyed before the
    // base fixture tears down.
    flexo.reset();
    OutputDetailTest::TearDown();
  }
  CFloatField* f(CFlexoDetailDialog::Field id) const { return flexo->field(id); }
  std::unique_ptr<CFlexoDetailDialog> flexo;
};

TEST_F(FlexoDetailTest, TheFirstStepNeverExceedsTheReliefDepth) {
  // Built directly and not through openFlexo(), so no pattern or screen is set and the fields show
  // their defaults.
  flexo = std::make_unique<CFlexoDetailDialog>(observable.Get(), eColorinfoMode, &owner, nullptr);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::Depth)), 0.5);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::Angle)), 60);
  f(CFlexoDetailDialog::FirstStep)->SetValue(6);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::FirstStep)), 5) << "after creation alone the first step ends at 5";

  // The stored first step of 0.5 is deeper than the relief of 0.2, so the load has to bring it
  // down to 0.2.
  storeRelief(TypeOfOutputDevice_Endless, {0.2f, 0.5f, 0.3f, 45, 200, 300});
  openFlexo(TypeOfOutputDevice_Endless);
  // Compared as floats: the relief is stored in single precision, and 0.2f widened to double is
  // not equal to 0.2. Whole numbers such as 300 are exact in both.
  EXPECT_FLOAT_EQ(float(value(f(CFlexoDetailDialog::Depth))), 0.2f);
  EXPECT_FLOAT_EQ(float(value(f(CFlexoDetailDialog::FirstStep))), 0.2f);
  EXPECT_FLOAT_EQ(float(value(f(CFlexoDetailDialog::Plateau))), 0.3f);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::DistortionY)), 300);
  EXPECT_TRUE(owner.reliefDepths.empty()) << "a load sends no depth";
  EXPECT_EQ(observable->changes(), 0);

  // Pushed values open the first step to 30 mm before the depth clamps it (the device's
  // deepest relief is 3 mm).
  flexo->SetValues({2.5f, 2.4f, 0.3f, 45, 200, 300});
  EXPECT_FLOAT_EQ(float(value(f(CFlexoDetailDialog::FirstStep))), 2.4f);
  ASSERT_EQ(owner.reliefDepths.size(), 1u);
  EXPECT_FLOAT_EQ(float(owner.reliefDepths[0]), 2.5f);
  _SimpleBrevannicStruct r;
  r.dbFlexoDepth = 3, r.dbFlexoFirstStep = 12, r.dbFlexoAngle = 60;
  flexo->SetFromStruct(r);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::FirstStep)), 3);

  typeInto(f(CFlexoDetailDialog::Depth), 0.2);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::FirstStep)), 0.2);
  EXPECT_DOUBLE_EQ(owner.reliefDepths.back(), 0.2);
  // One change in all, from the typed depth. The values pushed by SetValues and SetFromStruct
  // before it were not counted.
  EXPECT_EQ(observable->changes(), 1);
}

TEST_F(FlexoDetailTest, TheOtherDeviceTypesSetIsShownAndTheStoredTypeStays) {
  storeRelief(TypeOfOutputDevice_NoneEndless, {0.8f, 0.1f, 0.2f, 30, 150, 150});
  storeRelief(TypeOfOutputDevice_Endless, {0.4f, 0.1f, 0.2f, 70, 400, 400});
  // Opened for the type that is not the stored one: the page shows the 0.8 and 30 degrees of that
  // set, while the stored type remains Endless.
  openFlexo(TypeOfOutputDevice_NoneEndless);
  EXPECT_FLOAT_EQ(float(value(f(CFlexoDetailDialog::Depth))), 0.8f);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::Angle)), 30);
  EXPECT_EQ(storedType(), TypeOfOutputDevice_Endless);
  flexo->SetDeviceType(TypeOfOutputDevice_NoneEndless, true, true);  // the current type: nothing
  EXPECT_EQ(observable->changes(), 0);
  flexo->SetDeviceType(TypeOfOutputDevice_Endless, true, true);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::Angle)), 70);
  EXPECT_EQ(observable->changes(), 1);
  EXPECT_EQ(storedType(), TypeOfOutputDevice_Endless);
}

TEST_F(FlexoDetailTest, ThePlateauIsAtLeastOneOutputPixel) {
  storeRelief(TypeOfOutputDevice_Endless, {0.5f, 0.1f, 0.01f, 60, 100, 100});
  openFlexo(TypeOfOutputDevice_Endless);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::Plateau)), 0.1) << "the design's 10 pixels a mm";
  owner.preprocessing = ProductionPreProcessing_Rasterize;  // the raster page's 20 pixels a mm
  flexo->RefreshPlateauMinimum();
  // The field still holds 0.1, which the new minimum of 1 / 20 = 0.05 allows. A smaller value has
  // to be set to make the limit show.
  f(CFlexoDetailDialog::Plateau)->SetValue(0.01);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::Plateau)), 0.05);
}

TEST_F(FlexoDetailTest, SuppressedOrDisabledThePageTellsNobody) {
  storeRelief(TypeOfOutputDevice_Endless, {0.5f, 0.1f, 0.2f, 60, 100, 100});
  openFlexo(TypeOfOutputDevice_Endless);
  flexo->notificationsSuppressed = true;
  // Suppression holds back the notice and not the edit: the field takes 80 while the change count
  // stays at 0.
  typeInto(f(CFlexoDetailDialog::Angle), 80);
  EXPECT_DOUBLE_EQ(value(f(CFlexoDetailDialog::Angle)), 80);
  EXPECT_EQ(observable->changes(), 0);
  flexo->notificationsSuppressed = false;
  flexo->Enable(false);
  EXPECT_FALSE(f(CFlexoDetailDialog::Angle)->edit()->isEnabled());
  flexo->Enable(true);
  EXPECT_TRUE(f(CFlexoDetailDialog::Angle)->edit()->isEnabled());
}

// The window's flexo tab: offered for dot generation in analog engraving, its depth bounds the
// output detail page's engraving depth, and Apply carries the page's values.
TEST_F(FlexoDetailTest, TheWindowsFlexoTabFeedsTheDepthLimitAndTheRecord) {
  Stored analog;
  analog.engraving = EngravingMode_Analog;
  store(analog);
  // Stored after the analog record and before the window is built, so selecting the screen finds
  // both.
  storeRelief(TypeOfOutputDevice_Endless, {0.6f, 0.1f, 0.2f, 60, 100, 100});
  ASSERT_EQ(info->SetProductionPreProcessing(kScreen, ProductionPreProcessing_DotGenerate), S_OK);
  COutputParamDialog window(observable.Get(), eColorinfoMode, nullptr);
  window.SetPattern(design.Get());
  window.SelectScreen(kScreen, TypeOfOutputDevice_Both, true);
  // Entry 2 of the list is dot generation, the choice for which the flexo tab is enabled.
  ASSERT_EQ(window.preProcessingList()->GetCurSel(), 2);
  EXPECT_TRUE(window.tabs()->isTabEnabled(COutputParamDialog::FlexoTab));
  CFloatField* depth = window.flexoPage()->field(CFlexoDetailDialog::Depth);
  EXPECT_FLOAT_EQ(float(value(depth)), 0.6f);
  typeInto(depth, 0.2);
  EXPECT_DOUBLE_EQ(window.outputPage()->depthMaximum(), 0.2);
  _SimpleBrevannicStruct out;
  window.CollectOutput(out);
  // The expected value is the float 0.2f and not 0.2: the typed depth passes through single
  // precision on its way into the record.
  EXPECT_DOUBLE_EQ(out.dbFlexoDepth, 0.2f);
  EXPECT_DOUBLE_EQ(out.dbFlexoFirstStep, 0.1f);
  EXPECT_EQ(out.eProductionPreProcessing, ProductionPreProcessing_DotGenerate);

  // The comma expression selects entry 0 first and then passes 0 on, so the list already shows the
  // new choice when the handler runs, as after a user's click.
  window.PreProcessingChosen((window.preProcessingList()->SetCurSel(0), 0));
  EXPECT_FALSE(window.tabs()->isTabEnabled(COutputParamDialog::FlexoTab));
}

}  // namespace

}  // namespace flexo_detail_test
