// The measurement page in the window on the real calibration database, with the real
// spectrophotometer front end and driver on the SF600 simulator (calibrated first): a run of
// paper, solid and ten patches, the solid lighter than the paper, the back button at the
// paper, a colour without a marked patch, the instrument's faults; and the patch list kept in
// step with the spline points.
#include <QFile>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <functional>

#include "framework/interfaces/edit_rows.h"
#include "plugins/prodcalib/pages/measure_page.h"
#include "prodcalib_fixture.h"
#include "testsupport/calibrator_fixture.h"
#include "testsupport/spectro_front_end.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/x_tab_ctrl.h"

namespace veyra::prodcalib::test {
namespace {

using veyra::test::Sf600Simulator;

class Measuring : public ProdCalibWindow {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(veyra::test::prepareSpectroFolders(TESSARAN_DRIVER_DIR)); }
  void SetUp() override {
    ProdCalibWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The real observer service carries the instrument's colours, not the recording one.
    observer.Reset();
    published.reset();
    ASSERT_EQ(calibration::test::save(calibrator.Get(), roundTripping(QStringLiteral("Acme"), QStringLiteral("Silk"))),
              S_OK);
    ComPtr<IGeneralSettings> store;  // the settings store the front end is made from
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
    spectro = veyra::test::calibratedFrontEnd(sim);
    ASSERT_TRUE(spectro);
    DllSetLumetra(spectro.Get());
    open();
    clickCalibration(QStringLiteral("Acme"), QStringLiteral("Silk"));
    dialog->tabs()->SelectTab(1);
    settle();
    setCount(10);
    texts->messages.clear();
  }
  void TearDown() override {
    dialog.reset();
    DllReleaseLumetra();
    spectro.Reset();
    ProdCalibWindow::TearDown();
  }
  CPCPMeasureDlg* page() const { return dialog->measurePage(); }
  // Ten patches at equal steps, typed as the user types them.
  void setCount(int n) {
    page()->equalStepsBox()->setChecked(true);
    widgets::CVeyraEdit* count = page()->countField();
    count->setText(QString::number(n));
    QTest::keyClick(count, Qt::Key_Return);
    settle();
  }
  void measure(float level) {
    veyra::test::measure(sim, spectro.Get(), level);
    settle();
  }
  // A measurement the page or a field takes: measured until its effect shows. The driver gives
  // the instrument a few hundred milliseconds to answer, which the simulator's thread may miss
  // on a loaded machine, as a real instrument's user then measures again; the event of a
  // measurement taken is handled by veyra::test::measure itself.
  void measureUntil(float level, const std::function<bool()>& taken, const char* what, int attempts = 5) {
    bool done = false;
    for (int attempt = 0; attempt < attempts && !done; ++attempt) {
      veyra::test::measure(sim, spectro.Get(), level);
      done = QTest::qWaitFor(taken, 1000);
    }
    EXPECT_TRUE(done) << what;
    settle();
  }
  // A measurement the page takes as the marked patch's: the page moves on.
  void measurePatch(float level, int attempts = 5) {
    const int before = page()->target();
    measureUntil(
        level, [&] { return page()->target() != before; }, "the page stayed at its target", attempts);
  }
  // A field's own pick button, then the instrument, each step waited for by its effect. The
  // field takes the click once it shows its enabled pipette, at a paint, which the window's
  // update timer brings; the measurement ends in the field's colour.
  void measureInto(controls::huemark::CSingleColorCtrl* field, float level) {
    ASSERT_TRUE(field->pipetteButton());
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
    const auto colour = [field] {
      unsigned long c = 0;
      field->get_color(&c);
      return c;
    };
    const unsigned long before = colour();
    measureUntil(
        level, [&] { return colour() != before; }, "the measurement never reached the field");
  }
  void startWithPaperAndSolid() {
    QTest::mouseClick(page()->startButton(), Qt::LeftButton);
    ASSERT_TRUE(page()->IsMeasuring());
    ASSERT_EQ(page()->target(), CPCPMeasureDlg::Paper);
    measureInto(page()->paperField(), 90);
    ASSERT_EQ(page()->target(), CPCPMeasureDlg::Solid);
    measureInto(page()->solidField(), 4);
    ASSERT_EQ(page()->target(), 0);
  }
  long marked(int k) const {
    long m = 0;
    page()->patch(k)->GetColorMarked(&m);
    return m;
  }

  Sf600Simulator sim;
  ComPtr<ISpectroPhotoMeter> spectro;
};

TEST_F(Measuring, ARunOfPaperSolidAndTenPatchesStoresItsCurve) {
  ASSERT_EQ(page()->patchCount(), 10);
  startWithPaperAndSolid();
  EXPECT_EQ(marked(0), 1) << "the solid marks the first patch";
  QTest::mouseClick(page()->pickButton(), Qt::LeftButton);
  ASSERT_TRUE(page()->IsPicking());
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(page()->target(), k);
    measurePatch(80.0f - 7.5f * float(k));
  }
  EXPECT_FALSE(page()->IsMeasuring()) << "the last patch ends the run";
  EXPECT_EQ(page()->target(), CPCPMeasureDlg::Nothing);
  EXPECT_FALSE(page()->pickButton()->isChecked());
  const tone::Table& table = page()->toneTable();
  for (size_t i = 1; i < table.size(); ++i) EXPECT_GE(table[i], table[i - 1]) << i;
  EXPECT_GT(table[254], 150) << "the darkest patch is near the solid";
  const std::vector<unsigned short> curve = page()->curve();
  EXPECT_EQ(curve, tone::buildCorrectionCurve(table.data()));
  EXPECT_NE(curve, tone::identityCurve());
  const auto stored = calibration::test::raster(calibrator.Get(), QStringLiteral("Acme"), QStringLiteral("Silk"));
  EXPECT_EQ(stored.curve, curve) << "the end of the run saved the calibration";
  // The program's run on a virtual display measures the same samples into this curve.
  QStringList values;
  for (const unsigned short v : curve) values << QString::number(v);
  QFile reference(QStringLiteral(TESSARAN_REFERENCES_DIR "/measured_curve.txt"));
  if (qEnvironmentVariableIsSet("VEYRA_WRITE_REFERENCES")) {
    ASSERT_TRUE(reference.open(QIODevice::WriteOnly));
    reference.write(values.join(QLatin1Char(' ')).toLatin1() + '\n');
  } else {
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(reference.readAll()).trimmed(), values.join(QLatin1Char(' ')));
  }
  EXPECT_TRUE(texts->numbers(QStringLiteral("error")).empty());
}

TEST_F(Measuring, ASolidLighterThanThePaperIsWarningSixtyTwoAndTheSolidStaysTheTarget) {
  QTest::mouseClick(page()->startButton(), Qt::LeftButton);
  measureInto(page()->paperField(), 40);
  measureInto(page()->solidField(), 85);
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{62});
  EXPECT_EQ(page()->target(), CPCPMeasureDlg::Solid);
  measureInto(page()->solidField(), 3);
  EXPECT_EQ(page()->target(), 0);
}

TEST_F(Measuring, BackAtThePaperStaysAtThePaperAndBackFromAPatchMarksTheOneBefore) {
  QTest::mouseClick(page()->startButton(), Qt::LeftButton);
  QTest::mouseClick(page()->backButton(), Qt::LeftButton);
  EXPECT_EQ(page()->target(), CPCPMeasureDlg::Paper);
  measureInto(page()->paperField(), 90);
  measureInto(page()->solidField(), 4);
  QTest::mouseClick(page()->pickButton(), Qt::LeftButton);
  measurePatch(80);
  ASSERT_EQ(page()->target(), 1);
  QTest::mouseClick(page()->backButton(), Qt::LeftButton);
  EXPECT_EQ(page()->target(), 0);
  EXPECT_EQ(marked(0), 1);
  EXPECT_EQ(marked(1), 0);
}

TEST_F(Measuring, AColourWithNoPatchMarkedIsDropped) {
  QTest::mouseClick(page()->startButton(), Qt::LeftButton);
  unsigned long paperBefore = 0;
  page()->paperField()->get_color(&paperBefore);
  // The page took the instrument at the start; the paper's own pick button is not pressed, and
  // the patch the count marked is no target yet.
  ASSERT_EQ(marked(0), 1);
  measure(50);
  EXPECT_EQ(page()->target(), CPCPMeasureDlg::Paper);
  EXPECT_EQ(page()->curve(), tone::identityCurve());
  unsigned long paperAfter = 0;
  page()->paperField()->get_color(&paperAfter);
  EXPECT_EQ(paperAfter, paperBefore);
  measureInto(page()->paperField(), 90);
  measureInto(page()->solidField(), 4);
  page()->patch(0)->SetColorMarked(0, 1);
  QTest::mouseClick(page()->pickButton(), Qt::LeftButton);
  measure(50);
  EXPECT_EQ(page()->target(), 0);
  EXPECT_EQ(page()->toneTable(), tone::Table{});
}

TEST_F(Measuring, AnInstrumentThatIsSilentOrAnswersGarbageLeavesTheRunWaiting) {
  startWithPaperAndSolid();
  QTest::mouseClick(page()->pickButton(), Qt::LeftButton);
  for (const Sf600Simulator::Fault fault : {Sf600Simulator::Fault::Garbage, Sf600Simulator::Fault::Silence}) {
    sim.setFault(fault);
    measure(60);
    EXPECT_EQ(page()->target(), 0);
    EXPECT_TRUE(page()->IsMeasuring());
    EXPECT_EQ(page()->toneTable(), tone::Table{}) << "nothing is stored";
    EXPECT_EQ(page()->curve(), tone::identityCurve());
  }
  sim.setFault(Sf600Simulator::Fault::None);
  measurePatch(60, 1);  // the first measurement after the faults
  EXPECT_EQ(page()->target(), 1) << "the instrument answering again goes on";
}

class Patches : public ProdCalibWindow {
 protected:
  void SetUp() override {
    ProdCalibWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Calibration k = roundTripping(QStringLiteral("Acme"), QStringLiteral("Silk"));
    k.curve.assign(255, 0);
    for (int i = 0; i < 255; ++i) k.curve[size_t(i)] = std::uint16_t(float(i) * 16.058822631835938f);
    k.splines = {0, 0, 127, 2048, 254, 4095};
    ASSERT_EQ(calibration::test::save(calibrator.Get(), k), S_OK);
    open();
    clickCalibration(QStringLiteral("Acme"), QStringLiteral("Silk"));
    dialog->tabs()->SelectTab(1);
    settle();
  }
  CPCPMeasureDlg* page() const { return dialog->measurePage(); }
  std::pair<float, float> values(int k) const {
    float a = 0, b = 0;
    page()->patch(k)->GetValue1(&a);
    page()->patch(k)->GetValue2(&b);
    return {a, b};
  }
  void typeCount(int n) {
    widgets::CVeyraEdit* count = page()->countField();
    count->setText(QString::number(n));
    QTest::keyClick(count, Qt::Key_Return);
    settle();
  }
};

TEST_F(Patches, ThreeSplinePointsLoadAsTwoPatchesDividedBy254) {
  ASSERT_EQ(page()->patchCount(), 2);
  EXPECT_NEAR(values(0).first, 50.01f, 0.005f);
  EXPECT_NEAR(values(0).second, 50.0f, 0.005f);
  EXPECT_NEAR(values(1).first, 100.0f, 0.005f);
  EXPECT_NEAR(values(1).second, 100.0f, 0.005f);
  EXPECT_EQ(page()->countField()->GetValue(), 2);
}

TEST_F(Patches, TheCountRisesFromTenToTwelveAndFallsToElevenOutsideEqualSteps) {
  page()->equalStepsBox()->setChecked(true);
  typeCount(10);
  ASSERT_EQ(page()->patchCount(), 10);
  page()->equalStepsBox()->setChecked(false);
  typeCount(12);
  ASSERT_EQ(page()->patchCount(), 12);
  std::vector<int> firsts;
  for (int k = 0; k < 12; ++k) firsts.push_back(int(std::lround(values(k).first)));
  EXPECT_EQ(firsts, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 98, 99, 100}));
  typeCount(11);
  ASSERT_EQ(page()->patchCount(), 11);
  firsts.clear();
  for (int k = 0; k < 11; ++k) firsts.push_back(int(std::lround(values(k).first)));
  EXPECT_EQ(firsts, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 98, 100})) << "the second-to-last goes";
  EXPECT_EQ(page()->splinePoints().size(), 12u);
}

TEST_F(Patches, ACountOfZeroOrOneHundredFiftyIsClamped) {
  page()->equalStepsBox()->setChecked(true);
  typeCount(150);
  EXPECT_EQ(page()->patchCount(), 100);
  typeCount(0);
  EXPECT_EQ(page()->patchCount(), 1);
}

TEST_F(Patches, TheDefaultFormOfANewCalibrationHasFortyFourPatches) {
  page()->ResetToDefaultTestForm();
  EXPECT_EQ(page()->patchCount(), 44);
  EXPECT_EQ(page()->splinePoints(), points::defaultTestForm());
  EXPECT_EQ(page()->curve(), tone::identityCurve());
}

TEST_F(Patches, DeviceLimitsOfTenAndNinetyPercentMarkTheIdentityCurve) {
  widgets::CVeyraEdit* min = page()->limitField(210);
  widgets::CVeyraEdit* max = page()->limitField(211);
  max->setFocus();
  max->selectAll();
  QTest::keyClicks(max, QStringLiteral("90"));
  min->setFocus();
  min->selectAll();
  QTest::keyClicks(min, QStringLiteral("10"));
  settle();
  short v = 0;
  page()->graph()->get_MinY(&v);
  EXPECT_EQ(v, 409);
  page()->graph()->get_MaxY(&v);
  EXPECT_EQ(v, 3685);
  page()->graph()->get_MinX(&v);
  EXPECT_EQ(v, 25);
  page()->graph()->get_MaxX(&v);
  EXPECT_EQ(v, 229);
  EXPECT_EQ(page()->limitField(213)->GetValue(), 10);
  EXPECT_EQ(page()->limitField(212)->GetValue(), 90);
}

}  // namespace
}  // namespace veyra::prodcalib::test
