// Repeated clicks in place on an object in nested groups: the deepest group, each enclosing
// one up to the top group below the layer, then the deepest again; on the real group tree.
#include <gtest/gtest.h>

#include "platform/memory.h"
#include "plugins/edit/vector_tools/transformer/drill_down.h"
#include "tool_design.h"

namespace veyra::vector_tools {
namespace {

using test::group;
using test::markWhole;
using Range = std::pair<unsigned int, unsigned int>;

Range rangeOf(const DrillChoice& c) {
  _SimpleGroupInfo info;
  EXPECT_EQ(c.list->GetGroupInfo(c.index, &info), S_OK);
  return {info.m_uiStartIdx, info.m_uiEndIdx};
}

// The level after each click in place, as the tool keeps it: incremented from the last.
std::vector<Range> clicks(IVectorGrpList* root, unsigned int object, int count) {
  std::vector<Range> out;
  int level = 0;
  for (int i = 0; i < count; ++i) {
    const DrillChoice c = DrillGroupOf(root, object, i == 0 ? 0 : level + 1);
    out.push_back(rangeOf(c));
    level = c.level;
  }
  return out;
}

TEST(TransformerDrillDown, ThreeDeepCyclesDeepestMiddleTopDeepest) {
  test::ToolDesign d;
  d.open(QStringLiteral("drill_down"));
  for (int i = 0; i < 6; ++i) d.append(kLine);
  group(d.root().Get(), {1, 2});
  markWhole(d.root().Get(), 1);
  group(d.root().Get(), {1, 2, 3});
  markWhole(d.root().Get(), 3);
  group(d.root().Get(), {0, 1, 2, 3});
  EXPECT_EQ(clicks(d.root().Get(), 1, 7), (std::vector<Range>{{1, 2}, {1, 3}, {0, 3}, {1, 2}, {1, 3}, {0, 3}, {1, 2}}));
  // An object directly in the top group: that group, again and again.
  EXPECT_EQ(clicks(d.root().Get(), 0, 3), (std::vector<Range>{{0, 3}, {0, 3}, {0, 3}}));
  // Two deep: deepest, top, deepest.
  group(d.root().Get(), {4, 5});
  EXPECT_EQ(clicks(d.root().Get(), 3, 3), (std::vector<Range>{{1, 3}, {0, 3}, {1, 3}}));
}

TEST(TransformerDrillDown, AnObjectInNoGroupBelowTheLayerKeepsItsPackageRecord) {
  test::ToolDesign d;
  d.open(QStringLiteral("drill_down_flat"));
  for (int i = 0; i < 3; ++i) d.append(kLine);
  const DrillChoice first = DrillGroupOf(d.root().Get(), 1, 0);
  EXPECT_EQ(first.list.Get(), d.root().Get());
  const DrillChoice again = DrillGroupOf(d.root().Get(), 1, 1);
  EXPECT_EQ(again.list.Get(), d.root().Get());
  EXPECT_EQ(again.index, first.index);
  EXPECT_EQ(again.level, -1);
}

}  // namespace
}  // namespace veyra::vector_tools
