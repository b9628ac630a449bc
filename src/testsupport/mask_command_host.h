#pragma once
// The real module and command managers around a MaskCommand (mask_command.h) loaded from a
// plug-in folder, on a saved design of 64 x 48: the test starts the command, waits for the end
// of its job and compares the design's pixels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "framework/final_destroy_ptr.h"
#include "testsupport/host_managers.h"
#include "testsupport/mask_command.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"

namespace veyra::test {

class MaskCommandOnHost : public ::testing::Test, protected HostManagers {
 protected:
  MaskCommandOnHost(REFCLSID command, int moduleNr) : clsid_(command), moduleNr_(moduleNr) {}

  // The managers, the module of the command and the design, its mask found; before the save
  // `prepare` may change the design.
  template <class Prepare>
  void startWithDesign(const QString& dir, Prepare prepare) {
    startHost();
    if (HasFatalFailure()) return;
    ASSERT_EQ(modules->GetModuleIndex(moduleNr_, &moduleIndex), S_OK);
    ASSERT_GE(moduleIndex, 0) << "the command was not loaded";
    design = buildDesign(freshDir(dir) + QStringLiteral("/M.ziz"), {.width = 64, .height = 48});
    model = maskModelOf(design.Get(), 0);
    ASSERT_GE(model, 0) << "the design has no mask";
    prepare();
    if (HasFatalFailure()) return;
    ASSERT_EQ(design->SaveFile(QString()), S_OK) << errorText(design.Get()).toStdString();
  }

  void TearDown() override {
    if (cmdMgr && design) {
      EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    }
    drain();
    EXPECT_TRUE(command.resetNoThrow());
    end = nullptr;
    cmdMgr = nullptr;
    if (design) design->Destroy();
    design = nullptr;
    stopHost();
  }

  void open() {
    ComPtr<IVeyraCommand> created;
    ASSERT_EQ(createInstance<IVeyraCommand>(clsid_, created.ReleaseAndGetAddressOf()), S_OK);
    command.reset(created);
    ASSERT_EQ(created.As(&end), S_OK);
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(created.Get(), &connection), S_OK);
    int started = 0;
    ASSERT_EQ(cmdMgr->StartCommand(created.Get(), moduleIndex, connection, moduleNr_, design.Get(), view.Get(), 0,
                                   nullptr, nullptr, CmdMode_Background, &started),
              S_OK)
        << errorText(cmdMgr.Get()).toStdString();
  }
  unsigned int run() {
    QElapsedTimer t;
    t.start();
    while (end->lastTerminatedId() == kNoCmdID && t.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(end->lastTerminatedId(), kNoCmdID);
    EXPECT_EQ(end->lastTerminatedError(), 0);
    return end->lastTerminatedId();
  }
  DesignSnapshot pixels() { return snapshotPixels(design.Get()); }
  static QString differences(const DesignSnapshot& a, const DesignSnapshot& b) {
    return snapshotDifferences(a, b).join(QStringLiteral(", "));
  }

  // Runs the command: only the mask changes; Undo gives back every byte, Redo the change.
  void expectUndoAndRedo() {
    open();
    if (HasFatalFailure()) return;
    // The start made the quick mask, which the command writes.
    ComPtr<IImageModelContainer> models;
    ASSERT_EQ(design->GetImageModelContainer(0, models.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IImageModel> quick;
    short quickNr = -1;
    ASSERT_EQ(models->GetQuickMask(quick.ReleaseAndGetAddressOf(), &quickNr), S_OK);
    ASSERT_GE(quickNr, 0) << "the start made no quick mask";
    model = quickNr;
    const DesignSnapshot before = pixels();
    unsigned int job = run();
    const DesignSnapshot after = pixels();
    const QStringList changed = snapshotDifferences(before, after);
    ASSERT_EQ(changed.size(), 1) << "the command changes its mask alone: " << changed.join(", ").toStdString();
    EXPECT_TRUE(changed[0].startsWith(QStringLiteral("package 0 model %1 ").arg(model))) << changed[0].toStdString();
    ASSERT_EQ(cmdMgr->UndoCmds(1, &job, view.Get(), design.Get(), 0), S_OK) << errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(pixels(), before) << differences(before, pixels()).toStdString();
    ASSERT_EQ(cmdMgr->RedoCmds(1, &job, view.Get(), design.Get()), S_OK) << errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(pixels(), after) << differences(after, pixels()).toStdString();
  }

  int moduleIndex = -1, model = -1;
  ComPtr<IPattern> design;
  ComPtr<TestView> view = makeComObject<TestView>();
  CFinalDestroyPtr<IVeyraCommand> command;
  ComPtr<ICommandEnd> end;

 private:
  CLSID clsid_;
  int moduleNr_;
};

}  // namespace veyra::test
