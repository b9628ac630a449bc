#include "final_destroy_part.h"

namespace veyra {

void CFinalDestroyPart::takeSelfReferences() noexcept {
  for (int i = 0; i < kSelfReferences; ++i) owner_->AddRef();
}

HRESULT CFinalDestroyPart::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IFinalDestroy>()) {
    *ppv = static_cast<IFinalDestroy*>(this);
    AddRef();
    return S_OK;
  }
  return owner_->QueryInterface(riid, ppv);
}

HRESULT CFinalDestroyPart::FinalDestroy() {
  if (given_.exchange(true, std::memory_order_acq_rel)) return S_FALSE;
  // The last release may end the component and this part with it: nothing here is
  // touched after it.
  IUnknown* const owner = owner_;
  CQVErrorImpl& errors = errors_;
  for (int i = 0; i < kSelfReferences; ++i) {
    try {
      owner->Release();
    } catch (...) {
      return recordCaughtException(errors, VEYRA_SOURCE_FILE, __LINE__);
    }
  }
  return S_OK;
}

}  // namespace veyra
