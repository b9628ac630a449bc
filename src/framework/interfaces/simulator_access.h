#pragma once
// The simulation-process store.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct ISimulatorAccess : IUnknown {
  VEYRA_INTERFACE(ISimulatorAccess, IUnknown, "{0559951E-BB65-4FAE-AC52-8B047D173C6E}")
};
