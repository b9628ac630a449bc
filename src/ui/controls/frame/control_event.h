#pragma once
// One event of a control: the host's handlers run in the order they were connected, each
// under the handler catch, so a failing handler is shown and the next still runs. The project
// has no moc, so events are these lists in place of signals:
//
//   slider->valueChanged().connect([this](int v) { applySmoothness(v); });
#include <functional>
#include <utility>
#include <vector>

#include "framework/handler_catch.h"

namespace veyra::controls {

template <class... Args>
class ControlEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // A number for disconnect; handlers run in connection order.
  int connect(Handler h) {
    handlers_.push_back({++lastId_, std::move(h)});
    return lastId_;
  }
  void disconnect(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void fire(Args... args) const {
    // A copy: a handler may connect or disconnect while the event runs.
    const std::vector<Entry> now = handlers_;
    for (const Entry& e : now) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { e.handler(args...); });
  }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};

}  // namespace veyra::controls
