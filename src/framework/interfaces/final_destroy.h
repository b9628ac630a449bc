#pragma once
// The explicit end of a design data object: the last Release of an ordinary holder never
// deletes it; its owner ends it with Destroy, then FinalDestroy.
#include "platform/unknown.h"

struct IFinalDestroy : IUnknown {
  VEYRA_INTERFACE(IFinalDestroy, IUnknown, "{94308C08-1BF2-4EFA-A759-D3B15CA5DDB8}")
  // Gives back the references the object holds on itself since its construction.
  virtual HRESULT FinalDestroy() = 0;
};
