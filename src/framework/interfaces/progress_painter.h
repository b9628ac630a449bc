#pragma once
// The optional painter of an output device's plug-in that draws its firmware download
// progress onto the start-up's splash window.
#include "platform/unknown.h"

class QPainter;

struct IProgressPainter : IUnknown {
  VEYRA_INTERFACE(IProgressPainter, IUnknown, "{3EC3EB94-60FD-46EC-AFDD-A6C5E74F6BAE}")
  // Draws onto the splash of w × h pixels; the painter is valid during the call only.
  virtual HRESULT Paint(QPainter* u_pPainter, int u_inWidth, int u_inHeight) = 0;
};
