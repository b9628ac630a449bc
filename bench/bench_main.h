#pragma once
// The main() of the benchmarks that need a Qt application: the application stands while the
// benchmarks run; the variants differ in where the run keeps its settings and scratch files.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdlib>

#include "private_folders.h"

namespace veyra::bench {

// App is the application the benchmarks need (QGuiApplication, QApplication); prepare, when
// given, runs once it stands; finish runs before it goes (windows a benchmark keeps for the
// whole run must go while the application stands).
template <class App>
int RunInApplication(int& argc, char** argv, void (*prepare)() = nullptr, void (*finish)() = nullptr) {
  App app(argc, argv);
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (finish) finish();
  return 0;
}

// Offscreen unless QT_QPA_PLATFORM names a platform; the user's own folders.
template <class App>
int RunBenchmarks(int argc, char** argv, void (*finish)() = nullptr) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return RunInApplication<App>(argc, argv, nullptr, finish);
}

// The same in private HOME and XDG folders that go with the run.
template <class App>
int RunInPrivateFolders(int argc, char** argv, void (*finish)() = nullptr) {
  QTemporaryDir home;
  usePrivateFolders(home.path());
  return RunBenchmarks<App>(argc, argv, finish);
}

// Always offscreen, HOME and the XDG folders in one folder that goes with the run.
template <class App>
int RunOffscreen(int argc, char** argv, void (*prepare)() = nullptr) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    qputenv(var, home.path().toLocal8Bit());
  return RunInApplication<App>(argc, argv, prepare);
}

}  // namespace veyra::bench
