// The measurement page alone on a real test design: the paper and the solid picked with the
// fields' pipettes, then the design's eyedropper while the pick button is down books each
// picked colour to the marked patch until the last ends the run.
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "framework/interfaces/edit_rows.h"
#include "framework/interfaces/general_settings.h"
#include "plugins/prodcalib/pages/measure_page.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/test_design.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::prodcalib::test {
namespace {

class Host : public MeasureHost {
 public:
  ComPtr<IPattern> measureDesign() const override { return design; }
  void enableCalibrationTree(bool) override {}
  int SaveSelectedCalibration() override { return 1; }
  void EndOfMeasuringRun() override { ++runsEnded; }
  ComPtr<IPattern> design;
  int runsEnded = 0;
};

TEST(MeasureEyedropper, APickOnTheDesignWhileThePickButtonIsDownMeasuresTheMarkedPatch) {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
  QTemporaryDir dir;
  veyra::test::DesignSpec spec;
  spec.minimal = true;
  Host host;
  host.design = veyra::test::buildDesign(dir.filePath(QStringLiteral("pick.vey")), spec);
  ASSERT_TRUE(host.design);
  CPCPMeasureDlg page(&host);
  page.resize(900, 500);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  page.OnInitDialog();
  page.equalStepsBox()->setChecked(true);
  page.countField()->setText(QStringLiteral("3"));
  QTest::keyClick(page.countField(), Qt::Key_Return);
  ASSERT_EQ(page.patchCount(), 3);
  page.StartStopMeasuring();
  // Paper and solid through the fields' own pipettes on the design.
  // The field takes the click once it shows its enabled pipette, at a paint the window's update
  // timer brings: clicked until it is on, not after a count of event passes.
  const auto pickInto = [&](controls::huemark::CSingleColorCtrl* field, double lightness) {
    const auto pipetteOn = [field] {
      long on = 0;
      field->get_SwitchPipette(&on);
      return on != 0;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          if (!pipetteOn()) QTest::mouseClick(field->pipetteButton(), Qt::LeftButton);
          return pipetteOn();
        },
        10000))
        << "the field never took its pipette's click";
    ASSERT_EQ(host.design->SetEyeDropperColorLab(lightness, 0, 0), S_OK);
  };
  pickInto(page.paperField(), 95);
  ASSERT_EQ(page.target(), CPCPMeasureDlg::Solid);
  pickInto(page.solidField(), 15);
  ASSERT_EQ(page.target(), 0);
  QTest::mouseClick(page.pickButton(), Qt::LeftButton);
  ASSERT_TRUE(page.IsPicking());
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(host.design->SetEyeDropperColorLab(80.0 - 20.0 * k, 0, 0), S_OK);
    QCoreApplication::processEvents();  // the pick button arms the eyedropper again
  }
  EXPECT_EQ(page.target(), CPCPMeasureDlg::Nothing);
  EXPECT_FALSE(page.IsMeasuring()) << "the last patch ended the run";
  EXPECT_EQ(host.runsEnded, 1);
  EXPECT_GT(page.toneTable()[254], page.toneTable()[25]) << "darker picks give higher tones";
  double x = 0, y = 0, z = 0;
  page.patch(2)->GetColorXYZ(&x, &y, &z);
  EXPECT_LT(y, 30) << "the last patch shows the darkest pick";
}

}  // namespace
}  // namespace veyra::prodcalib::test
