// Start-up to the shown main window and shut-down of the workstation with a hundred
// plug-in commands, against a bare Qt program that shows an empty main window and closes
// it, in the same run. The figure is the ratio of the two; no target is set.
//
//   shell_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "app/shell/startup/veyra_app.h"
#include "framework/interfaces/module_mgr.h"
#include "services/service_registry/service_registry.h"

namespace {

void showAndClose(QMainWindow& frame) {
  frame.show();
  QCoreApplication::processEvents();
}

double bareWindowSeconds() {
  const auto t0 = std::chrono::steady_clock::now();
  {
    QMainWindow frame;
    frame.resize(1024, 768);
    showAndClose(frame);
  }
  QCoreApplication::processEvents();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int g_modules = 0;  // the plug-in commands the last start loaded

double workstationSeconds() {
  const auto t0 = std::chrono::steady_clock::now();
  {
    veyra::app::CVeyraApp app;
    if (!app.initInstance()) throw std::runtime_error("start-up ended");
    QCoreApplication::processEvents();
    ComPtr<IModuleMgr> modules;
    DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
    if (modules) modules->GetNrOfLoadedModules(&g_modules);
    app.exitInstance();
  }
  QCoreApplication::processEvents();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StartShowAndExit(benchmark::State& state) {
  workstationSeconds();  // the first start converts the new system database and loads the libraries
  double ours = 0, bare = 0;
  for (auto _ : state) {
    const double one = workstationSeconds();
    ours += one;
    bare += bareWindowSeconds();
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_bare_window"] = ours / bare;
  state.counters["plug_in_commands"] = g_modules;
  state.counters["start_and_exit_ms"] = 1000 * ours / double(state.iterations());
}
BENCHMARK(BM_StartShowAndExit)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A user of the bench's own, with the hundred commands as the installed plug-ins.
  QTemporaryDir home;
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"})
    setenv(var, QFile::encodeName(home.filePath(QString::fromLatin1(var))).constData(), 1);
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"})
    QDir().mkpath(QString::fromLocal8Bit(getenv(var)));
  QFile::setPermissions(QString::fromLocal8Bit(getenv("XDG_RUNTIME_DIR")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  setenv("VEYRA_PLUGIN_DIR", SHELL_BENCH_PLUGIN_DIR, 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
