#pragma once
// The simulation parameter component over a real design of the test's own, with a fake
// printer manager and a recording text manager published while it lives: the tests' windows.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "framework/interfaces/pattern.h"
#include "plugins/outputparams/simulation/simulation_parameter.h"
#include "plugins/outputparams/simulation/simulation_parameter_dialog.h"
#include "testsupport/fake_app_itf.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"

namespace veyra::outputparams::test {

class SimulationWindowKit {
 public:
  // From the fixture's SetUp (after veyra::test::prepareDesignProcess) and TearDown.
  void open() {
    ASSERT_TRUE(dir.isValid());
    DllSetVeyraAppItf(&app);
    texts = std::make_unique<veyra::test::PublishedRecorder>();
    design = veyra::test::buildDesign(dir.filePath(QStringLiteral("d.ziz")), {48, 32, false, 1});
    ASSERT_TRUE(design);
  }
  void close() {
    component = nullptr;
    if (design) design->Destroy();
    design = nullptr;
    texts.reset();
    DllSetVeyraAppItf(nullptr);
  }
  // A new component on the design, shown on the screen; its window.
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
  std::unique_ptr<veyra::test::PublishedRecorder> texts;  // no message box stops a test
  ComPtr<IPattern> design;
  ComPtr<CSimulationParameter> component;
};

}  // namespace veyra::outputparams::test
