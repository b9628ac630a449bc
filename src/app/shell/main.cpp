// The workstation's entry point: --version and --help answer without a window; otherwise
// the workstation starts, runs until its main window closes or SIGTERM/SIGINT arrives,
// and shuts down in order.
#include <cstring>
#include <iostream>

#include "app/shell/quit_on_signal.h"
#include "app/shell/veyra_app.h"
#include "app/shell/veyra_application.h"

namespace {

bool hasArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (hasArgument(argc, argv, "--version")) {
    std::cout << "Veyra " << VEYRA_VERSION << "\n";
    return 0;
  }
  if (hasArgument(argc, argv, "--help")) {
    std::cout << "Usage: veyra [--version] [--help]\n"
                 "Exit codes: 0 after a run, "
              << veyra::app::CVeyraApp::kStartupEnded << " when start-up ended.\n";
    return 0;
  }
  veyra::app::VeyraApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Veyra"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VEYRA_VERSION));
  veyra::app::quitOnTerminationSignals();
  veyra::app::CVeyraApp workstation;
  return workstation.run();
}
