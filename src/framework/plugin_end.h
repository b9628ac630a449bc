#pragma once
// How the holder of a plug-in object ends it: Destroy, the final-destroy part (GetFinalDestroy,
// or the part itself where that answers E_NOTIMPL), the holder's release, then FinalDestroy.
// Failures throw CVeyraException with the failing object's record.
#include "framework/interfaces/plugin.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

namespace veyra {

// Destroy, then the final-destroy part; the holder releases its pointer before FinalDestroy.
inline ComPtr<IFinalDestroy> destroyPlugIn(IPlugIn* plugIn) {
  VEYRA_CHECK(plugIn->Destroy(), plugIn);
  IFinalDestroy* part = nullptr;
  HRESULT hr = plugIn->GetFinalDestroy(&part);
  // Without a marshalled form the final-destroy part is asked for directly.
  if (hr == E_NOTIMPL) hr = plugIn->QueryInterface(iid_of<IFinalDestroy>(), reinterpret_cast<void**>(&part));
  VEYRA_CHECK(hr, plugIn);
  return ComPtr<IFinalDestroy>::adopt(part);
}

template <class T>
void finalDestroy(ComPtr<T>& holder) {
  const ComPtr<IFinalDestroy> end = destroyPlugIn(holder.Get());
  holder = nullptr;
  if (end) VEYRA_CHECK(end->FinalDestroy(), end.Get());
}

}  // namespace veyra
