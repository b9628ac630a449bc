#pragma once
// The workstation's QApplication: an exception that leaves an event handler is caught
// where Qt delivers the event and shown through the text manager, as every window handler
// of the shell would show it (a system exception with its own record, out of memory as
// error 1, anything else as error 3); the program goes on with the next event.
#include <QApplication>

#include "framework/handler_catch.h"

namespace veyra::app {

// Runs one delivery; a failure leaving it is shown and the delivery counts as unhandled.
template <class Deliver>
bool deliverCaught(Deliver&& deliver) noexcept {
  try {
    return deliver();
  } catch (...) {
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
    return false;
  }
}

class VeyraApplication : public QApplication {
 public:
  VeyraApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace veyra::app
