// A worker reporting 100,000 progress updates while the main frame's status bar observes
// the progress manager, against the same worker with nobody observing, in the same run. The
// figure is the ratio of the worker's times; no target is set.
//
//   status_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/shell/frame/main_frame.h"
#include "bench_main.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/progress.h"
#include "platform/class_table.h"
#include "services/observer/observer_service.h"
#include "services/service_registry/service_registry.h"

namespace {

constexpr int kUpdates = 100'000;

// The worker's seconds; the user-interface thread keeps handling what the frame was sent.
double reportSeconds(IProgress* progress) {
  std::atomic<bool> done{false};
  const auto t0 = std::chrono::steady_clock::now();
  std::thread worker([&] {
    progress->InitProgress(1, 1, QStringLiteral("Bench"), 0, 0);
    char abort = 0;
    for (int i = 0; i < kUpdates; ++i) progress->UpdateProgress(1, 0, unsigned(i % 101), QString(), &abort);
    progress->EndProgress(1, 0);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  worker.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  QCoreApplication::processEvents();
  return seconds;
}

void BM_ProgressWithStatusBar(benchmark::State& state) {
  ComPtr<IObserver> observer;
  createInstance<IObserver>(CLSID_ObserverService, observer.ReleaseAndGetAddressOf());
  DllSetObserver(observer.Get());
  ComPtr<IProgress> progress;
  if (FAILED(createInstance<IProgress>(CLSID_ProgressBarMgr, progress.ReleaseAndGetAddressOf())) || !progress) {
    state.SkipWithError("no progress manager");
    return;
  }
  DllSetFenwarp(progress.Get());
  double ours = 0, none = 0;
  for (auto _ : state) {
    none += reportSeconds(progress.Get());
    auto frame = std::make_unique<veyra::shell::CMainFrame>();
    frame->create();
    frame->show();
    const double one = reportSeconds(progress.Get());
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_unobserved"] = ours / none;
  state.counters["updates"] = kUpdates;
  DllReleaseFenwarp();
  progress = nullptr;
  DllReleaseObserver();
}
BENCHMARK(BM_ProgressWithStatusBar)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
