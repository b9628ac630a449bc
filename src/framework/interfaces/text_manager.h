#pragma once
// The text manager: numbered user messages.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct ITextManager : IUnknown {
  VEYRA_INTERFACE(ITextManager, IUnknown, "{98C08A2A-DA6A-11D3-9507-00902788D7C1}")
};
