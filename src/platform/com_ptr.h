#pragma once
// Owning smart pointer for component interfaces: one reference per ComPtr.
#include <utility>

#include "unknown.h"

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference of its own.
  ComPtr(T* p) : p_(p) { addRef(); }
  ComPtr(const ComPtr& o) : p_(o.p_) { addRef(); }
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> ComPtr(const ComPtr<U>& o) : p_(o.Get()) { addRef(); }
  ~ComPtr() { release(); }

  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  // Adopts a reference the caller already owns.
  static ComPtr adopt(T* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  void Attach(T* p) {
    release();
    p_ = p;
  }
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() { release(); }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // For out parameters: releases what is held and hands out the slot.
  T** ReleaseAndGetAddressOf() {
    release();
    return &p_;
  }
  T** operator&() { return ReleaseAndGetAddressOf(); }

  // Copies a new reference into *out.
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p_;
    addRef();
    return S_OK;
  }

  // QueryInterface into an out slot, typically `p.As(&other)` with other a ComPtr.
  template <ComInterface U>
  HRESULT As(U** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!p_) return E_POINTER;
    return p_->QueryInterface(iid_of<U>(), reinterpret_cast<void**>(out));
  }
  template <ComInterface U>
  ComPtr<U> As() const {
    ComPtr<U> r;
    As(r.ReleaseAndGetAddressOf());
    return r;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  void addRef() const {
    if (p_) p_->AddRef();
  }
  void release() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* p_ = nullptr;
};
