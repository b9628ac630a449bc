// The drawing order, grouping and renaming changes of the vector tools: each is done,
// undone and redone exactly (objects, group tree, names), as the view's vector focus says.
#include "host/commands/error_numbers.h"
#include "testsupport/plugins/undoing_pen.h"
#include "vector_fixture.h"

namespace veyra::commands::test {
namespace {

// The list as the user sees it: object labels in drawing order and the group tree below
// the top level, as "start-end[c]:name{nested}".
struct VectorState {
  // Labels are read back with GetLabel; an entry that is not a test object shows as 0xFFFFFFFF.
  std::vector<unsigned int> labels;
  // Empty if the list has no top-level group or its first one has no list of nested groups.
  QString tree;
  // Compares the tree as well as the labels, so a change that only renames or regroups still makes
  // two states differ.
  bool operator==(const VectorState&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VectorState; otherwise a failed comparison prints raw bytes.
void PrintTo(const VectorState& s, std::ostream* os) {
  *os << ::testing::PrintToString(s.labels) << " [" << s.tree.toStdString() << "]";
}

// Calls itself for nested lists. A plain group G over the objects 1 to 3 gives "1-3:G", then its
// nested list in braces if it has one, then a space. Both indices are included in the group.
QString treeOf(IVectorGrpList* groups) {
  QString out;
  unsigned int n = 0;
  EXPECT_EQ(groups->GetNrOfGroups(&n), S_OK);
  for (unsigned int i = 0; i < n; ++i) {
    // Declared inside the loop so that no name or nested list of the group before is carried into
    // this one.
    _SimpleGroupInfo g;
    EXPECT_EQ(groups->GetGroupInfo(i, &g), S_OK);
    // The name is filled in last, so a percent sign with a digit in it cannot be taken for a
    // marker by an earlier arg call.
    out += QStringLiteral("%1-%2%3:%4")
               .arg(int(g.m_uiStartIdx))
               .arg(int(g.m_uiEndIdx))
               .arg(g.m_boClippedGroup ? QStringLiteral("c") : QString())
               .arg(g.m_bstrName);
    if (g.m_pVectorGroupList) out += QLatin1Char('{') + treeOf(g.m_pVectorGroupList.Get()) + QLatin1Char('}');
    out += QLatin1Char(' ');
  }
  return out;
}

class VectorChangeKinds : public VectorFixture {
 protected:
  // The base must run first, because it fetches the list that is asked here. The group list is
  // fetched once and read again after each change, undo and redo, so the tests also rely on it
  // staying the live one.
  void SetUp() override {
    VectorFixture::SetUp();
    ASSERT_EQ(list->GetVectorGrpList(groups.ReleaseAndGetAddressOf()), S_OK);
  }
  // Adds one object per command. On an empty list without a focus the labels 0 to n-1 equal the
  // positions, so the tests can read an index as a label.
  void addObjects(unsigned int n) {
    for (unsigned int i = 0; i < n; ++i)
      ASSERT_EQ(
          vec->OnAddObject(view.Get(), design.Get(), object(i).Get(), 1, nullptr, newId(), kNoCmdID, 4700, nullptr, 0),
          S_OK);
  }
  // Takes a snapshot for comparison. Only the tree below the first top-level group is read; a
  // change below another one would not show.
  VectorState state() {
    ComPtr<IVectorGrpList> top;
    unsigned int n = 0;
    EXPECT_EQ(groups->GetNrOfGroups(&n), S_OK);
    // Without a top-level group this stays as constructed, and the tree below comes out empty.
    _SimpleGroupInfo g;
    if (n > 0) {
      EXPECT_EQ(groups->GetGroupInfo(0, &g), S_OK);
    }
    return {labels(), g.m_pVectorGroupList ? treeOf(g.m_pVectorGroupList.Get()) : QString()};
  }
  // The first package's list of groups, where the tools' groups go.
  ComPtr<IVectorGrpList> packageGroups() {
    // Called only once a test has made a group, since it needs a first top-level group to look
    // into.
    _SimpleGroupInfo g;
    EXPECT_EQ(groups->GetGroupInfo(0, &g), S_OK);
    return g.m_pVectorGroupList;
  }
  HRESULT undo(unsigned int id) { return cmdMgr->UndoCmds(1, &id, view.Get(), design.Get(), 0); }
  HRESULT redo(unsigned int id) { return cmdMgr->RedoCmds(1, &id, view.Get(), design.Get()); }
  // The objects to group are chosen by idx alone; object(99) is just the object handed over with
  // the call. The indices come by value because the call takes a pointer to writable data.
  HRESULT group(std::vector<unsigned int> idx, bool clipping, const QString& name, unsigned int id) {
    return vec->OnGroupObject(view.Get(), design.Get(), object(99).Get(), unsigned(idx.size()), nullptr, idx.data(),
                              clipping, name, id, kNoCmdID, 4700);
  }
  // Done, undone and redone: each time exactly the state after or before.
  void expectUndoneAndRedone(unsigned int id, const VectorState& before, const VectorState& after) {
    // The caller has already made the change, so the check starts from the done state.
    EXPECT_EQ(state(), after);
    // An ASSERT here leaves only this helper; the calling test goes on with its next statement.
    ASSERT_EQ(undo(id), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(locked());
    ASSERT_EQ(redo(id), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(state(), after);
    // Ends in the undone state on purpose: the callers that loop over a table start each case from
    // the same list, and their fixed indices depend on it.
    ASSERT_EQ(undo(id), S_OK);
    EXPECT_EQ(state(), before);
  }

  ComPtr<IVectorGrpList> groups;
};

TEST_F(VectorChangeKinds, EveryOrderAndGroupingChangeIsUndoneAndRedoneExactly) {
  struct Case {
    const char* what;
    std::function<HRESULT(unsigned int id)> change;
  };
  // The inner lambda keeps its own copy of the indices, as the argument is gone when the case
  // runs. It is mutable because data() must give a pointer to non-const values.
  const auto zorder = [this](_EModifyZOrder how, std::vector<unsigned int> idx) {
    return [this, how, idx](unsigned int id) mutable {
      return vec->OnModifyObjectZOrder(view.Get(), design.Get(), object(99).Get(), unsigned(idx.size()), nullptr,
                                       idx.data(), how, id, kNoCmdID, 4700);
    };
  };
  const auto ungroup = [this](bool clipping) {
    return [this, clipping](unsigned int id) {
      // These are the two objects of the group Base. They are at these positions again because
      // each earlier case ended undone.
      unsigned int idx[] = {1, 2};
      // The selection is not part of VectorState, so setting it cannot by itself make before and
      // after differ.
      EXPECT_EQ(packageGroups()->SetSelected(0, 0xFF), S_OK);  // the views mark a group taken whole
      return vec->OnUnGroupObject(view.Get(), design.Get(), object(99).Get(), 2, nullptr, idx, clipping, id, kNoCmdID,
                                  4700);
    };
  };
  // All indices refer to the same start: objects 0 to 5, with 1 and 2 grouped. The grouping cases
  // use 3 and 4, which are outside that group. The resulting order is not spelled out, only that
  // it changes and comes back exactly.
  const Case cases[] = {
      {"up", zorder(ModifyZOrder_Up, {0})},
      {"down", zorder(ModifyZOrder_Down, {3})},
      {"to top", zorder(ModifyZOrder_Top, {0, 4})},
      {"to bottom", zorder(ModifyZOrder_Bottom, {4})},
      {"group",
       [this](unsigned int id) {
         return group({3, 4}, false, "Two", id);
       }},
      {"clipping group",
       [this](unsigned int id) {
         return group({3, 4}, true, "Clip", id);
       }},
      {"ungroup", ungroup(false)},
      {"release clipping", ungroup(true)},
  };
  addObjects(6);
  // Objects 1 and 2 form a clipping group the ungrouping cases take apart.
  ASSERT_EQ(group({1, 2}, true, "Base", newId()), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, though it should equal the state the first case started from.
    const VectorState before = state();
    const unsigned int id = newId();
    ASSERT_EQ(c.change(id), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
    const VectorState after = state();
    // Catches a change that returns S_OK but does nothing, for which the undo and redo comparisons
    // would hold trivially.
    EXPECT_NE(after, before);
    expectUndoneAndRedone(id, before, after);
  }
}

TEST_F(VectorChangeKinds, RenamingChangesTheFocusedGroupAndIsUndoneAndRedone) {
  addObjects(3);
  ASSERT_EQ(group({0, 1}, false, "Old", newId()), S_OK);
  const VectorState before = state();
  // OnRenameGroup takes no index, so the focus is the only thing that says which group is meant:
  // here number 0 of the package's list, "Old".
  view->setVectorFocus(packageGroups().Get(), 0);
  const unsigned int id = newId();
  ASSERT_EQ(vec->OnRenameGroup(view.Get(), design.Get(), object(99).Get(), "New", id, kNoCmdID, 4700), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_TRUE(state().tree.contains("New"));
  // The focus is taken away before the undo, so undo and redo must find the group from what the
  // command recorded.
  view->setVectorFocus(nullptr, 0xFFFFFFFF);
  // The expected state is built from the old one, "0-1:Old" becoming "0-1:New", so labels, ranges
  // and nesting must be untouched. The tree is copied first because replace changes the string in
  // place.
  expectUndoneAndRedone(id, before, {before.labels, QString(before.tree).replace("Old", "New")});
}

TEST_F(VectorChangeKinds, AddedObjectsGoWhereTheFocusIsAndComeOutAgainWithTheTree) {
  addObjects(4);
  ASSERT_EQ(group({1, 2}, false, "G", newId()), S_OK);
  const VectorState grouped = state();
  struct Case {
    const char* what;
    bool inGroup;
    // An object index if the focus has no group list, otherwise the index of a group in that list.
    unsigned int index;
    std::vector<unsigned int> labels;
  };
  // The list is 0 to 3 with G over 1 and 2. Focus on object 0 puts 7 right behind it; focus on G
  // puts 7 behind 2, the last object of the group.
  const Case cases[] = {
      {"after the focused object", false, 0, {0, 7, 1, 2, 3}},
      {"at the end of the focused group", true, 0, {0, 1, 2, 7, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->setVectorFocus(c.inGroup ? packageGroups().Get() : nullptr, c.index);
    const unsigned int id = newId();
    ASSERT_EQ(vec->OnAddObject(view.Get(), design.Get(), object(7).Get(), 1, nullptr, id, kNoCmdID, 4700, nullptr, 0),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    // Cleared before undo and redo, which must put the object in the recorded place without help
    // from the view.
    view->setVectorFocus(nullptr, 0xFFFFFFFF);
    EXPECT_EQ(labels(), c.labels);
    const VectorState after = state();
    if (c.inGroup) {
      // G covered 1-2 and must have grown by the new object. Only the start is compared because a
      // nested list may follow the name.
      EXPECT_TRUE(after.tree.startsWith("1-3:G")) << after.tree.toStdString();
    }
    expectUndoneAndRedone(id, grouped, after);
    // The helper left the command undone and nothing redoes it, so it is given up before the next
    // case adds its own.
    EXPECT_EQ(cmdMgr->ReleaseCmd(id), S_OK);
  }
}

TEST_F(VectorChangeKinds, TheToolNamesTheCommandAndTellsItsAreaAndUndoMode) {
  // The typed test object is kept, since its name, undo mode and counters are set and read through
  // ITestVectorObj; asObj is the same object for the command calls.
  const ComPtr<ITestVectorObj> tool = testObject(5);
  tool->SetCommandName("Rectangle (Fill)");
  tool->SetReportsUpdateRect(true);
  ComPtr<IVectorObj> asObj;
  ASSERT_EQ(tool.As(&asObj), S_OK);
  const int fullBefore = view->fullUpdates();
  ASSERT_EQ(vec->OnAddObject(view.Get(), design.Get(), asObj.Get(), 1, nullptr, newId(), kNoCmdID, 4700, nullptr, 0),
            S_OK);
  EXPECT_EQ(view->fullUpdates(), fullBefore);  // only the object's area was redrawn
  // Must be an ASSERT, because back() on an empty container is undefined.
  ASSERT_FALSE(view->partUpdates().empty());
  // The object was shaped with 5, 2, 3, 4, so the area runs from 5 to 5+3-1=7 and from 2 to
  // 2+4-1=5, with both ends included.
  EXPECT_EQ(view->partUpdates().back(), (veyra::test::TestView::Rect{5, 2, 7, 5}));
  QString name;
  ASSERT_EQ(cmds->GetNameOfDoneEntry(0, &name), S_OK);
  // Only the tool's part of the name is checked; what follows the comma is left open.
  EXPECT_TRUE(name.startsWith("Rectangle (Fill), ")) << name.toStdString();

  // A tool that keeps no undo data leaves no entry to undo; one that does its own is asked.
  const unsigned int entries = doneEntries();
  tool->SetToolUndoMode(UndoMode_None);
  unsigned int at = 0;
  ASSERT_EQ(vec->OnModifyObject(view.Get(), design.Get(), asObj.Get(), 1, nullptr, &at, newId(), kNoCmdID, 4700), S_OK);
  EXPECT_EQ(doneEntries(), entries);
  tool->SetToolUndoMode(UndoMode_All);
  ASSERT_EQ(vec->OnModifyObject(view.Get(), design.Get(), asObj.Get(), 1, nullptr, &at, newId(), kNoCmdID, 4700), S_OK);
  // The counter runs from the object's creation, so a value of 1 also shows that neither the add
  // nor the change with UndoMode_None asked the tool.
  EXPECT_EQ(tool->GetPrepareForUndoCount(), 1u);
  EXPECT_EQ(doneEntries(), entries + 1);
}

TEST_F(VectorChangeKinds, ATakenBackChangeOfAToolWithItsOwnUndoIsLeftToAFreshToolThatIsEnded) {
  // The plug-in's index serves below as the tool number of the change, which is how the undo finds
  // the tool to start.
  int penIndex = -1;
  ASSERT_EQ(modules->GetEditPlugInIndex(kHostTestUndoingPenNr, &penIndex), S_OK);
  ASSERT_GE(penIndex, 0);
  ComPtr<ITestUndoingPen> pen;  // reads what the command manager's instances were asked
  ASSERT_EQ(createInstance<ITestUndoingPen>(GUID::parse(HOSTTEST_UNDOING_PEN_CLSID), pen.ReleaseAndGetAddressOf()),
            S_OK);
  addObjects(2);
  const ComPtr<ITestVectorObj> drawn = testObject(5);
  drawn->SetToolUndoMode(UndoMode_All);
  ComPtr<IVectorObj> asObj;
  ASSERT_EQ(drawn.As(&asObj), S_OK);
  // Replaces object 1 on behalf of the given tool. It uses EXPECT because an ASSERT cannot be used
  // in a function that returns a value.
  auto modify = [&](int tool) {
    const unsigned int id = newId();
    unsigned int at = 1;
    EXPECT_EQ(vec->OnModifyObject(view.Get(), design.Get(), asObj.Get(), 1, nullptr, &at, id, kNoCmdID, tool), S_OK);
    return id;
  };
  // Taking the calls also empties the record, so each use sees only what happened since the one
  // before.
  const auto calls = [&] { return pen->TakeCalls().join(QStringLiteral(", ")).toStdString(); };
  // Builds the entry with the number of the job kind and the separator that calls() joins with, so
  // the pieces can be strung together.
  const auto init = [](_EJobKind k) { return "init " + std::to_string(int(k)) + ", "; };

  const unsigned int id = modify(penIndex);
  EXPECT_EQ(drawn->GetPrepareForUndoCount(), 1u);
  // Taken after the change, not before it: this is what the list must still look like after the
  // undo.
  const VectorState after = state();
  calls();  // forget what the change itself asked
  ASSERT_EQ(undo(id), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(state(), after);  // the host left the list to the tool
  // The test's host runs no editing host on the design: the tool gets the other four.
  const std::string callbacks = "callbacks (view design storage recorder), ";
  // The redo data is prepared before the undo runs, while the change is still in place, and the
  // tool is ended last.
  EXPECT_EQ(calls(), init(JobKind_UndoCmd) + callbacks + "prepare redo, undo, end");
  ASSERT_EQ(redo(id), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  // A redo works from the data prepared during the undo, so no preparing step appears here.
  EXPECT_EQ(calls(), init(JobKind_RedoCmd) + callbacks + "redo, end");
  EXPECT_FALSE(locked());

  // Without its tool nobody can take the change back: refused, the design as it was.
  const unsigned int orphan = modify(4700);
  const VectorState kept = state();
  EXPECT_EQ(undo(orphan), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(static_cast<IUnknown*>(cmdMgr.Get())), err::UndoDataIncomplete);
  EXPECT_EQ(state(), kept);
  EXPECT_FALSE(locked());
  // The pen is installed, yet it must not be asked to undo a change that was made by another tool.
  EXPECT_EQ(calls(), "");

  // This instance was created here and is not in the fixture's list, so TearDown will not end it.
  // The typed pointer is dropped first, so that finalDestroy gets the reference held in reader.
  ComPtr<IPlugIn> reader;
  ASSERT_EQ(pen.As(&reader), S_OK);
  pen = nullptr;
  veyra::finalDestroy(reader);
}

TEST_F(VectorChangeKinds, AFailingChangeLeavesTheDesignUnlockedAndUnchanged) {
  addObjects(4);
  ASSERT_EQ(group({0, 1}, false, "A", newId()), S_OK);
  const VectorState before = state();
  const unsigned int entries = doneEntries();
  // Objects of a group and one outside it cannot be grouped.
  EXPECT_EQ(group({1, 2}, false, "Mixed", newId()), E_FAIL);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(doneEntries(), entries);
  EXPECT_FALSE(locked());
  // The list has four objects, so 40 is out of range.
  unsigned int bad = 40;
  EXPECT_EQ(vec->OnModifyObjectZOrder(view.Get(), design.Get(), object(99).Get(), 1, nullptr, &bad, ModifyZOrder_Up,
                                      newId(), kNoCmdID, 4700),
            E_FAIL);
  EXPECT_EQ(state(), before);
  EXPECT_FALSE(locked());
}

TEST_F(VectorChangeKinds, GroupingAndPixelCommandsMixInOneChain) {
  addObjects(3);
  const VectorState before = state();
  // The id is kept because the chains below name each command by it.
  const unsigned int grouped = newId();
  ASSERT_EQ(group({0, 1}, false, "G", grouped), S_OK);
  unsigned int job = kNoCmdID;
  ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &job), S_OK);
  // The pixel command runs as a job, so its end must be awaited before the next change and before
  // the pixels are read.
  ASSERT_TRUE(waitForEnd(job));
  const unsigned int up = newId();
  // The object outside the group G.
  unsigned int idx = 2;
  ASSERT_EQ(vec->OnModifyObjectZOrder(view.Get(), design.Get(), object(99).Get(), 1, nullptr, &idx, ModifyZOrder_Bottom,
                                      up, kNoCmdID, 4700),
            S_OK);
  const VectorState after = state();
  const std::vector<unsigned int> changedPixels = pixels();
  // Undo takes the commands newest first; the redo below lists the same ids oldest first.
  unsigned int chain[] = {up, job, grouped};
  ASSERT_EQ(cmdMgr->UndoCmds(3, chain, view.Get(), design.Get(), 0), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(state(), before);
  // The fixture's pixels from before the commands; the local variable of the same name hides them,
  // so this-> is needed.
  EXPECT_EQ(pixels(), this->before);
  EXPECT_FALSE(locked());
  unsigned int again[] = {grouped, job, up};
  ASSERT_EQ(cmdMgr->RedoCmds(3, again, view.Get(), design.Get()), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(state(), after);
  EXPECT_EQ(pixels(), changedPixels);
}

TEST_F(VectorChangeKinds, AFlattenedObjectIsDrawnIntoTheModelsAndEnteredAsACommand) {
  const ComPtr<ITestVectorObj> tool = testObject(3);
  tool->SetCommandName("Flatten");
  ComPtr<IVectorObj> asObj;
  ASSERT_EQ(tool.As(&asObj), S_OK);
  asObj->SetObjRenderMode(ObjRenderMode_Bitmap);
  ComPtr<ICommandMgr> plugInSide;
  ASSERT_EQ(cmdMgr.As(&plugInSide), S_OK);
  const unsigned int entries = doneEntries();
  // No open command has this id, so the call is refused before anything is entered.
  EXPECT_EQ(plugInSide->OnFlattenObject(0x7FFFFFF0, asObj.Get(), newId(), 0), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(static_cast<IUnknown*>(cmdMgr.Get())), err::CommandNotOpen);

  // The flattening is reported under the id of a command that is open, here the one of the pixel
  // command.
  const unsigned int open = pixelCmd->handle().uiCmdID;
  ASSERT_EQ(plugInSide->OnFlattenObject(open, asObj.Get(), newId(), 0), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(tool->GetRenderIntoModelsCount(), 1u);
  EXPECT_EQ(tool->GetPrepareForUndoCount(), 1u);
  EXPECT_EQ(doneEntries(), entries + 1);

  // Without undo nothing is recorded.
  ASSERT_EQ(cmdMgr->SetUndoMode(UndoMode_None), S_OK);
  ASSERT_EQ(plugInSide->OnFlattenObject(open, asObj.Get(), newId(), 0), S_OK);
  // The object is still drawn, so the count goes from 1 to 2, while the undo preparation and the
  // done entries stay as they were.
  EXPECT_EQ(tool->GetRenderIntoModelsCount(), 2u);
  EXPECT_EQ(tool->GetPrepareForUndoCount(), 1u);
  EXPECT_EQ(doneEntries(), entries + 1);
  ASSERT_EQ(cmdMgr->SetUndoMode(UndoMode_All), S_OK);
}

}  // namespace
}  // namespace veyra::commands::test
