// Commands driven through the test view and the pixel command: the do job on its worker
// thread, its failures, the end of a command with its design, and host access.
#include <QScopeGuard>
#include <future>

#include "command_fixture.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/storage.h"
#include "host/commands/command_mgr_p.h"
#include "host/commands/error_numbers.h"
#include "testsupport/time_registration_fake.h"

namespace veyra::commands::test {
namespace {

using CommandJobs = CommandFixture;

// Runs the pixel command through the real command manager: pressOk starts a job under the dialog's
// id, a worker carries it out, and the test thread runs its event queue until the end is reported.
// Outcomes are then read from the design's pixels, lock and done entries, from the view's records
// and from GetJobError. The fixture has already opened the command when a test body begins. The
// last test needs none of this and handles a bare job record with its own thread.
QString storageErrorOf(IAdminCmdMgr* mgr) {
  ComPtr<IUndoRedoStorage> storage;
  mgr->GetUndoRedoStorage(storage.ReleaseAndGetAddressOf());
  return veyra::test::errorText(storage.Get());
}
// Takes cmdMgr from the place of use, so it works only where that name is in scope, as in the
// fixture's tests.
#define storageError() storageErrorOf(cmdMgr.Get())

TEST_F(CommandJobs, ADoJobChangesTheScreenOnAWorkerThreadAndStoresItsUndoData) {
  // Taken before pressOk, because the job uses up this id and the dialog then carries another.
  const _CmdHandle dialog = pixelCmd->handle();
  EXPECT_EQ(pixelCmd->uiJobCount(UIJob_Create), 1);

  unsigned int job = kNoCmdID;
  ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &job), S_OK);
  EXPECT_EQ(job, dialog.uiCmdID);
  EXPECT_NE(pixelCmd->handle().uiCmdID, dialog.uiCmdID);  // the dialog goes on under a new id
  EXPECT_TRUE(locked());                                  // until the worker ends
  ASSERT_TRUE(waitForEnd(job));
  _QVComError failure{};
  ASSERT_EQ(cmdMgr->GetJobError(job, &failure), S_OK);
  // lastTerminatedError tells only whether the job failed, so the message adds the details kept by
  // the manager and the storage. The checks below make sense only after a success, hence the
  // assertion.
  ASSERT_EQ(pixelCmd->lastTerminatedError(), 0)
      << failure.inErrNumber << " " << failure.szSourceFileName << ":" << failure.inSourceLineNumber << " " << std::hex
      << failure.ainAdditionalInfo[0] << " " << failure.bstrLangIndependant.toStdString() << " "
      << storageError().toStdString();

  const std::vector<unsigned int> after = pixels();
  ASSERT_EQ(after.size(), before.size());
  // A pixel of 200 must become 55. The assertion stops at the first wrong pixel instead of
  // reporting up to 384 of them.
  for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], 255 - before[i]) << i;
  EXPECT_FALSE(locked());
  EXPECT_EQ(doneEntries(), 1u);
  QString name;
  ASSERT_EQ(cmds->GetNameOfDoneEntry(0, &name), S_OK);
  EXPECT_EQ(name, "Invert");
  EXPECT_EQ(view->partUpdates(), (std::vector<veyra::test::TestView::Rect>{{0, 0, 24, 16}}));
  EXPECT_EQ(view->endedJobs(), std::vector<unsigned int>{job});
  _QVComError error{};
  ASSERT_EQ(cmdMgr->GetJobError(job, &error), S_OK);
  EXPECT_EQ(error.inErrNumber, 0);

  // The job's undo storage holds the screen as it was.
  ComPtr<IUndoRedoStorage> storage;
  ASSERT_EQ(cmdMgr->GetUndoRedoStorage(storage.ReleaseAndGetAddressOf()), S_OK);
  // The undo data is found under the id the job ran with, not under the dialog's new one.
  _CmdHandle h{job, 0};
  char* stored = nullptr;
  unsigned int size = 0;
  ASSERT_EQ(storage->CopyBufferFromStorage(&h, 1, 0, &stored, &size), S_OK);
  // One byte is stored for each pixel: 24 * 16 = 384.
  ASSERT_EQ(size, before.size());
  // Where char is signed, a stored 200 would read as -56 without the cast.
  for (unsigned int i = 0; i < size; ++i) ASSERT_EQ(static_cast<unsigned char>(stored[i]), before[i]) << i;
  // The storage hands out a buffer that belongs to the caller.
  CoTaskMemFree(stored);
}

// The published time registration counts the module of a job from its progress's start to
// its end; a progress of no command's (a view's drawing) counts nothing.
TEST_F(CommandJobs, AJobsProgressStartsAndStopsItsModuleWithTheTimeRegistration) {
  const auto registration = makeComObject<veyra::test::CFakeTimeReg>();
  DllSetTimeReg(registration.Get());
  // Declared after the registration, so it runs first on leaving, even after a failed assertion:
  // the publication ends before the object's reference is dropped.
  const auto unpublish = qScopeGuard([] { DllReleaseTimeReg(); });
  unsigned int job = kNoCmdID;
  ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &job), S_OK);
  ASSERT_TRUE(waitForEnd(job));
  const QString nr = QString::number(kHostTestPixelCommandNr);
  EXPECT_EQ(registration->moduleWork, (std::vector<QString>{"start " + nr, "stop " + nr}));

  registration->moduleWork.clear();
  unsigned int other = kNoCmdID;
  // A fresh id that no command has been started under, so its progress has no module to count.
  ASSERT_EQ(cmdMgr->GetNewCmdID(&other), S_OK);
  ASSERT_EQ(progress->InitProgress(other, 1, QStringLiteral("Drawing"), 0, 1), S_OK);
  ASSERT_EQ(progress->EndProgress(other, 0), S_OK);
  EXPECT_TRUE(registration->moduleWork.empty());
}

TEST_F(CommandJobs, AFailedThrowingOrCancelledJobLeavesTheDesignUnlockedUnchangedAndReportsItsError) {
  struct Case {
    int mode;
    int error;
  };
  // A returned failure and a thrown one must both arrive as error 3. The cases share one open
  // command, so each later case also shows that a failed job leaves the command able to start
  // another.
  for (const Case& c : {Case{PixelCommandMode_Fail, 3}, Case{PixelCommandMode_Throw, 3},
                        Case{PixelCommandMode_WaitForAbort, err::JobAborted}}) {
    SCOPED_TRACE(c.mode);
    pixelCmd->setMode(c.mode);
    unsigned int job = kNoCmdID;
    ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &job), S_OK);
    if (c.mode == PixelCommandMode_WaitForAbort) {
      // Escape: the progress of the job is stopped while its DoCmd waits for it.
      QElapsedTimer t;
      t.start();
      while (!cmdMgr->IsJobRunning(job) && t.elapsed() < 5000) QCoreApplication::processEvents();
      // Stopped only once the job is seen running, since the worker starts in its own time.
      ASSERT_EQ(progress->StopRunning(job), S_OK);
    }
    ASSERT_TRUE(waitForEnd(job));
    EXPECT_EQ(pixelCmd->lastTerminatedError(), 1);
    _QVComError error{};
    ASSERT_EQ(cmdMgr->GetJobError(job, &error), S_OK);
    EXPECT_EQ(error.inErrNumber, c.error);
    // Searched for in the whole array, so its position among the additional numbers does not
    // matter.
    EXPECT_NE(std::ranges::find(error.ainAdditionalInfo, 4183), error.ainAdditionalInfo.end());
    EXPECT_FALSE(locked());
    EXPECT_EQ(doneEntries(), 0u);
    EXPECT_EQ(pixels(), before);
  }
}

TEST_F(CommandJobs, EndingTheCommandOfADesignAbortsItsRunningJobAndWaitsForItsEnd) {
  // In this mode the job waits to be aborted, so its end below comes from EndCmdOfPattern.
  pixelCmd->setMode(PixelCommandMode_WaitForAbort);
  unsigned int job = kNoCmdID;
  ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &job), S_OK);
  QElapsedTimer t;
  t.start();
  while (!cmdMgr->IsJobRunning(job) && t.elapsed() < 5000) QCoreApplication::processEvents();
  ASSERT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);
  // No events are processed between the two calls, so the job must already have ended when
  // EndCmdOfPattern returned.
  EXPECT_FALSE(cmdMgr->IsJobRunning(job));
  EXPECT_FALSE(locked());
  EXPECT_EQ(pixels(), before);
  _QVComError error{};
  ASSERT_EQ(cmdMgr->GetJobError(job, &error), S_OK);
  EXPECT_EQ(error.inErrNumber, err::JobAborted);
  // Starts at 0 so that the -1 expected below must have been written by the call. An id without a
  // command is no error.
  int index = 0;
  ASSERT_EQ(cmdMgr->GetModuleIndexOfCmd(pixelCmd->handle().uiCmdID, &index), S_OK);
  EXPECT_EQ(index, -1);  // the command is gone
  EXPECT_EQ(view->closedCount(), 1);
}

TEST_F(CommandJobs, ADesignLockedByAnotherCommandRefusesANewCommand) {
  // 99 stands for a command other than the one the fixture opened.
  ASSERT_EQ(cmds->LockByCmd(99), S_OK);
  ComPtr<IVeyraCommand> second;
  ASSERT_EQ(createInstance<IVeyraCommand>(kPixelCommand, second.ReleaseAndGetAddressOf()), S_OK);
  int connection = -1;
  ASSERT_EQ(modules->ConnectPlugIn(second.Get(), &connection), S_OK);
  int started = 0;
  EXPECT_EQ(cmdMgr->StartCommand(second.Get(), moduleIndex, connection, kHostTestPixelCommandNr, design.Get(),
                                 view.Get(), 0, nullptr, nullptr, CmdMode_Background, &started),
            E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(static_cast<IUnknown*>(cmdMgr.Get())), err::PatternLocked);
  // The design's previous command was ended first.
  int index = 0;
  ASSERT_EQ(cmdMgr->GetModuleIndexOfCmd(pixelCmd->handle().uiCmdID, &index), S_OK);
  EXPECT_EQ(index, -1);
  ASSERT_EQ(cmds->LockByCmd(kNoCmdID), S_OK);
  // The start was refused, so the connection made above is still the test's to undo.
  modules->DisconnectPlugIn(connection);
}

TEST_F(CommandJobs, HostAccessResolvesTheDialogsHandleAndRefusesBadFileIds) {
  ComPtr<IModuleMgr> published;
  DllGetModuleMgr(published.ReleaseAndGetAddressOf());
  ComPtr<IHostAccess> host;
  ASSERT_EQ(createInstance<IHostAccess>(host::CLSID_HostAccess, host.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<ICmdMgrClientInit> init;
  ASSERT_EQ(host.As(&init), S_OK);
  // Host access is created on its own and learns of this manager only here, so this precedes every
  // call that resolves a handle.
  ASSERT_EQ(init->Init(cmdMgr.Get()), S_OK);

  _CmdHandle h = pixelCmd->handle();
  ComPtr<IPattern> got;
  ASSERT_EQ(host->GetPattern(&h, got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got.Get(), design.Get());
  ComPtr<IVeyraView> v;
  ASSERT_EQ(host->GetView(&h, v.ReleaseAndGetAddressOf()), S_OK);
  // An object with several interfaces can have several IUnknown addresses. Going through
  // IVeyraView on both sides compares the same one.
  EXPECT_EQ(static_cast<IUnknown*>(v.Get()), static_cast<IUnknown*>(static_cast<IVeyraView*>(view.Get())));

  _CmdHandle unknown{12345, 0};
  // An unknown id succeeds with a null design, so a caller must test the pointer as well as the
  // result.
  ASSERT_EQ(host->GetPattern(&unknown, got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got, nullptr);
  for (int fileId : {0, 1}) {
    _CmdHandle bad{h.uiCmdID, fileId};
    EXPECT_EQ(host->CreateDstPattern(&bad, nullptr, QStringLiteral("x.ziz"), nullptr, CreateDstPatternMode_Empty,
                                     got.ReleaseAndGetAddressOf(), 0),
              E_FAIL);
    EXPECT_EQ(veyra::test::errorNumber(host.Get()), err::UnknownName);
  }
  _CmdHandle none{h.uiCmdID, 0};
  EXPECT_EQ(host->CloseAdditionalSrcPattern(&none), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(host.Get()), err::UnknownName);
  // Starts as a non-null value, so the null below must have been written by the call.
  HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
  ASSERT_EQ(host->GetHGLOBAL(&h, &block), S_OK);
  EXPECT_EQ(block, nullptr);  // no job runs for the dialog
}

TEST_F(CommandJobs, AProgressWithoutViewBelongsToTheViewOfItsCommand) {
  const unsigned int id = pixelCmd->handle().uiCmdID;
  // The view is passed as null and then used to look the progress up, so it can be found only
  // through the command with this id.
  ASSERT_EQ(progress->InitProgressForView(id, 1, QStringLiteral("Invert"), 0, 1, nullptr), S_OK);
  ComPtr<IQueryProgress> query;
  ASSERT_EQ(progress.As(&query), S_OK);
  int index = -1;
  ASSERT_EQ(query->GetProgressIndex(static_cast<IVeyraView*>(view.Get()), &index), S_OK);
  EXPECT_GE(index, 0);
  ASSERT_EQ(progress->EndProgress(id, 0), S_OK);
}

// A worker can drop the last reference to the program (and so its own job record) when the
// program lets go of it at the job's end; the record is then destroyed on its own thread.
TEST(CommandJob, AJobRecordDestroyedOnItsOwnThreadLetsTheThreadGo) {
  auto job = std::make_unique<Job>();
  std::promise<void> go, done;
  // The thread waits for the signal before deleting, because the record's thread member is still
  // being assigned while the new thread may already run.
  job->thread = std::thread([record = job.get(), started = go.get_future(), &done]() mutable {
    started.wait();
    delete record;  // joining itself would throw and end the process
    done.set_value();
  });
  std::future<void> ended = done.get_future();
  // Ownership passes to the thread before the signal; otherwise the record would be deleted twice.
  job.release();
  go.set_value();
  // Destroying a joinable std::thread ends the process, so getting here with the future ready
  // means the record gave up its thread first. The time limit turns a hang into a failure.
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

}  // namespace
}  // namespace veyra::commands::test
