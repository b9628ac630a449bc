#pragma once
// Observer news for a view from other threads: each event keeps a copy of its payload (the
// texts of a command-end record too, which live only while the sender waits), so the sender
// goes on at once; the view runs them on its own thread in arrival order.
#include <QString>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "framework/observer_events.h"
#include "platform/unknown.h"

namespace veyra::views {

class EventQueue {
 public:
  struct Event {
    unsigned long source = 0;
    _EObserverEvent event{};
    std::vector<unsigned char> data;  // empty when the event carried none
    int size = 0;
    QString moduleName, dstPath;  // the command-end record's texts
    bool hasModuleName = false, hasDstPath = false;
  };

  // Largest payload kept; a larger one is cut to it (no event of the views carries more).
  static constexpr int kMaxPayload = 64 * 1024;

  // Any thread. True when the queue was empty: the caller arranges one run of take().
  bool push(unsigned long source, _EObserverEvent event, const unsigned char* data, int size);
  // The events queued so far, oldest first; the queue is empty after it.
  std::deque<Event> take();

 private:
  std::mutex lock_;
  std::deque<Event> events_;
};

// Calls f(source, event, data, size) with the payload as the sender gave it: a command-end
// record points at the copied texts again.
HRESULT deliverEvent(EventQueue::Event& e,
                     const std::function<HRESULT(unsigned long, _EObserverEvent, unsigned char*, int)>& f);

}  // namespace veyra::views
