#pragma once
// The workstation's QApplication: an exception that leaves an event handler is caught
// where Qt delivers the event and shown through the text manager, as every window handler
// of the shell would show it (a system exception with its own record, out of memory as
// error 1, anything else as error 3); the program goes on with the next event.
#include <QApplication>

#include "framework/veyra_exception.h"
#include "plugins/base/escaped_exception.h"

namespace veyra::app {

// Runs one delivery of the event; a failure leaving it is logged and shown, and the delivery
// counts as unhandled, but for a shortcut, whose command counts as handled.
template <class Deliver>
bool deliverCaught(const QEvent* event, Deliver&& deliver) noexcept {
  try {
    return deliver();
  } catch (...) {
    return handleEscapedException(event, VEYRA_SOURCE_FILE, __LINE__);
  }
}

class VeyraApplication : public QApplication {
 public:
  VeyraApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace veyra::app
