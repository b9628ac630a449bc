// The production calibration of the output parameter window against the real calibration
// database (SQLite, or PostgreSQL on a server run): the tree, loading, the check and its
// state, refusals, a missing calibration, Detach and the blinking in CAM mode.
#include <QTest>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "output_detail_fixture.h"
#include "plugins/outputparams/dialogs/flexo_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "plugins/outputparams/dialogs/raster_data_dialog.h"
#include "testsupport/calibrator_fixture.h"
#include "testsupport/system_database.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/two_level_tree.h"
#include "ui/widgets/veyra_edit.h"

namespace output_param_calibration_test {

using namespace veyra::outputparams;
using namespace veyra::outputparams::test;
using Kept = veyra::calibration::test::Calibration;

namespace {

// Fixture that gives a test a freshly created calibration database, a calibrator for the window to
// load from and a screen set up for rastering on the fly. Tests save calibrations first and then
// call openWindow, or save while the window is open to see the change arrive.
class OutputParamCalibration : public OutputDetailTest {
 protected:
  void SetUp() override {
    QString why;
    // The skip comes before the base class sets anything up. GoogleTest runs TearDown after a skip
    // or a failed assertion too, so TearDown has to cope with an empty window and a null
    // calibrator.
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    OutputDetailTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // asked for here before its objects are used.
    if (HasFatalFailure()) return;
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("outputcalibration"))), S_OK);
    calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
    ASSERT_TRUE(calibrator);
    // Installed before a window is opened: openWindow does not hand the calibrator to the window,
    // which gets its calibrations through the installed one. TearDown takes it back after the
    // window is gone.
    DllSetCalibrator(calibrator.Get());
    store({});
    // The same pre-processing as endless() carries in its status, so a freshly loaded calibration
    // shows no difference on that account.
    ASSERT_EQ(info->SetProductionPreProcessing(kScreen, ProductionPreProcessing_Rasterize), S_OK);
  }
  void TearDown() override {
    window.reset();
    DllReleaseCalibrator();
    calibrator = nullptr;
    OutputDetailTest::TearDown();
  }
  // An endless calibration rastering on the fly, the one the tests load.
  static Kept endless() {
    Kept k;
    k.customer = QStringLiteral("Acme"), k.name = QStringLiteral("Cotton 80");
    k.device = TypeOfOutputDevice_Endless, k.status = ProductionPreProcessing_Rasterize;
    k.mode = RasterMode_Circle, k.corr = RasterCorr_Raster, k.size = 48, k.angle = 30, k.level = 50;
    k.formFactor = 100, k.hres = 20, k.vres = 20, k.approved = 0, k.minDev = 0, k.maxDev = 100;
    k.curve.assign(255, 0);
    // A straight rising curve in steps of 16: entry 1 is 16, entry 127 is 2032 and the last, entry
    // 254, is 4064.
    for (int i = 0; i < 255; ++i) k.curve[size_t(i)] = static_cast<unsigned short>(i * 16);
    k.medium = PrintMedium_Screen, k.engraving = EngravingMode_Digital, k.screenType = ScreenType_Lack;
    k.flags = 0, k.useParameters = 0;
    k.flexoDepth = 0.5f, k.flexoFirst = 0.1f, k.flexoPlateau = 0.2f, k.flexoAngle = 60;
    k.distortX = 100, k.distortY = 100;
    return k;
  }
  void openWindow(_EBrevannicUIMode mode = eColorinfoMode) {
    // A second call builds the new window before the old one is destroyed, because the assignment
    // follows the construction. The pattern is set before the screen, which belongs to it.
    window = std::make_unique<COutputParamDialog>(observable.Get(), mode, nullptr);
    window->SetPattern(design.Get());
    window->SelectScreen(kScreen, TypeOfOutputDevice_Both, true);
  }
  // Flattens the tree to one string per customer, such as "Acme: Alpha,Cotton 80", in the order
  // displayed, so one comparison checks both grouping and sorting.
  QStringList treeRows() const {
    QStringList rows;
    auto* tree = window->calibrationTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QStringList children;
      for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
        children << tree->topLevelItem(i)->child(j)->text(0);
      rows << tree->topLevelItem(i)->text(0) + QStringLiteral(": ") + children.join(u',');
    }
    return rows;
  }

  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  ComPtr<ICalibrator> calibrator;
  veyra::test::PublishedRecorder texts;
  std::unique_ptr<COutputParamDialog> window;
};

TEST_F(OutputParamCalibration, TheTreeLoadsACalibrationIntoThePagesAndAnEditMakesItDiffer) {
  // Zeta is saved before Acme and Alpha after Cotton 80, so the expected rows hold only if the
  // tree sorts on both levels and does not keep the order of saving.
  Kept other = endless();
  other.customer = QStringLiteral("Zeta"), other.name = QStringLiteral("Wool");
  ASSERT_EQ(save(calibrator.Get(), other), S_OK);
  ASSERT_EQ(save(calibrator.Get(), endless()), S_OK);
  Kept second = endless();
  second.name = QStringLiteral("Alpha");
  ASSERT_EQ(save(calibrator.Get(), second), S_OK);
  openWindow();
  EXPECT_EQ(treeRows(), (QStringList{QStringLiteral("Acme: Alpha,Cotton 80"), QStringLiteral("Zeta: Wool")}));
  EXPECT_EQ(window->calibrationState(), COutputParamDialog::CalibrationState::None);

  window->calibrationTree()->SelectChildItemData(QStringLiteral("Acme"), QStringLiteral("Cotton 80"));
  EXPECT_EQ(window->customer, QStringLiteral("Acme"));
  EXPECT_EQ(window->calibration, QStringLiteral("Cotton 80"));
  CRasterDataDialogEngraver* raster = window->rasterPage();
  EXPECT_EQ(raster->mode(), RasterMode_Circle);
  EXPECT_DOUBLE_EQ(raster->value(CRasterDataDialogEngraver::Size), 48);
  EXPECT_DOUBLE_EQ(raster->value(CRasterDataDialogEngraver::ResX), 20);
  EXPECT_FLOAT_EQ(window->flexoPage()->values().depth, 0.5f);
  EXPECT_EQ(window->calibrationState(), COutputParamDialog::CalibrationState::Matches)
      << "differences " << window->differenceFlags();
  EXPECT_FALSE(window->syncTimerRunning());

  auto* size = raster->field(CRasterDataDialogEngraver::Size);
  // The Return key commits the typed text as a user would. The window then redoes its check by
  // itself, unlike in the CAM test, which sets the value from code and refreshes by hand.
  size->edit()->setText(QStringLiteral("60"));
  QTest::keyClick(size->edit(), Qt::Key_Return);
  EXPECT_EQ(window->calibrationState(), COutputParamDialog::CalibrationState::Differs);
  EXPECT_NE(window->differenceFlags(), 0u);
  EXPECT_TRUE(window->detailsButton()->isVisibleTo(window.get()));
  EXPECT_FALSE(window->syncTimerRunning()) << "no blinking outside CAM mode";
  // The exact flags are left open, but bits 2, 18 and 28, together 0x10040004, must stay clear
  // after this edit.
  const std::uint64_t ignored = (1ull << 2) | (1ull << 18) | (1ull << 28);
  EXPECT_EQ(window->differenceFlags() & ignored, 0u);

  window->DetachCalibration();
  EXPECT_TRUE(window->customer.isEmpty() && window->calibration.isEmpty());
  EXPECT_EQ(window->calibrationState(), COutputParamDialog::CalibrationState::None);
  EXPECT_TRUE(window->calibrationTree()->selectedItems().isEmpty());
}

// The warning icon tells what only the screen's own check finds: the screen took the
// calibration, then its raster graph alone was changed. The window checks the calibration's own
// curve and finds the calibration matching; the screen's check finds the curve (bit 17), so the
// icon and the details button show. The graph given back hides the icon.
TEST_F(OutputParamCalibration, TheWarningIconShowsWhatOnlyTheScreensOwnCheckFinds) {
  ASSERT_EQ(save(calibrator.Get(), endless()), S_OK);
  ASSERT_EQ(info->SetPPDataFromCalibrator(kScreen, QStringLiteral("Acme"), QStringLiteral("Cotton 80")), S_OK);
  // The names in the screen's endless set too, as an applied calibration has them.
  ASSERT_EQ(info->SetProductionNameAndDevice(kScreen, TypeOfOutputDevice_Endless, QStringLiteral("Acme"),
                                             QStringLiteral("Cotton 80")),
            S_OK);
  int size = 0;
  unsigned short* taken = nullptr;
  ASSERT_EQ(info->GetRasterGraph(kScreen, &size, &taken), S_OK);
  // GetRasterGraph hands over a buffer that the caller frees with CoTaskMemFree, so the values are
  // copied out before that.
  const std::vector<unsigned short> graph(taken, taken + size);
  CoTaskMemFree(taken);
  ASSERT_GT(graph.size(), 2u);
  struct Case {
    const char* name;
    bool changed;
  };
  for (const Case c : {Case{"the calibration's graph", false}, Case{"a changed graph", true}}) {
    std::vector<unsigned short> shown = graph;
    // Halving and adding one gives a different value for every entry except 1 and 2: 2032 becomes
    // 1017, and 0 becomes 1. The length and the other entries stay as they were.
    if (c.changed) shown[shown.size() / 2] = static_cast<unsigned short>(shown[shown.size() / 2] / 2 + 1);
    ASSERT_EQ(info->SetRasterGraph(kScreen, int(shown.size()), shown.data()), S_OK);
    std::uint64_t own = 0;
    ASSERT_EQ(info->CheckCalibration(kScreen, &own), S_OK);
    EXPECT_EQ(own, c.changed ? 1ull << 17 : 0u) << c.name;
    openWindow();
    EXPECT_EQ(window->calibrationState(), COutputParamDialog::CalibrationState::Matches)
        << c.name << ": differences " << window->differenceFlags();
    EXPECT_EQ(window->warningIcon()->isVisibleTo(window.get()), c.changed) << c.name;
    EXPECT_EQ(window->detailsButton()->isVisibleTo(window.get()), c.changed) << c.name;
    EXPECT_FALSE(window->warningIcon()->toolTip().isEmpty());
  }
}

// The window hears the database's changes.
TEST_F(OutputParamCalibration, ANewCalibrationReachesTheTree) {
  ASSERT_EQ(save(calibrator.Get(), endless()), S_OK);
  openWindow();
  window->show();
  Kept more = endless();
  more.name = QStringLiteral("Linen");
  ASSERT_EQ(save(calibrator.Get(), more), S_OK);
  // Runs the event loop for 20 ms so that a posted notification can reach the window; the tree is
  // then compared without reopening it.
  QTest::qWait(20);
  EXPECT_EQ(treeRows(), (QStringList{QStringLiteral("Acme: Cotton 80,Linen")}));
  window->calibrationTree()->SelectChildItemData(QStringLiteral("Acme"), QStringLiteral("Linen"));
  EXPECT_EQ(window->calibrationState(), COutputParamDialog::CalibrationState::Matches);
  window->hide();
}

TEST_F(OutputParamCalibration, InCamModeADifferingCalibrationBlinks) {
  ASSERT_EQ(save(calibrator.Get(), endless()), S_OK);
  openWindow(eCAMMode);
  window->LoadCalibration(QStringLiteral("Acme"), QStringLiteral("Cotton 80"));
  // SetValue changes the field from code, so the test asks for the new check itself with the call
  // that follows.
  window->rasterPage()->field(CRasterDataDialogEngraver::Size)->SetValue(60);
  window->RefreshCalibrationState();
  ASSERT_EQ(window->calibrationState(), COutputParamDialog::CalibrationState::Differs);
  EXPECT_TRUE(window->syncTimerRunning());
  window->EnableSyncTimer(true);  // running: nothing changes
  EXPECT_TRUE(window->syncTimerRunning());
  // Stopping does not clear the pending difference, which is why the next call can start the
  // blinking again.
  window->EnableSyncTimer(false);
  EXPECT_FALSE(window->syncTimerRunning());
  window->EnableSyncTimer(true);  // pending: it resumes
  EXPECT_TRUE(window->syncTimerRunning());
}

TEST_F(OutputParamCalibration, AFiniteCalibrationOnAnEndlessDeviceIsRefused) {
  // The same names and values as the calibration the other tests load, with just the device
  // changed, so the refusal can be put down to the device.
  Kept finite = endless();
  finite.device = TypeOfOutputDevice_NoneEndless;
  ASSERT_EQ(save(calibrator.Get(), finite), S_OK);
  useDevice(QStringLiteral("Endless"));
  openWindow();
  window->LoadCalibration(QStringLiteral("Acme"), QStringLiteral("Cotton 80"));
  // One warning and no more is expected. The refusal leaves both names empty and the device list
  // at entry 1, the endless one, instead of switching to the calibration's device.
  EXPECT_EQ(texts.texts->numbers(QStringLiteral("warning")), std::vector<int>{57});
  EXPECT_TRUE(window->customer.isEmpty() && window->calibration.isEmpty());
  EXPECT_EQ(window->deviceList()->GetCurSel(), 1);
}

TEST_F(OutputParamCalibration, AMissingCalibrationIsToldWithItsName) {
  openWindow();
  window->LoadCalibration(QStringLiteral("Acme"), QStringLiteral("Gone"));
  ASSERT_EQ(texts.texts->messages.size(), 1u);
  EXPECT_EQ(texts.texts->messages[0].kind, QStringLiteral("custom"));
  // A calibration that was asked for and not found counts as Differs and not as None, with bit 0
  // as the single flag.
  EXPECT_EQ(window->calibrationState(), COutputParamDialog::CalibrationState::Differs);
  EXPECT_EQ(window->differenceFlags(), 1u);
  // The text's rule: a second, quoted placeholder goes; without one after the first
  // character nothing is removed.
  EXPECT_EQ(missingCalibrationText(QStringLiteral("Calibration %s of '%s' is missing."), QStringLiteral("Gone")),
            QStringLiteral("Calibration Gone of  is missing."));
  // The one placeholder stands at position 0. The search for a second starts after the first
  // character, so this one is not removed and the name takes its place.
  EXPECT_EQ(missingCalibrationText(QStringLiteral("%s is missing."), QStringLiteral("Gone")),
            QStringLiteral("Gone is missing."));
}

}  // namespace

}  // namespace output_param_calibration_test
