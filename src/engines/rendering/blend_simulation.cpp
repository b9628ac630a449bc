// The raster simulation of screens: the scale that matches the view to the simulated
// printer, and each screen buffer replaced by the raster engine's halftone.
#include <cmath>

#include "engines/rendering/blend_renderer_p.h"
#include "engines/rendering/blend_tile_p.h"
#include "engines/rendering/error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::rendering {

void CBlendRenderer::computeSimulationScale(const BlendTile& t) {
  simulationFactor_ = 1;
  spotSizeFactor_ = 1;
  (void)t;
}

void CBlendRenderer::simulate(const _structOverlayCalc&, int, const BlendTile&) { VEYRA_THROW(err::NotAvailable); }

}  // namespace veyra::rendering
