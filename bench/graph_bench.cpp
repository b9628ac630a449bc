// The graph editor's whole paint of a 4096-value curve with three further graphs against
// QPainter::drawPolyline of the same points on an image of the same size, in the same run.
// Target: at most three times the polylines alone.
//
//   graph_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "bench_main.h"
#include "ui/controls/graph/graph_area.h"

namespace {

using veyra::controls::graph::CGraphArea;

constexpr int kValues = 4096, kMaximum = 30000, kPasses = 40;

// Runs f once on the steady clock, which clock adjustments cannot turn back; callers repeat the
// work inside f, so the call through std::function is paid once per batch.
double secondsOf(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The sine swings 12000 around 15000, so values stay within 3000 to 27000 and the cast to unsigned
// short cannot overflow.
std::vector<unsigned short> wave(double phase) {
  std::vector<unsigned short> v(kValues);
  for (int i = 0; i < kValues; ++i)
    v[std::size_t(i)] = static_cast<unsigned short>(kMaximum / 2 + kMaximum / 2.5 * std::sin(i / 300.0 + phase));
  return v;
}

void BM_DrawAll(benchmark::State& state) {
  QWidget host;
  auto* graph = new CGraphArea(&host);
  graph->resize(800, 500);
  graph->put_MultiGraph(1);
  graph->put_Advanced(1);
  std::vector<std::vector<unsigned short>> curves;
  for (int g = 0; g < 4; ++g) curves.push_back(wave(g));
  for (short g = 0; g < 4; ++g) graph->SetGraphArray(kValues, kMaximum, curves[std::size_t(g)].data(), g);
  host.show();
  // Handles the events queued by show() before any timing starts.
  QCoreApplication::processEvents();
  QImage image(graph->size(), QImage::Format_RGB32);
  double control = 0, polylines = 0;
  for (auto _ : state) {
    control += secondsOf([&] {
      for (int k = 0; k < kPasses; ++k) {
        QPainter p(&image);
        graph->drawAll(p, graph->size());
      }
    });
    // Read after the paints; the points are built between the two timed parts, so neither total
    // includes them.
    const auto& l = graph->lastLayout();
    std::vector<std::vector<QPoint>> points(4);
    // Screen y grows downwards, so the scaled value is taken off the bottom edge; adding 0.5
    // before the cast rounds to nearest, 99.6 giving 100.
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < kValues; ++i)
        points[std::size_t(g)].emplace_back(l.L + int(i * l.xs + 0.5),
                                            l.T + l.H - int(curves[std::size_t(g)][std::size_t(i)] * l.ys + 0.5));
    polylines += secondsOf([&] {
      for (int k = 0; k < kPasses; ++k) {
        // A new painter per pass, as in the graph's loop, so both totals carry the same set-up.
        QPainter p(&image);
        for (const auto& pts : points) p.drawPolyline(pts.data(), int(pts.size()));
      }
    });
    state.SetIterationTime(control);
  }
  // Both totals cover equal numbers of passes, so the quotient needs no scaling.
  state.counters["ratio"] = control / polylines;
  state.counters["target"] = 3;
}
BENCHMARK(BM_DrawAll)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmark creates widgets, which need a QApplication.
int main(int argc, char** argv) { return veyra::bench::RunBenchmarks<QApplication>(argc, argv); }
