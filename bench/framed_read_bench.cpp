// The framed read with a frame of 2 pixels against the plain read of the same 1920 x 1080
// block from an 8-bit two-level model held in memory (side drop); soft and flat frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/repeater.h"
#include "testsupport/line_model_design.h"

namespace {

using veyra::test::LineDesign;

constexpr int kWidth = 1920, kHeight = 1080;

using veyra::bench::seconds;

// Two levels: blobs and strokes of full ink on empty ground, as a contour is drawn.
unsigned twoLevel(int, std::int64_t x, std::int64_t y) {
  const bool blob = ((x / 61) + (y / 47)) % 3 == 0 && (x % 61) < 40 && (y % 47) < 30;
  const bool stroke = (x + 2 * y) % 211 < 3;
  return blob || stroke ? 255u : 0u;
}

struct Bench {
  ComPtr<LineDesign> design;
  ComPtr<IRepeater> repeater;
};

Bench& bench() {
  static Bench b = [] {
    Bench made;
    made.design = makeComObject<LineDesign>(2000, 1200, 17, DropKind_Side, twoLevel);
    ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_Repeater);
    _RepeaterCreateInfo info;
    info.eDropKind = DropKind_Side;
    info.pPattern = made.design.Get();
    info.boNoObserver = 1;
    c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
    made.repeater = c.As<IRepeater>();
    return made;
  }();
  return b;
}

// range(0): pixel type 1 (compressed) or 2 (expanded); range(1): flat frame.
void BM_CopyFramedBlockToBuffer(benchmark::State& state) {
  Bench& b = bench();
  const auto model = static_cast<unsigned>(state.range(0) - 1);
  const char flat = static_cast<char>(state.range(1));
  std::vector<std::uint8_t> framed(static_cast<std::size_t>(kWidth) * kHeight), plain(framed.size());
  double engine = 0, base = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    const HRESULT hr = b.repeater->CopyFramedBlockToBuffer(0, model, 100, 50, framed.data(), kWidth, kHeight, 0, 0,
                                                           kWidth, kHeight, 1, 1, BufferMode_VertLines_OrgLB, 2, flat);
    benchmark::ClobberMemory();
    engine += seconds(t);
    if (FAILED(hr)) state.SkipWithError("the framed read failed");
    t = std::chrono::steady_clock::now();
    b.repeater->CopyBlockToBuffer(0, model, 100, 50, plain.data(), kWidth, kHeight, 0, 0, kWidth, kHeight, 1, 1,
                                  BufferMode_VertLines_OrgLB);
    benchmark::ClobberMemory();
    base += seconds(t);
  }
  state.counters["framed_over_plain"] = engine / base;
}

BENCHMARK(BM_CopyFramedBlockToBuffer)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
