#include "services/textmanager/ui_thread.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace veyra::textmanager {

namespace {

// Work waits here under a standard mutex and its caller waits on the condition; the posted
// event only wakes the user-interface thread. Nothing the caller wrote travels through Qt's
// event queue, whose locking a thread checker cannot see (Qt is not instrumented).
struct Pending {
  const std::function<void()>* work;
  bool finished = false;
};

struct Handover {
  std::mutex lock;
  std::condition_variable finished;
  std::deque<Pending*> waiting;
};

Handover& handover() {
  static Handover h;
  return h;
}

void runWaiting() {
  Handover& h = handover();
  for (;;) {
    Pending* next = nullptr;
    {
      const std::lock_guard held(h.lock);
      if (h.waiting.empty()) return;
      next = h.waiting.front();
      h.waiting.pop_front();
    }
    // The caller is released even when the work throws.
    struct Release {
      Handover& h;
      Pending* p;
      ~Release() {
        {
          const std::lock_guard held(h.lock);
          p->finished = true;
        }
        h.finished.notify_all();
      }
    } release{h, next};
    (*next->work)();
  }
}

// Lives on the user-interface thread for the process's life; its events carry nothing.
class Waker : public QObject {
 protected:
  void customEvent(QEvent*) override { runWaiting(); }
};

QObject* waker(QCoreApplication* app) {
  static QObject* const w = [app] {
    auto* made = new Waker;
    made->moveToThread(app->thread());
    return made;
  }();
  return w;
}

}  // namespace

bool haveWindowSystem() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void runOnUiThread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  Handover& h = handover();
  Pending me{&work};
  // Made before the lock is taken, which the user-interface thread takes before the event
  // loop deletes the event: its allocation is then seen to come first.
  auto wakeUp = std::make_unique<QEvent>(QEvent::User);
  QObject* receiver = waker(app);
  {
    const std::lock_guard held(h.lock);
    h.waiting.push_back(&me);
  }
  QCoreApplication::postEvent(receiver, wakeUp.release());
  std::unique_lock held(h.lock);
  h.finished.wait(held, [&] { return me.finished; });
}

}  // namespace veyra::textmanager
