#pragma once
// Which models of a package a copy in the 3.00 form holds. The container writes them, and
// the package tables of the screens and masks count positions by the same rule, so every
// table names a model the copy holds.
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

namespace veyra::models {

// Written as it is: real, kept, not temporary and not an ordinary mask (the older release
// holds one ordinary mask, the current one, which the container keeps as a quick mask).
inline bool keptIn3_00(const _ModelProperties& m) {
  return !m.boVirtual && m.boNonDeleted && !m.boTemporary && m.usModelType != ModelType_Mask;
}

// A virtual screen of package 0 that the copy may hold as an empty 8-bit screen: it does
// when its screen is above 0 and real in another package, since that screen is written.
inline bool standInCandidate3_00(const _ModelProperties& m) {
  return m.boVirtual && m.boNonDeleted && !m.boTemporary && m.usModelType == ModelType_Screen;
}

// Whether the model at `position` of package 0 stands in the copy (see above).
inline bool standsIn3_00(IPattern* design, unsigned short position, const _ModelProperties& m) {
  if (!design || !standInCandidate3_00(m)) return false;
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design);
  if (packages < 2) return false;
  ComPtr<IScreenInfoHeader> screens;
  VEYRA_CHECK(design->GetScreenInfoHeader(screens.ReleaseAndGetAddressOf()), design);
  if (!screens) return false;
  short screen = -1;
  VEYRA_CHECK(screens->GetScreenNrFromPosition(position, 0, &screen), screens.Get());
  if (screen <= 0) return false;
  for (unsigned short p = 1; p < packages; ++p) {
    char isVirtual = 1;
    VEYRA_CHECK(design->IsScreenVirtual(p, static_cast<unsigned short>(screen), &isVirtual), design);
    if (!isVirtual) return true;
  }
  return false;
}

// The 8-bit pixel type of a stand-in, in the representation of the model it stands for.
inline unsigned short standInPixmapType3_00(const _ModelProperties& m) {
  const bool expanded = m.usPixmapType == PixmapType_L08Expanded || m.usPixmapType == PixmapType_L12Expanded ||
                        m.usPixmapType == PixmapType_TrCExpanded;
  return expanded ? PixmapType_L08Expanded : PixmapType_L08Compressed;
}

}  // namespace veyra::models
