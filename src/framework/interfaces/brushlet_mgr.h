#pragma once
// The paint-cursor manager.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IBrushletMgr : IUnknown {
  VEYRA_INTERFACE(IBrushletMgr, IUnknown, "{C732EEFE-3C32-11D4-9547-00902788D7C1}")
};
