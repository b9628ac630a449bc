#pragma once
// The final-destroy part of a component: the component holds kSelfReferences references on
// itself from its construction, and only FinalDestroy gives them back, so a holder's last
// Release never ends it while its tear-down is still due.
#include <atomic>

#include "framework/interfaces/final_destroy.h"
#include "framework/qv_error.h"

namespace veyra {

class CFinalDestroyPart final : public IFinalDestroy {
 public:
  static constexpr int kSelfReferences = 5;

  // owner: the component's identity; errors: its error records.
  CFinalDestroyPart(IUnknown* owner, CQVErrorImpl& errors) noexcept : owner_(owner), errors_(errors) {}
  CFinalDestroyPart(const CFinalDestroyPart&) = delete;
  CFinalDestroyPart& operator=(const CFinalDestroyPart&) = delete;

  // Takes the self-references; called once from the component's construction.
  void takeSelfReferences() noexcept;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }

  // Gives the self-references back, once: a second call answers S_FALSE and releases
  // nothing. A release that fails stops the rest (E_FAIL); the component then stays.
  HRESULT FinalDestroy() override;

 private:
  IUnknown* const owner_;
  CQVErrorImpl& errors_;
  std::atomic<bool> given_{false};
};

}  // namespace veyra
