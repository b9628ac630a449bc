#include "ui_thread_p.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

namespace veyra::lexivar {

bool haveWindowSystem() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void runOnUiThread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

}  // namespace veyra::lexivar
