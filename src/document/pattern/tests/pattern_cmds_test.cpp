// The design's command list: the done/undone border, what it gives back to the command
// manager, the command lock and the events that announce each change.
#include <chrono>
#include <functional>
#include <future>

#include "document/pattern/error_numbers.h"
#include "pattern_cmds_fixture.h"

namespace veyra::pattern::test {

namespace {
using Ids = std::vector<unsigned int>;
}

TEST_F(PatternCmdsTest, AnEmptyListAnswersNoEntryWithoutFailing) {
  EXPECT_EQ(done(), 0u);
  EXPECT_EQ(undone(), 0u);
  EXPECT_EQ(doneId(0), kNoCmdID);
  EXPECT_EQ(undoneId(0), kNoCmdID);
  // The name starts as "x" and the lock flag below as 5, so the checks show that each call
  // overwrites its output even when there is nothing to report.
  QString name = QStringLiteral("x");
  EXPECT_EQ(host->GetNameOfDoneEntry(0, &name), S_OK);
  EXPECT_TRUE(name.isNull());
  name = QStringLiteral("x");
  EXPECT_EQ(host->GetNameOfUnDoneEntry(0, &name), S_OK);
  EXPECT_TRUE(name.isNull());
  char locked = 5;
  EXPECT_EQ(host->IsLockedByCmd(&locked), S_OK);
  EXPECT_EQ(locked, 0);
  // A null result pointer is answered with E_FAIL and an error number instead of being written
  // through.
  EXPECT_EQ(host->IsLockedByCmd(nullptr), E_FAIL);
  EXPECT_EQ(lastError(), 7);
}

TEST_F(PatternCmdsTest, EntriesAreCountedAndNamedFromTheBorderBetweenDoneAndUndone) {
  // Two undos put the border between 11 and 12. Done entries count backwards from it (0 is 11, 1
  // is 10) and undone entries count forwards (0 is 12, 1 is 13), so index 0 is what the next undo
  // or redo would move.
  add({10, 11, 12, 13});
  ASSERT_EQ(host->SetLastDoneToUndone(kNoCmdID), S_OK);
  ASSERT_EQ(host->SetLastDoneToUndone(kNoCmdID), S_OK);
  EXPECT_EQ(done(), 2u);
  EXPECT_EQ(undone(), 2u);
  EXPECT_EQ((Ids{doneId(0), doneId(1), doneId(2)}), (Ids{11, 10, kNoCmdID}));
  EXPECT_EQ((Ids{undoneId(0), undoneId(1), undoneId(2)}), (Ids{12, 13, kNoCmdID}));
  // With two done entries, a 32-bit sum of 2 and 0xFFFFFFFE is 0 and would land on command 10. On
  // the done side, 2 - 1 - 0xFFFFFFFF wraps to 2 and would land on command 12. The index therefore
  // has to be checked against the count before any arithmetic.
  EXPECT_EQ(undoneId(0xFFFFFFFEu), kNoCmdID);  // must not wrap round into the list
  EXPECT_EQ(doneId(0xFFFFFFFFu), kNoCmdID);
  QString name;
  ASSERT_EQ(host->GetNameOfDoneEntry(1, &name), S_OK);
  EXPECT_EQ(name, QStringLiteral("Cmd 10"));
  ASSERT_EQ(host->GetNameOfUnDoneEntry(1, &name), S_OK);
  EXPECT_EQ(name, QStringLiteral("Cmd 13"));
  ASSERT_EQ(host->GetNameOfUnDoneEntry(2, &name), S_OK);
  EXPECT_TRUE(name.isNull());

  ASSERT_EQ(host->SetLastUndoneToDone(kNoCmdID), S_OK);
  EXPECT_EQ(doneId(0), 12u);
  // Each successful change sends one event: 1 for an added entry, 3 for an undo, 4 for a redo. The
  // queries in between send none.
  EXPECT_EQ(listChanges(), (std::vector<int>{1, 1, 1, 1, 3, 3, 4}));
}

TEST_F(PatternCmdsTest, AddingAfterUndoGivesTheUndoneCommandsBackNewestFirst) {
  publishModuleMgr();
  add({1, 2, 3, 4});
  host->SetLastDoneToUndone(kNoCmdID);
  host->SetLastDoneToUndone(kNoCmdID);
  // S_FALSE from the command manager means "not released", which is different from a failure.
  // Command 4 goes, 3 stays and ends up on the done side below the new entry, giving 5, 3, 2, 1
  // and an empty redo side.
  moduleMgr->answers[3] = S_FALSE;  // its job still runs: the entry stays
  add({5});
  EXPECT_EQ(moduleMgr->released, (Ids{4, 3}));
  EXPECT_EQ(done(), 4u);
  EXPECT_EQ(undone(), 0u);
  EXPECT_EQ((Ids{doneId(0), doneId(1), doneId(2), doneId(3)}), (Ids{5, 3, 2, 1}));
}

TEST_F(PatternCmdsTest, TheHundredAndFirstEntryPushesOutTheOldestOnlyWhenTheCommandManagerLetsItGo) {
  publishModuleMgr();
  // Ids 0 to 99 fill the list to exactly 100 entries, which releases nothing. Only the next add
  // gives back the oldest, id 0, and leaves id 1 at done index 99.
  for (unsigned int id = 0; id < 100; ++id) add({id});
  EXPECT_TRUE(moduleMgr->released.empty());
  add({100});
  EXPECT_EQ(moduleMgr->released, (Ids{0}));
  EXPECT_EQ(done(), 100u);
  EXPECT_EQ(undone(), 0u);
  EXPECT_EQ(doneId(99), 1u);

  // The limit of 100 is soft: when the manager keeps command 1, the new entry is still recorded
  // and the list grows to 101.
  moduleMgr->answers[1] = S_FALSE;
  add({101});
  EXPECT_EQ(done(), 101u);
  EXPECT_EQ(doneId(100), 1u);
}

// No manager is published here, so there is nobody to ask about undone command 2, and the add
// drops it. Resetting behaves differently: without a manager it leaves the list alone.
TEST_F(PatternCmdsTest, WithoutACommandManagerDroppedCommandsCountAsGone) {
  add({1, 2});
  host->SetLastDoneToUndone(kNoCmdID);
  add({3});
  EXPECT_EQ((Ids{doneId(0), doneId(1), doneId(2)}), (Ids{3, 1, kNoCmdID}));
}

TEST_F(PatternCmdsTest, TheLockRefusesOtherCommandsAndEveryRemoval) {
  add({1, 2});
  host->SetLastDoneToUndone(kNoCmdID);
  ASSERT_EQ(host->LockByCmd(7), S_OK);
  struct Case {
    const char* what;
    HRESULT (*call)(IPatternCmds*);
    HRESULT hr;
  };
  // The cases run in order against one host and depend on each other. The refused calls must leave
  // 1 done and 2 undone, so that the holder can redo 2 and undo it again. Recording 7 then drops
  // 2, which leaves the two done entries 1 and 7. The removals pass no command id, so they cannot
  // identify themselves as the holder.
  const Case cases[] = {
      {"undo by another command", [](IPatternCmds* c) { return c->SetLastDoneToUndone(8); }, E_FAIL},
      {"redo by another command", [](IPatternCmds* c) { return c->SetLastUndoneToDone(8); }, E_FAIL},
      {"removing the newest", [](IPatternCmds* c) { return c->RemoveLastDone(); }, E_FAIL},
      {"removing the oldest", [](IPatternCmds* c) { return c->RemoveOldestDone(); }, E_FAIL},
      {"redo by the holder", [](IPatternCmds* c) { return c->SetLastUndoneToDone(7); }, S_OK},
      {"undo by the holder", [](IPatternCmds* c) { return c->SetLastDoneToUndone(7); }, S_OK},
      {"recording a command", [](IPatternCmds* c) { return c->AddCmdEntry(QStringLiteral("C"), 7); }, S_OK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(host.Get()), c.hr) << c.what;
    if (c.hr == E_FAIL) {
      EXPECT_EQ(lastError(), err::LockedByOtherCmd) << c.what;
    }
  }
  EXPECT_EQ(done(), 2u);
}

TEST_F(PatternCmdsTest, MovingOrRemovingPastEitherEndFailsAndChangesNothing) {
  EXPECT_EQ(host->SetLastDoneToUndone(1), E_FAIL);
  EXPECT_EQ(lastError(), err::NoDoneCmd);
  EXPECT_EQ(host->RemoveLastDone(), E_FAIL);
  EXPECT_EQ(lastError(), err::NoDoneCmd);
  add({1});
  EXPECT_EQ(host->SetLastUndoneToDone(1), E_FAIL);
  EXPECT_EQ(lastError(), err::NoUndoneCmd);
  host->SetLastDoneToUndone(1);
  EXPECT_EQ(host->SetLastDoneToUndone(1), E_FAIL);
  EXPECT_EQ(lastError(), err::NoDoneCmd);
  EXPECT_EQ(undone(), 1u);
  // Only the add and the one successful undo are announced; the refused calls send no event.
  EXPECT_EQ(listChanges(), (std::vector<int>{1, 3}));
}

TEST_F(PatternCmdsTest, RemovingTheNewestDoesNotAskTheCommandManager) {
  publishModuleMgr();
  add({1, 2});
  // Unlike the other ways of dropping an entry, this one takes command 2 off the list without a
  // release call, so the manager is not told that the entry is gone.
  ASSERT_EQ(host->RemoveLastDone(), S_OK);
  EXPECT_TRUE(moduleMgr->released.empty());
  EXPECT_EQ((Ids{doneId(0), doneId(1)}), (Ids{1, kNoCmdID}));
  EXPECT_EQ(listChanges().back(), 2);
}

TEST_F(PatternCmdsTest, RemovingTheOldestFreesTheRedoSideOrElseOneUndoStep) {
  publishModuleMgr();
  // S_FALSE tells the caller that nothing could be removed, here because the list is empty.
  EXPECT_EQ(host->RemoveOldestDone(), S_FALSE);
  add({1, 2, 3, 4});
  host->SetLastDoneToUndone(kNoCmdID);
  host->SetLastDoneToUndone(kNoCmdID);
  forgetEvents();

  // One call gives back the whole redo side, newest first, and sends a single event 5 for both
  // commands. Done entries are touched only once no undone ones are left, and then one per call.
  ASSERT_EQ(host->RemoveOldestDone(), S_OK);  // the redo side only
  EXPECT_EQ(moduleMgr->released, (Ids{4, 3}));
  EXPECT_EQ(done(), 2u);
  EXPECT_EQ(undone(), 0u);
  ASSERT_EQ(host->RemoveOldestDone(), S_OK);  // then the oldest done one
  EXPECT_EQ(moduleMgr->released.back(), 1u);
  EXPECT_EQ(doneId(0), 2u);
  EXPECT_EQ(done(), 1u);
  EXPECT_EQ(listChanges(), (std::vector<int>{5, 5}));

  forgetEvents();
  moduleMgr->answers[2] = S_FALSE;
  EXPECT_EQ(host->RemoveOldestDone(), S_FALSE);
  EXPECT_EQ(done(), 1u);
  EXPECT_TRUE(observer->events.empty());
}

TEST_F(PatternCmdsTest, RemovingTheOldestAnswersNothingLeftWhenEveryUndoneCommandIsKept) {
  // The free-space rule repeats the call until S_FALSE; kept commands must not make it spin.
  publishModuleMgr();
  add({1, 2});
  host->SetLastDoneToUndone(kNoCmdID);
  moduleMgr->answers[2] = S_FALSE;
  forgetEvents();
  // Command 1 is still done, yet the answer is S_FALSE: a redo side that could not be freed does
  // not count as progress.
  EXPECT_EQ(host->RemoveOldestDone(), S_FALSE);
  EXPECT_EQ(undone(), 1u);
  EXPECT_TRUE(observer->events.empty());
}

TEST_F(PatternCmdsTest, ResettingGivesEveryCommandBackOldestFirstAndEmptiesTheList) {
  add({1, 2, 3});
  host->SetLastDoneToUndone(kNoCmdID);
  forgetEvents();
  ASSERT_EQ(host->ResetCmdEntries(), S_OK);  // no module manager: nothing changes
  EXPECT_EQ(done(), 2u);
  EXPECT_TRUE(observer->events.empty());

  publishModuleMgr();
  moduleMgr->answers[2] = S_FALSE;  // forgotten all the same
  host->LockByCmd(9);
  ASSERT_EQ(host->ResetCmdEntries(), S_OK);
  // The order runs across the border: 1 and 2 were done and 3 undone. The whole reset sends one
  // event 0, not one per command.
  EXPECT_EQ(moduleMgr->released, (Ids{1, 2, 3}));
  EXPECT_EQ(done(), 0u);
  EXPECT_EQ(undone(), 0u);
  EXPECT_EQ(listChanges(), (std::vector<int>{0}));
  EXPECT_EQ(
      logLines,
      QStringList{QStringLiteral("Error: Rest of Undo/Redo list although Pattern is locked by a plugin command !")});

  logLines.clear();
  add({4});
  host->resetCommandList(true);  // closing the design: a lock is no complaint
  EXPECT_EQ(done(), 0u);
  EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(PatternCmdsTest, AFailedReleaseEndsTheCallAndKeepsWhatWasAlreadyGivenBack) {
  publishModuleMgr();
  add({1, 2, 3});
  // A failure stops the reset at command 2, after 1 has gone, so 2 and 3 remain. The manager's own
  // error number is passed on to the caller.
  moduleMgr->answers[2] = E_FAIL;
  EXPECT_EQ(host->ResetCmdEntries(), E_FAIL);
  EXPECT_EQ(lastError(), CFakeModuleMgr::kFailure);
  EXPECT_EQ((Ids{doneId(0), doneId(1), doneId(2)}), (Ids{3, 2, kNoCmdID}));

  host->SetLastDoneToUndone(kNoCmdID);
  host->SetLastDoneToUndone(kNoCmdID);
  // The redo side now holds 2 and 3 and is released newest first, so 3 goes before 2 fails. The
  // add returns that failure, and 2 is still waiting for a redo.
  EXPECT_EQ(host->AddCmdEntry(QStringLiteral("C"), 4), E_FAIL);  // 3 went, 2 failed
  EXPECT_EQ(undone(), 1u);
  EXPECT_EQ(undoneId(0), 2u);
}

// Releasing a command joins its workers, and a worker may still read or change the list: every
// change that drops commands releases them outside the list's mutex.
TEST_F(PatternCmdsTest, ReleasingACommandWaitsForItsWorkerWhichStillUsesTheList) {
  struct Case {
    const char* change;
    std::function<void()> prepare;
    std::function<HRESULT(CCmdsHost&)> run;
    // The ids expected to be released, in order. Their number is also the number of workers that
    // must finish in time.
    Ids released;
  } cases[] = {
      {"adding after an undo", [this] { host->SetLastDoneToUndone(kNoCmdID); },
       [](CCmdsHost& h) { return h.AddCmdEntry(QStringLiteral("New"), 900); }, Ids{2}},
      {"adding the hundred and first",
       [this] {
         // Ids 10 to 107 are 98 entries; with 1 and 2 the list holds 100, so the add under test is
         // the one that pushes out command 1.
         for (unsigned int id = 10; id < 108; ++id) add({id});
       },
       [](CCmdsHost& h) { return h.AddCmdEntry(QStringLiteral("New"), 900); }, Ids{1}},
      {"removing the oldest", [] {}, [](CCmdsHost& h) { return h.RemoveOldestDone(); }, Ids{1}},
      {"resetting", [] {}, [](CCmdsHost& h) { return h.ResetCmdEntries(); }, Ids{1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    host = ComPtr<CCmdsHost>(new CCmdsHost);
    moduleMgr->released.clear();
    // Cleared before the list is filled again, so that releases made while preparing a case start
    // no workers.
    moduleMgr->onRelease = nullptr;
    publishModuleMgr();
    add({1, 2});
    c.prepare();
    // The destructor of a future from std::async waits for its thread. A future local to the
    // callback would therefore hang inside the release if the list's mutex were held, and the test
    // would never report it.
    std::vector<std::future<void>> workers;  // kept past the call: a stuck worker ends once the list is free
    int finished = 0;
    moduleMgr->onRelease = [&](unsigned int) {
      workers.push_back(std::async(std::launch::async, [this] {
        unsigned int n = 0;
        host->GetNrOfDoneEntries(&n);
      }));
      // The timeout turns a deadlock into a failed count: a worker still blocked after five
      // seconds is not counted, and the release returns so that the change can go on.
      if (workers.back().wait_for(std::chrono::seconds(5)) == std::future_status::ready) ++finished;
    };
    EXPECT_EQ(c.run(*host), S_OK);
    // The callback refers to locals of this loop pass, so it must not outlive them.
    moduleMgr->onRelease = nullptr;
    EXPECT_EQ(moduleMgr->released, c.released);
    EXPECT_EQ(finished, static_cast<int>(c.released.size())) << "a release waited for a worker blocked by the list";
  }
}

TEST_F(PatternCmdsTest, TheLockIsAnnouncedRefusesASecondCommandAndIsReleasedByAnyCommand) {
  ASSERT_EQ(host->TerminateLocking(3), S_OK);  // not locked: nothing to announce
  EXPECT_TRUE(observer->events.empty());

  ASSERT_EQ(host->LockByCmd(3), S_OK);
  ASSERT_EQ(host->LockByCmd(3), S_OK);    // its holder may announce it again
  EXPECT_EQ(host->LockByCmd(4), E_FAIL);  // a second command is refused, the holder stays
  EXPECT_EQ(lastError(), err::LockedByOtherCmd);
  EXPECT_EQ(host->SetLastDoneToUndone(4), E_FAIL);
  // Passing kNoCmdID to LockByCmd unlocks whoever holds the lock, and unlike the foreign
  // TerminateLocking below it logs nothing.
  ASSERT_EQ(host->LockByCmd(kNoCmdID), S_OK);
  char locked = 1;
  host->IsLockedByCmd(&locked);
  EXPECT_EQ(locked, 0);
  host->LockByCmd(5);
  host->IsLockedByCmd(&locked);
  EXPECT_EQ(locked, 1);
  EXPECT_TRUE(logLines.isEmpty());
  ASSERT_EQ(host->TerminateLocking(6), S_OK);  // a foreign id: logged, unlocked all the same
  EXPECT_EQ(logLines,
            QStringList{QStringLiteral("Error: Pattern is unlocked by a plugin command which did not locked it !")});

  const std::vector<PatternLockRecord> heard = lockChanges();
  ASSERT_EQ(heard.size(), 5u);
  // The refused lock by 4 leaves no record, while the holder's repeated lock does. Unlock records
  // carry kNoCmdID, not the id of the caller, as the last one shows: 6 ended the lock of 5.
  const std::pair<char, unsigned int> expected[] = {{1, 3}, {1, 3}, {0, kNoCmdID}, {1, 5}, {0, kNoCmdID}};
  for (std::size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].locked, expected[i].first) << i;
    EXPECT_EQ(heard[i].cmdId, expected[i].second) << i;
    EXPECT_EQ(heard[i].reserved[0] | heard[i].reserved[1] | heard[i].reserved[2], 0);
  }
}

TEST_F(PatternCmdsTest, AFailedEventIsTheAnswerOfTheChange) {
  observer->informResult = E_FAIL;
  // E_FAIL here does not mean that nothing was recorded; a caller that simply repeats the add
  // would get a second entry.
  EXPECT_EQ(host->AddCmdEntry(QStringLiteral("C"), 1), E_FAIL);
  EXPECT_EQ(done(), 1u);  // the change itself stands
  // Without a manager the reset would leave the list unchanged, so no event could fail.
  publishModuleMgr();
  EXPECT_EQ(host->ResetCmdEntries(), E_FAIL);
  EXPECT_EQ(done(), 0u);
}

}  // namespace veyra::pattern::test
