#pragma once
// SIGTERM and SIGINT end the event loop (nested waits too), so that shut-down runs in its order as after
// closing the main window. The signal handler only writes its number into a pipe; the event
// loop reads it and quits.
namespace veyra::app {

// Installs the handlers for the running QCoreApplication; false when the pipe or the
// handlers cannot be set up.
bool quitOnTerminationSignals();

}  // namespace veyra::app
