// The simulation parameter window of the real command on a real design: Apply records job 52 and
// Apply to all job 53, the host's runs write the screens, and Edit > Undo and Redo give each
// side back byte for byte. The open window follows: after an undo it shows, and the view's
// preview renders, what the screen stores again.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/print_preparation.h"
#include "framework/interfaces/render_preprocessors.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/simulation_param_plugin.h"
#include "platform/class_table.h"
#include "plugins/outputparams/dialogs/raster_rules.h"
#include "plugins/outputparams/simulation/simulation_parameter_dialog.h"
#include "replay_fixture.h"

namespace veyra::colorinfo::test {
namespace {

using outputparams::CSimulationParameterDialog;

// The raster and contour simulation of a screen: structure, angle, size, mode, level, random
// low and high, contour flag and widening, the numbers as the window's pages keep them.
using Simulation = std::tuple<int, float, float, int, float, int, int, int, float>;

Simulation stored(IPattern* d, unsigned short s) {
  ComPtr<IScreenInfo> info;
  EXPECT_EQ(d->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  char structure = 0, contour = 0;
  double angle = 0, size = 0, level = 0, widening = 0;
  _ERasterMode mode{};
  int low = 0, high = 0;
  EXPECT_EQ(info->GetRasterSimulationParameter(s, &structure, &angle, &size, &mode, &level, &low, &high), S_OK);
  EXPECT_EQ(info->GetContourSimulationParameter(s, &contour, &widening), S_OK);
  return {structure, float(angle), float(size), mode, float(level), low, high, contour, float(widening)};
}

// What the view's pipeline renders while the window is open: the values it lends.
Simulation previewed(CSimulationParameterDialog* w) {
  IRasterSimulationPreprocessor* p = w->preprocessor();
  char structure = 0, contour = 0;
  double angle = 0, size = 0, level = 0, widening = 0;
  _ERasterMode mode{};
  int low = 0, high = 0;
  EXPECT_EQ(p->GetRasterSimulationParameter(&structure, &angle, &size, &mode, &level, &low, &high), S_OK);
  EXPECT_EQ(p->GetContourSimulationParameter(&contour, &widening), S_OK);
  return {structure, float(angle), float(size), mode, float(level), low, high, contour, float(widening)};
}

CSimulationParameterDialog* simulationWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<CSimulationParameterDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

class SimulationWindowJobs : public ColorInfoReplay {
 protected:
  // The window of screen 2 with edited values that no screen stores yet.
  // (No simulation store is published: the window's process tree stays empty.)
  CSimulationParameterDialog* edited() {
    colorInfo->ShowSimulationParameters(2, nullptr);
    CSimulationParameterDialog* w = simulationWindow();
    if (!w) return nullptr;
    EXPECT_EQ(previewed(w), stored(design.Get(), 2)) << "the window opens on what the screen stores";
    outputparams::RasterSimulationValues v = w->rasterPage()->GetValues();
    v.structure = 1, v.angle = 30, v.size = 24, v.randomLow = 3, v.randomHigh = 200;
    v.mode = RasterMode_CrossLine;
    w->rasterPage()->SetValues(v);
    w->contourPage()->SetValues(1, 0.25);
    return w;
  }
  // Presses Apply (or Apply to all) and waits for the run; its id.
  unsigned int apply(CSimulationParameterDialog* w, bool all) {
    unsigned int done = 0;
    cmds->GetNrOfDoneEntries(&done);
    w->ApplyToScreen(all);
    waitFor([&] {
      unsigned int now = 0;
      cmds->GetNrOfDoneEntries(&now);
      return now > done;
    });
    drain();
    unsigned int id = 0;
    EXPECT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
    return id;
  }
  // The command's end lets its parameter components go, and their windows with them.
  void TearDown() override {
    if (colorInfo) {
      EXPECT_EQ(colorInfo->DoUI(UIJob_Hide), S_OK);
    }
    EXPECT_EQ(simulationWindow(), nullptr);
    ColorInfoReplay::TearDown();
  }
  unsigned short screens() {
    ComPtr<IColorInfo> colours;
    design->GetColorInfo(colours.ReleaseAndGetAddressOf());
    unsigned short n = 0;
    colours->GetNumberOfScreens(0, &n);
    return n;
  }
  std::vector<Simulation> all() {
    std::vector<Simulation> out;
    for (unsigned short s = 1; s < screens(); ++s) out.push_back(stored(design.Get(), s));
    return out;
  }
};

// The simulation parameter component, recording what the command asks of its window.
class RecordingSimulationParameter : public ComObject<RecordingSimulationParameter, ISimulationParameter> {
 public:
  HRESULT ShowWindow(char show, QWidget*) override {
    calls.push_back(show ? "show" : "hide");
    return S_OK;
  }
  HRESULT ReleaseAllInterfaces() override { return S_OK; }
  HRESULT SetPattern(IPattern*) override { return S_OK; }
  HRESULT SetScreenNr(short) override { return S_OK; }
  HRESULT SetColorInfoModifierCB(IColorInfoModifierCB*) override { return S_OK; }
  int PreTranslateMessage(void*) override { return 0; }
  HRESULT SetRenderPipeline(IRenderPipeline*) override { return S_OK; }
  std::vector<std::string> calls;
};

// Registered in the component's place while it lives.
class RecordingSimulationParameterClass {
 public:
  RecordingSimulationParameterClass() : saved_(ClassTable::instance().find(CLSID_SimulationParameter)) {
    current() = this;
    ClassTable::instance().registerClass(
        {CLSID_SimulationParameter, QStringLiteral("Test.SimulationParameter.1"), QString(), QString(), &create, {}});
  }
  ~RecordingSimulationParameterClass() {
    if (saved_)
      ClassTable::instance().registerClass(*saved_);
    else
      ClassTable::instance().unregisterClass(CLSID_SimulationParameter);
    current() = nullptr;
  }
  RecordingSimulationParameterClass(const RecordingSimulationParameterClass&) = delete;
  RecordingSimulationParameterClass& operator=(const RecordingSimulationParameterClass&) = delete;
  ComPtr<RecordingSimulationParameter> component = makeComObject<RecordingSimulationParameter>();

 private:
  static RecordingSimulationParameterClass*& current() {
    static RecordingSimulationParameterClass* c = nullptr;
    return c;
  }
  static HRESULT create(REFIID riid, void** ppv) {
    return current() ? current()->component->QueryInterface(riid, ppv) : E_FAIL;
  }
  std::optional<ClassInfo> saved_;
};

// A print started while the command runs with its simulation window open asks the running
// command (the object the command manager hands the print entries) for its print
// preparation: the command hides the window. No command answered it, and the window stayed
// over the print.
TEST_F(SimulationWindowJobs, APrintStartedWhileTheWindowIsOpenHidesIt) {
  RecordingSimulationParameterClass simulation;
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  // A command that has no window yet has nothing to hide.
  const ComPtr<IUnknown> running(static_cast<IVeyraCommand*>(colorInfo.Get()));
  ComPtr<IPrintPreparation> preparation;
  ASSERT_EQ(queryInterface(running.Get(), preparation.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(preparation->PrepareForPrint(), S_OK);
  EXPECT_TRUE(simulation.component->calls.empty());
  colorInfo->ShowSimulationParameters(2, nullptr);
  ASSERT_EQ(preparation->PrepareForPrint(), S_OK);
  EXPECT_EQ(simulation.component->calls, std::vector<std::string>({"show", "hide"}));
}

TEST_F(SimulationWindowJobs, ApplyIsUndoneAndRedoneInTheScreenTheWindowAndThePreview) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  CSimulationParameterDialog* w = edited();
  ASSERT_TRUE(w);
  const Simulation was = stored(design.Get(), 2), shown = previewed(w);
  ASSERT_NE(shown, was);
  Simulation redoneAsShown = shown;
  const DesignSnapshot before = records();
  const unsigned int id = apply(w, false);
  EXPECT_EQ(colorInfo->recorder().jobCode(), 52);
  EXPECT_EQ(stored(design.Get(), 2), shown);
  const DesignSnapshot after = records();

  undo(id);
  drain();
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  ASSERT_EQ(simulationWindow(), w) << "the window outlives the pages an undo makes anew";
  EXPECT_EQ(previewed(w), was) << "the preview no longer shows the values undone";
  EXPECT_TRUE(w->control(CSimulationParameterDialog::Apply)->isEnabled());
  // Closed and opened again, the window reads the screen.
  w->close();
  colorInfo->SetSelectedScreen(2);
  colorInfo->ShowSimulationParameters(2, nullptr);
  EXPECT_EQ(previewed(w), was);

  redo(id);
  drain();
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
  // The redo reads the screen back from its record, which keeps the level in steps of the
  // screen's shades; the window and the screen held the level in those steps already, so the
  // redo gives back exactly what was applied.
  const Simulation redone = stored(design.Get(), 2);
  EXPECT_EQ(redone, redoneAsShown);
  EXPECT_EQ(previewed(w), redone);
  w->close();
  colorInfo->ShowSimulationParameters(2, nullptr);
  EXPECT_EQ(previewed(w), redone);
}

// Apply to all gives every screen of the current package the values and leaves the others;
// one undo takes them all back. Package 0 shows every screen, package 1 one of them.
TEST_F(SimulationWindowJobs, ApplyToAllSetsThePackagesScreensAndOneUndoTakesThemBack) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  for (const unsigned short package : {0, 1}) {
    SCOPED_TRACE(package);
    ASSERT_EQ(design->SetCurrentPackage(package, 0), S_OK);
    CSimulationParameterDialog* w = edited();
    ASSERT_TRUE(w);
    ComPtr<IScreenInfo> info;
    ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
    const std::vector<Simulation> was = all();
    std::vector<Simulation> expected = was;
    const Simulation shown = previewed(w);
    unsigned int targets = 0;
    for (unsigned short s = 1; s < screens(); ++s) {
      short model = -1;
      info->GetImageModelPosition(s, package, &model);
      if (model < 0) continue;
      // Each screen holds the level in the steps of its own shades.
      unsigned short shades = 0;
      ASSERT_EQ(info->GetNrOfShades(s, &shades), S_OK);
      expected[s - 1] = shown;
      std::get<4>(expected[s - 1]) = float(outputparams::simulationLevelAsStored(std::get<4>(shown), shades));
      ++targets;
    }
    ASSERT_GT(targets, 0u);
    if (package == 1) {
      ASSERT_LT(targets, screens() - 1u) << "a screen outside the package is left alone";
    }
    const DesignSnapshot before = records();
    const unsigned int id = apply(w, true);
    EXPECT_EQ(colorInfo->recorder().jobCode(), 53);
    EXPECT_EQ(all(), expected);
    undo(id);
    drain();
    EXPECT_EQ(all(), was);
    EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
    w->close();
  }
}

}  // namespace
}  // namespace veyra::colorinfo::test
