#pragma once
// The explicit end of a design data object: the last Release of an ordinary holder never
// deletes it; its owner ends it with Destroy, then FinalDestroy.
#include "platform/unknown.h"

struct IFinalDestroy : IUnknown {
  VEYRA_INTERFACE(IFinalDestroy, IUnknown, "{7FBA7747-3481-46D8-B60E-C9705C7A9632}")
  // Gives back the references the object holds on itself since its construction.
  virtual HRESULT FinalDestroy() = 0;
};
