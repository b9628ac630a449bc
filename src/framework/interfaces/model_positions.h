#pragma once
// Model positions (one image model of one package) and the alternative display with which
// the renderer draws a chosen set of models instead of what the views show
// (IPattern::SetAlternativeDisplayMode).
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
