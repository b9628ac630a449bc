/*
 * Raises one window again and again by a timer. The shared state is changed inside runOnUiThread,
 * and the timer is created there too, so its ticks arrive on that thread.
 */
#include "keep_on_top_p.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "services/textmanager/ui_thread.h"
#include "window_lock_p.h"

namespace veyra::textmanager {

namespace {
constexpr int kIntervalMs = 333;

struct KeptWindow {
  // Turns null when the window is destroyed, so later ticks find nothing to raise.
  QPointer<QWidget> window;
  QTimer* timer = nullptr;  // lives on the user-interface thread
};

KeptWindow& kept() {
  static KeptWindow k;
  return k;
}

void raiseKept() {
  QWidget* w = kept().window;
  // Skipped while a message shows, or the kept window would cover it.
  if (!w || messageShowing()) return;
  w->show();
  w->raise();
}
}  // namespace

void keepOnTop(QWidget* window) {
  if (!window) return stopKeepingOnTop();
  runOnUiThread([window] {
    KeptWindow& k = kept();
    k.window = window;
    if (!k.timer) {
      k.timer = new QTimer;
      k.timer->setInterval(kIntervalMs);
      QObject::connect(k.timer, &QTimer::timeout, &raiseKept);
    }
    k.timer->start();
  });
}

void stopKeepingOnTop() {
  runOnUiThread([] {
    KeptWindow& k = kept();
    k.window = nullptr;
    if (k.timer) k.timer->stop();
  });
}

}  // namespace veyra::textmanager
