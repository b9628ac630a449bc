// The transformer's group marks on the real group tree of a design: random trees of
// line objects grouped at random, random selections and focus groups, against the marks'
// recursive definition read off the tree.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/memory.h"
#include "plugins/edit/vector_tools/transformer/group_marks.h"
#include "tool_design.h"

namespace veyra::vector_tools {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// One record of the tree as read back, numbered in depth-first order.
struct Node {
  IVectorGrpList* list = nullptr;  // the list holding the record
  unsigned int k = 0;
  bool nested = false;
  std::uint32_t first = kNone, last = kNone;
  std::vector<Node> kids;
  int pre = 0, end = 0;  // its number and the last number of its subtree
};

void read(IVectorGrpList* list, bool nested, int& counter, std::vector<Node>& out) {
  unsigned int n = 0;
  ASSERT_EQ(list->GetNrOfGroups(&n), S_OK);
  for (unsigned int k = 0; k < n; ++k) {
    _SimpleGroupInfo info;
    ASSERT_EQ(list->GetGroupInfo(k, &info), S_OK);
    Node node{list, k, nested, info.m_uiStartIdx, info.m_uiEndIdx, {}, 0, 0};
    node.pre = counter++;
    if (info.m_pVectorGroupList) read(info.m_pVectorGroupList.Get(), true, counter, node.kids);
    node.end = counter - 1;
    out.push_back(std::move(node));
  }
}

bool contains(const Node& n, std::uint32_t o) { return n.first != kNone && n.first <= o && o <= n.last; }

// The group's objects: its nested groups' objects and its direct ones.
std::set<std::uint32_t> objectsOf(const Node& n) {
  std::set<std::uint32_t> out;
  for (const Node& c : n.kids) out.merge(objectsOf(c));
  if (n.first != kNone)
    for (std::uint32_t o = n.first; o <= n.last; ++o)
      if (std::none_of(n.kids.begin(), n.kids.end(), [&](const Node& c) { return contains(c, o); })) out.insert(o);
  return out;
}

const Node* deepestWith(const std::vector<Node>& nodes, std::uint32_t o) {
  for (const Node& n : nodes) {
    if (!contains(n, o)) continue;
    const Node* inner = deepestWith(n.kids, o);
    return inner ? inner : &n;
  }
  return nullptr;
}

void preorder(const std::vector<Node>& nodes, std::vector<const Node*>& out) {
  for (const Node& n : nodes) {
    out.push_back(&n);
    preorder(n.kids, out);
  }
}

// The marks' definition; the flag is cleared once the focus group (number focusPre) is entered.
unsigned char expectedMark(const Node& n, const std::set<std::uint32_t>& sel, bool pendingAtStart, int focusPre) {
  const std::set<std::uint32_t> objects = objectsOf(n);
  const auto selectedCount = std::count_if(objects.begin(), objects.end(), [&](auto o) { return sel.count(o) > 0; });
  if (selectedCount == 0) return 0;
  if (n.kids.empty()) return selectedCount == static_cast<long>(objects.size()) ? 255 : 1;
  bool all = true;
  for (const Node& c : n.kids) all = all && expectedMark(c, sel, pendingAtStart, focusPre) == 255;
  for (std::uint32_t o : objects) all = all && sel.count(o) > 0;
  const bool pending = pendingAtStart && !(focusPre >= 0 && focusPre <= n.end);
  return all && pending ? 255 : 1;
}

void checkMarks(const std::vector<Node>& nodes, const std::set<std::uint32_t>& sel, bool pendingAtStart, int focusPre) {
  for (const Node& n : nodes) {
    unsigned char mark = 7;
    ASSERT_EQ(n.list->GetSelected(n.k, &mark), S_OK);
    EXPECT_EQ(mark, expectedMark(n, sel, pendingAtStart, focusPre))
        << "group " << n.first << ".." << n.last << " number " << n.pre << " focus " << focusPre;
    checkMarks(n.kids, sel, pendingAtStart, focusPre);
  }
}

TEST(TransformerGroupMarks, FollowTheRecursiveDefinitionOverRandomTreesWithAndWithoutAFocusGroup) {
  std::mt19937 rng(20102);
  int withFocus = 0, deepTrees = 0;
  for (int tree = 0; tree < 12; ++tree) {
    test::ToolDesign d;
    d.open(QStringLiteral("group_marks_%1").arg(tree));
    const unsigned int n = 4 + rng() % 14;
    for (unsigned int i = 0; i < n; ++i) d.append(kLine);
    const ComPtr<IVectorGrpList> root = d.root();
    ASSERT_TRUE(root);
    for (int g = 0, groups = rng() % 7; g < groups; ++g) {
      const unsigned int a = rng() % n, b = a + rng() % (n - a);
      std::vector<unsigned int> idx;
      for (unsigned int i = a; i <= b; ++i) idx.push_back(i);
      _SimpleIndexOPRec* recs = nullptr;
      unsigned int nrecs = 0;
      char done = 0;
      root->GroupObjects(idx.data(), static_cast<unsigned int>(idx.size()), 0, QString(), &recs, &nrecs, &done);
      CoTaskMemFree(recs);
    }
    std::vector<Node> nodes;
    int counter = 0;
    read(root.Get(), false, counter, nodes);
    std::vector<const Node*> order;
    preorder(nodes, order);
    deepTrees += std::any_of(order.begin(), order.end(), [](const Node* x) { return x->nested && !x->kids.empty(); });

    for (int round = 0; round < 40; ++round) {
      std::set<std::uint32_t> sel;
      const int density = rng() % 4;  // none, few, many, all
      for (std::uint32_t o = 0; o < n; ++o)
        if (density == 3 || (density > 0 && rng() % 3 < static_cast<unsigned>(density))) sel.insert(o);
      const bool listRequest = rng() % 2;
      const bool pendingBefore = rng() % 2;
      // The focus: a nested group by its list and index, an object, or none.
      VectorFocus focus;
      const Node* focusNode = nullptr;
      const int kind = rng() % 3;
      if (kind == 0) {
        const Node* f = order[rng() % order.size()];
        focus = {f->list, f->k};
        focusNode = f;
      } else if (kind == 1) {
        focus.index = rng() % n;
        focusNode = deepestWith(nodes, focus.index);
      }
      int focusPre = -1;
      if (listRequest) {
        for (const Node* x : order) {
          if (!x->nested) continue;
          const bool match = kind == 2 ? x->first != kNone && deepestWith(nodes, x->first) == x : x == focusNode;
          if (match) {
            focusPre = x->pre;
            break;
          }
        }
      }
      withFocus += focusPre >= 0;
      bool pending = pendingBefore;
      const std::vector<std::uint32_t> selected(sel.begin(), sel.end());
      ASSERT_EQ(UpdateGroupMarks(root.Get(), selected, listRequest, focus, pending), S_OK);
      const bool pendingAtStart = listRequest || pendingBefore;
      EXPECT_EQ(pending, pendingAtStart && focusPre < 0);
      checkMarks(nodes, sel, pendingAtStart, focusPre);
      if (HasFailure()) return;
    }
    d.close();
  }
  // The random trees reach groups in groups, and the focus group is met.
  EXPECT_GT(deepTrees, 0);
  EXPECT_GT(withFocus, 0);
}

}  // namespace
}  // namespace veyra::vector_tools
