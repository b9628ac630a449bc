// The context menu's enabling table of the transformer.
#include "context_menu.h"

#include "framework/interfaces/vector_grp_list.h"

namespace veyra::vector_tools {

namespace {
// Decides the enabling in two stages: DuplicateInOnePackage and FocusGroupRenamable question the
// view, its group lists and the objects, and IsTransformerMenuCmdEnabled then works from their
// stored answers and the selection count alone. Both queries start from focusOf, and a failing
// interface call there becomes a plain true or false, not an exception. Nothing is cached here, so
// an answer is only as fresh as the state it was filled into.
constexpr std::uint32_t kNoFocus = 0xFFFFFFFF;

// A null object and a failing call both answer false; the package number may be read only after
// true.
bool packageOf(IVectorObj* obj, unsigned short* package) { return obj && SUCCEEDED(obj->GetPackageNr(package)); }

// The view's focus; false when the view gives none.
bool focusOf(IVeyraView* view, ComPtr<IVectorGrpList>& groups, unsigned int& index) {
  index = kNoFocus;
  return view && SUCCEEDED(view->GetVectorFocusInfo(groups.ReleaseAndGetAddressOf(), &index));
}
}  // namespace

bool IsTransformerMenuCmdEnabled(unsigned int id, const TransformerMenuState& s) {
  switch (id) {
    case kCmdDuplicate: return s.selected > 0 && s.duplicateInOnePackage;
    case kCmdModifyWithItsTool: return s.selected == 1;
    case kCmdClippingGroup:
    case kCmdReleaseClipping:
    case kCmdGroup:
    case kCmdUngroup: return s.selected > 1;
    case kCmdRenameFocusGroup: return s.focusGroupRenamable;
    case kCmdDelete:
    case kCmdZOrderTop:
    case kCmdZOrderBottom:
    case kCmdZOrderUp:
    case kCmdZOrderDown:
    case kCmdCopyToClipboardShape:
    case kCmdCut:
    case kCmdMirrorHorizontally:
    case kCmdMirrorVertically:
    case kCmdMirrorBoth: return s.selected > 0;
    default: return false;
  }
}

bool DuplicateInOnePackage(const std::vector<IVectorObj*>& workCopies, IVectorObj* firstSelected, IVeyraView* view,
                           IVectorObjList* list) {
  unsigned short first = 0;
  if (!packageOf(firstSelected, &first)) return false;
  for (IVectorObj* copy : workCopies) {
    unsigned short p = 0;
    if (!packageOf(copy, &p) || p != first) return false;
  }
  ComPtr<IVectorGrpList> groups;
  unsigned int index = kNoFocus;
  if (!focusOf(view, groups, index)) return true;
  // With a group list the index counts records, not objects, so it has to be translated: index 2
  // on a record that starts at object 17 tests object 17.
  unsigned int taken = index;
  if (groups) {
    _SimpleGroupInfo info;
    if (FAILED(groups->GetGroupInfo(index, &info)) || info.m_uiStartIdx == kNoFocus) return false;
    taken = info.m_uiStartIdx;
  }
  if (taken == kNoFocus) return true;
  ComPtr<IVectorObj> focused;
  unsigned short p = 0;
  if (!list || FAILED(list->GetObject(taken, focused.ReleaseAndGetAddressOf())) || !packageOf(focused.Get(), &p))
    return false;
  return p == first;
}

bool FocusGroupRenamable(IVeyraView* view) {
  ComPtr<IVectorGrpList> groups;
  unsigned int index = kNoFocus;
  if (!focusOf(view, groups, index) || !groups) return false;
  unsigned int n = 0;
  // The bound also turns away an index of kNoFocus, which is never below n.
  if (FAILED(groups->GetNrOfGroups(&n)) || index >= n) return false;
  ComPtr<IVectorGrpList> parent;
  return SUCCEEDED(groups->GetParentGroupInfoList(parent.ReleaseAndGetAddressOf())) && parent;
}

}  // namespace veyra::vector_tools
