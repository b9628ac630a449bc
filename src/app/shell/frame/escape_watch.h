#pragma once
// Escape pressed in any window of the program asks the running long operation to stop
// (platform/cancel_flag.h): an application event filter of the main frame that only watches,
// every event passes on. Commands run off the user-interface thread, so the key arrives while
// they work.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include "platform/cancel_flag.h"

namespace veyra::shell {

class EscapeWatch : public QObject {
 public:
  explicit EscapeWatch(QObject* owner) : QObject(owner) { QCoreApplication::instance()->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) veyra::requestCancel();
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace veyra::shell
