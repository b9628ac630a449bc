#pragma once
// A plain command run as the program runs it, for the commands' end-to-end tests: the real
// module and command managers with the plug-ins of VEYRA_PLUGIN_DIR, the command opened on a
// design in a view with its dialog, Apply pressed in the dialog, and the run undone and redone
// by the command manager.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "document/pattern/error_numbers.h"
#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pattern_cmds.h"
#include "testsupport/error_record.h"
#include "testsupport/host_managers.h"
#include "testsupport/test_design.h"
#include "testsupport/test_view.h"

namespace veyra::test {

class PlainCommandHost : protected HostManagers {
 protected:
  // Opens the command of class clsid and module moduleNr on the design, as the program does
  // from a menu entry; its dialog is then shown.
  void openCommand(const CLSID& clsid, int moduleNr, IPattern* on) {
    design = on;
    ASSERT_EQ(design.As(&cmds), S_OK);
    int index = -1;
    ASSERT_EQ(modules->GetModuleIndex(moduleNr, &index), S_OK);
    ASSERT_GE(index, 0) << "the command " << moduleNr << " was not loaded";
    ComPtr<IVeyraCommand> created;
    ASSERT_EQ(createInstance<IVeyraCommand>(clsid, created.ReleaseAndGetAddressOf()), S_OK);
    command.reset(created);
    int connection = -1;
    ASSERT_EQ(modules->ConnectPlugIn(created.Get(), &connection), S_OK);
    int started = 0;
    ASSERT_EQ(cmdMgr->StartCommand(created.Get(), index, connection, moduleNr, design.Get(), view.Get(), 0, nullptr,
                                   nullptr, CmdMode_Background, &started),
              S_OK)
        << errorText(cmdMgr.Get()).toStdString();
    dialog = created->GetHwnd();
    ASSERT_NE(dialog, nullptr) << "the command shows no dialog";
  }
  // Ends the command and lets the managers go; from TearDown.
  void closeCommand() {
    if (cmdMgr && design) {
      EXPECT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
    }
    drain();
    EXPECT_TRUE(command.resetNoThrow());
    cmdMgr = nullptr;
    cmds = nullptr;
    if (design) design->Destroy();
    design = nullptr;
    stopHost();
  }

  // The design saved at path, closed and opened again as the program opens a file: what an
  // undo brings back are then the file's records (a load completes some, as the date).
  static ComPtr<IPattern> reopened(ComPtr<IPattern> made, const QString& path) {
    EXPECT_EQ(made->SaveFile(path), S_OK) << errorText(made.Get()).toStdString();
    made->CloseFile(0);
    made->Destroy();
    ComPtr<IPattern> opened;
    EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, opened.ReleaseAndGetAddressOf()), S_OK);
    if (!opened || FAILED(opened->SetName(path)) || FAILED(opened->OpenFile(PatternAccess_ReadWrite))) {
      ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << errorText(opened.Get()).toStdString();
      return nullptr;
    }
    return opened;
  }

  template <class W>
  W* control(int id) const {
    return dialog ? dialog->findChild<W*>(QString::number(id)) : nullptr;
  }
  // Presses Apply and runs the user-interface thread until the run is in the design's list
  // of done commands and has ended; the run's id, kNoCmdID when it did not end so.
  unsigned int apply() {
    unsigned int before = 0;
    cmds->GetNrOfDoneEntries(&before);
    auto* button = control<QAbstractButton>(9998);
    EXPECT_NE(button, nullptr);
    if (!button) return kNoCmdID;
    button->click();
    unsigned int id = kNoCmdID;
    const bool ended = waitFor([&] {
      unsigned int done = 0;
      cmds->GetNrOfDoneEntries(&done);
      // The command gives the design back after its job ends: an undo before that is refused.
      char locked = 1;
      return done > before && SUCCEEDED(cmds->GetLastDoneCmdID(0, &id)) && !cmdMgr->IsJobRunning(id) &&
             SUCCEEDED(cmds->IsLockedByCmd(&locked)) && !locked;
    });
    EXPECT_TRUE(ended) << "the run did not end";
    return ended ? id : kNoCmdID;
  }
  // An undo or redo is refused while another command holds the design (a refresh the run
  // started may take it for a moment): only that refusal is asked again, for a few seconds;
  // any other error, or a refusal that stays, fails the test with its error.
  template <class Step>
  HRESULT whenFree(Step&& step) {
    QElapsedTimer t;
    t.start();
    for (;;) {
      const HRESULT hr = step();
      if (SUCCEEDED(hr) || errorNumber(cmdMgr.Get()) != pattern::err::LockedByOtherCmd || t.elapsed() > 5000) return hr;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  }
  void undo(unsigned int id) {
    ASSERT_EQ(whenFree([&] { return cmdMgr->UndoCmds(1, &id, view.Get(), design.Get(), 0); }), S_OK)
        << errorText(cmdMgr.Get()).toStdString();
    drain();
  }
  void redo(unsigned int id) {
    ASSERT_EQ(whenFree([&] { return cmdMgr->RedoCmds(1, &id, view.Get(), design.Get()); }), S_OK)
        << errorText(cmdMgr.Get()).toStdString();
    drain();
  }
  // Undoes and redoes the run: the snapshot take() makes is `before` after the undo and `after`
  // after the redo, entry for entry; a failure names the calling line.
  template <class Take>
  void expectUndoRedo(unsigned int id, const DesignSnapshot& before, const DesignSnapshot& after, Take&& take,
                      const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    const ::testing::ScopedTrace trace(file, line, "undo and redo of the run");
    undo(id);
    EXPECT_EQ(snapshotDifferences(before, take()), QStringList()) << "after the undo";
    redo(id);
    EXPECT_EQ(snapshotDifferences(after, take()), QStringList()) << "after the redo";
  }
  template <class Done>
  static bool waitFor(Done&& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  }

  ComPtr<IPattern> design;
  ComPtr<IPatternCmds> cmds;
  ComPtr<TestView> view = makeComObject<TestView>();
  CFinalDestroyPtr<IVeyraCommand> command;
  QWidget* dialog = nullptr;
};

}  // namespace veyra::test
