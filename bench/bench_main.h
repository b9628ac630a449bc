#pragma once
// The main() of the benchmarks that need a Qt application: offscreen, with the settings and
// scratch files of the run in a folder of its own that goes with it.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdlib>

#include "private_folders.h"

namespace veyra::bench {

// App is the application the benchmarks need (QGuiApplication, QApplication); prepare, when
// given, runs once it stands.
template <class App>
int RunOffscreen(int argc, char** argv, void (*prepare)() = nullptr) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    qputenv(var, home.path().toLocal8Bit());
  App app(argc, argv);
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

// The same in private HOME and XDG folders, offscreen unless QT_QPA_PLATFORM names a platform.
template <class App>
int RunInPrivateFolders(int argc, char** argv) {
  QTemporaryDir home;
  usePrivateFolders(home.path());
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace veyra::bench
