#pragma once
// The click selection by groups: which group a click on an object selects when groups are
// selected as a whole, by the drill level (repeated clicks in place).
#include <cstdint>

#include "framework/interfaces/vector_grp_list.h"

namespace veyra::vector_tools {

struct DrillChoice {
  ComPtr<IVectorGrpList> list;  // the list holding the chosen record
  unsigned int index = 0xFFFFFFFF;
  int level = 0;  // the drill level after the click
};

// Level 0: the deepest group of the object. A higher level walks from the deepest group one
// parent per level; reaching the list of the top group below the layer (or a list without
// parent) takes that top group and answers level -1, so that the next click in place starts
// at the deepest group again. Failures of the tree throw CVeyraException.
DrillChoice DrillGroupOf(IVectorGrpList* root, std::uint32_t object, int level);

}  // namespace veyra::vector_tools
