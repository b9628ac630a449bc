#pragma once
// The inner objects of the screening and relief components: a strategy that serves one
// interface for the object that owns it. Reference counting and every other interface go to
// the owner; the owner answers the interface with its strategy once it has one.
#include "platform/unknown.h"

namespace veyra::screening {

template <class I>
class OwnedInner : public I {
 public:
  explicit OwnedInner(IUnknown& owner) : owner_(owner) {}
  OwnedInner(const OwnedInner&) = delete;
  OwnedInner& operator=(const OwnedInner&) = delete;
  virtual ~OwnedInner() = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == iid_of<I>()) {
      *ppv = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    return owner_.QueryInterface(riid, ppv);
  }
  ULONG AddRef() override { return owner_.AddRef(); }
  ULONG Release() override { return owner_.Release(); }

 protected:
  IUnknown& owner_;
};

// The owner's answer for the inner interface: E_NOINTERFACE while it has no strategy.
template <class I>
HRESULT answerInner(OwnedInner<I>* inner, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!inner) return E_NOINTERFACE;
  return inner->QueryInterface(iid_of<I>(), ppv);
}

}  // namespace veyra::screening
