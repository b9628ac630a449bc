#pragma once
// Model positions (one image model of one package) and the alternative display with which
// the renderer draws a chosen set of models instead of what the views show.
#include "platform/unknown.h"

// One image model of one package; position 0xFFFF stands for the background.
struct _ModelPosition {
  unsigned short usPackageNr;
  unsigned short usModelPosition;
};

enum _EDisplayMode : int {
  DisplayMode_Normal = 0,
  DisplayMode_Overlay = 1,
  DisplayMode_Density = 2,
  DisplayMode_Dotsize = 3,
  DisplayMode_Flat = 4,
  DisplayMode_NormalSimulation = 5,
  DisplayMode_OverlaySimulation = 6,
};

// The design's alternative blend opacity and display mode, asked of the design document by
// QueryInterface until IPattern carries them; a design without it keeps its own display.
struct IPatternAlternativeDisplay : IUnknown {
  VEYRA_INTERFACE(IPatternAlternativeDisplay, IUnknown, "{5E0F7C3A-2B61-4D8E-9A47-0C1D3E6B8F25}")
  virtual HRESULT SetAlternativeBlendOpacity(unsigned short u_usOpacity) = 0;
  virtual HRESULT SetAlternativeDisplayMode(_EDisplayMode u_eDisplayMode) = 0;
};
