#pragma once
// Creation of component objects as a class factory does it, with one answer to a failure:
// out of memory E_OUTOFMEMORY, any other exception E_FAIL.
//
//   [](REFIID riid, void** ppv) { return createComObject<CFoo>(riid, ppv); }
//
// The exception of a failed creation is kept for the creating thread, as COM keeps a thread's
// error information: the caller that turns the failed HRESULT into an exception
// (MakeException without a callee) carries the failure's own error record on.
#include <concepts>
#include <exception>
#include <utility>

#include "com_object.h"

namespace veyra {

// Called inside the catch clause of a creation: keeps the exception in flight for this
// thread and answers the creation's HRESULT.
HRESULT creationFailed() noexcept;

// Forgets this thread's kept failure. Every creation starts with it and a successful one
// ends with it, so a kept failure belongs to the newest creation that failed.
void clearCreationFailure() noexcept;

// This thread's kept failure when its creation answered hr (null otherwise); either way
// the failure is forgotten.
std::exception_ptr takeCreationFailure(HRESULT hr) noexcept;

// A final construction after the constructor (HRESULT finalConstruct()); a failed one
// fails the creation with its code.
template <class T>
concept FinalConstructed = requires(T& t) {
  { t.finalConstruct() } -> std::same_as<HRESULT>;
};

// The one catch of every class factory: body makes the object and hands it out through
// ppv, returning the HRESULT of the creation.
template <class Body>
HRESULT createComObjectWith(void** ppv, Body&& body) noexcept {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  clearCreationFailure();
  try {
    const HRESULT hr = std::forward<Body>(body)();
    // A failed code passed on from a creation inside keeps that creation's failure.
    if (SUCCEEDED(hr)) clearCreationFailure();
    return hr;
  } catch (...) {
    return creationFailed();
  }
}

}  // namespace veyra

// Creates an object, runs its final construction where it has one, and hands out riid.
template <class T, class... Args>
HRESULT createComObject(REFIID riid, void** ppv, Args&&... args) noexcept {
  return veyra::createComObjectWith(ppv, [&]() -> HRESULT {
    ComPtr<T> obj = makeComObject<T>(std::forward<Args>(args)...);
    if constexpr (veyra::FinalConstructed<T>) {
      const HRESULT hr = obj->finalConstruct();
      if (FAILED(hr)) return hr;
    }
    return obj->QueryInterface(riid, ppv);
  });
}
