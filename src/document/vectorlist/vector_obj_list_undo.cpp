// What the editing commands need of the vector list to take changes back: the handler data
// of an object taken over in place, and the group tree as a record of its own.
#include "document/models/tag_object_frame.h"
#include "error_numbers.h"
#include "framework/interfaces/plugin.h"
#include "group_info_list_p.h"
#include "platform/com_object.h"
#include "stored_form_p.h"
#include "tagfile/bin_archiver.h"
#include "vector_obj_list_p.h"

namespace veyra::vectorlist {
namespace {

// Beside the clone lists (sub id 10000) in one undo file.
constexpr short kUndoTreeSub = 10001;
constexpr short kUndoTreeVersion = 100;

// Lives as long as its references (no self references): it is a handle on the list's tree,
// not stored data of its own.
class CGroupTreeTag : public ComObject<CGroupTreeTag, CQVErrorImpl, CTagObjectFrame<CGroupTreeTag>> {
 public:
  explicit CGroupTreeTag(CVectorObjList* list)
      : ComObject(stored::kVectorListMain, kUndoTreeSub, kUndoTreeVersion), list_(list) {}

  std::uint64_t GetSavedBytes() override {
    const std::uint64_t bytes = list_->undoTreeBytes();
    SetLength(bytes);
    return bytes;
  }
  std::uint64_t GetDeepSavedBytes() override { return GetSavedBytes(); }
  std::uint64_t GetSavedBytes_3_00() override { return GetSavedBytes(); }
  std::uint64_t GetDeepSavedBytes_3_00() override { return GetSavedBytes(); }
  void SaveAsTagObj(CBinFileArchiver* a) override { list_->saveUndoTree(a); }
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { list_->saveUndoTree(a); }
  void LoadAsTagObj(CBinFileArchiver* a) override { list_->loadUndoTree(a, a->GetPosition() + GetLength()); }

 private:
  ComPtr<CVectorObjList> list_;
};

bool sameClass(IVectorObj* a, IVectorObj* b) {
  CLSID x{}, y{};
  return SUCCEEDED(a->GetCLSID(&x)) && SUCCEEDED(b->GetCLSID(&y)) && x == y;
}

}  // namespace

HRESULT CVectorObjList::CopyVecObjHandlerDataTo(IVectorObj* u_pSrc, unsigned int u_uiIdx) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pSrc);
  checkSlot(u_uiIdx);
  IVectorObj* dst = objects_[u_uiIdx].Get();
  const HRESULT hr = dst && sameClass(u_pSrc, dst) ? u_pSrc->CopyVecObjHandlerDataTo(dst) : E_NOTIMPL;
  if (hr == E_NOTIMPL) {
    // The slot changes hands; the tree refers to the index only, so it stays as it is.
    ComPtr<IVectorObj> old = std::exchange(objects_[u_uiIdx], cloneOf(u_pSrc));
    endObject(std::move(old));
  } else {
    VEYRA_CHECK(hr, u_pSrc);
  }
  markModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::GetGroupTreeTagObject(IUnknown** u_ppTagObject) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppTagObject);
  *u_ppTagObject = nullptr;
  if (!isVectorList() || isRaw()) VEYRA_THROW(err::UnknownName);
  ensureRoot();
  auto* tag = new CGroupTreeTag(this);
  tag->AddRef();
  *u_ppTagObject = static_cast<ITagObject*>(tag);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

std::uint64_t CVectorObjList::undoTreeBytes() const { return 4 + root_->treeSavedBytes(); }

void CVectorObjList::saveUndoTree(CBinFileArchiver* a) const {
  a->SaveValue(static_cast<std::uint32_t>(objects_.size()));
  root_->saveTree(a);
}

void CVectorObjList::loadUndoTree(CBinFileArchiver* a, std::uint64_t end) {
  if (a->GetPosition() + 4 > end) VEYRA_THROW(err::GroupTreeBeyondRecord);
  std::uint32_t count = 0;
  a->LoadValue(count);
  // A tree of another state of the list would group objects it does not hold.
  if (count != objects_.size()) VEYRA_THROW(err::TopLevelGroupsDamaged);
  // The tree is read into a list of its own first, so a damaged record leaves ours whole.
  const ComPtr<CGroupInfoList> loaded(new CGroupInfoList(this, nullptr, 0));
  const std::uint64_t covered = loaded->loadTree(a, {end, stored::kNamedVersion});
  if (covered != count) {
    loaded->detachOwner();
    VEYRA_THROW(err::TopLevelGroupsDamaged);
  }
  root_->copyTreeFrom(*loaded);
  loaded->detachOwner();
  coveredCount_ = count;
  informGroupingChanged(0);
}

}  // namespace veyra::vectorlist
