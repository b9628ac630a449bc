#pragma once
// A module manager over the pixel command, with the real command manager, host access,
// storage and progress manager, a real design and a test view; the command is open on the
// design in the view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/progress.h"
#include "host/host_classes_p.h"
#include "host/host_init_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/host_managers.h"
#include "testsupport/plugins/pixel_command.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"

namespace veyra::commands::test {

constexpr CLSID kPixelCommand = GUID::parse(HOSTTEST_PIXEL_COMMAND_CLSID);

// Pixels as the pixel command's inverting job leaves them.
inline std::vector<unsigned int> inverted(std::vector<unsigned int> p) {
  for (unsigned int& v : p) v = 255 - v;
  return p;
}

class CommandFixture : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(CMDTEST_PLUGIN_DIR)); }

  void SetUp() override {
    startHost();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cmdMgr);
    ASSERT_EQ(modules->GetModuleIndex(kHostTestPixelCommandNr, &moduleIndex), S_OK);
    ASSERT_GE(moduleIndex, 0);
    design = veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("cmd")) + QStringLiteral("/D.ziz"),
                                      {.width = 24, .height = 16, .minimal = true});
    ASSERT_EQ(design.As(&cmds), S_OK);
    before = pixels();
    open();
  }

  void TearDown() override {
    if (cmdMgr) {
      EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    }
    drain();
    // An aborted preview job may outlive its command; the program ends such jobs at exit.
    if (cmdMgr) {
      EXPECT_EQ(cmdMgr->EndAllJobs(), S_OK);
    }
    command = nullptr;
    pixelCmd = nullptr;
    cmdMgr = nullptr;
    if (design) {
      design->Destroy();
      design = nullptr;
    }
    cmds = nullptr;
    stopHost();
  }

  // Starts the pixel command on the design in the view, in its dialog.
  void open() {
    ASSERT_EQ(createInstance<IVeyraCommand>(kPixelCommand, command.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(command.As(&pixelCmd), S_OK);
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(command.Get(), &connection), S_OK);
    int started = 0;
    ASSERT_EQ(cmdMgr->StartCommand(command.Get(), moduleIndex, connection, kHostTestPixelCommandNr, design.Get(),
                                   view.Get(), 0, nullptr, nullptr, CmdMode_Background, &started),
              S_OK);
  }

  // Runs the user-interface thread's queue until the dialog has heard of the job's end and
  // the job counts as ended: its worker marks it so only after telling its observers.
  bool waitForEnd(unsigned int jobId) {
    const auto ended = [&] { return pixelCmd->lastTerminatedId() == jobId && !cmdMgr->IsJobRunning(jobId); };
    QElapsedTimer t;
    t.start();
    while (!ended() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ended();
  }
  // Runs the user-interface thread's queue until the job is in the job list and running.
  bool waitUntilRunning(unsigned int jobId) {
    QElapsedTimer t;
    t.start();
    while (!cmdMgr->IsJobRunning(jobId) && t.elapsed() < 5000) QCoreApplication::processEvents();
    return cmdMgr->IsJobRunning(jobId) != 0;
  }

  // The first screen's pixels, line by line.
  std::vector<unsigned int> pixels() {
    std::vector<unsigned int> out;
    ComPtr<IImageModelContainer> c;
    EXPECT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    unsigned short count = 0;
    c->GetNrOfModels(&count);
    for (unsigned short i = 0; i < count; ++i) {
      ComPtr<IImageModel> m;
      _EModelType kind = ModelType_Mask;
      if (FAILED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) || !m || FAILED(m->GetModelType(&kind)) ||
          kind != ModelType_Screen)
        continue;
      unsigned int w = 0, h = 0;
      c->GetShapeWidth(&w);
      c->GetShapeHeight(&h);
      for (unsigned int x = 0; x < w; ++x) {
        ILineData* line = nullptr;
        EXPECT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
        for (unsigned int y = 0; y < h; ++y) {
          unsigned int v = 0;
          line->GetPixel(y, &v);
          out.push_back(v & 0xFF);
        }
        line->Release();
        m->DiscardLines(int(x), 1);
      }
      break;
    }
    return out;
  }

  bool locked() {
    char on = 0;
    EXPECT_EQ(cmds->IsLockedByCmd(&on), S_OK);
    return on != 0;
  }
  unsigned int doneEntries() {
    unsigned int n = 0;
    EXPECT_EQ(cmds->GetNrOfDoneEntries(&n), S_OK);
    return n;
  }

  int moduleIndex = -1;
  ComPtr<IPattern> design;
  ComPtr<IPatternCmds> cmds;
  ComPtr<veyra::test::TestView> view = makeComObject<veyra::test::TestView>();
  ComPtr<IVeyraCommand> command;
  ComPtr<ITestPixelCommand> pixelCmd;
  std::vector<unsigned int> before;
};

}  // namespace veyra::commands::test
