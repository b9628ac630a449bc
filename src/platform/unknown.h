#pragma once
// IUnknown and the way every interface names its identifier once.
//
//   struct IFoo : IUnknown {
//     VEYRA_INTERFACE(IFoo, IUnknown, "{...}")
//     virtual HRESULT Bar() = 0;
//   };
//
// iid_of<IFoo>() then yields the identifier; an interface that forgets the macro does
// not compile where its identifier is asked for, instead of silently answering with
// its base's identifier.
#include <type_traits>

#include "guid.h"
#include "hresult.h"

#define VEYRA_INTERFACE(Name, Base, text) \
  using iid_owner = Name;                 \
  using iid_base = Base;                  \
  static constexpr GUID iid = GUID::parse(text);

struct IUnknown {
  VEYRA_INTERFACE(IUnknown, void, "{00000000-0000-0000-C000-000000000046}")
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

template <class T>
concept ComInterface = std::is_same_v<typename T::iid_owner, T>;

template <ComInterface T>
constexpr const IID& iid_of() {
  return T::iid;
}

// True when riid names T or one of the interfaces T derives from.
template <ComInterface T>
constexpr bool interfaceMatches(REFIID riid) {
  if (riid == T::iid) return true;
  if constexpr (std::is_void_v<typename T::iid_base>)
    return false;
  else
    return interfaceMatches<typename T::iid_base>(riid);
}

// Typed QueryInterface: obj->QueryInterface(iid_of<T>(), ...) without the casts.
template <ComInterface T>
HRESULT queryInterface(IUnknown* obj, T** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!obj) return E_POINTER;
  return obj->QueryInterface(iid_of<T>(), reinterpret_cast<void**>(out));
}
