#pragma once
// The group marks that follow a change of the selection: every group of the group tree is marked 0 when none
// of its objects is selected, 255 when all are, 1 otherwise (IVectorGrpList::SetSelected).
#include <cstdint>
#include <vector>

#include "framework/interfaces/vector_grp_list.h"

namespace veyra::vector_tools {

// The view's vector focus (IVeyraView::GetVectorFocusInfo): a group list and a record index,
// or no list and an object index (0xFFFFFFFF for none).
struct VectorFocus {
  IVectorGrpList* list = nullptr;
  std::uint32_t index = 0xFFFFFFFF;
};

// selected: the selection's list indexes, ascending. While a list request is applied the
// pending flag is set at the start and cleared on entering the nested group that equals the
// focus group (same first, last index and nested list); a group's mark is taken after its
// nested groups, so the groups around the focus group see the flag cleared. While it is
// cleared, a group with nested groups is never 255; without a list request the flag stays. Records are visited in list
// order, depth first; the root list's records (the packages) are marked but are not nested groups.
HRESULT UpdateGroupMarks(IVectorGrpList* root, const std::vector<std::uint32_t>& selected, bool listRequest,
                         const VectorFocus& focus, bool& focusGroupPending);

}  // namespace veyra::vector_tools
