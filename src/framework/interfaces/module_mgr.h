#pragma once
// The module manager that loads and connects the plug-ins.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IModuleMgr : IUnknown {
  VEYRA_INTERFACE(IModuleMgr, IUnknown, "{93A9E621-04A0-11D4-8252-00508B03223A}")
};
