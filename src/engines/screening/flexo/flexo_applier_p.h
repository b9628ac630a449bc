#pragma once
// The relief component: a thin object that owns one relief strategy, chosen by the creation
// record, and hands it out as its IFlexo2Applier. Every relief call holds the object's lock.
#include <memory>
#include <mutex>

#include "engines/screening/owned_inner_p.h"
#include "framework/interfaces/flexo2_applier.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::screening {

class FlexoStrategy : public OwnedInner<IFlexo2Applier> {
 public:
  FlexoStrategy(IUnknown& owner, CQVErrorImpl& errors, std::recursive_mutex& lock)
      : OwnedInner(owner), errors_(errors), lock_(lock) {}

 protected:
  CQVErrorImpl& errors_;
  std::recursive_mutex& lock_;
};

class CFlexo2Applier : public ComObject<CFlexo2Applier, IVeyraCreate, CQVErrorImpl> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;

 private:
  std::recursive_mutex lock_;
  std::unique_ptr<FlexoStrategy> strategy_;
};

// The strategies (flexo_reliefs.cpp).
std::unique_ptr<FlexoStrategy> makeExponentialRelief(IUnknown& owner, CQVErrorImpl& errors, std::recursive_mutex& lock,
                                                     bool wide);
std::unique_ptr<FlexoStrategy> makeRoundRelief(IUnknown& owner, CQVErrorImpl& errors, std::recursive_mutex& lock,
                                               bool wide);

}  // namespace veyra::screening
