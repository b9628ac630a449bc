/*
 * Queues a closure on the application object, so the caller returns at once; the closure runs in
 * that object's thread and checks its QPointer again before sending the message.
 */
#include "thread_messages.h"

#include <QCoreApplication>
#include <QPointer>

#include "frame_messages.h"

namespace veyra::shell {

void forwardToWindow(QObject* window, long long lParam) {
  if (!window || !QCoreApplication::instance()) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [target = QPointer<QObject>(window), lParam] {
        if (!target) return;
        FrameMessageEvent forwarded(msg::ForwardToWindow, 0, lParam);
        QCoreApplication::sendEvent(target, &forwarded);
      },
      Qt::QueuedConnection);
}

}  // namespace veyra::shell
