// The transformer's context-menu enabling: the table over the selection count, and the two
// answers read from the view's vector focus on a design's real list and group tree.
#include <gtest/gtest.h>

#include <list>

#include "framework/final_destroy_ptr.h"
#include "platform/memory.h"
#include "plugins/edit/vector_tools/transformer/context_menu.h"
#include "testsupport/test_view.h"
#include "tool_design.h"

namespace veyra::vector_tools {
namespace {

TEST(TransformerContextMenu, EnablingFollowsTheSelectionCount) {
  // Per id: enabled for n = 0, 1, 2 with both focus answers true.
  struct Row {
    unsigned int id;
    bool n0, n1, n2;
  };
  const Row rows[] = {
      {6953, 0, 0, 0}, {6954, 0, 1, 1}, {6955, 0, 1, 1}, {6956, 0, 1, 1}, {6957, 0, 1, 1},
      {6958, 0, 1, 1}, {6959, 0, 1, 1}, {6960, 0, 1, 0}, {6961, 0, 0, 1}, {6962, 0, 0, 1},
      {6963, 0, 0, 1}, {6964, 0, 0, 1}, {6965, 0, 1, 1}, {6966, 0, 1, 1}, {6967, 1, 1, 1},
      {6968, 0, 1, 1}, {6969, 0, 1, 1}, {6970, 0, 1, 1}, {6971, 0, 0, 0}, {0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    const bool expected[] = {r.n0, r.n1, r.n2};
    for (std::uint32_t n = 0; n < 3; ++n) {
      EXPECT_EQ(IsTransformerMenuCmdEnabled(r.id, {n, true, true}), expected[n]) << r.id << " n " << n;
      // Without the focus answers only 6954 and 6967 change.
      const bool without = r.id == kCmdDuplicate || r.id == kCmdRenameFocusGroup ? false : expected[n];
      EXPECT_EQ(IsTransformerMenuCmdEnabled(r.id, {n, false, false}), without) << r.id << " n " << n;
    }
  }
}

class TransformerFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    d.open(QStringLiteral("transformer_focus"));
    for (int i = 0; i < 4; ++i) d.append(kLine);
    ASSERT_EQ(d.at(1)->GetPackageNr(&package), S_OK);
    list = d.list;
    view = ComPtr<veyra::test::TestView>(new veyra::test::TestView);
  }
  void TearDown() override {
    made.clear();
    list = nullptr;
    d.close();
  }
  // A working copy (not in the list) in the package.
  IVectorObj* copyIn(unsigned short p) {
    made.emplace_back(test::makeTool(kLine));
    ComPtr<IVectorObj> v;
    queryInterface(made.back().Get(), &v);
    v->SetPackageNr(p);
    return v.Get();
  }
  ComPtr<IVectorGrpList> root() { return d.root(); }

  test::ToolDesign d;
  ComPtr<IVectorObjList> list;
  ComPtr<veyra::test::TestView> view;
  unsigned short package = 0;
  std::list<CFinalDestroyPtr<IPlugInModule>> made;
};

TEST_F(TransformerFocus, DuplicateNeedsOnePackageForTheCopiesAndTheFocusObject) {
  const unsigned short other = static_cast<unsigned short>(package + 1);
  IVectorObj* first = copyIn(package);
  const std::vector<IVectorObj*> same{copyIn(package), copyIn(package)};
  const std::vector<IVectorObj*> mixed{copyIn(package), copyIn(other)};
  // No focus at all, and a focus index of 0xFFFFFFFF without a list: the copies decide.
  EXPECT_TRUE(DuplicateInOnePackage(same, first, nullptr, list.Get()));
  view->setVectorFocus(nullptr, 0xFFFFFFFF);
  EXPECT_TRUE(DuplicateInOnePackage(same, first, view.Get(), list.Get()));
  EXPECT_FALSE(DuplicateInOnePackage(mixed, first, view.Get(), list.Get()));
  EXPECT_FALSE(DuplicateInOnePackage(same, copyIn(other), view.Get(), list.Get()));
  EXPECT_FALSE(DuplicateInOnePackage(same, nullptr, view.Get(), list.Get()));
  // A focus object in the package, and one the first selected object is not in.
  view->setVectorFocus(nullptr, 2);
  EXPECT_TRUE(DuplicateInOnePackage(same, first, view.Get(), list.Get()));
  EXPECT_FALSE(DuplicateInOnePackage({copyIn(other)}, copyIn(other), view.Get(), list.Get()));
  // A focus object the list does not hold.
  view->setVectorFocus(nullptr, 40);
  EXPECT_FALSE(DuplicateInOnePackage(same, first, view.Get(), list.Get()));
  // A focus group: its first object is tested; a record without objects disables.
  view->setVectorFocus(root().Get(), 0);
  EXPECT_TRUE(DuplicateInOnePackage(same, first, view.Get(), list.Get()));
  EXPECT_FALSE(DuplicateInOnePackage({copyIn(other)}, copyIn(other), view.Get(), list.Get()));
  view->setVectorFocus(root().Get(), 5);
  EXPECT_FALSE(DuplicateInOnePackage(same, first, view.Get(), list.Get()));
}

TEST_F(TransformerFocus, OnlyAGroupBelowThePackageLayerCanBeRenamed) {
  EXPECT_FALSE(FocusGroupRenamable(nullptr));
  view->setVectorFocus(nullptr, 1);
  EXPECT_FALSE(FocusGroupRenamable(view.Get()));
  // The package's own record lies in the root list, which has no parent.
  view->setVectorFocus(root().Get(), 0);
  EXPECT_FALSE(FocusGroupRenamable(view.Get()));
  unsigned int idx[] = {1, 2};
  _SimpleIndexOPRec* recs = nullptr;
  unsigned int n = 0;
  char done = 0;
  ASSERT_EQ(root()->GroupObjects(idx, 2, 0, QString(), &recs, &n, &done), S_OK);
  CoTaskMemFree(recs);
  ASSERT_TRUE(done);
  ComPtr<IVectorGrpList> nested;
  unsigned int k = 0;
  ASSERT_EQ(root()->GetGroupListAndIdxOfObject(GroupType_Deepest, 1, nested.ReleaseAndGetAddressOf(), &k), S_OK);
  ASSERT_NE(nested.Get(), root().Get());
  view->setVectorFocus(nested.Get(), k);
  EXPECT_TRUE(FocusGroupRenamable(view.Get()));
  view->setVectorFocus(nested.Get(), 99);
  EXPECT_FALSE(FocusGroupRenamable(view.Get()));
}

}  // namespace
}  // namespace veyra::vector_tools
