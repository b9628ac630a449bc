// Undo and redo from the image view against a real design's command list and a command
// manager that records what it is asked: the ids handed over, the enabled states, the
// recording switch and what a failure does to the history.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <numeric>

#include "app/views/error_numbers.h"
#include "app/views/image_view.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"

namespace image_view_undo_test {

using namespace veyra;
using namespace veyra::views;

namespace {

using Ids = std::vector<unsigned int>;

// Calls are noted and nothing else is done: no entry moves between the done and undone lists here.
// A test can therefore send several commands against one unchanged history, and any change to the
// counts comes from the view.
class RecordingCmdMgr : public ComObject<RecordingCmdMgr, IAdminCmdMgr, CQVErrorImpl> {
 public:
  struct Call {
    bool undo;
    Ids ids;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  std::vector<_EUndoMode> modes;
  HRESULT answer = S_OK;
  int failure = 0;  // the error number a failing answer leaves
  char jobInView = 0;

  HRESULT UndoCmds(unsigned int n, unsigned int* ids, IVeyraView*, IPattern*, char) override {
    return note(true, n, ids);
  }
  HRESULT RedoCmds(unsigned int n, unsigned int* ids, IVeyraView*, IPattern*) override { return note(false, n, ids); }
  HRESULT SetUndoMode(_EUndoMode mode) override { return modes.push_back(mode), S_OK; }
  char IsJobRunningInView(IVeyraView*) override { return jobInView; }
  HRESULT GetModuleIndexOfCmd(unsigned int, int*) override { return E_NOTIMPL; }

 private:
  // Copies the ids, since the array belongs to the caller. A failing answer first leaves its error
  // number on this object, because the HRESULT alone couldn't tell 4573 from 4575. The call is
  // recorded in either case.
  HRESULT note(bool undo, unsigned int n, unsigned int* ids) {
    calls.push_back({undo, Ids(ids, ids + n)});
    if (FAILED(answer)) AddError(failure, __LINE__, "CommandMgr");
    return answer;
  }
};

class FakeModules : public ComObject<FakeModules, IModuleMgr, IModuleMgrCmdRelease> {
 public:
  ComPtr<RecordingCmdMgr> commands = makeComObject<RecordingCmdMgr>();
  // The temporary ComPtr takes a reference and Detach leaves it to the caller, who must release
  // it. The fixture keeps its own typed pointer to the same object.
  HRESULT GetCommandMgr(IAdminCmdMgr** out) override {
    *out = ComPtr<IAdminCmdMgr>(commands.Get()).Detach();
    return S_OK;
  }
  HRESULT ReleaseCmd(unsigned int) override { return S_OK; }
};

// Answers a confirmation separately from other messages. SetConfirmationDialog arms the flag and
// the next GetResult uses it up, so later results come from the base class again.
class AskingTexts : public veyra::test::RecordingTextManager {
 public:
  std::vector<int> confirmations;
  int confirmationAnswer = IDOK;
  bool confirmed = false;
  HRESULT SetConfirmationDialog(int n) override {
    confirmations.push_back(n);
    confirmed = true;
    return S_OK;
  }
  HRESULT GetResult(int* r) override {
    if (!confirmed) return RecordingTextManager::GetResult(r);
    confirmed = false;
    return *r = confirmationAnswer, S_OK;
  }
};

// The using-declaration makes the view's lock public, so a test can set it without running a job.
class BusyView : public CImageView {
 public:
  using CImageView::m_boBusy;
};

class ImageViewUndo : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both managers are set process-wide before the design and the view exist, and TearDown takes
    // them away last, so they're in place for the whole life of both.
    DllSetModuleMgr(modules.Get());
    DllSetLexivar(texts.Get());
    ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->SetName(dir.filePath(QStringLiteral("undo.ziz"))), S_OK);
    ASSERT_EQ(design->NewFile(40, 30, 0, DropKind_Side, 2, 2, 0x00A0C0E0, HalftoneMode_256, CompressMode_Compressed, 0),
              S_OK)
        << veyra::test::errorText(design.Get()).toStdString();
    ASSERT_EQ(queryInterface(design.Get(), cmds.ReleaseAndGetAddressOf()), S_OK);
    view = std::make_unique<BusyView>();
    view->setPattern(design.Get());
  }
  void TearDown() override {
    // The view goes first, while the design it was given is still open; the command list pointer
    // is dropped before the design is closed and destroyed.
    view.reset();
    cmds = nullptr;
    design->CloseFile(0);
    design->Destroy();
    DllReleaseLexivar();
    DllReleaseModuleMgr();
  }
  // Done commands with these ids, the last the newest; then the newest `undone` of them undone.
  void history(unsigned int done, unsigned int undone = 0) {
    // Ids equal positions, starting at 1, so the newest done entry has the id `done`.
    for (unsigned int id = 1; id <= done; ++id)
      ASSERT_EQ(cmds->AddCmdEntry(QStringLiteral("Cmd %1").arg(id), id), S_OK);
    // Undoes from the newest down, as real undo would: history(6, 2) moves 6, then 5, which leaves
    // 4 as the next undo and 5 as the next redo.
    for (unsigned int k = 0; k < undone; ++k) ASSERT_EQ(cmds->SetLastDoneToUndone(done - k), S_OK);
  }
  // Reads the design's own command list, not the recording manager, so it shows what the view did
  // to the history.
  unsigned int count(bool done) {
    unsigned int n = 0;
    done ? cmds->GetNrOfDoneEntries(&n) : cmds->GetNrOfUnDoneEntries(&n);
    return n;
  }
  shell::CommandState state(int id) {
    shell::CommandState s;
    EXPECT_TRUE(view->updateCommand(id, s));
    return s;
  }
  std::vector<int> errors() const { return texts->numbers(QStringLiteral("error")); }
  RecordingCmdMgr& commands() { return *modules->commands.Get(); }

  QTemporaryDir dir;
  ComPtr<FakeModules> modules = makeComObject<FakeModules>();
  ComPtr<AskingTexts> texts{new AskingTexts};
  ComPtr<IPattern> design;
  ComPtr<IPatternCmds> cmds;
  std::unique_ptr<BusyView> view;
};

TEST_F(ImageViewUndo, EachCommandHandsTheNewestIdsNewestFirst) {
  history(6, 2);  // done 4, 3, 2, 1; undone 5, 6
  struct Case {
    int command;
    RecordingCmdMgr::Call expected;
  };
  // A list command's distance from the start of its range gives the number of steps. Undo starts
  // at 33100, so 33102 takes three ids: 4, 3, 2. Redo starts at 33000, so 33001 takes two: 5, 6.
  // The redo ids rise because the entry undone last is redone first.
  for (const Case& c : {Case{57643, {true, {4}}}, Case{57644, {false, {5}}}, Case{33102, {true, {4, 3, 2}}},
                        Case{33100, {true, {4}}}, Case{33001, {false, {5, 6}}}, Case{33103, {true, {4, 3, 2, 1}}}}) {
    commands().calls.clear();
    ASSERT_TRUE(view->handlesCommand(c.command));
    view->onCommand(c.command);
    EXPECT_EQ(commands().calls, std::vector<RecordingCmdMgr::Call>{c.expected}) << c.command;
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(ImageViewUndo, EachListHoldsAHundredStepsAndTheRangesDoNotMeet) {
  history(100, 100);  // the command list's most, all undone
  view->commandListShown(false);
  view->onCommand(33099);  // the last entry of the redo list
  ASSERT_EQ(commands().calls.size(), 1u);
  EXPECT_FALSE(commands().calls[0].undo);
  Ids expected(100);
  // Undoing 100 down to 1 leaves 1 as the next redo, so the hundred ids are expected in rising
  // order.
  std::iota(expected.begin(), expected.end(), 1u);
  EXPECT_EQ(commands().calls[0].ids, expected);
  // The nearest ids outside the two ranges, 33000 to 33099 and 33100 to 33199.
  for (int id : {32999, 33200}) EXPECT_FALSE(view->handlesCommand(id)) << id;
  view->onCommand(33100);  // the first entry of the undo list, which is empty
  // Still the one redo call from before: the empty undo list is refused before the manager is
  // asked.
  EXPECT_EQ(commands().calls.size(), 1u);
  EXPECT_EQ(errors(), std::vector<int>{err::NotSoManyCommands});
}

TEST_F(ImageViewUndo, EnabledStatesFollowTheCountsAndTheLock) {
  struct Case {
    unsigned int done, undone;
    bool busy;
    bool undo, redo, recordingSwitch;
  };
  // The last two cases differ in the lock alone, which shows that it disables all three commands
  // whatever the counts. The first shows that the recording switch needs no history.
  for (const Case& c : {Case{0, 0, false, false, false, true}, Case{2, 0, false, true, false, true},
                        Case{2, 2, false, false, true, true}, Case{3, 1, false, true, true, true},
                        Case{3, 1, true, false, false, false}}) {
    cmds->ResetCmdEntries();
    history(c.done, c.undone);
    view->m_boBusy = c.busy;
    EXPECT_EQ(state(57643).enabled, c.undo) << c.done << "/" << c.undone << " busy " << c.busy;
    EXPECT_EQ(state(57644).enabled, c.redo) << c.done << "/" << c.undone << " busy " << c.busy;
    EXPECT_EQ(state(35019).enabled, c.recordingSwitch);
  }
}

TEST_F(ImageViewUndo, NothingStartsWhileBusyOrFromAListThatChangedAndTheHistoryStays) {
  history(4);
  view->m_boBusy = true;
  for (int id : {57643, 33101}) view->onCommand(id);
  view->m_boBusy = false;
  // The view's own lock is off here, so the refusal has to come from asking the manager about a
  // running job.
  commands().jobInView = 1;  // a step command has no update handler, so it can come now
  view->onCommand(33101);
  commands().jobInView = 0;
  view->commandListShown(true);                                    // shows 4, 3, 2, 1
  ASSERT_EQ(cmds->AddCmdEntry(QStringLiteral("Cmd 5"), 5), S_OK);  // a command ends meanwhile
  view->onCommand(33101);                                          // would undo 5 and 4
  EXPECT_TRUE(commands().calls.empty());
  // Two refusals come from the lock, the third from the running job and the fourth from the
  // outdated list.
  EXPECT_EQ(errors(),
            (std::vector<int>{err::UndoWhileBusy, err::UndoWhileBusy, err::UndoWhileBusy, err::CommandListChanged}));
  EXPECT_EQ(count(true), 5u);
  view->commandListShown(true);  // opened again
  view->onCommand(33101);
  EXPECT_EQ(commands().calls, (std::vector<RecordingCmdMgr::Call>{{true, {5, 4}}}));
}

TEST_F(ImageViewUndo, AFailedUndoEmptiesTheHistoryUnlessNothingStarted) {
  struct Case {
    const char* what;
    int command;
    HRESULT answer;
    int failure;
    int shown;
    bool kept;
  };
  // With three done and one undone, 33105 asks for six undo steps and never reaches the manager.
  // Of the failures it reports, 4575 and 4574 keep the history; 4573 empties it after an undo but
  // not after a redo.
  for (const Case& c : {Case{"more steps than entries", 33105, S_OK, 0, err::NotSoManyCommands, true},
                        Case{"no undo data", 57643, E_FAIL, 4575, 4575, true},
                        Case{"command not open", 33101, E_FAIL, 4574, 4574, true},
                        Case{"a job that failed", 33101, E_FAIL, 4573, 4573, false},
                        Case{"a failed redo", 57644, E_FAIL, 4573, 4573, true}}) {
    // Cases share one design, and an earlier one may have left four entries or none.
    cmds->ResetCmdEntries();
    history(4, 1);
    texts->messages.clear();
    commands().answer = c.answer;
    commands().failure = c.failure;
    view->onCommand(c.command);
    EXPECT_EQ(errors(), std::vector<int>{c.shown}) << c.what;
    // The sum is compared because entries could change lists without being lost.
    EXPECT_EQ(count(true) + count(false), c.kept ? 4u : 0u) << c.what;
  }
}

TEST_F(ImageViewUndo, SwitchingRecordingOffAsksAndEmptiesTheListsOnIsNotAsked) {
  history(3, 1);
  // A second view on the same design, to see whether the switch is shared.
  auto other = std::make_unique<BusyView>();
  other->setPattern(design.Get());
  texts->confirmationAnswer = 2;  // cancel
  view->onCommand(35019);
  EXPECT_EQ(texts->confirmations, std::vector<int>{8});
  // Checked means recording is off, so after the cancel it stays unchecked.
  EXPECT_FALSE(state(35019).checked);
  EXPECT_EQ(count(true) + count(false), 3u);
  EXPECT_TRUE(commands().modes.empty());

  texts->confirmationAnswer = IDOK;
  view->onCommand(35019);
  EXPECT_TRUE(state(35019).checked);
  shell::CommandState inOther;
  other->updateCommand(35019, inOther);
  EXPECT_TRUE(inOther.checked);  // one switch for the whole program
  EXPECT_EQ(count(true) + count(false), 0u);
  EXPECT_EQ(commands().modes, std::vector<_EUndoMode>{UndoMode_None});

  history(2);
  other->onCommand(35019);  // on again, from the other view: no question
  // Both questions came from switching off: the cancelled try and the accepted one.
  EXPECT_EQ(texts->confirmations.size(), 2u);
  EXPECT_FALSE(state(35019).checked);
  // Switching on empties the lists too, here the two entries added while recording was off. The
  // test ends with recording on, as it began, which matters because the switch outlives the view.
  EXPECT_EQ(count(true), 0u);
  EXPECT_EQ(commands().modes, (std::vector<_EUndoMode>{UndoMode_None, UndoMode_All}));
}

}  // namespace

}  // namespace image_view_undo_test
