#pragma once
// The sinks registered with a view for its input messages. Each registration holds its sink
// with a reference, as the observer service holds its sinks, and keeps its own message codes;
// a message listed twice reaches the sink twice. Delivery works on a copy, so a sink that
// releases itself or another one while it is called is safe.
#include <vector>

#include "framework/interfaces/veyra_event_sink.h"
#include "platform/com_ptr.h"

namespace veyra::views {

class EventSinkRegistry {
 public:
  void add(IVeyraEventSink* sink, const unsigned int* codes, unsigned short count);
  // Removes the first registration of the sink; false when it has none.
  bool release(IVeyraEventSink* sink);
  // The sinks to call for a message, once per matching code, in registration order.
  std::vector<ComPtr<IVeyraEventSink>> receivers(unsigned int message) const;
  bool empty() const { return registrations_.empty(); }
  void clear() { registrations_.clear(); }

 private:
  struct Registration {
    ComPtr<IVeyraEventSink> sink;
    std::vector<unsigned int> codes;
  };
  std::vector<Registration> registrations_;
};

}  // namespace veyra::views
