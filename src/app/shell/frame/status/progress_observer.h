#pragma once
// The frame's observer of the progress manager. The manager tells its observers on the
// reporting worker's thread and waits for them; this observer only queues a copy of the
// event for the user-interface thread and returns. An update waiting there already is not
// queued again (the display reads the latest state when it comes), and one queued before a
// progress ended is dropped, as its index may by then belong to another progress.
#include <QObject>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

#include "framework/interfaces/observer.h"
#include "platform/com_object.h"

namespace veyra::shell {

class ProgressObserver : public ComObject<ProgressObserver, IObserverSink> {
 public:
  // deliver runs on receiver's thread with the event and the progress index.
  using Deliver = std::function<void(_EObserverEvent, int)>;
  ProgressObserver(QObject* receiver, Deliver deliver) : receiver_(receiver), deliver_(std::move(deliver)) {}

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;
  HRESULT GetObserverID(unsigned long* u_pulObserverID) override;

  // Called by the receiver before it goes: nothing further is queued, and nothing queued
  // is delivered.
  void detach();

 private:
  void post(_EObserverEvent event, int index, std::uint64_t endings);  // under the lock

  std::mutex lock_;
  QObject* receiver_;  // used only until detach()
  Deliver deliver_;
  std::set<int> pendingUpdates_;
  std::uint64_t endings_ = 0;  // progresses ended so far
  bool detached_ = false;
};

}  // namespace veyra::shell
