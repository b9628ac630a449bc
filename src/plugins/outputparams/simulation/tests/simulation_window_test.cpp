// The simulation parameter component and its window offscreen over a real design: what the
// component does before its window exists, the pages' edge cases, an empty printer list and
// the preview's defaults once the window is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include "framework/interfaces/pattern.h"
#include "framework/observer_events.h"
#include "plugins/outputparams/simulation/simulation_parameter.h"
#include "plugins/outputparams/simulation/simulation_parameter_dialog.h"
#include "services/service_registry/process_values.h"
#include "testsupport/fake_app_itf.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/published_observer.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"

namespace veyra::outputparams {
namespace {

class SimulationWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    DllSetVeyraAppItf(&app);
    observer = std::make_unique<veyra::test::PublishedObserver>();
    texts = std::make_unique<veyra::test::PublishedRecorder>();
    design = veyra::test::buildDesign(dir.filePath(QStringLiteral("d.ziz")), {48, 32, false, 1});
    ASSERT_TRUE(design);
  }
  void TearDown() override {
    component = nullptr;
    if (design) design->Destroy();
    design = nullptr;
    observer.reset();
    texts.reset();
    DllSetVeyraAppItf(nullptr);
  }
  CSimulationParameterDialog* shown(short screen) {
    component = makeComObject<CSimulationParameter>();
    EXPECT_EQ(component->SetPattern(design.Get()), S_OK);
    EXPECT_EQ(component->SetScreenNr(screen), S_OK);
    EXPECT_EQ(component->ShowWindow(1, nullptr), S_OK);
    return component->dialog();
  }

  QTemporaryDir dir;
  ComPtr<veyra::test::FakePrinterMgr> printers = makeComObject<veyra::test::FakePrinterMgr>();
  veyra::test::FakeAppItf app{printers.Get()};
  std::unique_ptr<veyra::test::PublishedObserver> observer;
  // No store is published: the process tree's failures are written down, not shown.
  std::unique_ptr<veyra::test::PublishedRecorder> texts;
  ComPtr<IPattern> design;
  ComPtr<CSimulationParameter> component;
};

TEST_F(SimulationWindow, BeforeItsFirstShowTheComponentMakesNoWindow) {
  component = makeComObject<CSimulationParameter>();
  EXPECT_EQ(component->ShowWindow(0, nullptr), S_OK);
  EXPECT_EQ(component->dialog(), nullptr);
  EXPECT_EQ(component->SetScreenNr(2), S_OK);
  EXPECT_EQ(component->dialog(), nullptr) << "a hidden window only keeps the number";
  EXPECT_EQ(component->ReleaseAllInterfaces(), S_OK) << "never shown, never observing the calibrations";
  EXPECT_EQ(component->screen(), -1);
}

TEST_F(SimulationWindow, WithoutPrintersTheResolutionIsOneEmptyEntryAndNoSpotSize) {
  CSimulationParameterDialog* d = shown(2);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->printerList()->count(), 0);
  ASSERT_EQ(d->resolutionList()->count(), 1);
  EXPECT_EQ(d->resolutionList()->itemText(0), QString());
  EXPECT_EQ(d->selectedResolution(), 0.0);
  EXPECT_EQ(d->spotSizeList()->count(), 0);
}

TEST_F(SimulationWindow, TheRasterPageTakesModeSevenAsTheChessBoardAndIgnoresAnUnchangedAngle) {
  CSimulationParameterDialog* d = shown(2);
  ASSERT_TRUE(d);
  CSimulationRasterDlg* page = d->rasterPage();
  RasterSimulationValues v;
  v.mode = RasterMode_UserDefined;
  v.structure = 1, v.angle = 30, v.size = 20, v.randomLow = 5, v.randomHigh = 250;
  page->SetValues(v);
  EXPECT_EQ(page->GetValues().mode, RasterMode_ChessBoard);
  EXPECT_EQ(page->GetValues().randomHigh, 250);
  EXPECT_FALSE(page->modified());
  page->angleChanged(30);
  EXPECT_FALSE(page->modified()) << "the kept angle";
  page->angleChanged(31);
  EXPECT_TRUE(page->modified());
}

TEST_F(SimulationWindow, ThePreviewAnswersTheDefaultsOnceTheWindowIsGone) {
  CSimulationParameterDialog* d = shown(2);
  ASSERT_TRUE(d);
  ComPtr<IRasterSimulationPreprocessor> preview(d->preprocessor());
  ASSERT_EQ(component->ReleaseAllInterfaces(), S_OK);
  char status = 9;
  double angle = 9, size = 9, level = 9;
  _ERasterMode mode = RasterMode_Random;
  int low = 9, high = 9;
  ASSERT_EQ(preview->GetRasterSimulationParameter(&status, &angle, &size, &mode, &level, &low, &high), S_OK);
  EXPECT_EQ(mode, RasterMode_CrossLine);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(angle + size + level + low + high, 0);
  int n = 9;
  unsigned short* graph = reinterpret_cast<unsigned short*>(1);
  ASSERT_EQ(preview->GetSimRasterGraph(&n, &graph), S_OK);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(graph, nullptr);
}

}  // namespace
}  // namespace veyra::outputparams
