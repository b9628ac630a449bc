/*
 * Calls a replaceable function held behind a mutex or, when none is set, queues the beep to the
 * QApplication's thread.
 */
#include "colour/spectro/notification_sound.h"

#include <QApplication>
#include <mutex>

namespace veyra::spectro {
namespace {

std::mutex soundLock;
std::function<void()>& sound() {
  static std::function<void()> current;
  return current;
}

void beepOnUiThread() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app)
    QMetaObject::invokeMethod(
        app, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

}  // namespace

void playNotificationSound() {
  std::function<void()> play;
  {
    // The function is copied under the lock and called after its release, so it may itself call
    // setNotificationSound without deadlock.
    std::lock_guard lock(soundLock);
    play = sound();
  }
  if (play)
    play();
  else
    beepOnUiThread();
}

std::function<void()> setNotificationSound(std::function<void()> next) {
  std::lock_guard lock(soundLock);
  return std::exchange(sound(), std::move(next));
}

}  // namespace veyra::spectro
