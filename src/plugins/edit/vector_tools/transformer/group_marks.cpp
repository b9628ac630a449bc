// The group marks over the group tree, counted per record from the ascending selection.
#include "group_marks.h"

#include <algorithm>
#include <utility>

namespace veyra::vector_tools {

namespace {

// Computes each record's mark bottom-up in one recursive walk: markList marks the nested list
// first, then counts the record's own direct objects against the selection and combines both. Pass
// carries what the recursion shares, namely the selection, the focus and a reference to the
// caller's pending flag. UpdateGroupMarks resolves the focus to a record before the walk starts,
// because the flag may be cleared in the middle of it and influences the marks set after that.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

struct Pass {
  IVectorGrpList* root;
  const std::vector<std::uint32_t>& selected;
  const VectorFocus& focus;
  // A reference to the caller's flag, so a clearing during the walk is still there after it.
  bool& pending;
  bool listRequest;
  bool hasFixedFocus = false;
  _SimpleGroupInfo fixedFocus;

  // Counts the selected indexes in first..last, both ends included, by two binary searches, which
  // is why the selection must be ascending. With {2, 5, 6, 9} the range 5..8 gives 2.
  std::uint64_t selectedIn(std::uint32_t first, std::uint32_t last) const {
    const auto from = std::lower_bound(selected.begin(), selected.end(), first);
    const auto to = std::upper_bound(from, selected.end(), last);
    return static_cast<std::uint64_t>(to - from);
  }

  static bool same(const _SimpleGroupInfo& a, const _SimpleGroupInfo& b) {
    return a.m_uiStartIdx == b.m_uiStartIdx && a.m_uiEndIdx == b.m_uiEndIdx &&
           a.m_pVectorGroupList.Get() == b.m_pVectorGroupList.Get();
  }

  bool isFocus(const _SimpleGroupInfo& g) const {
    if (hasFixedFocus) return same(g, fixedFocus);
    // A focus that was given but could not be read matches no group, so the flag then stays
    // pending.
    if (focus.list || focus.index != kNone || g.m_uiStartIdx == kNone) return false;
    // Without a focus, the deepest group of the visited group's first object.
    ComPtr<IVectorGrpList> list;
    unsigned int idx = kNone;
    _SimpleGroupInfo deepest;
    if (FAILED(
            root->GetGroupListAndIdxOfObject(GroupType_Deepest, g.m_uiStartIdx, list.ReleaseAndGetAddressOf(), &idx)) ||
        !list || FAILED(list->GetGroupInfo(idx, &deepest)))
      return false;
    return same(g, deepest);
  }

  // Marks the records of the list; answers the marks in order.
  HRESULT markList(IVectorGrpList* list, bool nested, std::vector<unsigned char>& marks) {
    unsigned int n = 0;
    if (HRESULT hr = list->GetNrOfGroups(&n); FAILED(hr)) return hr;
    marks.assign(n, 0);
    for (unsigned int k = 0; k < n; ++k) {
      _SimpleGroupInfo g;
      if (HRESULT hr = list->GetGroupInfo(k, &g); FAILED(hr)) return hr;
      // Tested before the descent, so the groups inside the focus group see the cleared flag as
      // well as the focus group itself.
      if (nested && listRequest && pending && isFocus(g)) pending = false;
      // The nested groups first, with the ranges they take from this record's direct objects.
      std::vector<unsigned char> inner;
      std::vector<std::pair<std::uint32_t, std::uint32_t>> taken;
      if (g.m_pVectorGroupList) {
        if (HRESULT hr = markList(g.m_pVectorGroupList.Get(), true, inner); FAILED(hr)) return hr;
        unsigned int m = 0;
        g.m_pVectorGroupList->GetNrOfGroups(&m);
        for (unsigned int j = 0; j < m; ++j) {
          _SimpleGroupInfo c;
          if (SUCCEEDED(g.m_pVectorGroupList->GetGroupInfo(j, &c)) && c.m_uiStartIdx != kNone &&
              c.m_uiEndIdx != kNone && c.m_uiStartIdx <= c.m_uiEndIdx)
            taken.emplace_back(c.m_uiStartIdx, c.m_uiEndIdx);
        }
      }
      std::uint64_t direct = 0, directSelected = 0;
      if (g.m_uiStartIdx != kNone && g.m_uiEndIdx != kNone && g.m_uiStartIdx <= g.m_uiEndIdx) {
        direct = std::uint64_t{g.m_uiEndIdx} - g.m_uiStartIdx + 1;
        directSelected = selectedIn(g.m_uiStartIdx, g.m_uiEndIdx);
        // Nested ranges lie inside the record; clipped and merged all the same.
        std::sort(taken.begin(), taken.end());
        // Sixty-four bits wide, so that the step past the last 32-bit index cannot wrap to 0.
        std::uint64_t next = g.m_uiStartIdx;
        for (auto [a, b] : taken) {
          // Starting at next keeps overlapping ranges from being subtracted twice: record 0..9
          // with nested 2..4 and 4..6 loses 3 and then 2 objects, leaving 5 direct ones.
          const std::uint64_t from = std::max<std::uint64_t>(a, next), to = std::min(b, g.m_uiEndIdx);
          if (from > to) continue;
          direct -= to - from + 1;
          directSelected -= selectedIn(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
          next = to + 1;
        }
      }
      const bool any = directSelected > 0 || std::any_of(inner.begin(), inner.end(), [](auto v) { return v != 0; });
      // A record whose objects all lie in nested groups has 0 of 0 direct objects selected, so its
      // nested marks alone decide.
      const bool all =
          directSelected == direct && std::all_of(inner.begin(), inner.end(), [](auto v) { return v == 255; });
      // A record without nested records ignores the flag. Record 0..3 around a nested 1..2, fully
      // selected, gets 255 while the flag is set and 1 once it is cleared.
      unsigned char mark = !any ? 0 : !all ? 1 : inner.empty() || pending ? 255 : 1;
      // A failure ends the whole walk; marks already set on earlier records stay.
      if (HRESULT hr = list->SetSelected(k, mark); FAILED(hr)) return hr;
      marks[k] = mark;
    }
    return S_OK;
  }
};

}  // namespace

HRESULT UpdateGroupMarks(IVectorGrpList* root, const std::vector<std::uint32_t>& selected, bool listRequest,
                         const VectorFocus& focus, bool& focusGroupPending) {
  if (!root) return E_POINTER;
  if (listRequest) focusGroupPending = true;
  Pass pass{root, selected, focus, focusGroupPending, listRequest, false, {}};
  if (focus.list) {
    pass.hasFixedFocus = SUCCEEDED(focus.list->GetGroupInfo(focus.index, &pass.fixedFocus));
  } else if (focus.index != kNone) {
    ComPtr<IVectorGrpList> list;
    unsigned int idx = kNone;
    // Without a list the focus index is an object's, so the focus group is the deepest one around
    // that object.
    pass.hasFixedFocus = SUCCEEDED(root->GetGroupListAndIdxOfObject(GroupType_Deepest, focus.index,
                                                                    list.ReleaseAndGetAddressOf(), &idx)) &&
                         list && SUCCEEDED(list->GetGroupInfo(idx, &pass.fixedFocus));
  }
  std::vector<unsigned char> marks;
  return pass.markList(root, false, marks);
}

}  // namespace veyra::vector_tools
