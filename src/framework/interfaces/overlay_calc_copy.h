#pragma once
// Owner of a copy of the overlay structure that a design hands out: each layer's colour
// reference, the mark arrays of repeating layers, the layer array and the overlay object.
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/overlay_calc.h"
#include "platform/com_ptr.h"
#include "platform/memory.h"

// Gives back what count layers of a handed-out copy hold, then the array itself.
inline void releaseOverlayCalcCopy(_structOverlayCalc* entries, int count) noexcept {
  if (!entries) return;
  for (int i = 0; i < count; ++i) {
    _structOverlayCalc& e = entries[i];
    if (e.pIBaseColor) e.pIBaseColor->Release();
    // Only layers that repeat carry mark arrays.
    if (e.usRepeat != 0) CoTaskMemFree(e.pboMarked);
  }
  CoTaskMemFree(entries);
}

// The out-parameters of IPattern::GetOverlayStructFor...; everything is given back when
// the copy goes, the overlay object last.
struct OverlayCalcCopy {
  OverlayCalcCopy() = default;
  OverlayCalcCopy(const OverlayCalcCopy&) = delete;
  OverlayCalcCopy& operator=(const OverlayCalcCopy&) = delete;
  ~OverlayCalcCopy() { releaseOverlayCalcCopy(entries, entire); }

  int entire = 0;
  int screen = 0;
  int picture = 0;
  int mask = 0;
  _structOverlayCalc* entries = nullptr;
  ComPtr<IUnknown> overlay;
};
