/*
 * Copies events into a locked queue and replays them later from the copies. push builds the whole
 * event before it locks, so the lock covers little more than the append. take swaps the deque out,
 * after which the next push returns true again. deliverEvent works on one taken event and needs no
 * lock.
 */
#include "event_queue.h"

#include <algorithm>
#include <cstring>

#include "framework/interfaces/cmd_types.h"

namespace veyra::views {

bool EventQueue::push(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) {
  Event e;
  e.source = source;
  e.event = event;
  if (data && event == ObserverEvent_ThreadTerminated) {
    // The record's layout is fixed by the event, whatever size the sender gave.
    _ThreadTerminatedRecord record;
    std::memcpy(&record, data, sizeof record);
    // The text pointers inside these raw bytes go stale once the sender resumes; deliverEvent
    // overwrites them before anyone reads the record.
    e.data.assign(data, data + sizeof record);
    e.size = int(sizeof record);
    if (record.pbstrModuleName) e.moduleName = *record.pbstrModuleName, e.hasModuleName = true;
    if (record.pbstrDstPath) e.dstPath = *record.pbstrDstPath, e.hasDstPath = true;
  } else if (data && size > 0) {
    e.size = std::min(size, kMaxPayload);
    e.data.assign(data, data + e.size);
  }
  std::lock_guard g(lock_);
  events_.push_back(std::move(e));
  return events_.size() == 1;
}

std::deque<EventQueue::Event> EventQueue::take() {
  std::lock_guard g(lock_);
  return std::exchange(events_, {});
}

HRESULT deliverEvent(EventQueue::Event& e,
                     const std::function<HRESULT(unsigned long, _EObserverEvent, unsigned char*, int)>& f) {
  if (e.event == ObserverEvent_ThreadTerminated && e.data.size() >= sizeof(_ThreadTerminatedRecord)) {
    _ThreadTerminatedRecord record;
    std::memcpy(&record, e.data.data(), sizeof record);
    // These pointers lead into e, so they are valid only while e lives and is not moved.
    record.pbstrModuleName = e.hasModuleName ? &e.moduleName : nullptr;
    record.pbstrDstPath = e.hasDstPath ? &e.dstPath : nullptr;
    return f(e.source, e.event, reinterpret_cast<unsigned char*>(&record), int(sizeof record));
  }
  return f(e.source, e.event, e.data.empty() ? nullptr : e.data.data(), e.size);
}

}  // namespace veyra::views
