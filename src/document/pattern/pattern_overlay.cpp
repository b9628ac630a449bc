// The overlay of a design and its second display set, and the removal of a package, which
// rebuilds the overlay.
#include "pattern_p.h"

#include "document/pattern/error_numbers.h"

namespace veyra::pattern {

// Without the simulation display modes no simulation is published for the design's
// overlay method (alpha blending), so there are no overlay or halftone objects to make:
// both calls come down to rebuilding the overlay structure.
HRESULT CPattern::OverlayInitialize(char) { return HalftoneInitialize(); }

HRESULT CPattern::HalftoneInitialize() { return UpdateStructForOverlayCalc(1); }

HRESULT CPattern::RemovePackage(unsigned short package) {
  VEYRA_COM_TRY
  Call call(*this);
  if (package == 0 || package >= packages_) VEYRA_THROW(err::PackageOutOfRange);
  if (!header_) VEYRA_THROW(CVeyraException::Unexpected);
  inform(ObserverEvent_BeforeDocChanged, nullptr, 0);
  VEYRA_CHECK(header_->RemoveImageModelContainer(package), header_.get());
  VEYRA_CHECK(OverlayInitialize(0), static_cast<IPattern*>(this));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetAlternativeBlendOpacity(unsigned short opacity) {
  alternativeOpacity_ = opacity;
  return S_OK;
}

HRESULT CPattern::SetAlternativeDisplayMode(_EDisplayMode mode) {
  alternativeMode_ = mode;
  alternativeOverlayMethod_ = (mode == DisplayMode_Overlay || mode == DisplayMode_OverlaySimulation)
                                  ? OverlayCalcMethod_XYZ_Remission
                                  : OverlayCalcMethod_AlphaBlend;
  return S_OK;
}

}  // namespace veyra::pattern
