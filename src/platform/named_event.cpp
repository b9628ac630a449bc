#include "named_event.h"

#include <QHash>
#include <mutex>

namespace veyra {

std::shared_ptr<Event> openOrCreateNamedEvent(const QString& name) {
  static std::mutex lock;
  static QHash<QString, std::shared_ptr<Event>> events;
  const std::lock_guard hold(lock);
  std::shared_ptr<Event>& e = events[name];
  if (!e) e = std::make_shared<Event>(Event::Reset::Manual, false);
  return e;
}

}  // namespace veyra
