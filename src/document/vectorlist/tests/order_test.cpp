// Changes of the drawing order as a whole: z-order moves of a selection, replay and rewind
// of index records, merging packages and reordering; and a seeded random walk of moves,
// groups, ungroups and merges that is rewound to the first order.
#include <random>

#include "document/vectorlist/error_numbers.h"
#include "list_fixture.h"

namespace veyra::vectorlist::test {
namespace {

using ::testing::ElementsAre;

// Checks that a change of the drawing order, the index records it returns and the group ranges
// agree. The fixed tests compare labels, ranges and records with worked results for moves, replay,
// merges and reordering. The random walk applies the returned records to a plain vector after each
// step, compares it with the list and checks the tree, then rewinds the steps from the newest to
// the oldest. It relies on the zorder(), combine() and group() helpers to copy the records and
// free the list's array.
class OrderTest : public ListTest {
 protected:
  void SetUp() override {
    makeList();
    append({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 1}});
  }
  // A refusal is announced through expect; if the call then writes nothing, the null and the 0
  // give an empty vector.
  std::vector<_SimpleIndexOPRec> zorder(_EModifyZOrder mode, std::vector<unsigned> idx, HRESULT expect = S_OK) {
    _SimpleIndexOPRec* recs = nullptr;
    unsigned n = 0;
    EXPECT_EQ(list->ModifyZOrder(mode, idx.data(), static_cast<unsigned>(idx.size()), &recs, &n), expect);
    return takeRecords(recs, n);
  }
  // The destination comes first. No model pairs are passed, so colours play no part here.
  std::vector<_SimpleIndexOPRec> combine(unsigned short dst, unsigned short src) {
    _SimpleIndexOPRec* recs = nullptr;
    unsigned n = 0;
    EXPECT_EQ(list->CombineTopLevelGroups(dst, src, nullptr, 0, &recs, &n), S_OK);
    return takeRecords(recs, n);
  }
};

TEST_F(OrderTest, ZOrderMovesStayInsideTheSelectionsGroup) {
  struct Case {
    const char* what;
    std::vector<std::vector<unsigned>> groups;
    _EModifyZOrder mode;
    std::vector<unsigned> selection;
    std::vector<unsigned> order;
    // The expected count is one per moved run: 1, 2 and 4 form the runs 1..2 and 4, hence two. A
    // move ends at the edge of the innermost group: 7 is last in package 0 and cannot pass object
    // 8, and 2 inside 2..5 goes to 5, not 7.
    std::size_t records;
  } cases[] = {
      {"two runs to the top keep their order", {}, ModifyZOrder_Top, {1, 2, 4}, {0, 3, 5, 6, 7, 1, 2, 4, 8}, 2},
      {"up over a whole nested group", {{3, 4}}, ModifyZOrder_Up, {2}, {0, 1, 3, 4, 2, 5, 6, 7, 8}, 1},
      {"up at the group's end", {}, ModifyZOrder_Up, {7}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
      {"down one step", {}, ModifyZOrder_Down, {5}, {0, 1, 2, 3, 5, 4, 6, 7, 8}, 1},
      {"down over a whole nested group", {{3, 4}}, ModifyZOrder_Down, {5}, {0, 1, 2, 5, 3, 4, 6, 7, 8}, 1},
      {"a block to the bottom", {}, ModifyZOrder_Bottom, {3, 4}, {3, 4, 0, 1, 2, 5, 6, 7, 8}, 1},
      {"inside a nested group only", {{2, 3, 4, 5}}, ModifyZOrder_Top, {2}, {0, 1, 3, 4, 5, 2, 6, 7, 8}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    // The former list ends before SetUp() replaces its design, and each case starts from the same
    // nine objects without nested groups.
    list = {};
    SetUp();
    for (const auto& g : c.groups) group(g);
    log->events.clear();
    const auto recs = zorder(c.mode, c.selection);
    EXPECT_EQ(labels(), c.order);
    EXPECT_EQ(recs.size(), c.records);
    EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 7}, {8, 8}, kEmpty}));
    if (c.records == 0)
      EXPECT_TRUE(log->events.empty());
    else
      EXPECT_THAT(log->events, ElementsAre(Event{ObserverEvent_VectorObjIdxChanged, false, 0},
                                           Event{ObserverEvent_VectorObjGroupingChanged, true, recs[0].m_uiIdx1}));
  }
}

TEST_F(OrderTest, MovingOverANestedGroupMovesTheGroupsRange) {
  group({3, 4});
  // Object 2 changes places with the whole block 3..4, so the group slides down to 2..3.
  zorder(ModifyZOrder_Up, {2});
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{2, 3}}));
  ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);  // the views mark it selected as a whole
  zorder(ModifyZOrder_Top, {2, 3});
  EXPECT_EQ(labels(), (std::vector<unsigned>{0, 1, 2, 5, 6, 7, 3, 4, 8}));
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{6, 7}}));
}

TEST_F(OrderTest, ASelectionHoldingPartOfANestedGroupIsRefused) {
  group({3, 4, 5});
  const auto recs = zorder(ModifyZOrder_Up, {2, 3}, E_FAIL);
  EXPECT_TRUE(recs.empty());
  EXPECT_EQ(lastError(list.get()), err::MixedGroupSelection);
}

TEST_F(OrderTest, RecordsPlayedAndRewoundGiveBackTheOrder) {
  // A shift's target counts positions after the moved objects are taken out: {0, 4, 3} lifts 0..2
  // and puts them at 4..6. The fourth and fifth records undo each other.
  std::vector<_SimpleIndexOPRec> recs = {{0, 3, 0, IndexOP_Swap},
                                         {5, 0, 0, IndexOP_ShiftToBegin},
                                         {2, 0, 0, IndexOP_ShiftToEnd},
                                         {1, 6, 0, IndexOP_ShiftIdx1ToIdx2},
                                         {6, 1, 0, IndexOP_ShiftIdx1ToIdx2},
                                         {0, 4, 3, IndexOP_ShiftGroupAtIdx1ToIdx2},
                                         {5, 1, 2, IndexOP_ShiftGroupAtIdx1ToIdx2}};
  const auto first = labels();
  ASSERT_EQ(list->PlayIndexOperationRecords(recs.data(), static_cast<unsigned>(recs.size())), S_OK);
  EXPECT_NE(labels(), first);
  ASSERT_EQ(list->RewindIndexOperationRecords(recs.data(), static_cast<unsigned>(recs.size())), S_OK);
  EXPECT_EQ(labels(), first);
}

TEST_F(OrderTest, ABadRecordStopsTheReplayAfterTheRecordsBeforeIt) {
  struct Case {
    // With nine objects, index 9 is one past the end, and a block of 3 at 7 would reach it. Target
    // 0xFFFFFFFF plus length 2 wraps round to 1 in 32 bits, so a check of that sum alone would let
    // the last case through.
    _SimpleIndexOPRec bad;
    int error;
  } cases[] = {{{0, 0, 0, IndexOP_None}, err::UnknownName},
               {{0, 0, 0, static_cast<_EIndexOP>(77)}, err::UnknownName},
               {{1, 9, 0, IndexOP_Swap}, err::IndexOutOfRange},
               {{7, 0, 3, IndexOP_ShiftGroupAtIdx1ToIdx2}, err::IndexOutOfRange},
               {{0, 0xFFFFFFFF, 2, IndexOP_ShiftGroupAtIdx1ToIdx2}, err::IndexOutOfRange}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad.m_eIndexOP);
    const auto first = labels();
    _SimpleIndexOPRec recs[] = {{0, 1, 0, IndexOP_Swap}, c.bad};
    // Nothing is rolled back: the swap before the bad record stays in effect. A swap is its own
    // inverse, so playing it again below restores the order for the next case.
    EXPECT_EQ(list->PlayIndexOperationRecords(recs, 2), E_FAIL);
    EXPECT_EQ(lastError(list.get()), c.error);
    auto swapped = first;
    std::swap(swapped[0], swapped[1]);
    EXPECT_EQ(labels(), swapped);
    list->PlayIndexOperationRecords(recs, 1);  // back to the first order
  }
}

TEST_F(OrderTest, MergingIntoAnEmptyPackageOnlyHandsOverTheRange) {
  // Package 2 is empty, so it takes over 8..8 without a record; the range and the object's package
  // number change.
  const auto recs = combine(2, 1);
  EXPECT_TRUE(recs.empty());
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 7}, kEmpty, {8, 8}}));
  EXPECT_EQ(packages()[8], 2);
}

TEST_F(OrderTest, MergingMovesTheSourceBehindTheDestinationWithItsGroups) {
  TearDown();
  makeList();
  append({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}});
  group({3, 4});
  const auto recs = combine(0, 2);  // package 2 goes behind package 0
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(labels(), (std::vector<unsigned>{0, 1, 5, 2, 3, 4}));
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 2}, {3, 5}, kEmpty}));
  // The group was not part of the merge; it slid from 3..4 because object 5 went in ahead of it.
  EXPECT_EQ(groupsAt({1}), (std::vector<Range>{{4, 5}}));
  combine(2, 1);  // into the now empty package: nothing moves
  combine(0, 2);
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 5}, kEmpty, kEmpty}));
  // The group now hangs below package 0, one record over from where it was, with its range
  // unchanged.
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{4, 5}}));
  EXPECT_EQ(packages(), (std::vector<unsigned short>(6, 0)));
}

TEST_F(OrderTest, ReorganisingPutsEachObjectAtItsPosition) {
  TearDown();
  makeList({0}, VectorObjListKind_Annotation);
  for (unsigned l : {10u, 11u, 12u, 13u}) list->AppendObject(obj(l, 0, ObjRenderMode_Annotation));
  unsigned bad[] = {2, 0, 9};
  EXPECT_EQ(list->ReorganizeObjects(bad, 3), E_FAIL);
  EXPECT_EQ(lastError(list.get()), err::IndexOutOfRange);
  unsigned twice[] = {1, 1, 0};
  EXPECT_EQ(list->ReorganizeObjects(twice, 3), E_FAIL);
  EXPECT_EQ(labels(), (std::vector<unsigned>{10, 11, 12, 13}));
  ComPtr<IVectorObj> last;
  list->GetObject(3, last.ReleaseAndGetAddressOf());
  // Entry i is the new position of object i: 10 goes to 2, 11 to 0 and 12 to 1, which reads 11,
  // 12, 10. The value 0xFFFFFFFF takes object 13 out, whereas 9 was refused above.
  unsigned pos[] = {2, 0, 1, 0xFFFFFFFF};
  ASSERT_EQ(list->ReorganizeObjects(pos, 4), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{11, 12, 10}));
  ComPtr<ITestVectorObj> dropped;
  queryInterface(last.Get(), &dropped);
  EXPECT_TRUE(dropped->WasDestroyed());  // the object behind the table is ended
}

// ---- the random walk

struct Group {
  // The list and idx name one record, and only until the grouping changes again; range is a copy
  // taken when the record was visited.
  ComPtr<IVectorGrpList> list;
  unsigned idx;
  Range range;
};

// Goes depth first, an outer group before its nested ones. Root records are not collected or
// checked for order, since a package may be empty and ranges need not follow the record order.
void collect(const ComPtr<IVectorGrpList>& l, bool isRoot, Range parent, std::vector<Group>& out) {
  unsigned n = 0;
  l->GetNrOfGroups(&n);
  std::uint32_t lastEnd = 0;
  for (unsigned k = 0; k < n; ++k) {
    _SimpleGroupInfo g;
    l->GetGroupInfo(k, &g);
    const Range r{g.m_uiStartIdx, g.m_uiEndIdx};
    if (!isRoot) {
      // A nested group has to lie within its parent and hold at least two objects, as first must
      // be smaller than second.
      EXPECT_TRUE(r.first >= parent.first && r.second <= parent.second && r.first < r.second)
          << r.first << ".." << r.second << " in " << parent.first << ".." << parent.second;
      if (k > 0) {
        EXPECT_GT(r.first, lastEnd) << "siblings overlap or are out of order";
      }
      lastEnd = r.second;
      out.push_back({l, k, r});
    }
    if (g.m_pVectorGroupList) {
      unsigned parentIdx = 99;
      g.m_pVectorGroupList->GetParentGroupInfoListIdx(&parentIdx);
      EXPECT_EQ(parentIdx, k);
      collect(g.m_pVectorGroupList, false, r, out);
    }
  }
}

void applyToModel(std::vector<unsigned>& v, const _SimpleIndexOPRec& r) {
  // A single shift carries 0 as its count, as in {5, 4, 0}, and still moves one object.
  const unsigned n = r.m_eIndexOP == IndexOP_ShiftIdx1ToIdx2 ? 1 : r.m_uiNrOfIdx;
  ASSERT_TRUE(r.m_eIndexOP == IndexOP_ShiftIdx1ToIdx2 || r.m_eIndexOP == IndexOP_ShiftGroupAtIdx1ToIdx2);
  std::vector<unsigned> block(v.begin() + r.m_uiIdx1, v.begin() + r.m_uiIdx1 + n);
  v.erase(v.begin() + r.m_uiIdx1, v.begin() + r.m_uiIdx1 + n);
  // The target counts after the erase: {5, 3, 2} on 0 to 6 takes out 5 and 6 and gives 0, 1, 2, 5,
  // 6, 3, 4.
  v.insert(v.begin() + r.m_uiIdx2, block.begin(), block.end());
}

class RandomWalk : public OrderTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override { makeList({0, 1, 2, 3, 4}); }

  // Checks that the top level chains over every object and that each object lies in the
  // top-level group of its own package; returns the groups below the top level.
  std::vector<Group> checkTree() {
    const auto top = topLevel();
    std::vector<std::pair<Range, unsigned short>> ranges;
    for (unsigned short k = 0; k < top.size(); ++k)
      if (top[k] != kEmpty) ranges.push_back({top[k], k});
    // Records stand in package order, so they are sorted by start before the chain is followed.
    std::sort(ranges.begin(), ranges.end());
    const auto pk = packages();
    std::uint32_t next = 0;
    for (const auto& [r, k] : ranges) {
      EXPECT_EQ(r.first, next);
      for (std::uint32_t i = r.first; i <= r.second && i < pk.size(); ++i) EXPECT_EQ(pk[i], k) << "object " << i;
      next = r.second + 1;
    }
    // The last range has to end at the last object; for an empty list both sides are 0.
    EXPECT_EQ(next, pk.size());
    std::vector<Group> groups;
    collect(root(), true, {0, 0}, groups);
    return groups;
  }

  // A selection inside the deepest group of a random object: that object, and some of the
  // group's other members and whole nested groups above it.
  std::vector<unsigned> selection(std::mt19937& rng) {
    const unsigned n = static_cast<unsigned>(labels().size());
    // Needs a list that is not empty; the walk appends its objects first and removes none.
    const unsigned i = rng() % n;
    ComPtr<IVectorGrpList> l;
    unsigned k = 0;
    root()->GetGroupListAndIdxOfObject(GroupType_Deepest, i, l.ReleaseAndGetAddressOf(), &k);
    _SimpleGroupInfo e;
    l->GetGroupInfo(k, &e);
    std::vector<Range> nested;
    if (e.m_pVectorGroupList) {
      unsigned m = 0;
      e.m_pVectorGroupList->GetNrOfGroups(&m);
      for (unsigned j = 0; j < m; ++j) {
        _SimpleGroupInfo g;
        e.m_pVectorGroupList->GetGroupInfo(j, &g);
        nested.emplace_back(g.m_uiStartIdx, g.m_uiEndIdx);
      }
    }
    std::vector<unsigned> sel{i};
    // Object i lies in no nested group, or that one would be the deepest. So j meets each nested
    // group at its start and takes or skips it whole: in 0..8 with 3..4 inside and i = 2, j finds
    // 3..4 and goes on at 5.
    for (std::uint32_t j = i + 1; j <= e.m_uiEndIdx;) {
      const auto g = std::find_if(nested.begin(), nested.end(), [&](const Range& r) { return r.first == j; });
      const std::uint32_t last = g == nested.end() ? j : g->second;
      if (rng() % 3 == 0)
        for (std::uint32_t x = j; x <= last; ++x) sel.push_back(x);
      j = last + 1;
    }
    return sel;
  }
};

TEST_P(RandomWalk, MovesGroupsUngroupsAndMergesRewindToTheFirstOrder) {
  // The generator's sequence is fixed by the standard for a given seed, so a failing walk can be
  // repeated with the same library.
  std::mt19937 rng(GetParam());
  for (unsigned l = 0; l < 24; ++l) ASSERT_EQ(list->AppendObject(obj(100 + l, rng() % 5)), S_OK);
  // Read back, not assumed to be 100 to 123: packages are drawn at random, and an object joins the
  // others of its package.
  const std::vector<unsigned> first = labels();
  std::vector<unsigned> model = first;
  std::vector<std::vector<_SimpleIndexOPRec>> done;
  int kinds[4] = {};

  for (int step = 0; step < 150; ++step) {
    SCOPED_TRACE(step);
    std::vector<_SimpleIndexOPRec> recs;
    // 0 to 4 is a z-order move, 5 to 7 a grouping, 8 an ungrouping and 9 a merge.
    const unsigned what = rng() % 10;
    if (what < 5) {
      const auto sel = selection(rng);
      // Relies on the four modes having consecutive values from ModifyZOrder_Up on.
      const auto mode = static_cast<_EModifyZOrder>(ModifyZOrder_Up + rng() % 4);
      recs = zorder(mode, sel);
    } else if (what < 8) {
      auto sel = selection(rng);
      if (sel.size() < 2) continue;
      // The order in which the indexes are passed must not matter to the grouping.
      std::shuffle(sel.begin(), sel.end(), rng);
      recs = group(sel, rng() % 2 == 0);
    } else if (what < 9) {
      const auto groups = checkTree();
      if (groups.empty()) continue;
      const Group& w = groups[rng() % groups.size()];
      // The views mark a group selected as a whole, and the groups it opens with.
      for (const Group& g : groups)
        if (g.range.first == w.range.first && g.range.second <= w.range.second) g.list->SetSelected(g.idx, 0xFF);
      std::vector<unsigned> sel;
      for (std::uint32_t x = w.range.first; x <= w.range.second; ++x) sel.push_back(x);
      ASSERT_EQ(root()->UnGroupObjects(sel.data(), static_cast<unsigned>(sel.size())), S_OK);
    } else {
      const auto dst = static_cast<unsigned short>(rng() % 5);
      // Adding 1 to 4 before the modulo keeps src different from dst: dst 3 with a draw of 2 gives
      // 6 % 5 = 1. Either package may be empty by now.
      const auto src = static_cast<unsigned short>((dst + 1 + rng() % 4) % 5);
      recs = combine(dst, src);
    }
    for (const auto& r : recs) applyToModel(model, r);
    ASSERT_EQ(labels(), model);
    checkTree();
    // An ASSERT inside a helper leaves just that helper, so the walk is stopped here at the first
    // bad step.
    if (HasFailure()) return;
    kinds[what < 5 ? 0 : what < 8 ? 1 : what < 9 ? 2 : 3] += recs.empty() ? 0 : 1;
    done.push_back(std::move(recs));
  }
  // The walk must have moved objects by each kind of operation that moves them.
  EXPECT_GT(kinds[0], 10);
  EXPECT_GT(kinds[1], 5);
  // The ungroup count, kinds[2], is not checked: those steps return no records, so it stays 0.
  EXPECT_GT(kinds[3], 0);
  // Whatever tree the walk left, a clone and a copy take it as it is.
  IVectorObjList* raw = nullptr;
  ASSERT_EQ(list->Clone(&raw), S_OK);
  const auto clone = adoptList(raw);
  ASSERT_EQ(list->CloneEmpty(&raw), S_OK);
  const auto copy = adoptList(raw);
  ASSERT_EQ(list->CopyTo(copy.get()), S_OK);
  for (IVectorObjList* other : {clone.get(), copy.get()}) {
    EXPECT_EQ(labelsOf(other), labels());
    EXPECT_EQ(treeText(other), treeText(list.get()));
  }
  // Newest step first, because the indexes in a step's records hold only for the order that step
  // left. Only the order is compared in the end, not the tree.
  for (auto it = done.rbegin(); it != done.rend(); ++it)
    if (!it->empty()) {
      ASSERT_EQ(list->RewindIndexOperationRecords(it->data(), static_cast<unsigned>(it->size())), S_OK);
    }
  EXPECT_EQ(labels(), first);
}

// Each seed runs as a test of its own and has to reach the minimum counts above, so a new seed can
// fail by moving too little.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomWalk, ::testing::Values(1u, 7u, 42u, 2024u, 99991u));

}  // namespace
}  // namespace veyra::vectorlist::test
