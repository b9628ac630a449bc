// The spectral composition: the screens' densities, merged by group, handed to the overlay
// object, which computes the printed colour from all of them and lays it over the result.
#include <vector>

#include "engines/rendering/blend_renderer_p.h"
#include "engines/rendering/blend_tile_p.h"
#include "engines/rendering/error_numbers.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pixmap.h"
#include "framework/veyra_exception.h"

namespace veyra::rendering {

// Works in place: each group is weighted, merged and, where asked, simulated in its first record's
// buffer, and the overlay call then reads those buffers.
void CBlendRenderer::composeSpectral(const BlendTile& t) {
  if (!pattern_) return;
  const BlendPlan& p = plan_;
  const _structOverlayCalc* r = records_->entries;
  const SimulationLease simulation(*this);
  // Sets the scale and view position simulate() reads; a lent simulation still holds those of an
  // earlier tile.
  computeSimulationScale(t, *simulation);
  // Screens lie between the pictures and the masks: with picture 2 and maskStart 6, first is 3 and
  // screens is 3, for records 3 to 5.
  const int first = p.picture + 1;
  const int screens = p.maskStart - first;
  if (screens <= 0) return;
  // One layer entry per screen record, however many there are.
  std::vector<int> layers(static_cast<std::size_t>(screens), 0);
  for (const ScreenGroup& g : p.groups) {
    const _structOverlayCalc& e = r[g.first];
    // Entries count from the first screen; records merged into another keep 0. Set before the skip
    // below, so a flat colour still passes its number.
    layers[static_cast<std::size_t>(g.first - first)] = e.usScreenNr;
    if (e.usModelPos == kFlatColourModel || !t.buffers[g.first]) continue;
    // Clamped before narrowing, since 256 would otherwise wrap to 0.
    applyGroupAlpha(p, e, g.first, static_cast<unsigned char>(std::min<unsigned>(e.usModelOpacity, 255)), t);
    mergeGroup(r, g, t);
    // The signed cast leaves out positions from 0x8000 up. Simulation comes after the merge, so
    // the halftone is made from the group's combined density.
    if (p.displayMode == DisplayMode_OverlaySimulation && static_cast<short>(e.usModelPos) >= 0)
      simulate(e, g.first, t, *simulation);
  }
  // The first screen's type decides for the whole tile.
  const int type = r[first].ePixmapType;
  if (type != PixmapType_None && type != PixmapType_L08Compressed && type != PixmapType_L08Expanded) return;
  ComPtr<ICOMOverlay> overlay = records_->overlay ? records_->overlay.As<ICOMOverlay>() : ComPtr<ICOMOverlay>();
  if (!overlay)
    throw CVeyraException(err::NotAvailable, VEYRA_SOURCE_FILE, __LINE__,
                          QStringLiteral("The design has no overlay object for the spectral method."));
  VEYRA_CHECK(overlay->prepareLayers(screens, layers.data()), overlay.Get());
  // Shifted by first so that densities[i] and layers[i] mean the same record.
  auto* const* densities = reinterpret_cast<unsigned char* const*>(t.buffers + first);
  const auto W = static_cast<unsigned>(t.tileWidth), H = static_cast<unsigned>(t.tileHeight);
  const auto w = static_cast<unsigned>(t.w), h = static_cast<unsigned>(t.h);
  const auto opacity = static_cast<unsigned char>(std::min(p.blendOpacity, 255u));
  if (p.lab())
    VEYRA_CHECK(overlay->overlithL08ToLab(densities, screens, W, H, 0, 0, t.result, W, H, 0, 0, opacity, w, h,
                                          pattern_.Get(), colorway_),
                overlay.Get());
  else
    VEYRA_CHECK(overlay->overlithL08ToTRC(densities, screens, W, H, 0, 0, t.result, W, H, 0, 0, opacity, w, h,
                                          pattern_.Get(), colorway_),
                overlay.Get());
}

}  // namespace veyra::rendering
