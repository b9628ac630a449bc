#pragma once
// The memory manager.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IMemMgr : IUnknown {
  VEYRA_INTERFACE(IMemMgr, IUnknown, "{547A9AF3-0953-11D4-BBCB-0008C7D3BA5C}")
};
