// The group drill-down of the transformer's click selection.
#include "drill_down.h"

#include "framework/veyra_exception.h"

namespace veyra::vector_tools {

// Picks the group for a click by asking the root for two ends of a path, the object's deepest
// group and its top group below the layer, and climbing between them through the parent lists.
// With C inside B inside top group A, level 0 gives C, level 1 gives B and level 2 reaches A's
// list and gives A with level -1.
DrillChoice DrillGroupOf(IVectorGrpList* root, std::uint32_t object, int level) {
  if (!root) VEYRA_THROW(CVeyraException::Unexpected);
  DrillChoice deepest;
  VEYRA_CHECK(root->GetGroupListAndIdxOfObject(GroupType_Deepest, object, deepest.list.ReleaseAndGetAddressOf(),
                                               &deepest.index),
              root);
  deepest.level = level < 0 ? 0 : level;
  if (deepest.level == 0) return deepest;
  DrillChoice top;
  top.level = -1;
  if (FAILED(root->GetGroupListAndIdxOfObject(GroupType_TopButNotLayer, object, top.list.ReleaseAndGetAddressOf(),
                                              &top.index)) ||
      !top.list) {
    // The object lies in no group below its layer: its deepest group is all there is.
    deepest.level = -1;
    return deepest;
  }
  DrillChoice at = deepest;
  for (int step = 0; step < deepest.level; ++step) {
    if (at.list.Get() == top.list.Get()) return top;
    ComPtr<IVectorGrpList> parent;
    unsigned int index = 0;
    if (FAILED(at.list->GetParentGroupInfoList(parent.ReleaseAndGetAddressOf())) || !parent ||
        FAILED(at.list->GetParentGroupInfoListIdx(&index)))
      return top;
    // List and index change together, only after both calls succeeded, so the pair names one
    // record throughout.
    at.list = parent;
    at.index = index;
    if (at.list.Get() == top.list.Get()) return top;
  }
  return at;
}

}  // namespace veyra::vector_tools
