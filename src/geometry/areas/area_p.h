#pragma once
// The area object: created by class id, given its size and pixel width by
// IVeyraCreate::Create, observable, and carrying IArea through its block.
#include <memory>
#include <mutex>

#include "area_block_p.h"
#include "error_numbers.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::areas {

class CArea : public ComObject<CArea, IVeyraCreate, CObserverImpl<CArea>, CQVErrorImpl> {
 public:
  CArea() : ComObject(true) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  std::recursive_mutex& lock() { return lock_; }
  CQVErrorImpl& errors() { return *this; }

 private:
  ~CArea() override = default;
  friend class ComObject<CArea, IVeyraCreate, CObserverImpl<CArea>, CQVErrorImpl>;

  std::recursive_mutex lock_;
  std::unique_ptr<CAreaBlockBase> block_;
};

}  // namespace veyra::areas
