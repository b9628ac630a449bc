// The cursor creator's density image of a 1024 × 1024 ellipse (linear, cosinus and soft-curve
// profiles) against QPainter filling the same 8-bit image with a radial gradient, in the same
// run. `ratio` is the creator's time over the painter's; `target` its limit.
//
// The painter interpolates a 1024-entry colour table along the radius; the creator computes
// each density exactly (a square root per pixel, and for the cosinus profile a cosine too),
// since stored brushes and paint strokes reproduce those densities bit for bit. It already
// computes only a quarter of the image (both axes mirror). The targets therefore allow four
// times the painter, six for the cosinus, whose cosine alone costs about the
// painter's whole fill. A brush is made once per change of its parameters, and 1024 × 1024
// in a few milliseconds is well inside one display frame: no user waits for it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <chrono>

#include "bench_timing.h"
#include "framework/interfaces/cursor_creator.h"
#include "platform/class_table.h"

namespace {

constexpr unsigned kSide = 1024;
constexpr int kRounds = 5;

using veyra::bench::seconds;

// The fastest of a few rounds of body.
template <class Body>
double bestSeconds(Body&& body) {
  double best = 1e9;
  for (int i = 0; i < kRounds; ++i) {
    const auto t = std::chrono::steady_clock::now();
    body();
    best = std::min(best, seconds(t));
  }
  return best;
}

// The painter on one thread, as the creator runs: a fill of more than some 96 rows is split
// over Qt's thread pool, which made the figure follow the machine's idle cores (at load 1 the
// painter took a third of its time on one core). Bands of 64 rows each stay on this thread.
double painterSeconds() {
  QImage image(kSide, kSide, QImage::Format_Grayscale8);
  constexpr int kBand = 64;
  return bestSeconds([&] {
    QPainter p(&image);
    QRadialGradient g(kSide / 2.0, kSide / 2.0, kSide / 2.0);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, Qt::black);
    for (int y = 0; y < int(kSide); y += kBand) p.fillRect(QRect(0, y, int(kSide), kBand), g);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  });
}

void BM_CursorArea(benchmark::State& state) {
  const auto soft = static_cast<_ESoftType>(state.range(0));
  const ComPtr<ICursorCreator> creator = createInstance<ICursorCreator>(CLSID_CursorCreator);
  ComPtr<IArea> area;
  if (!creator || FAILED(creator->CreateCursorArea(kSide, kSide, 0, 255, 0, soft, BodyType_Ellipse, 1,
                                                   area.ReleaseAndGetAddressOf()))) {
    state.SkipWithError("no cursor creator");
    return;
  }
  double ours = 0;
  for (auto _ : state) {
    ours = bestSeconds([&] {
      creator->FillCursorArea(kSide, kSide, 0, 255, 0, soft, BodyType_Ellipse, 1, area.Get());
      benchmark::ClobberMemory();
    });
    state.SetIterationTime(ours);
  }
  state.counters["ratio"] = ours / painterSeconds();
  state.counters["target"] = soft == SoftType_Cosinus ? 6.0 : 4.0;
}

BENCHMARK(BM_CursorArea)
    ->ArgName("soft")
    ->Arg(SoftType_Linear)
    ->Arg(SoftType_Cosinus)
    ->Arg(SoftType_SoftCurve)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
