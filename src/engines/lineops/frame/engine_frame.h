#pragma once
// The frame of the template engine components: a component object that owns an
// implementation object chosen by its creation record. The implementation answers its
// engine interfaces itself and lends everything else (identity, count, IVeyraCreate,
// IQVError) from its component.
#include <memory>
#include <mutex>
#include <vector>

#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::lineops {

// What an implementation object borrows from its component.
struct EngineOwner {
  IUnknown* identity = nullptr;
  CQVErrorImpl* errors = nullptr;
  std::recursive_mutex* lock = nullptr;  // null for components that take no lock
};

class EngineImplBase {
 public:
  virtual ~EngineImplBase() = default;
  // Writes the interface and adds a reference when riid is an engine interface.
  virtual bool answerFor(REFIID riid, void** ppv) = 0;
};

// The engine interfaces come first: calls through the first need no pointer adjustment.
template <class... Is>
class EngineImpl : public Is..., public EngineImplBase {
 public:
  explicit EngineImpl(const EngineOwner& owner) : owner_(owner) {}

  bool answerFor(REFIID riid, void** ppv) override {
    if (riid == iid_of<IUnknown>()) return false;
    const bool found = ((interfaceMatches<Is>(riid) ? (*ppv = static_cast<Is*>(this), true) : false) || ...);
    if (found) AddRef();
    return found;
  }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (answerFor(riid, ppv)) return S_OK;
    return owner_.identity->QueryInterface(riid, ppv);
  }
  ULONG AddRef() override { return owner_.identity->AddRef(); }
  ULONG Release() override { return owner_.identity->Release(); }

 protected:
  CQVErrorImpl& errors() { return *owner_.errors; }
  // The component lock for the whole of an engine method, where the component has one.
  std::unique_lock<std::recursive_mutex> guard() {
    return owner_.lock ? std::unique_lock<std::recursive_mutex>(*owner_.lock)
                       : std::unique_lock<std::recursive_mutex>();
  }

 private:
  EngineOwner owner_;
};

// Derived provides `std::unique_ptr<EngineImplBase> makeImpl(const unsigned char* record,
// unsigned int bytes)` (throwing on a refused record) and `static constexpr bool locked`.
template <class Derived, class... Extra>
class EngineComponent : public ComObject<Derived, IVeyraCreate, CQVErrorImpl, Extra...> {
  using Base = ComObject<Derived, IVeyraCreate, CQVErrorImpl, Extra...>;

 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    const HRESULT hr = Base::QueryInterface(riid, ppv);
    if (hr != E_NOINTERFACE) return hr;
    std::lock_guard g(slotLock_);
    if (!impls_.empty() && impls_.back()->answerFor(riid, ppv)) return S_OK;
    *ppv = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pbyCreateInfo);
    std::unique_lock<std::recursive_mutex> g;
    if constexpr (Derived::locked) g = std::unique_lock<std::recursive_mutex>(lock_);
    std::unique_ptr<EngineImplBase> impl = static_cast<Derived*>(this)->makeImpl(u_pbyCreateInfo, u_uiBytes);
    if (!impl) return S_OK;
    std::lock_guard s(slotLock_);
    // A replaced implementation stays alive with the component: callers may still hold it.
    impls_.push_back(std::move(impl));
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 protected:
  EngineOwner owner() { return {this->identity(), this, Derived::locked ? &lock_ : nullptr}; }

 private:
  std::recursive_mutex lock_;
  std::mutex slotLock_;
  std::vector<std::unique_ptr<EngineImplBase>> impls_;
};

}  // namespace veyra::lineops
