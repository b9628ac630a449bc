// The models of the current view: the screen and picture layers of the current colorway's
// overlay structure, drawn with the design's own blend opacity and display mode.
#include "framework/interfaces/overlay_calc_copy.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/error_numbers.h"
#include "funclib/design_utils/model_positions.h"
#include "funclib/design_utils/model_positions_p.h"

using namespace veyra::design_utils;

unsigned short GetArrayForCurrentViewWithoutMask(IPattern* pattern, _ModelPosition** out) {
  requireListArguments(pattern, out);
  OverlayCalcCopy copy;
  VEYRA_CHECK(pattern->GetOverlayStructForCurrentColorway(&copy.entire, &copy.screen, &copy.picture, &copy.mask,
                                                          &copy.entries, copy.overlay.ReleaseAndGetAddressOf()),
              pattern);
  // The layers named come first; their number must fit the copy and a list.
  const long long layers = static_cast<long long>(copy.screen) + copy.picture;
  if (copy.screen < 0 || copy.picture < 0 || copy.entire < 0 || layers > copy.entire || layers > 0xFFFF ||
      (layers > 0 && !copy.entries))
    VEYRA_THROW(veyra::design_utils::err::ValueOutOfKind);
  const auto count = static_cast<unsigned short>(layers);
  auto* list = new _ModelPosition[count];
  for (unsigned short i = 0; i < count; ++i) list[i] = {copy.entries[i].usPackageNr, copy.entries[i].usModelPos};
  *out = list;
  unsigned short opacity = 0;
  VEYRA_CHECK(pattern->GetBlendOpacity(&opacity), pattern);
  _EDisplayMode mode = DisplayMode_Normal;
  VEYRA_CHECK(pattern->GetDisplayMode(&mode), pattern);
  setAlternativeDisplay(pattern, static_cast<unsigned short>(opacity * 255 / 10), mode);
  return count;
}
