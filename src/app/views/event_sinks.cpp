/*
 * Keeps sink registrations in a plain list, searched linearly by sink for release and by message
 * code for delivery. A sink added twice needs two releases.
 */
#include "event_sinks.h"

#include <algorithm>

namespace veyra::views {

void EventSinkRegistry::add(IVeyraEventSink* sink, const unsigned int* codes, unsigned short count) {
  Registration r{ComPtr<IVeyraEventSink>(sink), {}};
  // Null codes leave the list empty: such a registration matches no message, yet still holds its
  // sink and makes empty() false.
  if (codes) r.codes.assign(codes, codes + count);
  registrations_.push_back(std::move(r));
}

bool EventSinkRegistry::release(IVeyraEventSink* sink) {
  const auto it = std::find_if(registrations_.begin(), registrations_.end(),
                               [sink](const Registration& r) { return r.sink.Get() == sink; });
  if (it == registrations_.end()) return false;
  registrations_.erase(it);
  return true;
}

std::vector<ComPtr<IVeyraEventSink>> EventSinkRegistry::receivers(unsigned int message) const {
  std::vector<ComPtr<IVeyraEventSink>> out;
  for (const Registration& r : registrations_)
    for (unsigned int code : r.codes)
      if (code == message) out.push_back(r.sink);
  return out;
}

}  // namespace veyra::views
