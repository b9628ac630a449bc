#pragma once
// The screening object: a thin component that owns one strategy, chosen by the raster mode
// when it is made, and hands it out as its IRaster2Applier.
#include <memory>

#include "framework/interfaces/raster2_applier.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "strategy_p.h"

namespace veyra::screening {

class CRaster2Applier : public ComObject<CRaster2Applier, IVeyraCreate, CQVErrorImpl> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;

 private:
  std::unique_ptr<Strategy> makeStrategy(const _Raster2ApplierCreateInfo& info);

  std::unique_ptr<Strategy> strategy_;
  bool computeCell_ = true;  // the user-defined cell reads its dot file
};

}  // namespace veyra::screening
