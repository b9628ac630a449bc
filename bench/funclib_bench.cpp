// Pixel kernels against bare baselines of the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/premultiply.h"

using namespace veyra::pixel_maths;

namespace {

using Clock = std::chrono::steady_clock;

using veyra::bench::kNever;
using veyra::bench::seconds;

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

template <typename P>
std::vector<P> randomPlane(std::size_t n, unsigned seed, unsigned max) {
  std::mt19937 rng(seed);
  std::vector<P> v(n);
  for (auto& x : v) x = P(rng() % (max + 1));
  return v;
}

// Times kernel(dst) against baseline(dst): the best pass of each. One pass lasts a few
// milliseconds over planes the size of the shared L3 cache, so one neighbour's burst on the
// cache or the memory bus doubles it (ratios of one row read 1.5–2.5 from run to run on an
// idle machine); the best pass is what the kernel costs.
template <typename P, typename Baseline, typename Kernel>
void againstBaseline(benchmark::State& state, std::vector<P>& dst, Baseline baseline, Kernel kernel, double target) {
  P* d = dst.data();
  double blend = kNever, base = kNever;
  for (auto _ : state) {
    const double c = seconds([&] {
      baseline(d);
      benchmark::DoNotOptimize(d);
    });
    const double b = seconds([&] {
      kernel(d);
      benchmark::DoNotOptimize(dst.data());
    });
    base = std::min(base, c);
    blend = std::min(blend, b);
  }
  state.counters["ratio"] = blend / base;
  state.counters["target"] = target;
  state.counters["kernel_ms"] = blend * 1e3;
  state.counters["baseline_ms"] = base * 1e3;
}

// Against memcpy of src over dst, both planes of P: for a kernel that moves one plane's bytes.
template <typename P, typename Kernel>
void againstCopy(benchmark::State& state, const std::vector<P>& src, std::vector<P>& dst, Kernel kernel,
                 double target = 2.0) {
  againstBaseline(
      state, dst, [&](P* d) { std::memcpy(d, src.data(), src.size() * sizeof(P)); }, kernel, target);
}

// The memory floor of a kernel that reads 8-bit planes and writes the destination it also
// reads: one pass that reads each of them and writes the destination, 16 bytes at a time with
// one XOR a plane (work the memory hides). Against a copy of one plane such a kernel moves
// half as many bytes again (two planes read and one written) or twice as many (three and
// one), so its ratio followed the host's bandwidth for three or four streams over two: one
// machine's 2.0 to 2.8 from run to run, whatever the kernel computed.
using Bytes16 = unsigned char __attribute__((vector_size(16), aligned(1), may_alias));
template <typename... Planes>
void readAndWrite(L08* d, std::size_t n, const Planes*... planes) {
  for (std::size_t i = 0; i + 16 <= n; i += 16) {
    Bytes16 v = *reinterpret_cast<const Bytes16*>(d + i);
    ((v ^= *reinterpret_cast<const Bytes16*>(planes + i)), ...);
    *reinterpret_cast<Bytes16*>(d + i) = v;
  }
}
// Against that floor of dst and the other planes the kernel reads (all as large as dst).
template <typename Kernel, typename... Planes>
void againstSameBytes(benchmark::State& state, std::vector<L08>& dst, double target, Kernel kernel,
                      const std::vector<Planes>&... planes) {
  againstBaseline(
      state, dst, [&](L08* d) { readAndWrite(d, dst.size(), planes.data()...); }, kernel, target);
}

// The 8-bit grey rows' target over their memory floor. Under a load of 16 on 15 cores (an
// EPYC) their best passes took 2.0–3.0 ms over floors of 1.35–1.8 ms (two planes read) and
// 2.0–2.4 ms (three): medians of 1.24–1.71 from run to run, the plain density row's division
// by 255 the highest; on the same machine at loads of 3.6 and 7.4 that row read 2.01 and 2.09,
// the others up to 1.95. The ratio is the kernels' arithmetic over the host's memory speed, so
// it moves with the host. The forms a processor may run, measured on one core here: the
// AVX-512 and AVX2 rows 1.5–2.0, the SSE2 form 3.3–4.7, the per-pixel form 15–31. A target of
// 2.5 holds the wide forms with room for the host and fails a machine that runs a narrower
// form than it has, or a row that loses its vector path.
constexpr double kGreyTarget = 2.5;

// A grey value painted through a mask into a 4096 x 4096 grey plane, and a grey plane
// blended through an alpha plane, against the bytes they move.
void BM_BlendIntoGrey(benchmark::State& state) {
  const unsigned N = 4096;
  const bool plain = state.range(0) != 0;
  const bool throughAlpha = state.range(1) != 0;
  const std::size_t n = std::size_t(N) * N;
  std::vector<L08> src(n), mask(n), dst(n);
  std::mt19937 rng(4);
  for (std::size_t i = 0; i < n; ++i) src[i] = L08(rng()), mask[i] = L08(rng()), dst[i] = L08(rng());
  if (throughAlpha)
    againstSameBytes(
        state, dst, kGreyTarget,
        [&](L08* d) {
          AlphaBlendL08WithAlphaBufferToL08(src.data(), mask.data(), N, N, 0, 0, d, N, N, 0, 0, 200, N, N, plain);
        },
        src, mask);
  else
    againstSameBytes(
        state, dst, kGreyTarget,
        [&](L08* d) { AlphaBlendDensityToL08(90, mask.data(), N, N, 0, 0, d, N, N, 0, 0, 200, N, N, plain); }, mask);
  state.SetLabel(std::string(throughAlpha ? "L08 through alpha" : "density L08") + (plain ? " plain" : " packed"));
}
BENCHMARK(BM_BlendIntoGrey)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(9);

constexpr unsigned kSide = 4096;

// The other grey blends: the 8-bit ones against the bytes they move, the 12-bit ones (a plane of
// 16-bit pixels beside an 8-bit mask) against a copy of their plane.
void BM_GreyBlends(benchmark::State& state) {
  const unsigned N = kSide;
  const std::size_t n = std::size_t(N) * N;
  const auto mask = randomPlane<L08>(n, 5, 255);
  const auto g8 = randomPlane<L08>(n, 6, 255);
  const auto g12 = randomPlane<L12>(n, 7, 4095);
  auto d8 = randomPlane<L08>(n, 8, 255);
  auto d12 = randomPlane<L12>(n, 9, 4095);
  switch (state.range(0)) {
    case 0:
      state.SetLabel("density L08 inverted");
      againstSameBytes(
          state, d8, kGreyTarget,
          [&](L08* d) { AlphaBlendDensityToL08Inverted(90, mask.data(), N, N, 0, 0, d, N, N, 0, 0, 200, N, N, true); },
          mask);
      break;
    case 1:
      state.SetLabel("density L08 flat");
      againstSameBytes(
          state, d8, kGreyTarget,
          [&](L08* d) { AlphaBlendDensityToL08Flat(90, mask.data(), N, N, 0, 0, d, N, N, 0, 0, N, N); }, mask);
      break;
    case 2:
      state.SetLabel("L08 to L08 two-level");
      againstSameBytes(
          state, d8, kGreyTarget,
          [&](L08* d) {
            AlphaBlendL08ToL08(g8.data(), mask.data(), N, N, 0, 0, d, N, N, 0, 0, 200, 0, true, N, N, true);
          },
          g8, mask);
      break;
    case 3:
      state.SetLabel("density L12");
      againstCopy(state, g12, d12, [&](L12* d) {
        AlphaBlendDensityToL12(1234, mask.data(), N, N, 0, 0, d, N, N, 0, 0, 200, N, N, true);
      });
      break;
    case 4:
      state.SetLabel("density L12 flat");
      againstCopy(state, g12, d12,
                  [&](L12* d) { AlphaBlendDensityToL12Flat(1234, mask.data(), N, N, 0, 0, d, N, N, 0, 0, N, N); });
      break;
    case 5:
      state.SetLabel("L12 to L12");
      againstCopy(state, g12, d12, [&](L12* d) {
        AlphaBlendL12ToL12(g12.data(), mask.data(), N, N, 0, 0, d, N, N, 0, 0, 200, 1, false, N, N, true);
      });
      break;
  }
}
BENCHMARK(BM_GreyBlends)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(9);

// Premultiplying grey planes by an alpha plane and undoing it: the 8-bit rows against the bytes
// they move, the 12-bit one against a copy of its plane.
void BM_Premultiply(benchmark::State& state) {
  const unsigned N = kSide;
  const std::size_t n = std::size_t(N) * N;
  const auto alpha = randomPlane<L08>(n, 10, 255);
  const auto g8 = randomPlane<L08>(n, 11, 255);
  const auto g12 = randomPlane<L12>(n, 12, 4095);
  auto d8 = g8;
  auto d12 = g12;
  switch (state.range(0)) {
    case 0:
      state.SetLabel("apply L08");
      againstSameBytes(
          state, d8, kGreyTarget, [&](L08* d) { ApplyAlphaToL08(d, alpha.data(), N, N, 0, 0, 200, false, N, N, true); },
          alpha);
      break;
    case 1:
      state.SetLabel("apply L12");
      againstCopy(state, g12, d12, [&](L12* d) { ApplyAlphaToL12(d, alpha.data(), N, N, 0, 0, 200, N, N, true); });
      break;
    case 2:
      state.SetLabel("invert L08");
      // The apply row's bytes and an exact division of every pixel, which the memory does not
      // hide: the best pass takes 3.6–4.1 ms whatever the machine's load where apply's takes
      // 2.6–3.0, over a floor of 1.6–1.9 ms under a load of 16 on 15 cores (an EPYC), 2.0–2.6
      // from run to run; a quiet machine's floor, down to 1.3 ms, gives up to 2.9. A division
      // of eight lanes in floats instead of the reciprocal estimate was hardly faster there
      // (3.6–3.8 ms). On one quiet core the floor is 1.14–1.26 ms and the AVX-512 and AVX2
      // forms both read 2.96–3.24; a machine without AVX2 runs the row pixel by pixel, 41.
      // Target 4.0.
      againstSameBytes(
          state, d8, 4.0, [&](L08* d) { InvertAlphaL08(d, alpha.data(), N, N, 0, 0, false, N, N); }, alpha);
      break;
    case 3:
      state.SetLabel("post-apply L08");
      againstSameBytes(
          state, d8, kGreyTarget, [&](L08* d) { PostApplyAlpha(alpha.data(), d, int(n)); }, alpha);
      break;
  }
}
BENCHMARK(BM_Premultiply)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(9);

// Fills and copies of colour buffers against a copy of the same buffer.
void BM_FillCopy(benchmark::State& state) {
  const unsigned N = kSide;
  const std::size_t n = std::size_t(N) * N;
  auto src = randomWords(n, 13);
  for (std::size_t i = 0; i < n; i += 7) src[i] = 0x00FF00FFu;
  auto dst = randomWords(n, 14);
  std::vector<unsigned char> rgb(n * 3);
  switch (state.range(0)) {
    case 0:
      state.SetLabel("fill");
      againstCopy(state, src, dst, [&](TRC* d) { FillTRCBuffer(d, N, N, 0, 0, N, N, 0x80402010u); });
      break;
    case 1:
      state.SetLabel("chessboard of 8");
      againstCopy(state, src, dst,
                  [&](TRC* d) { ChessboardFillTRCBuffer(d, N, N, 0, 0, N, N, 3, 5, 0xFFFFFFFFu, 0xFFC0C0C0u, 8); });
      break;
    case 2:
      state.SetLabel("copy 2D");
      againstCopy(state, src, dst, [&](TRC* d) { Copy2DTRCBufferToTRC(src.data(), N, N, 0, 0, d, N, N, 0, 0, N, N); });
      break;
    case 3:
      state.SetLabel("copy but key colour");
      againstCopy(state, src, dst,
                  [&](TRC* d) { CopyTRCToTRCIfNotKeyColor(src.data(), N, N, 0, 0, d, N, N, 0, 0, N, N, 0x00FF00FFu); });
      break;
    case 4:
      state.SetLabel("32 to 24 bits");
      againstCopy(state, src, dst, [&](TRC*) { ConvertBufferFrom32To24Bits(src.data(), rgb.data(), unsigned(n)); });
      break;
  }
}
BENCHMARK(BM_FillCopy)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
