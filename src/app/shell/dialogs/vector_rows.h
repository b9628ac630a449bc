#pragma once
// The rows of a design's vector objects: one per group and per object, in the order of the
// vector object list, with the contents of unfolded groups below their group row. Each becomes
// a vector list cell of the two-dimensional list.
#include <vector>

#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj_list.h"

namespace veyra::app::shelldialogs {

inline constexpr unsigned int kNoIndex = 0xFFFFFFFF;

struct VectorRowSpec {
  bool group = false;
  ComPtr<IVectorGrpList> list;  // the list that holds the group; null for object rows
  unsigned int groupIndex = kNoIndex;
  int level = 0;                   // 1 for a top-level group, one more per sub-group level
  unsigned int object = kNoIndex;  // object rows
  bool expanded = false;
  bool clip = false;                              // the first object of a clipping group
  unsigned int start = kNoIndex, end = kNoIndex;  // group rows
};

// The rows of the tree under the top-level group list. When a row before the first sub-group
// of a group, or a sub-group's row, starts at target, *selectedRow becomes its position.
std::vector<VectorRowSpec> vectorRows(IVectorGrpList* top, unsigned int target, int* selectedRow);

}  // namespace veyra::app::shelldialogs
