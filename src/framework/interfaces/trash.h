#pragma once
// The process-wide trash bin: a control that starts a drag of an item it could delete
// registers its ITrashCB for the drag; a drop on the trash asks it to remove the item.
#include "platform/unknown.h"

struct ITrash : IUnknown {
  VEYRA_INTERFACE(ITrash, IUnknown, "{ABA38A60-BA03-11D4-8013-00902788CF66}")
  // Error 7 for a null source; while one source is held a second is ignored.
  virtual HRESULT RegisterSrcInterface(IUnknown* source) = 0;
  // Error 7 for a null source; lets go of the held source only when it is this one.
  virtual HRESULT UnRegisterSrcInterface(IUnknown* source) = 0;
  // 1 after a drop on the trash until the next drag enters it, else 0.
  virtual HRESULT DropOnTrash(int* dropped) = 0;
};
