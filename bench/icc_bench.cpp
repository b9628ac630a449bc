// The printer model's Lab-to-device lookup per colour against a one-pixel Little CMS
// transform from Lab to the same printer's real RGB profile, in the same run.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <chrono>
#include <random>
#include <vector>

#include "colour/icc/printer_model.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kPeerProfile[] = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

template <typename F>
double seconds(F f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::vector<double> peerSamples(cmsHPROFILE rgb, cmsHPROFILE lab) {
  using namespace veyra::icc;
  std::vector<double> values(kValueCount);
  cmsHTRANSFORM t =
      cmsCreateTransform(rgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  for (int n = 0; n < kSampleCount; ++n) {
    double* s = &values[n * kValuesPerSample];
    s[0] = kGridLevels[n % 11], s[1] = kGridLevels[n / 11 % 11], s[2] = kGridLevels[n / 121];
    const double device[3] = {s[0] / 255, s[1] / 255, s[2] / 255};
    cmsDoTransform(t, device, s + 3, 1);
  }
  cmsDeleteTransform(t);
  return values;
}

// Colours spread over the printer's gamut and beyond it (a, b up to +-100).
void BM_LabToDevice(benchmark::State& state) {
  cmsHPROFILE rgb = cmsOpenProfileFromFile(kPeerProfile, "r");
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  if (!rgb) {
    state.SkipWithError("no peer profile (colord-data)");
    return;
  }
  const auto values = peerSamples(rgb, lab);
  const auto model = veyra::icc::PrinterModel::Build(values.data(), veyra::icc::kValueCount);
  cmsHTRANSFORM toRgb = cmsCreateTransform(lab, TYPE_Lab_FLT, rgb, TYPE_RGB_FLT,
                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> L(2, 98), ab(-100, 100);
  std::vector<float> colours(3 * 2000);
  for (std::size_t i = 0; i < colours.size(); i += 3)
    colours[i] = L(random), colours[i + 1] = ab(random), colours[i + 2] = ab(random);
  double own = 0, peer = 0;
  std::size_t lookups = 0;
  for (auto _ : state) {
    own += seconds([&] {
      for (std::size_t i = 0; i < colours.size(); i += 3)
        benchmark::DoNotOptimize(model->LabToDevice(&colours[i]));
    });
    peer += seconds([&] {
      float out[3];
      for (std::size_t i = 0; i < colours.size(); i += 3) {
        cmsDoTransform(toRgb, &colours[i], out, 1);
        benchmark::DoNotOptimize(out);
      }
    });
    lookups += colours.size() / 3;
  }
  state.counters["model_us_per_colour"] = own / lookups * 1e6;
  state.counters["lcms_us_per_colour"] = peer / lookups * 1e6;
  state.counters["model_over_lcms"] = own / peer;
  cmsDeleteTransform(toRgb);
  cmsCloseProfile(lab);
  cmsCloseProfile(rgb);
}
BENCHMARK(BM_LabToDevice)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
