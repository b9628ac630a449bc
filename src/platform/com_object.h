#pragma once
// The base that implements IUnknown for a component class over its list of bases.
//
//   class CFoo : public ComObject<CFoo, IFoo, IBar, CQVErrorImpl> { ... };
//   ComPtr<IFoo> foo = makeComObject<CFoo>(args...);
//
// A base is either an interface (it names its identifier with VEYRA_INTERFACE) or an
// implementation mixin that lists the interfaces it implements in a member type
// `com_interfaces = veyra::Interfaces<IA, IB>`. QueryInterface answers each listed interface
// and the interfaces it derives from; IUnknown is answered with the first base, which
// is therefore the object's identity.
#include <atomic>
#include <new>
#include <type_traits>

#include "com_interfaces.h"
#include "com_ptr.h"
#include "unknown.h"

namespace veyra::com_detail {

template <class B, class = void>
struct InterfacesOf {
  using type = Interfaces<B>;
};
template <class B>
struct InterfacesOf<B, std::void_t<typename B::com_interfaces>> {
  using type = typename B::com_interfaces;
};

// Finds riid among the interfaces of base B and writes the matching pointer of self.
template <class Self, class B, class... Is>
bool findIn(Self* self, REFIID riid, void** ppv, Interfaces<Is...>*) {
  return ((interfaceMatches<Is>(riid) ? (*ppv = static_cast<Is*>(static_cast<B*>(self)), true) : false) || ...);
}

template <class Self, class... Bases>
bool find(Self* self, REFIID riid, void** ppv) {
  return (findIn<Self, Bases>(self, riid, ppv, static_cast<typename InterfacesOf<Bases>::type*>(nullptr)) || ...);
}

template <class First, class...>
struct FirstOf {
  using type = First;
};

template <class List>
struct FrontOf;
template <class I, class... Is>
struct FrontOf<Interfaces<I, Is...>> {
  using type = I;
};
template <class B>
using FirstInterfaceOf = typename FrontOf<typename InterfacesOf<B>::type>::type;

}  // namespace veyra::com_detail

// Answers QueryInterface over Bases without counting references: for objects owned by
// something else (a dialog, a view), whose lifetime the count must not decide.
template <class Derived, class... Bases>
class ComEmbedded : public Bases... {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    using First = typename veyra::com_detail::FirstOf<Bases...>::type;
    if (riid == iid_of<IUnknown>()) {
      *ppv =
          static_cast<IUnknown*>(static_cast<veyra::com_detail::FirstInterfaceOf<First>*>(static_cast<First*>(this)));
    } else if (!veyra::com_detail::find<ComEmbedded, Bases...>(this, riid, ppv)) {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  // The identity: the IUnknown that QueryInterface answers (no reference added).
  IUnknown* identity() {
    using First = typename veyra::com_detail::FirstOf<Bases...>::type;
    return static_cast<veyra::com_detail::FirstInterfaceOf<First>*>(static_cast<First*>(this));
  }

 protected:
  using Bases::Bases...;
  ComEmbedded() = default;
  ~ComEmbedded() = default;
};

// Reference-counted component object; the last Release deletes it.
template <class Derived, class... Bases>
class ComObject : public ComEmbedded<Derived, Bases...> {
 public:
  ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override {
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }
  ULONG refCount() const { return refs_.load(std::memory_order_relaxed); }

 protected:
  using ComEmbedded<Derived, Bases...>::ComEmbedded;
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> refs_{0};
};

// Creates a reference-counted object; the ComPtr holds its only reference.
template <class T, class... Args>
ComPtr<T> makeComObject(Args&&... args) {
  return ComPtr<T>(new T(std::forward<Args>(args)...));
}
