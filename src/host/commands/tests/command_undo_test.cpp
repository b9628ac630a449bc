// Undo and redo of the pixel command through the command manager: the pixels, the design's
// command list and lock, refusals, roll-back of a failed job and the release of records.
#include <random>

#include "command_fixture.h"
#include "framework/interfaces/storage.h"
#include "host/commands/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::commands::test {
namespace {

using CommandUndo = CommandFixture;

class CommandUndoRuns : public CommandFixture {
 protected:
  // Runs one pixel command to its end and answers its id.
  unsigned int run(int mode = PixelCommandMode_Invert, _ECmdMode cmdMode = CmdMode_Background) {
    pixelCmd->setMode(mode);
    unsigned int job = kNoCmdID;
    EXPECT_EQ(pixelCmd->pressOk(cmdMode, &job), S_OK);
    EXPECT_TRUE(waitForEnd(job));
    return job;
  }
  HRESULT undo(std::vector<unsigned int> ids) {
    return cmdMgr->UndoCmds(unsigned(ids.size()), ids.data(), view.Get(), design.Get(), 0);
  }
  HRESULT redo(std::vector<unsigned int> ids) {
    return cmdMgr->RedoCmds(unsigned(ids.size()), ids.data(), view.Get(), design.Get());
  }
  unsigned int undoneEntries() {
    unsigned int n = 0;
    EXPECT_EQ(cmds->GetNrOfUnDoneEntries(&n), S_OK);
    return n;
  }
  int error() { return veyra::test::errorNumber(static_cast<IUnknown*>(cmdMgr.Get())); }
  bool errorHasInfo(int info) {
    ComPtr<IQVError> e;
    EXPECT_EQ(cmdMgr.As(&e), S_OK);
    _QVComError record{};
    e->GetAllInfo(&record);
    return std::ranges::find(record.ainAdditionalInfo, info) != record.ainAdditionalInfo.end();
  }
  ComPtr<CBinFileArchiver> undoArchiveOf(unsigned int id) {
    ComPtr<ICommandMgrStorageAccess> access;
    EXPECT_EQ(cmdMgr.As(&access), S_OK);
    ComPtr<CBinFileArchiver> a;
    EXPECT_EQ(access->GetUndoStorageArchive(id, a.ReleaseAndGetAddressOf()), S_OK);
    return a;
  }
};

TEST_F(CommandUndoRuns, UndoRestoresEveryPixelAndRedoRepeatsTheCommand) {
  const unsigned int job = run();
  const std::vector<unsigned int> after = pixels();
  ASSERT_EQ(after, inverted(before));
  const std::size_t updates = view->partUpdates().size();

  ASSERT_EQ(undo({job}), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(pixels(), before);
  EXPECT_EQ(doneEntries(), 0u);
  EXPECT_EQ(undoneEntries(), 1u);
  EXPECT_FALSE(locked());
  EXPECT_EQ(view->partUpdates().size(), updates + 1);

  ASSERT_EQ(redo({job}), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(pixels(), after);
  EXPECT_EQ(doneEntries(), 1u);
  EXPECT_EQ(undoneEntries(), 0u);
  EXPECT_FALSE(locked());

  // Undo after redo uses the redo data stored by the first undo as it stands.
  ASSERT_EQ(undo({job}), S_OK);
  EXPECT_EQ(pixels(), before);
}

TEST_F(CommandUndoRuns, AChainOfUndosRunsInOrderUpdatesTheViewOnceAndEndsUnlocked) {
  std::vector<unsigned int> ids;
  for (int mode : {PixelCommandMode_Invert, PixelCommandMode_AddSeven, PixelCommandMode_Invert})
    ids.insert(ids.begin(), run(mode));  // newest first, as the command list gives them
  const std::size_t updates = view->partUpdates().size();
  ASSERT_EQ(undo(ids), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(pixels(), before);
  EXPECT_EQ(doneEntries(), 0u);
  EXPECT_EQ(undoneEntries(), 3u);
  EXPECT_FALSE(locked());
  EXPECT_EQ(view->partUpdates().size(), updates + 1);  // only the last job of the chain

  std::ranges::reverse(ids);
  ASSERT_EQ(redo({ids[0], ids[1]}), S_OK);
  std::vector<unsigned int> expected = inverted(before);
  for (unsigned int& v : expected) v = (v + 7) & 0xFF;
  EXPECT_EQ(pixels(), expected);
  EXPECT_EQ(doneEntries(), 2u);
}

TEST_F(CommandUndoRuns, UndoAndRedoRefuseUnknownIdsAndIncompleteDataWithoutChangingTheDesign) {
  const unsigned int plain = run();
  const std::vector<unsigned int> after = pixels();
  struct Case {
    bool undo;
    std::vector<unsigned int> ids;
    int error;
  };
  const Case cases[] = {
      {true, {kNoCmdID}, err::CommandNotOpen},
      {true, {12345}, err::CommandNotOpen},
      {false, {kNoCmdID}, err::CommandNotOpen},
      {false, {plain}, err::UndoDataIncomplete},  // never undone: no redo data
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(c.undo ? undo(c.ids) : redo(c.ids), E_FAIL);
    EXPECT_EQ(error(), c.error);
    EXPECT_TRUE(errorHasInfo(c.undo ? 4180 : 4181));
    EXPECT_EQ(pixels(), after);
    EXPECT_EQ(doneEntries(), 1u);
    EXPECT_FALSE(locked());
  }
}

TEST_F(CommandUndoRuns, ACommandWithoutUndoDataIsRefusedAndStopsAChainWhereItStands) {
  const unsigned int first = run();
  const unsigned int bare = run(PixelCommandMode_AddSevenWithoutUndo);
  const unsigned int last = run();
  const std::vector<unsigned int> now = pixels();

  // The oldest command of the call has no undo data: nothing is taken back, and the design
  // is not reverted to its file either.
  EXPECT_EQ(undo({last, bare}), E_FAIL);
  EXPECT_EQ(error(), err::UndoDataIncomplete);
  EXPECT_EQ(pixels(), now);
  EXPECT_EQ(doneEntries(), 3u);

  // A later command without undo data stops the chain after the jobs before it.
  EXPECT_EQ(undo({last, bare, first}), E_FAIL);
  EXPECT_EQ(error(), err::UndoDataIncomplete);
  EXPECT_EQ(pixels(), inverted(now));
  EXPECT_EQ(doneEntries(), 2u);
  EXPECT_FALSE(locked());
}

TEST_F(CommandUndoRuns, AJobThatFailsHalfwayIsRolledBackAndLeavesTheDesignUnlocked) {
  for (_ECmdMode mode : {CmdMode_Background, CmdMode_Foreground}) {
    SCOPED_TRACE(mode);
    const unsigned int job = run(PixelCommandMode_FailHalfway, mode);
    EXPECT_EQ(pixelCmd->lastTerminatedError(), 1);
    _QVComError error{};
    ASSERT_EQ(cmdMgr->GetJobError(job, &error), S_OK);
    EXPECT_EQ(error.inErrNumber, 3);
    EXPECT_NE(std::ranges::find(error.ainAdditionalInfo, 4183), error.ainAdditionalInfo.end());
    EXPECT_EQ(pixels(), before);
    EXPECT_FALSE(locked());
    EXPECT_EQ(doneEntries(), 0u);
  }
  // The design takes the next command as usual.
  run();
  EXPECT_EQ(pixels(), inverted(before));
}

TEST_F(CommandUndoRuns, ReleaseKeepsARunningCommandAndDropsAFinishedOneWithItsUndoJobs) {
  EXPECT_EQ(cmdMgr->ReleaseCmd(12345), S_OK);

  const unsigned int job = run();
  ASSERT_EQ(undo({job}), S_OK);
  ASSERT_EQ(redo({job}), S_OK);
  ASSERT_TRUE(undoArchiveOf(job));
  EXPECT_EQ(cmdMgr->ReleaseCmd(job), S_OK);
  EXPECT_FALSE(undoArchiveOf(job));
  EXPECT_EQ(redo({job}), E_FAIL);
  EXPECT_EQ(error(), err::CommandNotOpen);

  pixelCmd->setMode(PixelCommandMode_WaitForAbort);
  unsigned int running = kNoCmdID;
  ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &running), S_OK);
  QElapsedTimer t;
  t.start();
  while (!cmdMgr->IsJobRunning(running) && t.elapsed() < 5000) QCoreApplication::processEvents();
  EXPECT_EQ(cmdMgr->ReleaseCmd(running), S_FALSE);
  ASSERT_EQ(progress->StopRunning(running), S_OK);
  ASSERT_TRUE(waitForEnd(running));
  // The dialog hears of the end while the worker still finishes the record (observers
  // removed, then terminated); until the record reads terminated the command is kept.
  t.restart();
  while (cmdMgr->IsJobRunning(running) && t.elapsed() < 5000) QCoreApplication::processEvents();
  EXPECT_EQ(cmdMgr->ReleaseCmd(running), S_OK);
}

// Commands, undos and redos in a seeded random order agree with a model that replays the
// done commands on the first pixels, also in the design saved and opened again.
TEST_F(CommandUndoRuns, ARandomSequenceOfCommandsUndosAndRedosAgreesWithAModelAlsoAfterReopening) {
  std::mt19937 random(20261215);
  std::vector<std::pair<unsigned int, int>> done, undone;  // (id, mode); newest last
  auto model = [&] {
    std::vector<unsigned int> p = before;
    for (const auto& [id, mode] : done)
      for (unsigned int& v : p) v = mode == PixelCommandMode_Invert ? 255 - v : (v + 7) & 0xFF;
    return p;
  };
  for (int step = 0; step < 50; ++step) {
    SCOPED_TRACE(step);
    const unsigned int choice = random() % 3;
    if (choice == 0 || (choice == 1 && done.empty()) || (choice == 2 && undone.empty())) {
      const int mode = random() % 2 ? PixelCommandMode_Invert : PixelCommandMode_AddSeven;
      done.emplace_back(run(mode), mode);
      undone.clear();
    } else if (choice == 1) {
      const std::size_t n = std::min<std::size_t>(done.size(), 1 + random() % 2);
      std::vector<unsigned int> ids;
      for (std::size_t i = 0; i < n; ++i) ids.push_back(done[done.size() - 1 - i].first);
      ASSERT_EQ(undo(ids), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
      for (std::size_t i = 0; i < n; ++i) {
        undone.push_back(done.back());
        done.pop_back();
      }
    } else {
      unsigned int id = undone.back().first;
      ASSERT_EQ(redo({id}), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
      done.push_back(undone.back());
      undone.pop_back();
    }
    ASSERT_EQ(pixels(), model());
    ASSERT_EQ(doneEntries(), done.size());
    ASSERT_FALSE(locked());
  }
  const std::vector<unsigned int> last = model();
  ASSERT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
  ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
  QString path;
  ASSERT_EQ(design->GetName(&path), S_OK);
  ASSERT_EQ(design->CloseFile(0), S_OK);
  ComPtr<IPattern> reopened;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, reopened.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(reopened->SetName(path), S_OK);
  ASSERT_EQ(reopened->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(reopened.Get()).toStdString();
  std::swap(design, reopened);
  EXPECT_EQ(pixels(), last);
  std::swap(design, reopened);
  reopened->CloseFile(0);
  reopened->Destroy();
}

}  // namespace
}  // namespace veyra::commands::test
