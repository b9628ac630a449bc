/*
 * Asks the design for its overlay structure through the call that fits the colorway and the
 * models, and hands it over only once it is complete. The quick mask is then found from the counts
 * in that structure.
 */
#include "engines/rendering/overlay_fetch_p.h"

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"

namespace veyra::rendering {

void fetchOverlay(IPattern* pattern, short colorway, unsigned short nrOfModels, _ModelPosition* models,
                  OverlayCalcCopy& out) {
  // Filled apart from out, so a failed call raises with out unchanged.
  OverlayCalcCopy fresh;
  IUnknown** overlay = fresh.overlay.ReleaseAndGetAddressOf();
  HRESULT hr;
  if (nrOfModels > 0)
    hr = pattern->GetAlternativeOverlayStructForColorway(static_cast<unsigned short>(colorway), nrOfModels, models,
                                                         &fresh.entire, &fresh.screen, &fresh.picture, &fresh.mask,
                                                         &fresh.entries, overlay);
  else if (colorway == -1)
    hr = pattern->GetOverlayStructForCurrentColorway(&fresh.entire, &fresh.screen, &fresh.picture, &fresh.mask,
                                                     &fresh.entries, overlay);
  else
    hr = pattern->GetOverlayStructForColorway(static_cast<unsigned short>(colorway), &fresh.entire, &fresh.screen,
                                              &fresh.picture, &fresh.mask, &fresh.entries, overlay);
  VEYRA_CHECK(hr, pattern);
  // A negative count, or a count without entries, becomes an empty overlay, so loops up to entire
  // never touch a null array.
  if (fresh.entire < 0 || (fresh.entire > 0 && !fresh.entries)) fresh.entire = 0;
  std::swap(out.entire, fresh.entire);
  std::swap(out.screen, fresh.screen);
  std::swap(out.picture, fresh.picture);
  std::swap(out.mask, fresh.mask);
  std::swap(out.entries, fresh.entries);
  std::swap(out.overlay, fresh.overlay);
}

int quickMaskIndexOf(const OverlayCalcCopy& o) {
  if (o.mask <= 0) return 0;
  // Screens, pictures and masks are counted in that order: 1, 3 and 2 put the last mask at index
  // 5, which needs entire to be at least 6. The sum is taken in long long so that large counts
  // cannot overflow.
  const long long last = static_cast<long long>(o.screen) + o.picture + o.mask - 1;
  if (last <= 0 || last >= o.entire) return 0;
  return o.entries[last].eHalftoneMode == HalftoneMode_256 ? static_cast<int>(last) : 0;
}

}  // namespace veyra::rendering
