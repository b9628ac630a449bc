// A mask from a polygon as users meet it: the test command "Mask from polygon" run by the real
// module and command managers on a saved design renders a feathered star into its mask; Undo
// gives back every byte of the mask model, Redo the star.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "engines/quickmask/tests/maskcmd/mask_from_polygon_command.h"
#include "framework/interfaces/repeater.h"
#include "framework/plugin/final_destroy_ptr.h"
#include "testsupport/host_managers.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"

namespace {

constexpr CLSID kMaskCommand = GUID::parse(FENCEMARK_MASK_COMMAND_CLSID);
using Snapshot = veyra::test::DesignSnapshot;

class MaskFromPolygonOnHost : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(FENCEMARK_MASK_PLUGIN_DIR)); }

  void SetUp() override {
    startHost();
    if (HasFatalFailure()) return;
    ASSERT_EQ(modules->GetModuleIndex(kMaskFromPolygonNr, &moduleIndex), S_OK);
    ASSERT_GE(moduleIndex, 0) << "the mask command was not loaded";
    const QString path = veyra::test::freshDir(QStringLiteral("mask_command")) + QStringLiteral("/M.ziz");
    design = veyra::test::buildDesign(path, {.width = 64, .height = 48});
    ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
    model = maskModelOf(design.Get(), 0);
    ASSERT_GE(model, 0) << "the design has no mask";
  }

  void TearDown() override {
    if (cmdMgr && design) EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    drain();
    EXPECT_TRUE(command.resetNoThrow());
    testItf = nullptr;
    cmdMgr = nullptr;
    if (design) design->Destroy();
    design = nullptr;
    stopHost();
  }

  void open() {
    ComPtr<IVeyraCommand> created;
    ASSERT_EQ(createInstance<IVeyraCommand>(kMaskCommand, created.ReleaseAndGetAddressOf()), S_OK);
    command.reset(created);
    ASSERT_EQ(created.As(&testItf), S_OK);
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(created.Get(), &connection), S_OK);
    int started = 0;
    ASSERT_EQ(cmdMgr->StartCommand(created.Get(), moduleIndex, connection, kMaskFromPolygonNr, design.Get(), view.Get(),
                                   0, nullptr, nullptr, CmdMode_Background, &started),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
  }
  unsigned int run() {
    QElapsedTimer t;
    t.start();
    while (testItf->lastTerminatedId() == kNoCmdID && t.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(testItf->lastTerminatedId(), kNoCmdID);
    EXPECT_EQ(testItf->lastTerminatedError(), 0);
    return testItf->lastTerminatedId();
  }
  Snapshot pixels() { return veyra::test::snapshotPixels(design.Get()); }
  static QString differences(const Snapshot& a, const Snapshot& b) {
    return veyra::test::snapshotDifferences(a, b).join(QStringLiteral(", "));
  }

  int moduleIndex = -1, model = -1;
  ComPtr<IPattern> design;
  ComPtr<veyra::test::TestView> view = makeComObject<veyra::test::TestView>();
  veyra::CFinalDestroyPtr<IVeyraCommand> command;
  ComPtr<IMaskFromPolygonCommand> testItf;
};

TEST_F(MaskFromPolygonOnHost, UndoGivesBackEveryByteOfTheMaskAndRedoTheStar) {
  open();
  const Snapshot before = pixels();
  unsigned int job = run();
  const Snapshot after = pixels();
  const QStringList changed = veyra::test::snapshotDifferences(before, after);
  ASSERT_EQ(changed.size(), 1) << "the command renders its mask alone: " << changed.join(", ").toStdString();
  EXPECT_TRUE(changed[0].startsWith(QStringLiteral("package 0 model %1 ").arg(model))) << changed[0].toStdString();
  ASSERT_EQ(cmdMgr->UndoCmds(1, &job, view.Get(), design.Get(), 0), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(pixels(), before) << differences(before, pixels()).toStdString();
  ASSERT_EQ(cmdMgr->RedoCmds(1, &job, view.Get(), design.Get()), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(pixels(), after) << differences(after, pixels()).toStdString();
}

}  // namespace
