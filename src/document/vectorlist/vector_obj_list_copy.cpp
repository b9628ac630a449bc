// Copies of a list: an unbound clone, the copy into another list, and the group tree of
// another list made again for copies of some of its objects.
#include <algorithm>

#include "error_numbers.h"
#include "vector_obj_list_p.h"

namespace veyra::vectorlist {

HRESULT CVectorObjList::Clone(IVectorObjList** u_ppList) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppList);
  *u_ppList = nullptr;
  ComPtr<CVectorObjList> copy(new CVectorObjList);
  copy->SetMainID(GetMainID());
  copy->SetSubID(GetSubID());
  copy->SetVersion(GetVersion());
  // Bound to no design, the copy has no packages to place vector objects by: it keeps the
  // order as it is (empty slots too, so that the tree's indexes stay right) and takes a
  // copy of the tree along.
  copy->objects_.reserve(objects_.size());
  for (const ComPtr<IVectorObj>& o : objects_) copy->objects_.push_back(o ? copy->cloneOf(o.Get()) : nullptr);
  if (root_) {
    copy->ensureRoot();
    copy->root_->copyTreeFrom(*root_);
  }
  *u_ppList = ComPtr<IVectorObjList>(copy.Get()).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::CopyTo(IVectorObjList* u_pList) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pList);
  if (u_pList == static_cast<IVectorObjList*>(this)) return S_OK;
  VEYRA_CHECK(u_pList->RemoveAllVectorObjects(), u_pList);
  // An empty slot has nothing to copy (it only occurs while a load or an undo runs).
  for (const ComPtr<IVectorObj>& o : objects_)
    if (o) VEYRA_CHECK(u_pList->RawAppendObject(o.Get()), u_pList);
  if (!isVectorList() || GetSubID() != 0 || !root_) return S_OK;
  // A list made without a tree (CloneEmpty) gets one to take the copy; the records it
  // starts with are replaced by the copy.
  VEYRA_CHECK(u_pList->CreateTopLevelGroups(), u_pList);
  ComPtr<IVectorGrpList> tree;
  VEYRA_CHECK(u_pList->GetVectorGrpList(tree.ReleaseAndGetAddressOf()), u_pList);
  VEYRA_CHECK(tree->CopyTreeFrom(root_.Get()), tree.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorObjList::modifiedCopyTreeFrom(IVectorObjList* other, const unsigned int* idx, unsigned int n) {
  if (root_ && isRaw() && !objects_.empty() && n > 0 && root_->records().size() == 1 && root_->records()[0].empty()) {
    root_->records()[0].start = 0;
    root_->records()[0].end = n - 1;
  }
  unsigned int theirCount = 0;
  VEYRA_CHECK(other->GetNrOfObjects(&theirCount), other);
  if (objects_.size() < 2 || theirCount < 2 || n < 2 || !root_) return;
  ComPtr<IVectorGrpList> theirTree;
  // A list without a tree has no groups to copy.
  if (FAILED(other->GetVectorGrpList(theirTree.ReleaseAndGetAddressOf())) || !theirTree) return;
  CGroupInfoList* theirs = CGroupInfoList::implOf(theirTree.Get());
  if (!theirs) VEYRA_THROW(err::UnknownName);

  std::vector<std::uint32_t> sel(idx, idx + n);
  sel.erase(std::remove(sel.begin(), sel.end(), kNoIndex), sel.end());
  std::sort(sel.begin(), sel.end());
  sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
  if (sel.size() < 2) return;
  CGroupInfoList* search = theirs->groupListAndIdxOfObject(GroupType_TopButNotLayer, sel[0]).list;
  if (!search) return;
  collectWholeGroups(search, sel);

  for (const GroupRec& g : preparedGroups_) {
    const auto first = std::find(idx, idx + n, g.start);
    const auto pos = static_cast<std::uint32_t>(first - idx);
    const GroupRef target = root_->findDeepestListAndIdx(pos);
    if (!target.list) continue;  // a position outside every top-level group holds no group
    GroupRec& t = target.rec();
    if (!t.nested) t.nested = target.list->newNested(target.idx);
    const auto& nested = t.nested->records();
    const auto at = std::find_if(nested.begin(), nested.end(), [&](const GroupRec& r) { return r.start > pos; });
    t.nested->applyTree(static_cast<std::uint32_t>(at - nested.begin()), pos, g);
  }
}

HRESULT CVectorObjList::ModifiedCopyTreeFrom(IVectorObjList* u_pOther, unsigned int* u_puiIdx,
                                             unsigned int u_uiNrOfIdx) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pOther);
  if (u_uiNrOfIdx > 0) VEYRA_REQUIRE_IN(u_puiIdx);
  struct ClearPrepared {
    CVectorObjList& list;
    ~ClearPrepared() {
      list.preparedGroups_.clear();
      list.preparedSelection_.clear();
    }
  } clear{*this};
  preparedGroups_.clear();
  preparedSelection_.clear();
  modifiedCopyTreeFrom(u_pOther, u_puiIdx, u_uiNrOfIdx);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::vectorlist
