// A tool follows the undo and redo of its own object with the real command manager and list:
// the outline it keeps for editing goes back to the handler and the page as the list's copy
// has it after the command, nothing is sent meanwhile (the redo stays), and when the object's
// addition is undone the tool ends the edit and starts a new object.
#include <gtest/gtest.h>

#include "framework/interfaces/pattern_cmds.h"
#include "plugins/edit/vector_tools/shapes/rect_dlg.h"
#include "plugins/edit/vector_tools/shapes/vector_rect.h"
#include "plugins/edit/vector_tools/tests/shape_rig.h"
#include "testsupport/edit_basic_dialog_stub.h"
#include "testsupport/error_record.h"
#include "testsupport/host_managers.h"
#include "testsupport/transformer_host.h"
#include "tool_design.h"
#include "ui/fields/dimension_field.h"

namespace veyra::vector_tools::shape_tools {
namespace {

using Outline = std::vector<std::pair<float, float>>;

Outline pairsOf(const std::vector<ObjectHandlerPoint>& points) {
  Outline out;
  for (const ObjectHandlerPoint& p : points) out.emplace_back(p.x, p.y);
  return out;
}

// A view whose pipeline has its vector stage already.
class StagedView : public test::HostView {
 public:
  HRESULT GetIndexOfRenderer(_ERenderType, int, int* index) override { return *index = 1, S_OK; }
};

// The edit host as far as it hears of a modification's end.
class ModifyHost : public ComObject<ModifyHost, veyra::test::EditBasicDialogStub> {
 public:
  std::vector<int> ended;
  HRESULT ModifyVectorObject(int index, IVectorObj*) override { return ended.push_back(index), S_OK; }
};

class ToolUndo : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(SHAPEWRIGHT_PLUGIN_DIR)); }
  void SetUp() override {
    d.open(QStringLiteral("tool_undo"));
    if (HasFatalFailure()) return;
    startHost();
    if (HasFatalFailure()) return;
    ASSERT_EQ(queryInterface(d.design.Get(), commandList.ReleaseAndGetAddressOf()), S_OK);
    _CmdHandle handle{};
    ASSERT_EQ(cmdMgr->GetNewVectorCmdID(&handle.uiCmdID), S_OK);
    ASSERT_EQ(box->InitCommand(&handle, JobKind_UI), S_OK);
    ComPtr<ICommandMgrForVecObjs> commands;
    ASSERT_EQ(cmdMgr.As(&commands), S_OK);
    ASSERT_EQ(box->SetCallBackInterfaces(view.Get(), d.design.Get(), nullptr, nullptr, nullptr, host.Get(), nullptr,
                                         nullptr, commands.Get()),
              S_OK);
  }
  void TearDown() override {
    box->Destroy();
    box->FinalDestroy();
    commandList = nullptr;
    cmdMgr = nullptr;
    d.close();
    drain();
    stopHost();
  }
  unsigned int entries(bool done) {
    unsigned int n = 0;
    EXPECT_EQ(done ? commandList->GetNrOfDoneEntries(&n) : commandList->GetNrOfUnDoneEntries(&n), S_OK);
    return n;
  }
  void undo() {
    unsigned int id = 0;
    ASSERT_EQ(commandList->GetLastDoneCmdID(0, &id), S_OK);
    ASSERT_EQ(cmdMgr->UndoCmds(1, &id, view.Get(), d.design.Get(), 0), S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    drain();
  }
  void redo() {
    unsigned int id = 0;
    ASSERT_EQ(commandList->GetLastUndoneCmdID(0, &id), S_OK);
    ASSERT_EQ(cmdMgr->RedoCmds(1, &id, view.Get(), d.design.Get()), S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    drain();
  }
  unsigned int objects() {
    unsigned int n = 0;
    d.list->GetNrOfObjects(&n);
    return n;
  }
  double pageWidth() { return static_cast<CRectDlg*>(box->page())->field(212)->GetMm(); }

  test::ToolDesign d;
  ComPtr<StagedView> view = makeComObject<StagedView>();
  ComPtr<ModifyHost> host = makeComObject<ModifyHost>();
  ComPtr<IPatternCmds> commandList;
  Rig<CVectorBox>* box = new Rig<CVectorBox>;
  static constexpr float kIdentity[6] = {1, 0, 0, 1, 0, 0};
};

TEST_F(ToolUndo, TheBoxFollowsTheUndoOfItsChangesAndEndsWithTheUndoOfItsAddition) {
  // A 10 x 5 box drawn at (2, 3) mm: added, and kept in the handler for editing.
  const std::vector<ObjectHandlerPoint> drawn{{2, 3}, {2, 8}, {12, 8}, {12, 3}};
  ASSERT_EQ(box->OnObjectReady(kIdentity, drawn.data(), 4), S_OK)
      << veyra::test::errorText(static_cast<IVectorObj*>(box)).toStdString();
  ASSERT_EQ(objects(), 1u) << "the drawn box is added";
  ASSERT_EQ(entries(true), 1u);
  // A width typed (20), then a turn by the handler (90 degrees about the box's corner).
  box->SetWidth(20, true);
  ASSERT_EQ(entries(true), 2u);
  EXPECT_EQ(pairsOf(box->handler->outline), (Outline{{2, 3}, {2, 8}, {22, 8}, {22, 3}}));
  const float turned[6] = {0, 1, -1, 0, 5, 1};
  const std::vector<ObjectHandlerPoint> wide = box->handler->outline;
  ASSERT_EQ(box->OnObjectModified(turned, wide.data(), 4), S_OK);
  ASSERT_EQ(entries(true), 3u);

  // The turn undone: the handler gets the unturned outline back, nothing new is recorded.
  undo();
  EXPECT_EQ(box->handler->matrix, (std::array<double, 6>{1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(pairsOf(box->handler->outline), pairsOf(wide));
  EXPECT_EQ(entries(true), 2u);
  EXPECT_EQ(entries(false), 1u) << "following the undo records nothing, so the redo stays";
  // The width undone: outline, values and page are the drawn box's again.
  undo();
  EXPECT_EQ(pairsOf(box->handler->outline), pairsOf(drawn));
  EXPECT_DOUBLE_EQ(box->values().width, 10);
  EXPECT_DOUBLE_EQ(pageWidth(), 10);
  EXPECT_EQ(entries(false), 2u);
  // Redone: the wide box again; and undone once more.
  redo();
  EXPECT_EQ(pairsOf(box->handler->outline), pairsOf(wide));
  EXPECT_DOUBLE_EQ(box->values().width, 20);
  EXPECT_DOUBLE_EQ(pageWidth(), 20);
  undo();
  EXPECT_EQ(pairsOf(box->handler->outline), pairsOf(drawn));

  // The addition undone: the tool holds nothing and fetches a new box.
  box->handler->calls.clear();
  undo();
  EXPECT_EQ(objects(), 0u);
  EXPECT_FALSE(box->objectPresent());
  EXPECT_EQ(box->handler->calls, std::vector<std::string>{"fetch 1"});
  EXPECT_EQ(box->values(), RectValues{});
  EXPECT_DOUBLE_EQ(pageWidth(), 0);
  // Its redo brings the listed box back without the tool taking it.
  box->handler->calls.clear();
  redo();
  EXPECT_EQ(objects(), 1u);
  EXPECT_FALSE(box->objectPresent());
  EXPECT_TRUE(box->handler->calls.empty());
  // The next box drawn is an addition of its own, not a change of the one brought back.
  ASSERT_EQ(box->OnObjectReady(kIdentity, drawn.data(), 4), S_OK);
  EXPECT_EQ(objects(), 2u);
}

// A box the tool took over from the list ("Edit with its tool"): an undo of its change gives
// the tool the listed state back while the listed copy stays hidden and selected, and the
// abort afterwards shows it again.
TEST_F(ToolUndo, ATakenOverBoxFollowsTheUndoAndIsShownAgainWhenLetGo) {
  const std::vector<ObjectHandlerPoint> drawn{{2, 3}, {2, 8}, {12, 8}, {12, 3}};
  ASSERT_EQ(box->OnObjectReady(kIdentity, drawn.data(), 4), S_OK);
  ASSERT_EQ(box->OnObjectAborted(), S_OK);
  ASSERT_EQ(box->ModifyObject(0), S_OK) << veyra::test::errorText(static_cast<IVectorObj*>(box)).toStdString();
  const std::vector<ObjectHandlerPoint> taken = box->handler->outline;
  EXPECT_EQ(pairsOf(taken), pairsOf(drawn));
  box->SetWidth(20, true);
  ASSERT_EQ(entries(true), 2u);
  undo();
  EXPECT_TRUE(box->modifyingObject());
  EXPECT_DOUBLE_EQ(box->values().width, 10);
  EXPECT_EQ(pairsOf(box->handler->outline), pairsOf(drawn));
  const ComPtr<IVectorObj> listed = d.at(0);
  char shown = 1, selected = 0;
  listed->IsObjectSelected(&selected);
  EXPECT_EQ(selected, 1);
  ASSERT_EQ(box->OnObjectAborted(), S_OK) << veyra::test::errorText(static_cast<IVectorObj*>(box)).toStdString();
  listed->GetDisplayObject(&shown);
  listed->IsObjectSelected(&selected);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(host->ended, std::vector<int>{-1});
}

}  // namespace
}  // namespace veyra::vector_tools::shape_tools
