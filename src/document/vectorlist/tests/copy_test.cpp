// Copies of a list: the unbound clone, the copy into another list, and the group tree
// made again for copies of some of the objects.
#include "framework/interfaces/tag_object.h"
#include "list_fixture.h"

namespace veyra::vectorlist::test {
namespace {

class CopyTest : public ListTest {
 protected:
  // Objects 1..8 over three packages, with a named clipping group holding a nested group,
  // an expanded group and a group in the second package.
  void SetUp() override {
    makeList();
    append({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 1}, {7, 1}, {8, 2}});
    group({2, 3});
    ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);
    group({1, 2, 3}, true, QStringLiteral("Leaf"));
    group({5, 6});
    ASSERT_EQ(listAt({1})->SetExpanded(0, 1), S_OK);
    ASSERT_EQ(treeText(list.get()), "0..4 [1..3 clip 'Leaf' [2..3; ]; ]; 5..6 [5..6 open; ]; 7..7; ");
  }
  CFinalDestroyPtr<IVectorObjList> clone() {
    IVectorObjList* raw = nullptr;
    EXPECT_EQ(list->Clone(&raw), S_OK);
    return adoptList(raw);
  }
  CFinalDestroyPtr<IVectorObjList> cloneEmpty() {
    IVectorObjList* raw = nullptr;
    EXPECT_EQ(list->CloneEmpty(&raw), S_OK);
    return adoptList(raw);
  }
};

TEST_F(CopyTest, ACloneHoldsItsOwnCopiesInTheSameOrderWithTheSameTree) {
  const auto copy = clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(labelsOf(copy.get()), labels());
  EXPECT_EQ(treeText(copy.get()), treeText(list.get()));
  ComPtr<IVectorObj> mine, theirs;
  list->GetObject(0, mine.ReleaseAndGetAddressOf());
  copy->GetObject(0, theirs.ReleaseAndGetAddressOf());
  EXPECT_NE(mine.Get(), theirs.Get());

  // The copy's tree is its own: changing it leaves this list's tree alone.
  const std::string before = treeText(list.get());
  ComPtr<IVectorGrpList> copyRoot;
  ASSERT_EQ(copy->GetVectorGrpList(copyRoot.ReleaseAndGetAddressOf()), S_OK);
  unsigned pair[] = {0, 4};
  _SimpleIndexOPRec* recs = nullptr;
  unsigned n = 0;
  char done = 0;
  ASSERT_EQ(copyRoot->GroupObjects(pair, 2, 0, QString(), &recs, &n, &done), S_OK);
  takeRecords(recs, n);
  EXPECT_NE(treeText(copy.get()), before);
  EXPECT_EQ(treeText(list.get()), before);
}

TEST_F(CopyTest, AnAnnotationListClonesWithoutATree) {
  TearDown();
  makeList({0}, VectorObjListKind_Annotation);
  list->AppendObject(obj(1, 0, ObjRenderMode_Annotation));
  list->AppendObject(obj(2, 0, ObjRenderMode_Annotation));
  const auto copy = clone();
  EXPECT_EQ(labelsOf(copy.get()), (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(treeText(copy.get()), "no tree");
}

TEST_F(CopyTest, CopyingIntoAnotherListReplacesItsVectorObjectsAndItsTree) {
  const auto target = cloneEmpty();
  ASSERT_EQ(list->CopyTo(target.get()), S_OK);
  EXPECT_EQ(labelsOf(target.get()), labels());
  EXPECT_EQ(treeText(target.get()), treeText(list.get()));
  // Again, after this list changed: the target holds no object twice.
  ASSERT_EQ(list->DestroyObject(0), S_OK);
  ASSERT_EQ(list->CopyTo(target.get()), S_OK);
  EXPECT_EQ(labelsOf(target.get()), labels());
  EXPECT_EQ(treeText(target.get()), treeText(list.get()));
  EXPECT_EQ(list->CopyTo(list.get()), S_OK);  // onto itself: nothing to do
  EXPECT_EQ(labels(), (std::vector<unsigned>{2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(CopyTest, CopiesOfSomeObjectsTakeTheGroupsTheyFormWhole) {
  const auto part = cloneEmpty();
  ComPtr<ITagObject> tag;
  queryInterface(part.get(), &tag);
  ASSERT_EQ(tag->SetSubID_COM(10000), S_OK);  // a raw list holds what it is given
  ASSERT_EQ(part->CreateTopLevelGroups(), S_OK);
  // Objects 0, 1, 2, 3 and 5: the whole group 1..3 with its nested group, and only one
  // object of the group 5..6.
  unsigned picked[] = {0, 1, 2, 3, 5};
  for (unsigned i : picked) {
    ComPtr<IVectorObj> o;
    list->GetObject(i, o.ReleaseAndGetAddressOf());
    ASSERT_EQ(part->AppendObject(o.Get()), S_OK);
  }
  ASSERT_EQ(part->ModifiedCopyTreeFrom(list.get(), picked, 5), S_OK);
  EXPECT_EQ(treeText(part.get()), "0..4 [1..3 clip 'Leaf' [2..3; ]; ]; ");

  // With fewer than two objects there is no group to copy; only the top level is set.
  const auto single = cloneEmpty();
  queryInterface(single.get(), &tag);
  tag->SetSubID_COM(10000);
  single->CreateTopLevelGroups();
  ComPtr<IVectorObj> o;
  list->GetObject(1, o.ReleaseAndGetAddressOf());
  single->AppendObject(o.Get());
  unsigned one[] = {1};
  ASSERT_EQ(single->ModifiedCopyTreeFrom(list.get(), one, 1), S_OK);
  EXPECT_EQ(treeText(single.get()), "0..0; ");
}

}  // namespace
}  // namespace veyra::vectorlist::test
