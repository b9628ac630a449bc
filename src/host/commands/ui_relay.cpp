#include "ui_relay_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

namespace veyra::commands {

void CUiRelay::post(std::function<void()> work) {
  // Made before the list's lock is taken, so that the relay's thread, which takes that lock
  // before the event loop deletes the event, is seen to come after its allocation.
  auto wakeUp = std::make_unique<QEvent>(QEvent::User);
  bool wake = false;
  {
    const std::lock_guard held(lock_);
    wake = waiting_.empty();  // a wake-up already on its way takes this work too
    waiting_.push_back(std::move(work));
  }
  if (wake) QCoreApplication::postEvent(this, wakeUp.release());
}

// The event itself is not read: it only says that work is waiting.
void CUiRelay::customEvent(QEvent*) {
  std::deque<std::function<void()>> taken;
  {
    const std::lock_guard held(lock_);
    taken.swap(waiting_);
  }
  for (std::function<void()>& work : taken) work();
}

}  // namespace veyra::commands
