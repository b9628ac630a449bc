#pragma once
// The trash.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct ITrash : IUnknown {
  VEYRA_INTERFACE(ITrash, IUnknown, "{ABA38A60-BA03-11D4-8013-00902788CF66}")
};
