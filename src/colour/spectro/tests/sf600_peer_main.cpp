// A simulated SpectroFlash 600 for the real program: writes the pseudo-terminal's path to the
// file named by its first argument and the instrument's white tile files into the folder
// named by its second, then answers until it is terminated.
#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "testsupport/sf600_simulator.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  for (const char* name : {"/whitesi.dat", "/whitese.dat"})
    std::ofstream(std::string(argv[2]) + name, std::ios::binary) << veyra::test::Sf600Simulator::referenceFile();
  sigset_t wanted;
  sigemptyset(&wanted);
  sigaddset(&wanted, SIGTERM);
  sigaddset(&wanted, SIGINT);
  pthread_sigmask(SIG_BLOCK, &wanted, nullptr);  // before the simulator's thread starts
  veyra::test::Sf600Simulator simulator;
  simulator.setGeometry('I', 'N', '0');
  {
    std::ofstream path(std::string(argv[1]) + ".part");
    path << simulator.portPath() << '\n';
  }
  if (rename((std::string(argv[1]) + ".part").c_str(), argv[1]) != 0) return 1;
  int signal = 0;
  sigwait(&wanted, &signal);
  return 0;
}
