#pragma once
// The host side of a function plug-in that the plug-in fires through its outgoing
// connection point. Its methods are declared by the component that implements it.
#include "platform/unknown.h"

struct IHostAccess : IUnknown {
  VEYRA_INTERFACE(IHostAccess, IUnknown, "{B6151303-82FA-11D3-8209-00508B03223A}")
};
