#include "app/shell/jobs/termination_signal.h"

namespace veyra::app {
namespace {

int g_signal = 0;  // the user-interface thread's only

}  // namespace

int terminationSignal() { return g_signal; }

void noteTerminationSignal(int signal) {
  if (g_signal == 0) g_signal = signal;
}

}  // namespace veyra::app
