// A command on the plug-in base run by the real module and command managers on a saved
// design: its undo blocks, undo and redo, in a view and without one, and its end through
// the final-destroy holder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/raw_data.h"
#include "host/host_classes_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_command_host.h"
#include "testsupport/test_design.h"
#include "two_models_command.h"

namespace veyra::plugintest {
namespace plugin_host_test {
namespace {

constexpr CLSID kTwoModels = GUID::parse(PLUGINTEST_TWO_MODELS_CLSID);

// Lines of package 0's models inside and outside the update area, as the test compares them.
using Snapshot = veyra::test::DesignSnapshot;

class PlugInOnHost : public veyra::test::TestCommandOnHost<ITwoModelsCommand> {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(PLUGINTEST_PLUGIN_DIR)); }
  PlugInOnHost() : TestCommandOnHost(kTwoModels, kTwoModelsNr) {}

  void SetUp() override {
    startWithDesign(QStringLiteral("plugin"), QStringLiteral("D.ziz"), {.width = 24, .height = 16}, [&] {
      // A repeat the undo blocks are written back into: a side drop of 0.
      ComPtr<IRawData> raw;
      ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
      ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
    });
    if (HasFatalFailure()) return;
    ASSERT_EQ(design.As(&cmds), S_OK);
    pickModels();
  }

  void TearDown() override {
    // The host has ended its command; the holder's end of it is the second one, and harmless.
    TestCommandOnHost::TearDown();
    cmds = nullptr;
  }

  // Models 1 to 3 of package 0 (those with lines): two the command names, one it hides.
  void pickModels() {
    const QRegularExpression name(QStringLiteral("^package 0 model (\\d+)$"));
    std::vector<int> models;
    for (const QString& key : veyra::test::snapshotPixels(design.Get()).keys())
      if (const auto m = name.match(key); m.hasMatch()) models.push_back(m.captured(1).toInt());
    std::sort(models.begin(), models.end());
    ASSERT_GE(models.size(), 4u);
    changed = {models[1], models[2]};
    hidden = models[3];
  }

  // Opens the command on the design, in the view or without a window.
  void open(bool withView) {
    ComPtr<IVeyraCommand> created;
    ASSERT_EQ(createInstance<IVeyraCommand>(kTwoModels, created.ReleaseAndGetAddressOf()), S_OK);
    command.reset(created);
    ASSERT_EQ(created.As(&end), S_OK);
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(created.Get(), &connection), S_OK);
    if (withView) {
      int started = 0;
      ASSERT_EQ(cmdMgr->StartCommand(created.Get(), moduleIndex, connection, kTwoModelsNr, design.Get(), view.Get(), 0,
                                     nullptr, nullptr, CmdMode_Background, &started),
                S_OK);
    } else {
      ASSERT_EQ(cmdMgr->StartCommandForPattern(created.Get(), moduleIndex, connection, kTwoModelsNr, design.Get(), 0,
                                               CmdMode_Background),
                S_OK)
          << veyra::test::errorText(cmdMgr.Get()).toStdString();
    }
    end->setModels(changed, hidden);
  }

  // Presses OK and runs the user-interface thread until the dialog has heard of the end.
  unsigned int run() {
    const unsigned int before = end->lastTerminatedId();
    EXPECT_EQ(end->pressOk(), S_OK) << veyra::test::errorText(end.Get()).toStdString();
    QElapsedTimer t;
    t.start();
    while (end->lastTerminatedId() == before && t.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(end->lastTerminatedId(), before);
    EXPECT_EQ(end->lastTerminatedError(), 0);
    return end->lastTerminatedId();
  }
  static QString key(int model) { return QStringLiteral("package 0 model %1").arg(model); }

  // Checks the whole cycle: the run, undo of the named models only, and redo.
  void runUndoRedo(IVeyraView* v) {
    const Snapshot before = pixels();
    const unsigned int job = run();
    const Snapshot after = pixels();
    for (const int m : changed) EXPECT_NE(after[key(m)], before[key(m)]) << m;
    EXPECT_NE(after[key(hidden)], before[key(hidden)]);
    EXPECT_EQ(veyra::test::snapshotDifferences(before, after).size(), 3);

    ASSERT_EQ(cmdMgr->UndoCmds(1, const_cast<unsigned int*>(&job), v, design.Get(), 0), S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    Snapshot undone = pixels();
    // Only the named models were stored: the hidden change stays.
    EXPECT_EQ(undone[key(hidden)], after[key(hidden)]);
    undone[key(hidden)] = before[key(hidden)];
    EXPECT_EQ(undone, before) << veyra::test::snapshotDifferences(before, undone).join(", ").toStdString();

    ASSERT_EQ(cmdMgr->RedoCmds(1, const_cast<unsigned int*>(&job), v, design.Get()), S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(pixels(), after) << veyra::test::snapshotDifferences(after, pixels()).join(", ").toStdString();
  }

  ComPtr<IPatternCmds> cmds;
  std::vector<int> changed;
  int hidden = -1;
};

TEST_F(PlugInOnHost, UndoRestoresEveryLineOfTheChangedModelsAndRedoRepeatsTheRun) {
  open(true);
  runUndoRedo(view.Get());
}

// The same job as a background job without a window: opened for the design alone.
TEST_F(PlugInOnHost, TheSameWithoutAWindow) {
  open(false);
  runUndoRedo(nullptr);
}

}  // namespace
}  // namespace plugin_host_test
}  // namespace veyra::plugintest
