// Pixel kernels against bare baselines of the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "funclib/numbrel/pixel_blend.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double seconds(F f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::vector<TRC> randomWords(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<TRC> v(n);
  for (auto& w : v) w = rng();
  return v;
}

// Blending a 4096 x 4096 tile against a loop that only copies it.
void BM_BlendTRCToTRC(benchmark::State& state) {
  const unsigned N = 4096;
  const bool plain = state.range(0) != 0;
  const std::vector<TRC> src = randomWords(std::size_t(N) * N, 1);
  std::vector<TRC> dst = randomWords(std::size_t(N) * N, 2);
  double blend = 0, copy = 0;
  for (auto _ : state) {
    copy += seconds([&] {
      for (std::size_t i = 0; i < src.size(); ++i) dst[i] = src[i];
      benchmark::DoNotOptimize(dst.data());
    });
    blend += seconds([&] {
      AlphaBlendTRCToTRC(src.data(), N, N, 0, 0, dst.data(), N, N, 0, 0, 200, N, N, plain);
      benchmark::DoNotOptimize(dst.data());
    });
  }
  state.counters["ratio"] = blend / copy;
  state.counters["target"] = 2.0;
  state.SetLabel(plain ? "plain" : "packed");
}
BENCHMARK(BM_BlendTRCToTRC)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// A grey value painted through a mask into a 4096 x 4096 grey plane, and a grey plane
// blended through an alpha plane, against a loop that only copies the plane.
void BM_BlendIntoGrey(benchmark::State& state) {
  const unsigned N = 4096;
  const bool plain = state.range(0) != 0;
  const bool throughAlpha = state.range(1) != 0;
  const std::size_t n = std::size_t(N) * N;
  std::vector<L08> src(n), mask(n), dst(n);
  std::mt19937 rng(4);
  for (std::size_t i = 0; i < n; ++i) src[i] = L08(rng()), mask[i] = L08(rng()), dst[i] = L08(rng());
  double blend = 0, copy = 0;
  for (auto _ : state) {
    copy += seconds([&] {
      for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
      benchmark::DoNotOptimize(dst.data());
    });
    blend += seconds([&] {
      if (throughAlpha)
        AlphaBlendL08WithAlphaBufferToL08(src.data(), mask.data(), N, N, 0, 0, dst.data(), N, N,
                                          0, 0, 200, N, N, plain);
      else
        AlphaBlendDensityToL08(90, mask.data(), N, N, 0, 0, dst.data(), N, N, 0, 0, 200, N, N,
                               plain);
      benchmark::DoNotOptimize(dst.data());
    });
  }
  state.counters["ratio"] = blend / copy;
  state.counters["target"] = 2.0;
  state.SetLabel(std::string(throughAlpha ? "L08 through alpha" : "density L08") +
                 (plain ? " plain" : " packed"));
}
BENCHMARK(BM_BlendIntoGrey)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
