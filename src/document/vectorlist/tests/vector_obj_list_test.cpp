// The object array of a vector list: placement in the package's top-level group,
// insertion, removal, the end of removed objects and the events the design's observers get.
#include "document/vectorlist/error_numbers.h"
#include "list_fixture.h"

namespace veyra::vectorlist::test {
namespace {

using ::testing::ElementsAre;

Event idx(std::uint32_t i) { return {ObserverEvent_VectorObjIdxChanged, true, i}; }
Event idxNoData() { return {ObserverEvent_VectorObjIdxChanged, false, 0}; }

TEST_F(ListTest, AppendingPlacesAnObjectBehindItsPackageAndShiftsTheLaterPackages) {
  makeList();
  append({{1, 0}, {2, 1}, {3, 2}});
  log->events.clear();
  ASSERT_EQ(list->AppendObject(obj(4, 0)), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 4, 2, 3}));
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 1}, {2, 2}, {3, 3}}));
  ASSERT_EQ(list->AppendObject(obj(5, 2)), S_OK);  // its package ends at the last index
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 4, 2, 3, 5}));
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 1}, {2, 2}, {3, 4}}));
  EXPECT_THAT(log->events, ElementsAre(idx(1), idxNoData()));
}

TEST_F(ListTest, PackagesInAnotherOrderTakeTheirObjectsInTheirOwnRanges) {
  makeList({2, 0, 1});  // package 0 is drawn last
  append({{1, 1}, {2, 0}, {3, 1}, {4, 2}});
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 3, 2, 4}));
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 1}, {3, 3}, {2, 2}}));
  unsigned n = 0, start = 0;
  ASSERT_EQ(list->GetObjectNrsOfPackage(1, &n, &start), S_OK);
  EXPECT_EQ(std::make_pair(start, n), std::make_pair(0u, 2u));
  ASSERT_EQ(list->GetObjectNrsOfPackage(2, &n, &start), S_OK);
  EXPECT_EQ(std::make_pair(start, n), std::make_pair(3u, 1u));
}

TEST_F(ListTest, AnObjectOfAPackageWithoutTopLevelGroupIsNotStored) {
  makeList({0, 7});  // package 1 is at a position the root has no record for
  append({{1, 0}});
  ComPtr<IVectorObj> stored;
  unsigned at = 0;
  ASSERT_EQ(list->AppendAndGetObject(obj(2, 1), &at, stored.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_FALSE(stored);
  EXPECT_EQ(at, 0u);  // the last index
  EXPECT_EQ(labels(), (std::vector<unsigned>{1}));
  ASSERT_EQ(list->InsertObject(obj(3, 1), 0, nullptr, 0), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1}));
}

TEST_F(ListTest, ObjectsOutsideVectorModeGoToTheEndAndStayOutOfTheTree) {
  makeList();
  append({{1, 0}});
  ASSERT_EQ(list->AppendObject(obj(9, 0, ObjRenderMode_Bitmap)), S_OK);
  ASSERT_EQ(list->AppendObject(obj(2, 0)), S_OK);
  // The vector object goes behind its package's range, before the bitmap object.
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 2, 9}));
  EXPECT_EQ(topLevel()[0], (Range{0, 1}));
}

TEST_F(ListTest, TheListHoldsCopiesOfTheCallersObjects) {
  makeList();
  IVectorObj* mine = obj(1, 0);
  ASSERT_EQ(list->AppendObject(mine), S_OK);
  ComPtr<IVectorObj> stored;
  ASSERT_EQ(list->GetObject(0, stored.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_NE(stored.Get(), mine);
  unsigned at = 0;
  EXPECT_EQ(list->GetIndexOfObject(mine, &at), E_FAIL);
  EXPECT_EQ(at, 0xFFFFFFFFu);
  EXPECT_EQ(lastError(list.get()), err::UnknownName);
  ASSERT_EQ(list->GetIndexOfObject(stored.Get(), &at), S_OK);
  EXPECT_EQ(at, 0u);
}

TEST_F(ListTest, DestroyingTheSameIndexThriceEndsTheObjectsThatStoodThere) {
  makeList();
  append({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}});
  std::vector<ComPtr<IVectorObj>> held(3);
  for (unsigned k = 0; k < 3; ++k) list->GetObject(5 + k, held[k].ReleaseAndGetAddressOf());
  unsigned idx5[] = {5, 5, 5};
  log->events.clear();
  ASSERT_EQ(list->DestroyObjects(idx5, 3), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{0, 1, 2, 3, 4, 8}));
  EXPECT_EQ(topLevel()[0], (Range{0, 5}));
  for (const auto& h : held) {
    ComPtr<ITestVectorObj> t;
    queryInterface(h.Get(), &t);
    EXPECT_TRUE(t->WasDestroyed());
  }
  EXPECT_THAT(log->events, ElementsAre(idxNoData()));
}

TEST_F(ListTest, DestroyingAnObjectDissolvesTheGroupItLeavesWithOneObject) {
  makeList();
  append({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  group({1, 2});
  ASSERT_EQ(list->DestroyObject(2), S_OK);
  EXPECT_TRUE(groupsAt({0}).empty());
  EXPECT_EQ(topLevel()[0], (Range{0, 2}));
  EXPECT_EQ(list->RawDestroyObject(3), E_FAIL);
  EXPECT_EQ(lastError(list.get()), err::UnknownName);
}

TEST_F(ListTest, InsertingJoinsTheDeepestGroupOfTheObjectAtTheIndex) {
  makeList({0, 1});
  append({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}});
  group({1, 2});
  log->events.clear();
  ASSERT_EQ(list->InsertObject(obj(9, 0), 2, nullptr, 0), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{0, 1, 9, 2, 3, 4}));
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{1, 3}}));
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 4}, {5, 5}}));
  EXPECT_THAT(log->events, ElementsAre(idx(2)));
}

TEST_F(ListTest, IndexEventsCanBeHeldBackAndComeOnceWhenEnabledAgain) {
  makeList();
  ASSERT_EQ(list->EnableEventIndexChanged(0), S_OK);
  append({{1, 0}, {2, 0}});
  ASSERT_EQ(list->DestroyObject(0), S_OK);
  EXPECT_TRUE(log->events.empty());
  ASSERT_EQ(list->EnableEventIndexChanged(1), S_OK);
  ASSERT_EQ(list->EnableEventIndexChanged(1), S_OK);
  EXPECT_THAT(log->events, ElementsAre(idxNoData()));
}

TEST_F(ListTest, AppendingSeveralObjectsTellsTheFirstPlacementOnce) {
  makeList({0, 1});
  append({{1, 0}, {2, 1}});
  log->events.clear();
  IVectorObj* objs[] = {obj(3, 1), obj(4, 0)};
  ASSERT_EQ(list->AppendObjects(objs, 2), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 4, 2, 3}));
  EXPECT_THAT(log->events, ElementsAre(idx(0xFFFFFFFF)));
}

TEST_F(ListTest, RemovingAPackageEndsItsObjectsAndOptionallyItsGroup) {
  makeList();
  append({{1, 0}, {2, 1}, {3, 1}, {4, 2}});
  group({1, 2});
  ASSERT_EQ(list->RemoveAllObjectsOfPackage(1, 0), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 4}));
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 0}, kEmpty, {1, 1}}));
  ASSERT_EQ(list->RemoveAllObjectsOfPackage(1, 1), S_OK);
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 0}, {1, 1}}));
}

TEST_F(ListTest, TheDesignsPackageEventsReshapeTheTopLevel) {
  makeList();
  append({{1, 0}, {2, 1}, {3, 2}});
  ComPtr<IObserverSink> sink;
  queryInterface(list.get(), &sink);
  unsigned long designId = 0;
  static_cast<IObserverSink*>(design.Get())->GetObserverID(&designId);
  std::uint16_t move[] = {2, 0};
  ASSERT_EQ(sink->InformedAction(designId, ObserverEvent_PackageSequenceChanged, reinterpret_cast<unsigned char*>(move),
                                 sizeof move),
            S_OK);
  EXPECT_EQ(topLevel(), (std::vector<Range>{{2, 2}, {0, 0}, {1, 1}}));
  ASSERT_EQ(sink->InformedAction(designId, ObserverEvent_AddPackage, nullptr, 0), S_OK);
  ASSERT_EQ(topLevel().size(), 4u);
  EXPECT_EQ(topLevel()[3], kEmpty);
}

// The objects draw their repeat copies by the design geometry of their binding: a change of
// the design's drop or of its raw data (a new repeat size, an undo) binds each again to the
// design, in both kinds of list; other events leave them.
TEST_F(ListTest, TheDesignsDropAndRawDataChangesBindEveryObjectToTheDesignAgain) {
  for (unsigned int kind : {0u, unsigned(VectorObjListKind_Annotation)}) {
    SCOPED_TRACE(kind);
    makeList({0, 1, 2}, kind);
    const _EObjRenderMode mode = kind == 0 ? ObjRenderMode_Vector : ObjRenderMode_Annotation;
    IVectorObj* objs[] = {obj(1, 0, mode), obj(2, 1, mode)};
    ASSERT_EQ(list->AppendObjects(objs, 2), S_OK);
    const auto bindings = [&] {
      std::vector<std::size_t> counts;
      for (unsigned int i = 0; i < 2; ++i) {
        ComPtr<IVectorObj> o;
        list->GetObject(i, o.ReleaseAndGetAddressOf());
        ComPtr<ITestVectorObj> t;
        queryInterface(o.Get(), &t);
        const std::vector<IPattern*> to = t->GetBindings();
        for (IPattern* d : to) EXPECT_EQ(d, static_cast<IPattern*>(design.Get()));
        counts.push_back(to.size());
      }
      return counts;
    };
    const std::vector<std::size_t> before = bindings();
    ComPtr<IObserving> observing;
    queryInterface(static_cast<IPattern*>(design.Get()), &observing);
    ASSERT_EQ(observing->InformObservers(ObserverEvent_DocChanged, nullptr, 0), S_OK);
    EXPECT_EQ(bindings(), before);
    ASSERT_EQ(observing->InformObservers(ObserverEvent_DropChanged, nullptr, 0), S_OK);
    EXPECT_EQ(bindings(), (std::vector<std::size_t>{before[0] + 1, before[1] + 1}));
    ASSERT_EQ(observing->InformObservers(ObserverEvent_RawDataChanged, nullptr, 0), S_OK);
    EXPECT_EQ(bindings(), (std::vector<std::size_t>{before[0] + 2, before[1] + 2}));
  }
}

TEST_F(ListTest, TheDesignsEndEndsEveryObjectOfTheList) {
  makeList();
  append({{1, 0}});
  ComPtr<IVectorObj> held;
  list->GetObject(0, held.ReleaseAndGetAddressOf());
  ComPtr<IObserving> observing;
  queryInterface(static_cast<IPattern*>(design.Get()), &observing);
  ASSERT_EQ(observing->InformObservers(ObserverEvent_Destroy, nullptr, 0), S_OK);
  unsigned n = 1;
  list->GetNrOfObjects(&n);
  EXPECT_EQ(n, 0u);
  ComPtr<ITestVectorObj> t;
  queryInterface(held.Get(), &t);
  EXPECT_TRUE(t->WasDestroyed());
}

TEST_F(ListTest, TheAnnotationListHasNoTreeAndTakesObjectsInOrder) {
  makeList({0}, VectorObjListKind_Annotation);
  ASSERT_EQ(list->AppendObject(obj(1, 0, ObjRenderMode_Annotation)), S_OK);
  ASSERT_EQ(list->AppendObject(obj(2, 0, ObjRenderMode_Annotation)), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 2}));
  ComPtr<IVectorGrpList> r;
  EXPECT_EQ(list->GetVectorGrpList(r.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_FALSE(r);
}

}  // namespace
}  // namespace veyra::vectorlist::test
