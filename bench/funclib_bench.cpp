// Pixel kernels and packed colour conversion against bare baselines of the same run.
//   funclib_bench [--pixels=N]   (or FUNCLIB_BENCH_PIXELS=N; 100000000 for the full size)
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "funclib/cromvik/colour_conv_init.h"
#include "funclib/cromvik/packed_pixels.h"
#include "funclib/numbrel/pixel_blend.h"

namespace {

long long g_pixels = 1000000;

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

struct ProfileDeleter {
  void operator()(void* p) const { if (p) cmsCloseProfile(p); }
};
struct TransformDeleter {
  void operator()(void* t) const { if (t) cmsDeleteTransform(t); }
};
using Profile = std::unique_ptr<void, ProfileDeleter>;
using Transform = std::unique_ptr<void, TransformDeleter>;

// baLX in memory as Little CMS sees it: b, a, L and one extra byte.
constexpr cmsUInt32Number kBaLX8 = COLORSPACE_SH(PT_Lab) | EXTRA_SH(1) | CHANNELS_SH(3) |
                                   BYTES_SH(1) | DOSWAP_SH(1) | SWAPFIRST_SH(1);

// Packed Lab to display BGRA against a bare transform of the same buffer to the same
// monitor profile (with our flags, and with Little CMS's own optimisation).
void BM_baLXToBGRA(benchmark::State& state) {
  const char* monitor = "/usr/share/color/icc/colord/sRGB.icc";
  veyra::cromvik::DisplaySettings s;
  s.monitorProfile = monitor;
  s.renderingIntent = 1;
  CCM_Initialize(s);
  const std::size_t n = std::size_t(g_pixels);
  const std::vector<TRC> src = randomWords(n, 3);
  std::vector<TRC> dst(n);
  const Profile lab(cmsCreateLab2Profile(cmsD50_xyY()));
  const Profile out(cmsOpenProfileFromFile(monitor, "r"));
  const Transform same(cmsCreateTransform(lab.get(), kBaLX8, out.get(), TYPE_BGRA_8,
                                          INTENT_RELATIVE_COLORIMETRIC,
                                          cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
  const Transform fast(cmsCreateTransform(lab.get(), kBaLX8, out.get(), TYPE_BGRA_8,
                                          INTENT_RELATIVE_COLORIMETRIC, 0));
  if (!same || !fast) {
    state.SkipWithError("the monitor profile cannot be used");
    CCM_ReleaseAll();
    return;
  }
  double ours = 0, bare = 0, bareFast = 0;
  for (auto _ : state) {
    ours += seconds([&] {
      for (std::size_t done = 0; done < n; done += 1 << 20) {
        const int c = int(std::min<std::size_t>(1 << 20, n - done));
        baLXToBGRA(reinterpret_cast<const unsigned char*>(src.data() + done), dst.data() + done, c);
      }
    });
    bare += seconds([&] { cmsDoTransform(same.get(), src.data(), dst.data(), cmsUInt32Number(n)); });
    bareFast += seconds([&] { cmsDoTransform(fast.get(), src.data(), dst.data(), cmsUInt32Number(n)); });
    benchmark::DoNotOptimize(dst.data());
  }
  state.counters["pixels"] = double(n);
  state.counters["ours_over_lcms"] = ours / bare;
  state.counters["ours_over_lcms_optimised"] = ours / bareFast;
  CCM_ReleaseAll();
}
BENCHMARK(BM_baLXToBGRA)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (const char* env = std::getenv("FUNCLIB_BENCH_PIXELS")) g_pixels = std::atoll(env);
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--pixels=", 9) == 0) g_pixels = std::atoll(argv[i] + 9);
    else rest.push_back(argv[i]);
  }
  if (g_pixels <= 0) g_pixels = 1000000;
  int n = int(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
