#pragma once
// SIGTERM and SIGINT end the event loop (nested waits too), whatever the windows would answer, so
// that shut-down runs in its order as after File Exit, without questions. The signal handler only
// writes its number into a pipe; the event loop reads it and exits.
namespace veyra::app {

// Installs the handlers for the running QCoreApplication; false when the pipe or the
// handlers cannot be set up.
bool quitOnTerminationSignals();

}  // namespace veyra::app
