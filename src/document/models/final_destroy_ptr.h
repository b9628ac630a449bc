#pragma once
// The owner's pointer to a design data object: letting go of it runs the object's end
// (Destroy, then FinalDestroy), so the object dies with its owner's hold on it.
#include "framework/interfaces/final_destroy.h"
#include "platform/com_ptr.h"

template <class I>
class CFinalDestroyPtr {
 public:
  CFinalDestroyPtr() = default;
  explicit CFinalDestroyPtr(ComPtr<I> p) : p_(std::move(p)) {}
  CFinalDestroyPtr(const CFinalDestroyPtr&) = delete;
  CFinalDestroyPtr& operator=(const CFinalDestroyPtr&) = delete;
  CFinalDestroyPtr(CFinalDestroyPtr&& o) noexcept : p_(std::move(o.p_)) {}
  CFinalDestroyPtr& operator=(CFinalDestroyPtr&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::move(o.p_);
    }
    return *this;
  }
  ~CFinalDestroyPtr() { reset(); }

  I* operator->() const { return p_.Get(); }
  I* get() const { return p_.Get(); }
  explicit operator bool() const { return p_ != nullptr; }

  // Lets go of the object without ending it: someone else now owns its end.
  void disown() { p_ = nullptr; }

  // Ends the object: Destroy, GetFinalDestroy, the owner's release, FinalDestroy, then the
  // release of the final-destroy part, which deletes the object.
  void reset() {
    if (!p_) return;
    p_->Destroy();
    IFinalDestroy* fd = nullptr;
    if (FAILED(p_->GetFinalDestroy(&fd))) {
      // No 32-bit form of the pointer here: the part is asked for directly.
      fd = nullptr;
      if (FAILED(p_->QueryInterface(iid_of<IFinalDestroy>(), reinterpret_cast<void**>(&fd)))) fd = nullptr;
    }
    p_ = nullptr;
    if (fd) {
      fd->FinalDestroy();
      fd->Release();
    }
  }

 private:
  ComPtr<I> p_;
};
