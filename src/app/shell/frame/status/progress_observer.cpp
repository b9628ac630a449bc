/*
 * Takes the manager's events on whichever thread reports them and hands them to the receiver's
 * thread through Qt's event queue. One lock covers the detached flag, the set of waiting updates
 * and the count of endings, which decide at posting and again at delivery whether an event still
 * counts.
 */
#include "progress_observer.h"

#include <cstring>

namespace veyra::shell {

HRESULT ProgressObserver::InformedAction(unsigned long, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                         int u_inDataSize) {
  switch (u_eReason) {
    case ObserverEvent_ProgressInitialized:
    case ObserverEvent_ProgressUpdated:
    case ObserverEvent_ProgressTerminated:
    case ObserverEvent_ProgressPreTerminated:
    case ObserverEvent_ProgressError:
    case ObserverEvent_RegistrySettingsChanged: break;
    default: return S_OK;
  }
  int index = -1;
  if (u_pvData && u_inDataSize >= int(sizeof index)) std::memcpy(&index, u_pvData, sizeof index);
  // Posting under the lock: detach() then knows that nothing is posted after it returned.
  std::lock_guard g(lock_);
  if (detached_) return S_OK;
  if (u_eReason == ObserverEvent_ProgressUpdated && !pendingUpdates_.insert(index).second) return S_OK;
  if (u_eReason == ObserverEvent_ProgressPreTerminated || u_eReason == ObserverEvent_ProgressTerminated) ++endings_;
  post(u_eReason, index, endings_);
  return S_OK;
}

void ProgressObserver::post(_EObserverEvent event, int index, std::uint64_t endings) {
  // The reference held by the queued call keeps the observer alive until it has run, even if its
  // other holders have released it.
  ComPtr<ProgressObserver> self(this);
  QMetaObject::invokeMethod(
      receiver_,
      [self, event, index, endings] {
        {
          std::lock_guard g(self->lock_);
          if (self->detached_) return;
          if (event == ObserverEvent_ProgressUpdated) {
            self->pendingUpdates_.erase(index);
            // An update posted at count 4 is dropped once an ending has made it 5.
            if (endings != self->endings_) return;  // a progress ended since: the index may be another's now
          }
        }
        // Called without the lock: std::mutex is not recursive, so a handler that led back to
        // detach() or InformedAction() on this thread would deadlock.
        self->deliver_(event, index);
      },
      Qt::QueuedConnection);
}

HRESULT ProgressObserver::GetObserverID(unsigned long* u_pulObserverID) {
  if (!u_pulObserverID) return E_POINTER;
  *u_pulObserverID = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(static_cast<IObserverSink*>(this)));
  return S_OK;
}

void ProgressObserver::detach() {
  std::lock_guard g(lock_);
  detached_ = true;
}

}  // namespace veyra::shell
