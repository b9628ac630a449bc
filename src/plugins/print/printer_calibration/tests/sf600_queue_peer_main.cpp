// A simulated SpectroFlash 600 that measures only what is queued, for the real program: it
// calibrates once through the front end (the driver keeps the calibration in the user's data
// folder, as after a calibration in the program), writes the pseudo-terminal's path to the
// file named by its first argument, then stays silent to every measurement until a line
// (a reflection level in percent) is added to the file named by its second; each line answers
// exactly one measurement. Ends when terminated.
#include <signal.h>

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <fstream>
#include <thread>

#include "framework/interfaces/general_settings.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/sf600_simulator.h"
#include "testsupport/spectro_front_end.h"

namespace {

using veyra::test::Sf600Simulator;
const std::string kMeasure = "M2@ ";

volatile sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

long measurements(const Sf600Simulator& sim) {
  long n = 0;
  for (const std::string& f : sim.fields()) n += f == kMeasure ? 1 : 0;
  return n;
}

// The levels queued so far.
QList<QByteArray> queued(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines = f.readAll().split('\n');
  lines.removeAll(QByteArray());
  return lines;
}

// Answers the next measurement with the level, then falls silent again.
bool answerOne(Sf600Simulator& sim, float level) {
  Sf600Simulator::Table sample{};
  sample.fill(level);
  sim.present(Sf600Simulator::Presented::Sample, sample);
  const long before = measurements(sim);
  sim.setFault(Sf600Simulator::Fault::None);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (measurements(sim) == before && std::chrono::steady_clock::now() < until && !g_stop)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sim.setFault(Sf600Simulator::Fault::Silence, kMeasure);
  return measurements(sim) > before;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  QCoreApplication app(argc, argv);
  signal(SIGTERM, onSignal);
  signal(SIGINT, onSignal);
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
  if (!veyra::test::prepareSpectroFolders(argv[3])) return 1;
  Sf600Simulator sim;
  {
    ComPtr<ISpectroPhotoMeter> spectro = veyra::test::calibratedFrontEnd(sim);
    if (!spectro) return 1;
  }  // the port is free again for the program
  sim.setFault(Sf600Simulator::Fault::Silence, kMeasure);
  {
    std::ofstream path(std::string(argv[1]) + ".part");
    path << sim.portPath() << '\n';
  }
  if (rename((std::string(argv[1]) + ".part").c_str(), argv[1]) != 0) return 1;
  const QString queue = QString::fromLocal8Bit(argv[2]);
  const QString done = queue + QStringLiteral(".done");
  qsizetype answered = 0;
  while (!g_stop) {
    const QList<QByteArray> levels = queued(queue);
    if (answered < levels.size()) {
      if (!answerOne(sim, levels[answered].toFloat())) return 1;
      ++answered;
      QFile out(done);
      if (out.open(QIODevice::WriteOnly)) out.write(QByteArray::number(qlonglong(answered)) + "\n");
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}
