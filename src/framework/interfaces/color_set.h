#pragma once
// The colour-book database.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IColorSet : IUnknown {
  VEYRA_INTERFACE(IColorSet, IUnknown, "{174D3583-3A1A-4E4B-BD25-01A2D340579D}")
};
