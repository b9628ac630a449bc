// Vector object changes reported by a tool are commands: applied to the design's vector
// list, entered in its command list, and undone and redone exactly, also mixed in chains.
#include "host/commands/error_numbers.h"
#include "vector_fixture.h"

namespace veyra::commands::test {
namespace {

// Each helper makes one change under a fresh id and returns it for later undo and redo. A failure
// is reported with EXPECT, so the id comes back in that case too.
class VectorCommands : public VectorFixture {
 protected:
  unsigned int add(unsigned int label) {
    const unsigned int id = newId();
    EXPECT_EQ(
        vec->OnAddObject(view.Get(), design.Get(), object(label).Get(), 1, nullptr, id, kNoCmdID, 4700, nullptr, 0),
        S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    return id;
  }
  // Puts the object with the new label in the place of the one at index: modify(0, 11) turns {1,
  // 2} into {11, 2}.
  unsigned int modify(unsigned int index, unsigned int label) {
    const unsigned int id = newId();
    EXPECT_EQ(
        vec->OnModifyObject(view.Get(), design.Get(), object(label).Get(), 1, nullptr, &index, id, kNoCmdID, 4700),
        S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    return id;
  }
  // Needs at least one index, because the first object is also passed on its own. All objects are
  // fetched before the call, so the indices count in the list as it is before the removal.
  unsigned int remove(std::vector<unsigned int> indices) {
    // Holds the references for as long as the raw pointers in objects are in use.
    std::vector<ComPtr<IVectorObj>> held;
    std::vector<IVectorObj*> objects;
    for (unsigned int i : indices) {
      held.emplace_back();
      EXPECT_EQ(list->GetObject(i, held.back().ReleaseAndGetAddressOf()), S_OK);
      objects.push_back(held.back().Get());
    }
    const unsigned int id = newId();
    EXPECT_EQ(vec->OnRemoveObject(view.Get(), design.Get(), objects[0], unsigned(objects.size()), objects.data(),
                                  indices.data(), id, kNoCmdID, 4700),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    return id;
  }
  // Takes the ids newest first; redo takes them oldest first.
  HRESULT undo(std::vector<unsigned int> ids) {
    return cmdMgr->UndoCmds(unsigned(ids.size()), ids.data(), view.Get(), design.Get(), 0);
  }
  HRESULT redo(std::vector<unsigned int> ids) {
    return cmdMgr->RedoCmds(unsigned(ids.size()), ids.data(), view.Get(), design.Get());
  }
  using L = std::vector<unsigned int>;
};

TEST_F(VectorCommands, AddingMovingAndDeletingAreUndoneAndRedoneExactly) {
  const unsigned int a = add(1);
  const unsigned int b = add(2);
  const unsigned int moved = modify(0, 11);
  const unsigned int gone = remove({0});
  EXPECT_EQ(labels(), L{2});
  EXPECT_EQ(doneEntries(), 4u);
  // states[i] is the list before command ids[i] and states[i + 1] the one after it. For moved, i
  // is 2: {1, 2} before and {11, 2} after.
  const L states[] = {{}, {1}, {1, 2}, {11, 2}, {2}};
  const unsigned int ids[] = {a, b, moved, gone};

  for (int i = 3; i >= 0; --i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(undo({ids[i]}), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(labels(), states[i]);
    EXPECT_FALSE(locked());
  }
  EXPECT_EQ(doneEntries(), 0u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(redo({ids[i]}), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(labels(), states[i + 1]);
  }
  EXPECT_EQ(doneEntries(), 4u);

  // Chains of several changes, in one call each.
  ASSERT_EQ(undo({gone, moved, b}), S_OK);
  EXPECT_EQ(labels(), L{1});
  EXPECT_FALSE(locked());
  ASSERT_EQ(redo({b, moved}), S_OK);
  // The removal was undone but not redone, so both objects are there.
  EXPECT_EQ(labels(), (L{11, 2}));
}

TEST_F(VectorCommands, RemovingSeveralObjectsTakesThemOutOneAfterTheOtherAndPutsThemBack) {
  for (unsigned int i = 0; i < 8; ++i) add(i);
  // The indices are unsorted and count in the full list. Applied to the shrinking list, 7 would be
  // out of range after two removals, when only six objects are left.
  const unsigned int gone = remove({5, 2, 7});
  EXPECT_EQ(labels(), (L{0, 1, 3, 4, 6}));
  ASSERT_EQ(undo({gone}), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(labels(), (L{0, 1, 2, 3, 4, 5, 6, 7}));
  ASSERT_EQ(redo({gone}), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(labels(), (L{0, 1, 3, 4, 6}));
}

TEST_F(VectorCommands, PixelAndVectorCommandsMixInOneChain) {
  const unsigned int added = add(1);
  unsigned int job = kNoCmdID;
  ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &job), S_OK);
  // The job must have ended before the next change is made and before its id can stand in a chain.
  ASSERT_TRUE(waitForEnd(job));
  const unsigned int moved = modify(0, 5);
  // Newest first, across both kinds of command.
  ASSERT_EQ(undo({moved, job, added}), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(labels(), L{});
  EXPECT_EQ(pixels(), before);
  EXPECT_EQ(doneEntries(), 0u);
  EXPECT_FALSE(locked());
  ASSERT_EQ(redo({added, job, moved}), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
  EXPECT_EQ(labels(), L{5});
  EXPECT_EQ(doneEntries(), 3u);
}

TEST_F(VectorCommands, NothingIsRecordedForNoObjectsAndAReleasedChangeIsNotUndone) {
  // An object is passed but the count is 0: the call succeeds and must neither change the list nor
  // enter a command.
  const unsigned int id = newId();
  EXPECT_EQ(vec->OnAddObject(view.Get(), design.Get(), object(1).Get(), 0, nullptr, id, kNoCmdID, 4700, nullptr, 0),
            S_OK);
  EXPECT_EQ(labels(), L{});
  EXPECT_EQ(doneEntries(), 0u);

  const unsigned int added = add(3);
  EXPECT_EQ(cmdMgr->ReleaseCmd(added), S_OK);
  // Undoing a released command reports success, but the object stays.
  EXPECT_EQ(undo({added}), S_OK);
  EXPECT_EQ(labels(), L{3});
  EXPECT_FALSE(locked());

  // The list holds one object, so index 9 is out of range and the change is refused.
  unsigned int bad = 9;
  EXPECT_EQ(vec->OnModifyObject(view.Get(), design.Get(), object(4).Get(), 1, nullptr, &bad, newId(), kNoCmdID, 4700),
            E_FAIL);
  EXPECT_EQ(labels(), L{3});
}

TEST_F(VectorCommands, AChainCutShortByAChangeWithoutRedoDataLeavesTheDesignUnlocked) {
  const unsigned int a = add(1);
  const unsigned int b = add(2);
  ASSERT_EQ(undo({b}), S_OK);
  // a was never undone: the first job of the chain fails after it locked the design.
  EXPECT_EQ(redo({a, b}), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(static_cast<IUnknown*>(cmdMgr.Get())), err::UndoDataIncomplete);
  EXPECT_FALSE(locked());
  EXPECT_EQ(labels(), L{1});
  // The failed chain must not have used up the redo data of b.
  ASSERT_EQ(redo({b}), S_OK);
  EXPECT_EQ(labels(), (L{1, 2}));
}

}  // namespace
}  // namespace veyra::commands::test
