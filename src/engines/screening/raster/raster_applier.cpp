// The screening object: the record check and the choice of the strategy.
#include "raster_applier_p.h"

#include "cells_p.h"
#include "platform/class_table.h"
#include "raster_maths_p.h"

namespace veyra::screening {

// Answers for the screening component: Create checks the caller's record and builds one strategy
// from it, and this method then hands out that strategy whenever IRaster2Applier is asked for.
// Other interfaces are left to the ComObject base, which is why this one is intercepted first.
// Create has to succeed before the applier is requested, since strategy_ is null until then.
HRESULT CRaster2Applier::QueryInterface(REFIID riid, void** ppv) {
  if (riid != iid_of<IRaster2Applier>()) return ComObject::QueryInterface(riid, ppv);
  return answerInner<IRaster2Applier>(strategy_.get(), ppv);
}

std::unique_ptr<Strategy> CRaster2Applier::makeStrategy(const _Raster2ApplierCreateInfo& info) {
  IUnknown& self = *identity();
  CQVErrorImpl& errors = *this;
  if (info.boScaleOnly) return std::make_unique<ScaleOnlyStrategy>(self, errors, info);
  // Scale-only has already won over any mode at this point. A mode without a case of its own gets
  // RoundChessCell, so a new mode needs a case here.
  switch (info.eRasterMode) {
    case RasterMode_2Level: return std::make_unique<TwoLevelStrategy>(self, errors, info);
    case RasterMode_CrossLine: return std::make_unique<CrossLineCell>(self, errors, info);
    case RasterMode_ChessBoard: return std::make_unique<ChessboardCell>(self, errors, info);
    case RasterMode_Hexagon: return std::make_unique<HexagonCell>(self, errors, info);
    case RasterMode_Random: return std::make_unique<RandomCell>(self, errors, info);
    case RasterMode_Circle: return std::make_unique<CircleCell>(self, errors, info);
    case RasterMode_CrossSymetric: return std::make_unique<CrossSymmetricCell>(self, errors, info);
    case RasterMode_UserDefined: return std::make_unique<UserDefinedCell>(self, errors, info, computeCell_);
    case RasterMode_HexagonRound: return std::make_unique<HexagonRoundCell>(self, errors, info);
    case RasterMode_EqualCircle: return std::make_unique<EqualCircleCell>(self, errors, info);
    default: return std::make_unique<RoundChessCell>(self, errors, info);
  }
}

HRESULT CRaster2Applier::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  // The size must match exactly before the bytes are read as a record below.
  if (u_uiBytes != sizeof(_Raster2ApplierCreateInfo)) return E_INVALIDARG;
  if (strategy_) VEYRA_THROW(CVeyraException::Unexpected);  // made once
  const auto& info = *reinterpret_cast<const _Raster2ApplierCreateInfo*>(u_pbyCreateInfo);
  // The equal-circle cell divides by the period and the resolutions when it is made.
  if (!info.boScaleOnly && info.eRasterMode == RasterMode_EqualCircle &&
      (!positiveFinite(info.dbResX) || !positiveFinite(info.dbResY) || !positiveFinite(info.dbRasterSize) ||
       !std::isfinite(info.dbRasterAngle) || !positiveFinite(info.dbFormFactor)))
    return E_INVALIDARG;
  // If a constructor throws, strategy_ stays null and Create can be called again. The strategy
  // base copies the record, so the caller's buffer is needed only during this call.
  strategy_ = makeStrategy(info);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::screening

using veyra::screening::CRaster2Applier;
VEYRA_REGISTER_CLASS(CRaster2Applier, "{7D5C31A1-4E8B-4F06-9B1D-2A6E0C93F415}", "Raster2.Raster2Applier.1",
                     "Raster2.Raster2Applier", "")
