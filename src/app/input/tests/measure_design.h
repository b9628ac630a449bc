#pragma once
// The design the measuring tests measure in: a plain ground of 400 x 300 file pixels at 10
// pixels per millimetre, so that 100 file pixels are 10.00 mm.
#include <QString>

#include "framework/interfaces/pattern.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"

namespace veyra::input::test {

inline constexpr unsigned int kDesignWidth = 400, kDesignHeight = 300;
inline constexpr double kResolution = 10.0;
inline constexpr unsigned int kGround = 0x00C0D0E0;  // COLORREF

// A new design named path, not yet saved, with the drop given; null when a step fails.
inline ComPtr<IPattern> makeMeasureDesign(const QString& path, double drop = 0, _EDropKind kind = DropKind_None) {
  ComPtr<IPattern> design;
  if (FAILED(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf())) ||
      FAILED(design->SetName(path)) ||
      FAILED(design->NewFile(kDesignWidth, kDesignHeight, drop, kind, kResolution, kResolution, kGround,
                             HalftoneMode_256, CompressMode_Compressed, 0)) ||
      FAILED(design->OverlayInitialize(1))) {
    if (design) design->Destroy();
    return {};
  }
  return design;
}

}  // namespace veyra::input::test
