// A simulated SpectroFlash 600 for the real program: writes the pseudo-terminal's path to the
// file named by its first argument and the instrument's white tile files into the folder
// named by its second, then answers until it is terminated. With a third argument, a FIFO,
// every measurement waits for a line there: the sample's reflectance in percent (one number
// for all 40 wavelengths), so that a test decides what each measurement reads and when; that
// instrument counts as calibrated. A third argument "--control=FIFO" keeps the instrument as it
// is (uncalibrated, measuring at once) and only takes the FIFO's commands. Either FIFO takes
// "unplug" (the cable pulled: the line hangs up), "plug" (plugged back on the same port) and
// "restart" (switched off and on: its calibration gone).
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include "testsupport/sf600_simulator.h"

namespace {

void feedFrom(const std::string& fifo, veyra::test::Sf600Simulator& simulator) {
  for (;;) {
    std::ifstream in(fifo);  // waits for a writer; a closed writer opens it again
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
      if (line == "unplug") {
        simulator.unplug();
        continue;
      }
      if (line == "plug") {
        simulator.plugIn();
        continue;
      }
      if (line == "restart") {
        simulator.restart();
        continue;
      }
      veyra::test::Sf600Simulator::Table sample{};
      try {
        sample.fill(std::stof(line));
      } catch (...) {
        continue;  // not a number: no measurement
      }
      simulator.releaseMeasurement(sample);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  for (const char* name : {"/whitesi.dat", "/whitese.dat"})
    std::ofstream(std::string(argv[2]) + name, std::ios::binary) << veyra::test::Sf600Simulator::referenceFile();
  sigset_t wanted;
  sigemptyset(&wanted);
  sigaddset(&wanted, SIGTERM);
  sigaddset(&wanted, SIGINT);
  pthread_sigmask(SIG_BLOCK, &wanted, nullptr);  // before the simulator's thread starts
  veyra::test::Sf600Simulator simulator;
  simulator.setGeometry('I', 'N', '0');
  const std::string control = argc == 4 ? argv[3] : "";
  if (control.rfind("--control=", 0) == 0) {
    std::thread(feedFrom, control.substr(10), std::ref(simulator)).detach();
  } else if (argc == 4) {
    // The measuring runs calibrate first (the driver's tables are in the user's folder): this
    // is that instrument, still switched on, so the driver takes its readings.
    simulator.setCalibrated(true);
    simulator.holdMeasurements();
    std::thread(feedFrom, std::string(argv[3]), std::ref(simulator)).detach();
  }
  {
    std::ofstream path(std::string(argv[1]) + ".part");
    path << simulator.portPath() << '\n';
  }
  if (rename((std::string(argv[1]) + ".part").c_str(), argv[1]) != 0) return 1;
  int signal = 0;
  sigwait(&wanted, &signal);
  _exit(0);  // the feeding thread may wait on its FIFO
}
