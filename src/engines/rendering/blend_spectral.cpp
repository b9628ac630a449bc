// The spectral composition: the screens' densities handed to the overlay object, which
// computes the printed colour.
#include "engines/rendering/blend_renderer_p.h"
#include "engines/rendering/blend_tile_p.h"
#include "engines/rendering/error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::rendering {

void CBlendRenderer::composeSpectral(const BlendTile&) { VEYRA_THROW(err::NotAvailable); }

}  // namespace veyra::rendering
