#pragma once
// An extra rendering object that a view registers with its design; the design only keeps it.
#include "platform/unknown.h"

struct IRenderingObj : IUnknown {
  VEYRA_INTERFACE(IRenderingObj, IUnknown, "{3D81F6A2-7C4E-4B19-A05D-E9C2B7184F6E}")
};
