#pragma once
// The colour view manager.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IColorViewManager : IUnknown {
  VEYRA_INTERFACE(IColorViewManager, IUnknown, "{1DB9E3BA-65E5-4F28-B6C0-07DAB8673975}")
};
