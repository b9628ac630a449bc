#include "event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace veyra {

// One waiting thread. `released` is the index of the event that released it, or -1;
// it is written once, under `lock`, by the event that hands over its signal.
struct Event::Waiter {
  std::mutex lock;
  std::condition_variable wake;
  long released = -1;

  // Called with the event's lock held (lock order: event, then waiter).
  bool tryRelease(long index) {
    std::lock_guard g(lock);
    if (released >= 0) return false;
    released = index;
    wake.notify_one();
    return true;
  }
};

struct Event::Impl {
  struct Entry {
    Waiter* waiter;
    long index;  // position of this event in the waiter's list
  };
  Impl(bool m, bool s) : manual(m), state(s) {}
  mutable std::mutex lock;
  bool manual;
  bool state;
  std::vector<Entry> waiters;  // in arrival order

  void remove(Waiter* w) {
    std::lock_guard g(lock);
    std::erase_if(waiters, [w](const Entry& e) { return e.waiter == w; });
  }
};

Event::Event(Reset mode, bool initiallySet) : d_(std::make_unique<Impl>(mode == Reset::Manual, initiallySet)) {}
Event::~Event() = default;

void Event::set() {
  std::lock_guard g(d_->lock);
  if (d_->manual) {
    d_->state = true;
    for (const auto& e : d_->waiters) e.waiter->tryRelease(e.index);
    return;
  }
  // An automatic event goes to the first waiter not yet released by another event;
  // it stays set only when nobody takes it.
  for (const auto& e : d_->waiters)
    if (e.waiter->tryRelease(e.index)) return;
  d_->state = true;
}

void Event::reset() {
  std::lock_guard g(d_->lock);
  d_->state = false;
}

bool Event::isSet() const {
  std::lock_guard g(d_->lock);
  return d_->state;
}

bool Event::wait(DWORD timeoutMs) {
  Event* self = this;
  return waitAny(std::span<Event* const>(&self, 1), timeoutMs) == WAIT_OBJECT_0;
}

DWORD Event::waitAny(std::span<Event* const> events, DWORD timeoutMs) {
  if (events.empty() || std::ranges::find(events, nullptr) != events.end()) return WAIT_FAILED;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);

  Waiter me;
  std::size_t registered = 0;
  auto unregister = [&] {
    for (std::size_t i = 0; i < registered; ++i) events[i]->d_->remove(&me);
  };
  // Take a set event at once, or register with it, one event at a time under its lock:
  // a set() after our look at an event finds us in its list.
  for (std::size_t i = 0; i < events.size(); ++i) {
    Impl& ev = *events[i]->d_;
    std::unique_lock g(ev.lock);
    if (ev.state) {
      if (!ev.manual) ev.state = false;
      g.unlock();
      unregister();
      // An earlier event may have released us meanwhile and consumed its signal for us.
      // Our own lock is let go before the give-back: set() takes an event's lock first.
      long earlier = -1;
      {
        std::lock_guard w(me.lock);
        earlier = me.released;
      }
      if (earlier < 0) return WAIT_OBJECT_0 + static_cast<DWORD>(i);
      if (!ev.manual) events[i]->set();  // give back the one we took
      return WAIT_OBJECT_0 + static_cast<DWORD>(earlier);
    }
    if (timeoutMs != 0) ev.waiters.push_back({&me, static_cast<long>(i)});
    registered = timeoutMs != 0 ? i + 1 : 0;
  }
  if (timeoutMs != 0) {
    std::unique_lock w(me.lock);
    auto released = [&] { return me.released >= 0; };
    if (timeoutMs == INFINITE)
      me.wake.wait(w, released);
    else
      me.wake.wait_until(w, deadline, released);
  }
  unregister();
  // After leaving every list nobody can release us any more; a release that raced with
  // the time-out still counts, so its signal is not lost.
  std::lock_guard w(me.lock);
  return me.released >= 0 ? WAIT_OBJECT_0 + static_cast<DWORD>(me.released) : WAIT_TIMEOUT;
}

}  // namespace veyra
