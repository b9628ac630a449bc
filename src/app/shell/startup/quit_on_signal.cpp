#include "app/shell/startup/quit_on_signal.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "app/shell/jobs/termination_signal.h"

namespace veyra::app {

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int signal) {
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}

}  // namespace

bool quitOnTerminationSignals() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || g_pipe[0] >= 0) return g_pipe[0] >= 0;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return false;
  auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, app);
  QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
    char byte = 0;
    if (::read(g_pipe[1], &byte, 1) == 1) noteTerminationSignal(byte);
    // Not quit(): that asks the windows, and one that refuses to close (a tool window) kept
    // the program running. exit() ends every event loop, nested ones too, and the closing
    // follows without questions after the loop (CVeyraApp::run).
    QCoreApplication::exit(0);
  });
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace veyra::app
