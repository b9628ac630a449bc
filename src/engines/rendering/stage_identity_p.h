#pragma once
// Whether two interface pointers name the same stage object (its IUnknown identity).
#include "platform/com_ptr.h"

namespace veyra::rendering {

inline bool sameObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return false;
  ComPtr<IUnknown> ia, ib;
  a->QueryInterface(iid_of<IUnknown>(), reinterpret_cast<void**>(ia.ReleaseAndGetAddressOf()));
  b->QueryInterface(iid_of<IUnknown>(), reinterpret_cast<void**>(ib.ReleaseAndGetAddressOf()));
  return ia.Get() == ib.Get();
}

}  // namespace veyra::rendering
