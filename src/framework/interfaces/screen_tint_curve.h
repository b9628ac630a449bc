#pragma once
// A spot screen's colours at its tints as the file it came from shows them (a PDF separation
// through its alternate colour space): samples at evenly spaced tints from 0 (paper) to 1 (the
// full colour), three XYZ values each, 0..100 relative to the D65/10° white as IBaseColor holds
// colours. The screen information header answers it (QueryInterface on IScreenInfo). A screen
// without a curve is drawn as its colour spread by its value; the renderer uses a curve only
// while the screen's colour is the curve's full tint.
#include "platform/unknown.h"

struct IScreenTintCurve : IUnknown {
  VEYRA_INTERFACE(IScreenTintCurve, IUnknown, "{A781EB64-423E-4E98-983F-6FF89CD98576}")
  static constexpr unsigned short kFewestSamples = 2, kMostSamples = 256;
  // A count of 0 removes the curve; any other must be kFewestSamples..kMostSamples of finite
  // values within 0..200 (E_INVALIDARG).
  virtual HRESULT SetTintCurve(unsigned short u_usScreen, unsigned short u_usSamples, const float* u_pflXYZ) = 0;
  // The curve's number of samples (0: none), and as many of them as the capacity holds.
  virtual HRESULT GetTintCurve(unsigned short u_usScreen, unsigned short u_usCapacity, float* u_pflXYZ,
                               unsigned short* u_pusSamples) = 0;
};
