#pragma once
// Which commands of the transformer's context menu (menu 206, ids 6954..6970) are enabled, from
// the selection count and two answers read from the view's vector focus.
#include <cstdint>
#include <vector>

#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/veyra_view.h"

namespace veyra::vector_tools {

enum TransformerMenuCmd : unsigned int {
  kCmdDuplicate = 6954,
  kCmdDelete = 6955,
  kCmdZOrderTop = 6956,
  kCmdZOrderBottom = 6957,
  kCmdZOrderUp = 6958,
  kCmdZOrderDown = 6959,
  kCmdModifyWithItsTool = 6960,
  kCmdClippingGroup = 6961,
  kCmdReleaseClipping = 6962,
  kCmdGroup = 6963,
  kCmdUngroup = 6964,
  kCmdCopyToClipboardShape = 6965,
  kCmdCut = 6966,
  kCmdRenameFocusGroup = 6967,
  kCmdMirrorHorizontally = 6968,
  kCmdMirrorVertically = 6969,
  kCmdMirrorBoth = 6970,
};

struct TransformerMenuState {
  std::uint32_t selected = 0;          // the selection count n
  bool duplicateInOnePackage = false;  // DuplicateInOnePackage
  bool focusGroupRenamable = false;    // FocusGroupRenamable
};

bool IsTransformerMenuCmdEnabled(unsigned int id, const TransformerMenuState& state);

// 6954's package test: every working copy (repeat copies too) is in the first selected
// object's package, and so is the object the view's vector focus names: with a group list the
// focused record's first index (0xFFFFFFFF: false), else the focus index itself (0xFFFFFFFF:
// no object to test). Without a view, or one that gives no focus, there is no focus object.
bool DuplicateInOnePackage(const std::vector<IVectorObj*>& workCopies, IVectorObj* firstSelected, IVeyraView* view,
                           IVectorObjList* list);

// 6967's test: the view's focus group list exists, its index names a record, and the list has a
// parent list (the group lies below its package's layer group).
bool FocusGroupRenamable(IVeyraView* view);

}  // namespace veyra::vector_tools
