#pragma once
// The progress manager.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IProgress : IUnknown {
  VEYRA_INTERFACE(IProgress, IUnknown, "{26839DA0-3E03-11D4-827D-00508B03223A}")
};
