#pragma once
// Letting go of an observed object that tells its end: when the event's source is the held
// object, the caller stops observing it and releases it.
#include "framework/observer_impl.h"

namespace veyra {

// same: whether sourceId is the held object's observer id. With inform the caller then tells
// its own observers ObserverEvent_Destroy. Answers false after recording a failure in the
// caller's error store, else true.
template <class T, class Held>
bool ReleaseIfSameObserver(CObserverImpl<T>& self, unsigned long sourceId, ComPtr<Held>& held, bool inform,
                           bool* same) noexcept {
  if (same) *same = false;
  try {
    if (!held || !CObserverImpl<T>::IsSameObserver(sourceId, held.Get())) return true;
    if (same) *same = true;
    self.RemoveObserverFrom(held.Get(), 1);
    held = nullptr;
    if (inform) self.InformObservers(ObserverEvent_Destroy, nullptr, 0);
    return true;
  } catch (const CVeyraException& e) {
    static_cast<CQVErrorImpl&>(static_cast<T&>(self)).AddErrorFromException(e);
    return false;
  }
}

}  // namespace veyra
