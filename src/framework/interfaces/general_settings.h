#pragma once
// The settings store's general settings; the other settings interfaces are reached from it.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IGeneralSettings : IUnknown {
  VEYRA_INTERFACE(IGeneralSettings, IUnknown, "{73E05561-E50A-11D3-ABAA-00902788CDDD}")
};
