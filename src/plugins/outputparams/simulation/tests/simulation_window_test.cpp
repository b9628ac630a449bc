// The simulation parameter component and its window offscreen over a real design: what the
// component does before its window exists, the pages' edge cases, an empty printer list, the
// preview's update after a burst of changes, and the preview's defaults once the window is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>

#include "framework/observer_events.h"
#include "plugins/outputparams/simulation/tests/simulation_window_kit.h"
#include "services/service_registry/process_values.h"
#include "testsupport/published_observer.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::outputparams {
namespace simulation_window_test {
namespace {

class SimulationWindow : public ::testing::Test, protected test::SimulationWindowKit {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    observer = std::make_unique<veyra::test::PublishedObserver>();
    open();
  }
  void TearDown() override {
    close();
    observer.reset();
  }

  std::unique_ptr<veyra::test::PublishedObserver> observer;
  // No store is published: the process tree's failures are written down, not shown.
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

// The status picture tells the state of the values, never the calibration text it starts with,
// also when the process tree could not be filled (no store here).
TEST_F(SimulationWindow, TheStatusTellsWhetherTheValuesMatchAStoredProcess) {
  CSimulationParameterDialog* d = shown(2);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->control(CSimulationParameterDialog::Status)->toolTip(), dialogs::textOf(352));
  EXPECT_FALSE(d->matches());
  EXPECT_TRUE(d->control(CSimulationParameterDialog::Apply)->isEnabled()) << "the window edits without a store";
}

// Three changes within 50 ms in a simulation display mode tell the design's views once, after
// the last; in the other modes nothing is scheduled. No view shows the design: its display mode
// is set without telling any. No store is published either: the window is whole without its
// process tree.
TEST_F(SimulationWindow, ABurstOfChangesUpdatesTheSimulatingViewsOnce) {
  printers->printer(printers->addPrinter(QString())).name = QStringLiteral("Weftorane Print to OXBRIN file");
  CSimulationParameterDialog* d = shown(2);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->spotSizeList()->count(), 8);
  const auto simulationEvents = [&] {
    return std::ranges::count(observer->observer->events, ObserverEvent_SimulationParameterChanged);
  };
  for (const auto& [mode, expected] : {std::pair{DisplayMode_NormalSimulation, 1}, std::pair{DisplayMode_Normal, 0},
                                       std::pair{DisplayMode_OverlaySimulation, 1}}) {
    SCOPED_TRACE(int(mode));
    ASSERT_EQ(design->SetDisplayMode(mode, 0), S_OK);
    QCoreApplication::processEvents();
    observer->observer->events.clear();
    QElapsedTimer burst;
    burst.start();
    for (const int entry : {1, 2, 3}) {
      d->spotSizeList()->setCurrentIndex(entry);
      d->spotSizeChosen();
    }
    ASSERT_LT(burst.elapsed(), CSimulationParameterDialog::kUpdateDelayMs) << "the burst took too long to test";
    EXPECT_EQ(d->updatePending(), expected == 1);
    EXPECT_EQ(d->updateTimer()->isActive(), expected == 1);
    EXPECT_EQ(simulationEvents(), 0) << "nothing before the delay";
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 4 * CSimulationParameterDialog::kUpdateDelayMs) QCoreApplication::processEvents();
    EXPECT_EQ(simulationEvents(), expected);
    EXPECT_FALSE(d->updatePending());
  }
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
}  // namespace simulation_window_test
}  // namespace veyra::outputparams
