// Grouping, ungrouping and clipping through the group tree, the selection rules and the
// lookups the views use.
#include "document/vectorlist/error_numbers.h"
#include "list_fixture.h"

namespace veyra::vectorlist::test {
namespace {

using ::testing::ElementsAre;

// Drives the group tree of a list with nine objects in package 0 and one in package 1, where at
// the start a label equals its index. The tests build groups with group(), mark a group as
// selected as a whole where the next call relies on it, and read order, ranges and events back. A
// path such as {0, 0} goes through record 0 of each level, so it names another group once an outer
// one is added.
class GroupTest : public ListTest {
 protected:
  void SetUp() override {
    makeList({0, 1});
    append({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 1}});
  }
  _SimpleGroupInfo info(std::initializer_list<unsigned> path, unsigned k) {
    _SimpleGroupInfo i;
    EXPECT_EQ(listAt(path)->GetGroupInfo(k, &i), S_OK);
    return i;
  }
  // Unlike group(), does not expect success, so refused selections can be tried. The records are
  // freed unread, and freeing null does nothing.
  HRESULT tryGroup(std::vector<unsigned> idx) {
    _SimpleIndexOPRec* recs = nullptr;
    unsigned n = 0;
    char done = 0;
    const HRESULT hr = root()->GroupObjects(idx.data(), static_cast<unsigned>(idx.size()), 0, {}, &recs, &n, &done);
    CoTaskMemFree(recs);
    return hr;
  }
};

TEST_F(GroupTest, GroupingScatteredMembersMovesThemTogetherBehindTheFirst) {
  log->events.clear();
  // The indexes come unsorted, yet the members keep their drawing order: 5 moves to 4, then 7,
  // still in its place, moves to 5. The event carries the start of the new range, 3.
  const auto recs = group({3, 7, 5}, false, QStringLiteral("Flowers"));
  EXPECT_THAT(recs, ElementsAre(_SimpleIndexOPRec{5, 4, 0, IndexOP_ShiftIdx1ToIdx2},
                                _SimpleIndexOPRec{7, 5, 0, IndexOP_ShiftIdx1ToIdx2}));
  EXPECT_EQ(labels(), (std::vector<unsigned>{0, 1, 2, 3, 5, 7, 4, 6, 8, 9}));
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{3, 5}}));
  EXPECT_EQ(info({0}, 0).m_bstrName, QStringLiteral("Flowers"));
  EXPECT_THAT(log->events, ElementsAre(Event{ObserverEvent_VectorObjGroupingChanged, true, 3}));
  EXPECT_GT(design->modified, 0);
}

TEST_F(GroupTest, ASelectionAcrossGroupsIsRefusedAndChangesNothing) {
  group({2, 3, 4});
  const auto before = labels();
  struct Case {
    const char* what;
    std::vector<unsigned> idx;
  } cases[] = {{"two of a group's three objects and one outside", {3, 4, 6}},
               {"objects of two packages", {8, 9}},
               {"a group's first object and loose objects", {2, 6, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tryGroup(c.idx), E_FAIL);
    EXPECT_EQ(lastError(root().Get()), err::MixedGroupSelection);
    EXPECT_EQ(labels(), before);
    EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{2, 4}}));
  }
}

TEST_F(GroupTest, AWholeGroupMarkedByTheViewsIsNestedInTheNewGroup) {
  group({2, 3});
  // The selection below begins with the group's own first object, and the mark says that the group
  // is meant as a whole. Objects 5 and 6 then close up behind it, giving 2..5 around 2..3.
  ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);
  const auto recs = group({2, 3, 5, 6});
  EXPECT_THAT(recs, ElementsAre(_SimpleIndexOPRec{5, 4, 0, IndexOP_ShiftIdx1ToIdx2},
                                _SimpleIndexOPRec{6, 5, 0, IndexOP_ShiftIdx1ToIdx2}));
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{2, 5}}));
  EXPECT_EQ(groupsAt({0, 0}), (std::vector<Range>{{2, 3}}));
  unsigned parentIdx = 9;
  listAt({0, 0})->GetParentGroupInfoListIdx(&parentIdx);
  EXPECT_EQ(parentIdx, 0u);
}

TEST_F(GroupTest, GroupingANestedGroupWithLooseObjectsMovesTheGroupAsOneBlock) {
  group({5, 6});
  // The selection takes the loose object 2 first, then the whole group 5..6.
  const auto recs = group({2, 5, 6});
  // One record moves both objects: the block of 2 at index 5 lands at 3, and objects 3 and 4 slide
  // to 5 and 6.
  EXPECT_THAT(recs, ElementsAre(_SimpleIndexOPRec{5, 3, 2, IndexOP_ShiftGroupAtIdx1ToIdx2}));
  EXPECT_EQ(labels(), (std::vector<unsigned>{0, 1, 2, 5, 6, 3, 4, 7, 8, 9}));
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{2, 4}}));
  EXPECT_EQ(groupsAt({0, 0}), (std::vector<Range>{{3, 4}}));
}

TEST_F(GroupTest, UngroupingRemovesTheGroupsNestedInside) {
  group({4, 5});
  group({6, 7});
  ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);
  group({4, 5, 6, 7});  // 4..7 holding 4..5 and 6..7
  ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);
  // The outer group 4..7 and the nested 4..5 begin at the same index and both are marked; 6..7 is
  // not marked and goes all the same.
  ASSERT_EQ(listAt({0, 0})->SetSelected(0, 0xFF), S_OK);
  unsigned sel[] = {4, 5, 6, 7};
  log->events.clear();
  ASSERT_EQ(root()->UnGroupObjects(sel, 4), S_OK);
  EXPECT_TRUE(groupsAt({0}).empty());
  EXPECT_THAT(log->events, ElementsAre(Event{ObserverEvent_VectorObjGroupingChanged, true, 4}));
  EXPECT_EQ(root()->UnGroupObjects(sel, 4), E_FAIL);
  EXPECT_EQ(lastError(root().Get()), err::NoWholeGroup);
}

TEST_F(GroupTest, AWholeGroupBecomesAndStopsBeingAClippingGroup) {
  group({1, 2});
  ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);
  unsigned sel[] = {1, 2};
  _SimpleIndexOPRec* recs = nullptr;
  unsigned n = 0;
  char done = 0;
  ASSERT_EQ(root()->GroupObjects(sel, 2, 1, {}, &recs, &n, &done), S_OK);
  // The selection is exactly the marked group, so its flag changes and no object moves.
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(info({0}, 0).m_boClippedGroup);
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{1, 2}}));  // no group around the group
  ASSERT_EQ(root()->ReleaseClipping(sel, 2), S_OK);
  EXPECT_FALSE(info({0}, 0).m_boClippedGroup);
}

TEST_F(GroupTest, LookupsFindTheDeepestAndTheHighestGroupBelowThePackage) {
  group({2, 3});
  ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);
  group({2, 3, 4});
  ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);
  group({2, 3, 4, 5});  // 2..5 > 2..4 > 2..3
  unsigned level = 0;
  ASSERT_EQ(root()->GetGroupLevelOfObject(3, &level), S_OK);
  // The package's own group counts as level 1, so 2..5 is level 2, 2..4 level 3 and 2..3 level 4.
  EXPECT_EQ(level, 4u);
  ComPtr<IVectorGrpList> l;
  unsigned k = 9;
  ASSERT_EQ(root()->GetGroupListAndIdxOfObject(GroupType_TopButNotLayer, 3, l.ReleaseAndGetAddressOf(), &k), S_OK);
  EXPECT_EQ(l.Get(), listAt({0}).Get());
  EXPECT_EQ(k, 0u);
  ASSERT_EQ(root()->GetGroupListAndIdxOfObject(GroupType_Deepest, 3, l.ReleaseAndGetAddressOf(), &k), S_OK);
  EXPECT_EQ(l.Get(), listAt({0, 0, 0}).Get());
  ASSERT_EQ(root()->GetGroupListAndIdxOfObject(GroupType_Deepest, 7, l.ReleaseAndGetAddressOf(), &k), S_OK);
  // Object 7 lies in no group below its package, so its deepest group is a record of the root list
  // itself.
  EXPECT_EQ(l.Get(), root().Get());
}

TEST_F(GroupTest, RemovingObjectsShrinksTheirGroupsAndDropsEmptyOnes) {
  group({2, 3, 4});
  group({6, 7});
  ComPtr<IVectorObj> removed;
  list->GetObject(3, removed.ReleaseAndGetAddressOf());
  ASSERT_EQ(list->RemoveObject(3), S_OK);  // the caller that took it out ends it
  ComPtr<IPlugIn> plugin;
  queryInterface(removed.Get(), &plugin);
  removed = nullptr;
  CFinalDestroyPtr<IPlugIn> end(plugin);
  plugin = nullptr;
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{2, 3}, {5, 6}}));
  // The indexes are applied one after the other: destroying 5 brings the next object down to 5,
  // and that one goes too. This empties the group 5..6, and package 0 shrinks from 0..7 to 0..5.
  unsigned two[] = {5, 5};
  ASSERT_EQ(list->DestroyObjects(two, 2), S_OK);
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{2, 3}}));
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 5}, {6, 6}}));
}

TEST_F(GroupTest, CopyingATreeFromNothingKeepsTheReasonOfTheRefusal) {
  EXPECT_EQ(root()->CopyTreeFrom(nullptr), E_FAIL);
  EXPECT_EQ(lastError(root().Get()), CVeyraException::NullPointer);
}

}  // namespace
}  // namespace veyra::vectorlist::test
