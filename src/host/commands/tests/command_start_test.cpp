// The starts of a command and of its jobs: which commands a new command ends first, and what
// a start that fails halfway leaves behind.
#include <QDir>

#include "command_fixture.h"
#include "host/commands/command_mgr_p.h"
#include "host/commands/error_numbers.h"
#include "host/storage/scratch_files.h"
#include "testsupport/error_record.h"

namespace veyra::commands::test {
namespace {

class CommandStarts : public CommandFixture {
 protected:
  struct Started {
    ComPtr<IVeyraCommand> cmd;
    ComPtr<ITestPixelCommand> pixel;
  };

  // A further pixel command, connected; its start is the test's.
  Started another() {
    Started s;
    EXPECT_EQ(createInstance<IVeyraCommand>(kPixelCommand, s.cmd.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(s.cmd.As(&s.pixel), S_OK);
    EXPECT_EQ(modules->ConnectPlugIn(s.cmd.Get(), &connection), S_OK);
    return s;
  }
  HRESULT start(const Started& s, IPattern* on, int startMode, int* started) {
    return cmdMgr->StartCommand(s.cmd.Get(), moduleIndex, connection, kHostTestPixelCommandNr, on, view.Get(),
                                startMode, nullptr, nullptr, CmdMode_Background, started);
  }
  // -1 once the command of the id is gone.
  int moduleOf(unsigned int cmdId) {
    int index = 0;
    EXPECT_EQ(cmdMgr->GetModuleIndexOfCmd(cmdId, &index), S_OK);
    return index;
  }
  // Makes the scratch file of the next command id impossible to create.
  void blockNextScratchFile(unsigned int lastId) {
    blocked = storage::parameterFileName(static_cast<CCommandMgr*>(cmdMgr.Get())->scratchDir(), lastId + 1);
    ASSERT_TRUE(QDir().mkpath(blocked));
  }
  void TearDown() override {
    if (!blocked.isEmpty()) QDir().rmdir(blocked);
    CommandFixture::TearDown();
  }

  int connection = -1;
  QString blocked;
};

TEST_F(CommandStarts, OnlyAStartWithoutParentWindowKeepsTheCommandWithoutDesign) {
  struct Case {
    int startMode;
    bool keepsCommandWithoutDesign;
    int dialogs;
  };
  unsigned int designsCommand = pixelCmd->handle().uiCmdID;
  for (const Case& c : {Case{0, false, 1}, Case{6, false, 0}, Case{7, true, 0}}) {
    SCOPED_TRACE(c.startMode);
    const Started without = another();
    ASSERT_EQ(cmdMgr->StartCommandForPattern(without.cmd.Get(), moduleIndex, connection, kHostTestPixelCommandNr,
                                             nullptr, 0, CmdMode_Background),
              S_OK);
    const Started on = another();
    int started = 0;
    ASSERT_EQ(start(on, design.Get(), c.startMode, &started), S_OK);
    EXPECT_EQ(started, -1);  // the pixel command's StartCmd gives no job
    EXPECT_EQ(moduleOf(without.pixel->handle().uiCmdID), c.keepsCommandWithoutDesign ? moduleIndex : -1);
    EXPECT_EQ(moduleOf(designsCommand), -1);
    // The new command goes under a fresh handle of its main design.
    const _CmdHandle handle = on.pixel->handle();
    EXPECT_EQ(handle.FileID, 0);
    EXPECT_GT(handle.uiCmdID, without.pixel->handle().uiCmdID);
    EXPECT_EQ(moduleOf(handle.uiCmdID), moduleIndex);
    EXPECT_EQ(on.pixel->uiJobCount(UIJob_Create), c.dialogs);
    designsCommand = handle.uiCmdID;
    ASSERT_EQ(cmdMgr->EndCmdOfPattern(nullptr), S_OK);
  }
}

TEST_F(CommandStarts, ACommandThatCannotStartLeavesNoRecordAndTheDesignTakesTheNext) {
  const unsigned int first = pixelCmd->handle().uiCmdID;
  blockNextScratchFile(first);
  const Started refused = another();
  int started = 0;
  EXPECT_EQ(start(refused, design.Get(), 0, &started), E_FAIL);
  EXPECT_EQ(started, -1);
  const unsigned int refusedId = refused.pixel->handle().uiCmdID;
  EXPECT_EQ(refusedId, first + 1);  // it was told its handle before its files failed
  EXPECT_EQ(moduleOf(refusedId), -1);
  EXPECT_EQ(moduleOf(first), -1);  // the design's command was ended first
  EXPECT_EQ(refused.pixel->uiJobCount(UIJob_Create), 0);
  EXPECT_FALSE(locked());
  modules->DisconnectPlugIn(connection);

  const Started next = another();
  ASSERT_EQ(start(next, design.Get(), 0, &started), S_OK);
  EXPECT_EQ(moduleOf(next.pixel->handle().uiCmdID), moduleIndex);
}

TEST_F(CommandStarts, ADoJobThatCannotStartLeavesTheDesignUnlockedAndTheDialogUsable) {
  ComPtr<ICommandMgr> callbacks;
  ASSERT_EQ(cmdMgr.As(&callbacks), S_OK);
  _CmdHandle unknown{pixelCmd->handle().uiCmdID + 100, 0};
  unsigned int fired = 0;
  EXPECT_EQ(callbacks->OnOk(command.Get(), &unknown, nullptr, CmdMode_Background, &fired), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(static_cast<IUnknown*>(cmdMgr.Get())), err::NoOpenCommandForJob);

  for (_ECmdMode mode : {CmdMode_Background, CmdMode_Foreground}) {
    SCOPED_TRACE(mode);
    const unsigned int dialog = pixelCmd->handle().uiCmdID;
    blockNextScratchFile(dialog);
    unsigned int job = 0;
    EXPECT_EQ(pixelCmd->pressOk(mode, &job), E_FAIL);
    EXPECT_FALSE(cmdMgr->IsJobRunning(dialog));
    EXPECT_FALSE(locked());
    EXPECT_EQ(pixels(), before);
    ASSERT_TRUE(QDir().rmdir(blocked));
    blocked.clear();
    // The dialog went on under the next id; its next OK runs.
    EXPECT_EQ(pixelCmd->handle().uiCmdID, dialog + 1);
    ASSERT_EQ(pixelCmd->pressOk(mode, &job), S_OK);
    EXPECT_EQ(job, dialog + 1);
    ASSERT_TRUE(waitForEnd(job));
    EXPECT_EQ(pixelCmd->lastTerminatedError(), 0);
    EXPECT_EQ(pixels(), inverted(before));
    EXPECT_FALSE(locked());
    before = pixels();
  }
}

}  // namespace
}  // namespace veyra::commands::test
