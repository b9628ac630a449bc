#pragma once
// What the trash asks of the source of a drag (see trash.h).
#include "platform/unknown.h"

struct ITrashCB : IUnknown {
  VEYRA_INTERFACE(ITrashCB, IUnknown, "{8D82AF90-B9FE-11D4-8013-00902788CF66}")
  // The dragged item was dropped on the trash: remove it.
  virtual HRESULT OnRemoveItem() = 0;
  // Whether the dragged item may go (the trash offers a move then).
  virtual HRESULT OnQueryRemoveItem(int* allowed) = 0;
};
