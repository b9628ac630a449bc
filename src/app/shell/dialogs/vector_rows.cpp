#include "app/shell/dialogs/vector_rows.h"

#include <cstdint>

#include "framework/veyra_exception.h"

namespace veyra::app::shelldialogs {
namespace {

void checkGroupCall(HRESULT hr, IUnknown* callee) {
  if (FAILED(hr)) MakeException(hr, callee, "VectorInfoDlg", __LINE__);
}

std::vector<_SimpleGroupInfo> groupsOf(IVectorGrpList* list) {
  std::vector<_SimpleGroupInfo> groups;
  if (!list) return groups;
  unsigned int n = 0;
  checkGroupCall(list->GetNrOfGroups(&n), list);
  groups.resize(n);
  for (unsigned int k = 0; k < n; ++k) checkGroupCall(list->GetGroupInfo(k, &groups[k]), list);
  return groups;
}

VectorRowSpec groupRow(IVectorGrpList* list, unsigned int index, const _SimpleGroupInfo& info, int level, bool clip) {
  VectorRowSpec r;
  r.group = true;
  r.list = list;
  r.groupIndex = index;
  r.level = level;
  r.expanded = info.m_boIsExpanded != 0;
  r.clip = clip;
  r.start = info.m_uiStartIdx;
  r.end = info.m_uiEndIdx;
  return r;
}

VectorRowSpec objectRow(unsigned int object, int level, bool clip) {
  VectorRowSpec r;
  r.object = object;
  r.level = level;
  r.clip = clip;
  return r;
}

// The walk below one unfolded group: its objects in index order, a sub-group's row where the
// sub-group starts (its contents below it when unfolded), then on after its end.
struct RowWalk {
  std::vector<VectorRowSpec>& rows;
  unsigned int target;
  int* selectedRow;

  void add(VectorRowSpec r) { rows.push_back(std::move(r)); }
  int here() const { return int(rows.size()); }

  void contents(const _SimpleGroupInfo& g, int level) {
    ++level;
    const std::vector<_SimpleGroupInfo> subs = groupsOf(g.m_pVectorGroupList.Get());
    const std::size_t n = subs.size();
    const std::uint64_t S = n ? subs.front().m_uiStartIdx : 0, E = n ? subs.back().m_uiEndIdx : 0;
    if ((g.m_uiStartIdx == kNoIndex && g.m_uiEndIdx == kNoIndex) || g.m_uiStartIdx > g.m_uiEndIdx) return;
    std::size_t first = 0;
    for (std::uint64_t i = g.m_uiStartIdx; i <= g.m_uiEndIdx; ++i) {
      const bool clip = g.m_boClippedGroup && i == g.m_uiStartIdx;
      if (n == 0) {
        add(objectRow(unsigned(i), level, clip));
        continue;
      }
      if (i < S) {
        if (i == target) *selectedRow = here();
        add(objectRow(unsigned(i), level, clip));
      }
      // The sub-groups are ordered and apart: those that end before i can only place i
      // between the last of them and the next, and none after the one starting past i can.
      while (first < n && subs[first].m_uiEndIdx < i) ++first;
      for (std::size_t k = first ? first - 1 : 0; k < n; ++k) {
        if (subs[k].m_uiStartIdx == i) {
          if (subs[k].m_uiStartIdx == target) *selectedRow = here();
          add(groupRow(g.m_pVectorGroupList.Get(), unsigned(k), subs[k], level, clip));
          if (subs[k].m_boIsExpanded) contents(subs[k], level);
          i = subs[k].m_uiEndIdx;
        } else if (k + 1 != n && i > subs[k].m_uiEndIdx && i < subs[k + 1].m_uiStartIdx) {
          add(objectRow(unsigned(i), level, clip));
        } else if (subs[k].m_uiStartIdx > i) {
          break;
        }
      }
      if (i > E) add(objectRow(unsigned(i), level, clip));
    }
  }
};

}  // namespace

std::vector<VectorRowSpec> vectorRows(IVectorGrpList* top, unsigned int target, int* selectedRow) {
  std::vector<VectorRowSpec> rows;
  RowWalk walk{rows, target, selectedRow};
  const std::vector<_SimpleGroupInfo> groups = groupsOf(top);
  for (unsigned int g = 0; g < groups.size(); ++g) {
    walk.add(groupRow(top, g, groups[g], 1, false));
    if (groups[g].m_boIsExpanded) walk.contents(groups[g], 1);
  }
  return rows;
}

}  // namespace veyra::app::shelldialogs
