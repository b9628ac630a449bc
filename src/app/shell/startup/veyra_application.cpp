/*
 * Wraps Qt's event delivery in deliverCaught, so an exception leaving a handler becomes notify's
 * return value.
 */
#include "app/shell/startup/veyra_application.h"

namespace veyra::app {

VeyraApplication::VeyraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VeyraApplication::notify(QObject* receiver, QEvent* event) {
  return deliverCaught(event, [&] { return QApplication::notify(receiver, event); });
}

}  // namespace veyra::app
