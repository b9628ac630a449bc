#pragma once
// Hands work from worker threads to the user-interface thread. The work waits in a list under
// a standard mutex and a posted event only wakes the relay, so whatever the work carries is
// handed over by that mutex and not by the event queue's own locking.
#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace veyra::commands {

class CUiRelay : public QObject {
 public:
  // Runs work on the relay's thread, in the order given; work still waiting when the relay
  // goes is dropped. Safe from any thread.
  void post(std::function<void()> work);

 protected:
  void customEvent(QEvent* event) override;

 private:
  std::mutex lock_;
  std::deque<std::function<void()>> waiting_;
};

}  // namespace veyra::commands
