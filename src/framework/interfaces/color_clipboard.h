#pragma once
// The colour clipboard.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IColorClipboard : IUnknown {
  VEYRA_INTERFACE(IColorClipboard, IUnknown, "{0FC6F2AE-3FAA-40E2-BE9A-3885B604FBEF}")
};
