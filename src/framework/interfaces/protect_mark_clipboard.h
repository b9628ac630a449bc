#pragma once
// The protect-mark clipboard.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IProtectMarkClipboard : IUnknown {
  VEYRA_INTERFACE(IProtectMarkClipboard, IUnknown, "{1BCFBA50-8B1B-48B6-B4CC-36793EBF435F}")
};
