#pragma once
// The cursor applier: one soft-brush dab into a zone buffer, as the zone mover's callback.
// The creation record fixes pixel width and kind; the brush is taken once and kept, so a
// stroke keeps the cursor it started with.
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/cursor_applier.h"

namespace veyra::soft_strokes {

class CCursorApplier : public lineops::EngineComponent<CCursorApplier> {
 public:
  static constexpr bool locked = false;
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes);
};

// How one brush value s combines into one pixel value d (of one channel). Weights are
// 8-bit: shift takes them from the top of a 16-bit brush value. Intensity and pressure are
// already clamped (255, 1023), so no weight passes 256.
struct DabOp {
  int kind = 0;
  int blend = 255;
  int intensity = 255;
  int pressure = 1023;
  int shift = 0;

  int operator()(int s, int d) const {
    const int w = s >> shift;
    switch (kind) {
      case CursorApplierKind_Min: return d < s ? d : s;
      case CursorApplierKind_Blend: return d + ((((w * (intensity + 1)) >> 8) * (blend - d)) >> 8);
      case CursorApplierKind_PressureBlend:
        return d + (((((w * (intensity * pressure / 1023 + 1)) >> 8) + 1) * (blend - d)) >> 8);
      case CursorApplierKind_PressureMax: {
        const int v = (s * (intensity * pressure / 1023 + 1)) >> 8;
        return d > v ? d : v;
      }
      default: return d > s ? d : s;  // maximum and the fixed-size maximum
    }
  }
};

// The airbrush kind (spray_applier.cpp), for 1, 2 or 4 bytes per pixel.
std::unique_ptr<lineops::EngineImplBase> makeSprayApplier(const lineops::EngineOwner& owner, int bytesPerPixel);

}  // namespace veyra::soft_strokes
