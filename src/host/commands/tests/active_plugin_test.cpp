// The open command's record: dialog jobs by start mode, showing and closing, its dependent
// records and the observed objects it forgets when they are destroyed.
#include <gtest/gtest.h>

#include <map>

#include "host/commands/active_plugin.h"
#include "host/commands/error_numbers.h"
#include "platform/com_object.h"
#include "testsupport/test_view.h"

namespace veyra::commands {
namespace {

// Drives one CActivePlugIn record directly, with a fake command that counts the dialog jobs it is
// given and a test view that records what it is told. The fixture ties the fake to the record
// before each test, while a test that needs the view attaches it itself with SetView. Tests set
// the record's fields, call it, then read the counts and the view's lists. The last ones end an
// observed object and check that the record no longer points to it.
class FakeCommand : public ComObject<FakeCommand, IVeyraCommand> {
 public:
  std::map<_EUIJob, int> jobs;
  char visible = 0;
  HRESULT DoUI(_EUIJob job) override {
    ++jobs[job];
    return S_OK;
  }
  char IsVisible() override { return visible; }
  // The 42 differs from the -1 of a dialog start, so a test can tell that StartUI passed on this
  // result.
  int StartCmd(IObserverSink*, _ECmdMode, void*) override { return 42; }
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT GetModuleNr(int*) override { return E_NOTIMPL; }
  HRESULT GetModuleDesc(QImage*, QString*, QString*, QString*, QString*, int*) override { return E_NOTIMPL; }
  HRESULT GetModuleContextMenu(QMenu**) override { return E_NOTIMPL; }
  HRESULT GetColorInfoMode(_EColorInfoMode*) override { return E_NOTIMPL; }
  HRESULT SupportingNoSrcFile(char*) override { return E_NOTIMPL; }
  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed*) override { return E_NOTIMPL; }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed*) override { return E_NOTIMPL; }
  HRESULT PreDisconnect() override { return S_OK; }
};

class ActivePlugInTest : public ::testing::Test {
 protected:
  void SetUp() override { record.plugIn = cmd; }
  // Members are destroyed in reverse order, so the record goes first, while the command and the
  // view still exist.
  ComPtr<FakeCommand> cmd = makeComObject<FakeCommand>();
  ComPtr<test::TestView> view = makeComObject<test::TestView>();
  CActivePlugIn record{false, false};
};

TEST_F(ActivePlugInTest, TheStartModeChoosesTheDialogJobAndWhetherTheDialogCountsAsClosed) {
  struct Case {
    int mode;
    _EUIJob job;  // UIJob_CreateCut: none
    bool closed;
    int result;
  };
  // Modes 0 and 1 ask for the same job and differ only in uiClosed. Modes 6 and 7 open no dialog
  // and return the 42 of StartCmd.
  for (const Case& c :
       {Case{0, UIJob_Create, false, -1}, Case{1, UIJob_Create, true, -1}, Case{3, UIJob_CreateAddColorInfo, false, -1},
        Case{4, UIJob_CreatePrintPreviewColorInfo, false, -1}, Case{6, UIJob_CreateCut, false, 42},
        Case{7, UIJob_CreateCut, false, 42}}) {
    SCOPED_TRACE(c.mode);
    // All cases share one fake, so without the clearing the size below would also count the jobs
    // of earlier modes.
    cmd->jobs.clear();
    EXPECT_EQ(record.StartUI(c.mode, nullptr, nullptr, CmdMode_Background), c.result);
    EXPECT_EQ(record.uiClosed, c.closed);
    // The size has to be read before the map is indexed, because operator[] adds an entry for a
    // missing job.
    EXPECT_EQ(cmd->jobs.size(), c.job == UIJob_CreateCut ? 0u : 1u);
    if (c.job != UIJob_CreateCut) {
      EXPECT_EQ(cmd->jobs[c.job], 1);
    }
  }
}

TEST_F(ActivePlugInTest, ShowActsOnAHiddenOpenDialogUnlessForcedAndTellsTheViewWithItsIndex) {
  record.moduleIndex = 5;
  record.SetView(view.Get());
  record.uiClosed = false;
  cmd->visible = 1;
  EXPECT_FALSE(record.Show(false, false));
  EXPECT_EQ(cmd->jobs[UIJob_Show], 0);
  EXPECT_TRUE(record.Show(true, true));
  EXPECT_EQ(cmd->jobs[UIJob_ShowPrintPreviewColorInfo], 1);
  // Exactly one entry also shows that the refused Show above told the view nothing.
  ASSERT_EQ(view->previews().size(), 1u);
  EXPECT_EQ(view->previews()[0], std::make_pair(PreviewInform_ShowWindow, 5));
  record.Hide(false, false);
  EXPECT_EQ(cmd->jobs[UIJob_Hide], 1);
  EXPECT_EQ(view->previews().back(), std::make_pair(PreviewInform_HideWindow, 5));
}

TEST_F(ActivePlugInTest, ClosingTellsTheViewOnce) {
  record.SetView(view.Get());
  record.uiClosed = false;
  record.NotifyClosed();
  record.NotifyClosed();
  EXPECT_EQ(view->closedCount(), 1);
}

TEST_F(ActivePlugInTest, PositionsBelowOneAreRefusedAndUnsetOnesAreEmpty) {
  EXPECT_THROW(record.SetAdditionalPattern(0, nullptr), CVeyraException);
  EXPECT_THROW(record.GetDependentRecord(0), CVeyraException);
  // EXPECT_THROW cannot look into the exception, and here its number and line are checked too.
  // FAIL leaves the test if nothing is thrown.
  try {
    record.SetDependentRecord(0, nullptr);
    FAIL();
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::UnknownName);
    EXPECT_EQ(e.line(), 419);
  }
  EXPECT_EQ(record.GetAdditionalPattern(3), nullptr);
  CActivePlugIn child(true, true);
  record.SetDependentRecord(2, &child);
  // Filling position 2 makes the count 2 although position 1 is empty. Positions 1 and 3 both read
  // as null; only those below 1 throw.
  EXPECT_EQ(record.GetDependentRecordCount(), 2);
  EXPECT_EQ(record.GetDependentRecord(2), &child);
  EXPECT_EQ(record.GetDependentRecord(1), nullptr);
  EXPECT_EQ(record.GetDependentRecord(3), nullptr);
}

TEST_F(ActivePlugInTest, ADestroyedViewOrDependentRecordIsForgotten) {
  record.SetView(view.Get());
  auto child = std::make_unique<CActivePlugIn>(true, true);
  record.SetDependentRecord(1, child.get());
  child.reset();  // its destruction is announced to its observers
  EXPECT_EQ(record.GetDependentRecord(1), nullptr);
  // The fixture still holds the view, so its destruction is announced by hand.
  ASSERT_EQ(view->InformObservers(ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_EQ(record.view, nullptr);
  record.ResetPreviewGeometry();  // without a view the preview starts at the origin
  EXPECT_EQ(record.previewX, 0);
  EXPECT_EQ(record.rectWidth, 300);
}

TEST_F(ActivePlugInTest, APreviewResetCentresTheSourceOnTheView) {
  record.SetView(view.Get());
  // A stale width that the reset must overwrite with 300.
  record.previewWidth = 10;
  record.ResetPreviewGeometry();
  EXPECT_EQ(record.previewWidth, 300);
  EXPECT_EQ(record.previewX, 250);
  EXPECT_EQ(record.previewY, 150);
  EXPECT_EQ(std::make_pair(record.rectX, record.rectY), std::make_pair(250, 150));
}

}  // namespace
}  // namespace veyra::commands
