// The relief object: the creation record and the choice of the strategy.
#include "flexo_applier_p.h"

#include <cstring>

#include "engines/screening/error_numbers.h"
#include "framework/interfaces/pixmap.h"
#include "platform/class_table.h"

namespace veyra::screening {

// The relief interface is answered by the strategy, not by the base class, and is E_NOINTERFACE
// until Create has made one. The lock keeps the pointer steady against a Create on another thread.
HRESULT CFlexo2Applier::QueryInterface(REFIID riid, void** ppv) {
  if (riid != iid_of<IFlexo2Applier>()) return ComObject::QueryInterface(riid, ppv);
  std::lock_guard g(lock_);
  return answerInner<IFlexo2Applier>(strategy_.get(), ppv);
}

HRESULT CFlexo2Applier::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  // The record is read whole: a shorter one is refused.
  if (u_uiBytes < sizeof(_Flexo2ApplierCreateInfo)) return E_INVALIDARG;
  // Copied into a local because the caller's byte pointer need not be aligned for the record.
  _Flexo2ApplierCreateInfo info{};
  std::memcpy(&info, u_pbyCreateInfo, sizeof info);
  std::lock_guard g(lock_);
  if (strategy_) VEYRA_THROW(CVeyraException::Unexpected);  // made once
  bool wide = false;
  // A colour record succeeds without a strategy, so QueryInterface goes on refusing the relief
  // interface and a later Create is still accepted.
  switch (info.ePixmapType) {
    case PixmapType_L08Compressed:
    case PixmapType_L08Expanded: break;
    case PixmapType_L12Compressed:
    case PixmapType_L12Expanded: wide = true; break;
    case PixmapType_TrCCompressed:
    case PixmapType_TrCExpanded: return S_OK;  // colour: no relief
    default: VEYRA_THROW(err::PixelTypeRefused);
  }
  // The strategy keeps plain references to this object, its error store and its lock; it takes no
  // count of its own, which would keep the owner alive for good.
  IUnknown& self = *identity();
  if (info.inStrategy == 0) strategy_ = makeExponentialRelief(self, *this, lock_, wide);
  if (info.inStrategy == 1) strategy_ = makeRoundRelief(self, *this, lock_, wide);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::screening

using veyra::screening::CFlexo2Applier;
VEYRA_REGISTER_CLASS(CFlexo2Applier, "{2B7E90C3-61D3-4A85-8E2F-5C0A9D7B3E12}", "Flexo2.Flexo2Applier.1",
                     "Flexo2.Flexo2Applier", "")
