// Screens of a real design bound to calibrations of the real calibration database: taking a
// calibration over, the check after opening the design again, and the check on request,
// with the output device the module manager has selected.
#include <QFile>
#include <algorithm>
#include <memory>

#include "framework/interfaces/output_param.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "startup_fixture.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace production_calibration_test {

using namespace veyra::shelltest;

namespace {

class ScreenCalibration : public StartedServices {
 protected:
  void SetUp() override {
    StartedServices::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    veyra::test::prepareDesignProcess();
    path = veyra::test::freshDir(QStringLiteral("calibrated")) + QStringLiteral("/D.ziz");
    veyra::test::DesignSpec spec;
    spec.minimal = true;
    design = veyra::test::buildDesign(path, spec);
    ASSERT_TRUE(design);
    bindScreens();
  }
  void TearDown() override {
    closeDesign();
    StartedServices::TearDown();
  }
  void bindScreens() {
    ComPtr<IScreenInfoHeader> header;
    ASSERT_EQ(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(queryInterface(header.Get(), screens.ReleaseAndGetAddressOf()), S_OK);
    headerOf = header;
  }
  void closeDesign() {
    screens = nullptr;
    headerOf = nullptr;
    if (!design) return;
    design->CloseFile(0);
    design->Destroy();
    design = nullptr;
  }
  // Saves and closes the design, and opens it again as the program would.
  void reopen() {
    ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
    closeDesign();
    ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->SetName(path), S_OK);
    ASSERT_EQ(design->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(design.Get()).toStdString();
    bindScreens();
  }
  _EPPStatus status(unsigned short screen) {
    _EPPStatus s = PPStatus_Correct;
    EXPECT_EQ(screens->GetPPStatus(screen, &s), S_OK);
    return s;
  }
  std::uint64_t check(unsigned short screen) {
    std::uint64_t flags = 0xDEAD;
    EXPECT_EQ(screens->CheckCalibration(screen, &flags), S_OK) << veyra::test::errorText(screens.Get()).toStdString();
    return flags;
  }
  std::vector<unsigned short> graph(unsigned short screen) {
    int n = 0;
    unsigned short* values = nullptr;
    EXPECT_EQ(screens->GetRasterGraph(screen, &n, &values), S_OK);
    std::vector<unsigned short> out(values, values + n);
    CoTaskMemFree(values);
    return out;
  }

  QString path;
  ComPtr<IPattern> design;
  ComPtr<IScreenInfoHeader> headerOf;
  ComPtr<IScreenInfo> screens;
};

TEST_F(ScreenCalibration, TakingOverACalibrationFillsTheScreenFromTheDatabase) {
  StoredCalibration k;
  k.preProcessing = ProductionPreProcessing_Rasterize;
  k.detailsFlags = 0x20 | 0x10;  // circumference; the pulse length only for an endless device
  ASSERT_EQ(store(calibrator.Get(), k), S_OK);
  ASSERT_EQ(screens->SetPPDataFromCalibrator(1, k.customer, k.name), S_OK)
      << veyra::test::errorText(screens.Get()).toStdString();
  QString customer, name;
  ASSERT_EQ(screens->GetProductionName(1, &customer, &name), S_OK);
  EXPECT_EQ(customer, k.customer);
  EXPECT_EQ(name, k.name);
  unsigned int mesh = 0;
  ASSERT_EQ(screens->GetMesh(1, &mesh), S_OK);
  EXPECT_EQ(mesh, 155u);
  char approved = 1;
  ASSERT_EQ(screens->GetPPApproved(1, &approved), S_OK);
  EXPECT_EQ(approved, 0);  // the calibration is approved
  const std::vector<unsigned short> g = graph(1);
  ASSERT_EQ(g.size(), 256u);
  EXPECT_EQ(g[0], 0);
  EXPECT_EQ(g[1], 10);
  EXPECT_EQ(g[255], 2550);
  EXPECT_FALSE(log.contains(QStringLiteral("Warning: Wrong graph size in the calibration data bank !")));

  // A curve that is not 255 points long is taken as far as it reaches, with a warning.
  k.name = QStringLiteral("Short");
  k.curve = {100, 200, 300};
  ASSERT_EQ(store(calibrator.Get(), k), S_OK);
  ASSERT_EQ(screens->SetPPDataFromCalibrator(1, k.customer, k.name), S_OK);
  EXPECT_TRUE(log.contains(QStringLiteral("Warning: Wrong graph size in the calibration data bank !")));
  EXPECT_EQ(graph(1)[3], 300);
}

TEST_F(ScreenCalibration, AReopenedDesignKnowsWhetherItsScreenStillFitsItsCalibration) {
  startModules(QStringLiteral("Plain Engraver"));  // a non-endless device
  ASSERT_EQ(store(calibrator.Get(), {}), S_OK);
  ASSERT_EQ(screens->SetPPDataFromCalibrator(1, QStringLiteral("Acme"), QStringLiteral("Fine")), S_OK);
  EXPECT_EQ(check(1), 0u);
  reopen();
  EXPECT_EQ(status(1), PPStatus_Correct);

  // The calibration's mesh changes in the database: the screen no longer fits it.
  StoredCalibration changed;
  changed.mesh = 160;
  ASSERT_EQ(store(calibrator.Get(), changed), S_OK);
  reopen();
  EXPECT_EQ(status(1), PPStatus_DataMismatch);
  EXPECT_EQ(check(1), 0x8u);  // the mesh
  char present = 0;
  unsigned short count = 0;
  _WrongPP* wrong = nullptr;
  ASSERT_EQ(headerOf->GetWrongPPs(&present, &count, &wrong), S_OK);
  EXPECT_EQ(present, 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(wrong[0].usScreenNr, 1);
  EXPECT_EQ(wrong[0].bstrPPName, QStringLiteral("Fine"));
  std::destroy_n(wrong, count);
  CoTaskMemFree(wrong);

  // Gone from the database: not found.
  ASSERT_EQ(calibrator->RemoveCalibration(QStringLiteral("Acme"), QStringLiteral("Fine")), S_OK);
  ASSERT_EQ(screens->SetPPStatus(1, PPStatus_Correct), S_OK);
  reopen();
  EXPECT_EQ(status(1), PPStatus_NotFound);
}

TEST_F(ScreenCalibration, AScreenForAnotherKindOfDeviceThanTheSelectedOneIsADeviceMismatch) {
  startModules(QStringLiteral("Plain Engraver"));  // non-endless
  StoredCalibration k;
  k.device = TypeOfOutputDevice_Endless;
  ASSERT_EQ(store(calibrator.Get(), k), S_OK);
  ASSERT_EQ(screens->SetPPDataFromCalibrator(1, k.customer, k.name), S_OK);
  EXPECT_EQ(check(1), ~std::uint64_t(0));
  EXPECT_EQ(status(1), PPStatus_DeviceMismatch);
}

TEST_F(ScreenCalibration, WithoutAModuleManagerTheCheckAsksNothing) {
  ASSERT_EQ(store(calibrator.Get(), {}), S_OK);
  ASSERT_EQ(screens->SetPPDataFromCalibrator(1, QStringLiteral("Acme"), QStringLiteral("Fine")), S_OK);
  ASSERT_EQ(calibrator->RemoveCalibration(QStringLiteral("Acme"), QStringLiteral("Fine")), S_OK);
  EXPECT_EQ(check(1), 0u);
  EXPECT_EQ(status(1), PPStatus_Correct);
}

TEST_F(ScreenCalibration, ADeviceThatDoesNotTellItsKindLeavesTheDesignOpenableAndUnchecked) {
  startModules(QStringLiteral("Mute Device"));
  StoredCalibration k;
  ASSERT_EQ(store(calibrator.Get(), k), S_OK);
  ASSERT_EQ(screens->SetPPDataFromCalibrator(1, k.customer, k.name), S_OK);
  k.mesh = 160;
  ASSERT_EQ(store(calibrator.Get(), k), S_OK);
  reopen();
  EXPECT_EQ(status(1), PPStatus_Correct);
  EXPECT_EQ(check(1), 0u);
  // Every screen of every design asks the device; the log says it once a session.
  reopen();
  EXPECT_EQ(check(1), 0u);
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(),
                    [](const QString& line) {
                      return line.startsWith(QStringLiteral("Warning: The output device in use cannot tell its kind"));
                    }),
      1);
}

// The calibration database keeps no flexo material store yet: a sleeve keeps its own depth.
TEST_F(ScreenCalibration, ASleeveKeepsItsDepthWhileTheDatabaseHoldsNoMaterialCurves) {
  ASSERT_EQ(screens->SetOutputPrintMedium(1, PrintMedium_Sleeve), S_OK);
  ASSERT_EQ(screens->SetOutputEngravingDepth(1, 0.125f), S_OK);
  float depth = 0;
  ASSERT_EQ(screens->GetOutputEngravingDepth(1, &depth), S_OK) << veyra::test::errorText(screens.Get()).toStdString();
  EXPECT_EQ(depth, 0.125f);
}

}  // namespace

}  // namespace production_calibration_test
