#pragma once
// The real module and command managers around a TestCommand (test_command.h) loaded from a
// plug-in folder, on a saved design of a given size: the test starts the command as a pick
// from the menu does, waits for the end of its job and compares the design's pixels through
// undo and redo. End is the command's test interface (ICommandEnd or one that declares its
// two calls).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "framework/final_destroy_ptr.h"
#include "testsupport/host_managers.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_command.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"

namespace veyra::test {

template <class End = ICommandEnd>
class TestCommandOnHost : public ::testing::Test, protected HostManagers {
 protected:
  TestCommandOnHost(REFCLSID command, int moduleNr) : clsid_(command), moduleNr_(moduleNr) {}

  // The managers, the module of the command and the design at <fresh dir>/<file>; before the
  // save `prepare` may change the design.
  template <class Prepare>
  void startWithDesign(const QString& dir, const QString& file, const DesignSpec& spec, Prepare prepare) {
    startHost();
    if (HasFatalFailure()) return;
    ASSERT_EQ(modules->GetModuleIndex(moduleNr_, &moduleIndex), S_OK);
    ASSERT_GE(moduleIndex, 0) << "the command was not loaded";
    path = freshDir(dir) + QLatin1Char('/') + file;
    design = buildDesign(path, spec);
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
  // Runs the user-interface thread until the job the start began has ended; its id.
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
  // Undo gives back every pixel of `before`, redo those of `after`; a failure names the
  // calling line.
  void expectPixelsUndoneAndRedone(unsigned int job, const DesignSnapshot& before, const DesignSnapshot& after,
                                   const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    const ::testing::ScopedTrace trace(file, line, "undo and redo of the job");
    ASSERT_EQ(cmdMgr->UndoCmds(1, &job, view.Get(), design.Get(), 0), S_OK) << errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(pixels(), before) << differences(before, pixels()).toStdString();
    ASSERT_EQ(cmdMgr->RedoCmds(1, &job, view.Get(), design.Get()), S_OK) << errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(pixels(), after) << differences(after, pixels()).toStdString();
  }

  int moduleIndex = -1;
  QString path;
  ComPtr<IPattern> design;
  ComPtr<TestView> view = makeComObject<TestView>();
  CFinalDestroyPtr<IVeyraCommand> command;
  ComPtr<End> end;

 private:
  CLSID clsid_;
  int moduleNr_;
};

}  // namespace veyra::test
