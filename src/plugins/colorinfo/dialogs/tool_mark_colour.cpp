// The design's mark colour changed in one of its two parts.
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"

namespace veyra::colorinfo {

// The two layouts hold red and blue at opposite ends, so both are moved: with a mark colour of
// 0x80000000 the reference 0x000000FF (red) gives 0x80FF0000.
void SetMarkColourPart(IPattern* design, unsigned int colourReference) {
  VEYRA_REQUIRE_IN(design);
  unsigned int mark = 0;
  VEYRA_CHECK(design->GetMarkColor(&mark), design);
  const unsigned int red = colourReference & 0xFFu, green = (colourReference >> 8) & 0xFFu,
                     blue = (colourReference >> 16) & 0xFFu;
  VEYRA_CHECK(design->SetMarkColor((mark & 0xFF000000u) | red << 16 | green << 8 | blue), design);
}

void SetMarkOpacityPart(IPattern* design, unsigned int opacity) {
  VEYRA_REQUIRE_IN(design);
  unsigned int mark = 0;
  VEYRA_CHECK(design->GetMarkColor(&mark), design);
  // The mask drops bits of opacity above the low byte: 0x180 is stored as 0x80 in bits 24-31.
  VEYRA_CHECK(design->SetMarkColor((mark & 0xFFFFFFu) | (opacity & 0xFFu) << 24), design);
}

}  // namespace veyra::colorinfo
