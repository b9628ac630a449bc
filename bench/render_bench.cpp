// The render pipeline's tile loop and start stage against the repeater alone: a 1920 x 1080
// block of six 8-bit screens through the chain [Start] at zoom 1 and 4, against one repeater
// copy of the whole block per model into a buffer of its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/render_pipeline.h"
#include "testsupport/render_design.h"

namespace {

using veyra::test::RenderDesign;
using veyra::test::RenderLayer;

constexpr int kWidth = 1920, kHeight = 1080, kScreens = 6, kRepeat = 512;

using veyra::bench::seconds;

// Flat patches of a few densities crossed by noisy stretches, as screens are.
unsigned screenValue(int, std::int64_t x, std::int64_t y) {
  const unsigned flat = static_cast<unsigned>(((x / 37) * 7 + (y / 53) * 3) % 6 * 40);
  return (x * y) % 97 < 5 ? static_cast<unsigned>((x ^ y) & 0xFF) : flat;
}

struct Bench {
  ComPtr<RenderDesign> design;
  ComPtr<IRenderPipeline> pipeline;
};

Bench& bench() {
  static Bench b = [] {
    Bench made;
    made.design = makeComObject<RenderDesign>(kRepeat, kRepeat, 0, DropKind_Side, screenValue);
    made.design->pictures = 0;
    made.design->layers.clear();
    // Three screens of the compressed model and three of the expanded one.
    for (int i = 0; i < kScreens; ++i)
      made.design->layers.push_back(
          RenderLayer{static_cast<unsigned short>(i % 2), i % 2 ? PixmapType_L08Expanded : PixmapType_L08Compressed});
    createInstance<IRenderPipeline>(CLSID_RenderPipeline, made.pipeline.ReleaseAndGetAddressOf());
    made.pipeline->AddRendererToPipeline(RenderType_Start, 0);
    made.pipeline->SetPattern(made.design.Get(), -1, 0, nullptr);
    return made;
  }();
  return b;
}

void BM_RenderScreensThroughStart(benchmark::State& state) {
  Bench& b = bench();
  const double zoom = static_cast<double>(state.range(0));
  std::vector<std::uint32_t> block(static_cast<std::size_t>(kWidth) * kHeight);
  std::vector<std::vector<std::uint8_t>> copies(kScreens, std::vector<std::uint8_t>(block.size()));
  double pipeline = 0, repeater = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    if (FAILED(b.pipeline->RenderBlockToBufferFP(0, 0, block.data(), RenderBufferType_RGB, kWidth, kHeight, kWidth,
                                                 kHeight, kRepeat, kRepeat, 0, zoom, zoom)))
      state.SkipWithError("the pipeline failed");
    benchmark::ClobberMemory();
    pipeline += seconds(t);
    t = std::chrono::steady_clock::now();
    for (int i = 0; i < kScreens; ++i)
      b.design->repeater->CopyBlockToBuffer(0, static_cast<unsigned>(i % 2), 0, 0,
                                            copies[static_cast<std::size_t>(i)].data(), kWidth, kHeight, 0, 0, kWidth,
                                            kHeight, zoom, zoom, BufferMode_HorizLines_OrgLB);
    benchmark::ClobberMemory();
    repeater += seconds(t);
  }
  state.counters["time_vs_repeater_copies"] = pipeline / repeater;
}

BENCHMARK(BM_RenderScreensThroughStart)->Arg(1)->Arg(4)->ArgNames({"zoom"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
