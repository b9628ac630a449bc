// Packed display conversions of the colour conversion library against the display transform
// they call, in one run.
//   colour_bench [--pixels=N]   (or COLOUR_BENCH_PIXELS=N)
//
// A conversion decodes packed Lab through its own tables into the display transform's 16-bit
// D50 XYZ and calls the display transform (or calls it and encodes its XYZ as packed Lab):
// packed Lab bytes are D65, and this is how every path reads the same bytes as the same
// colour. It cannot beat that transform by construction, so the baseline of "ratio" is the
// same display transform called in the same chunks on XYZ made ready (for baLX, the XYZ its
// decoding gives), and the targets bound what the decoding or encoding adds: the decoding
// about the time of the transform, the encoding (a 3 x 3 matrix and three interpolated table
// lookups a pixel) about four times the BGRA-to-XYZ link, a matrix-shaper of about 6 ns a
// pixel. The XYZ-to-BGRA link runs sixteen pixels at a time with AVX-512 (about 4.3 ns a
// pixel on a 2026 EPYC), so the decoding keeps up only in vector lanes and without jumps: its
// selects, clamps and pixel loop compiled as plain C++ mispredicted on random pixels and took
// 26 ns a pixel, 6.6 times the link in all. In four AVX2 lanes it takes about 4.5 ns: 2.05
// (median of 9, load 1.5). The target is 3.0: on a machine of this kind the figure moves
// between runs of the same binary far more than the decoding could (standalone 1.83 to 2.43,
// bench/run's medians 2.38 to 2.86 at loads 1.2 to 4.8; a build of the code before the last
// changes elsewhere gives the same spread, 2.07 to 2.33 beside it), since the baseline's
// sixteen-lane link and the decoding's four lanes run at clock rates the processor chooses
// anew each run; 3.0 stays clear of that and still refuses the scalar decoding (6.6), the fault
// the figure is there for. The bare Little CMS transform from 8-bit
// Lab (read as D50, another colour) with its 8-bit optimisations, which both conversions were
// measured against before (1.2 to 1.6 and about 1.0, with no margin on a loaded machine), is
// listed as "over_bare" without a target.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench_timing.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/display_transforms_p.h"
#include "funclib/colour_conversion/lab_tables_p.h"
#include "funclib/colour_conversion/packed_pixels.h"

namespace {

long long g_pixels = 1000000;
constexpr char kMonitor[] = "/usr/share/color/icc/colord/sRGB.icc";
constexpr int kIntent = INTENT_RELATIVE_COLORIMETRIC;

using Clock = std::chrono::steady_clock;

using veyra::bench::seconds;

struct ProfileDeleter {
  void operator()(void* p) const {
    if (p) cmsCloseProfile(p);
  }
};
struct TransformDeleter {
  void operator()(void* t) const {
    if (t) cmsDeleteTransform(t);
  }
};
using Profile = std::unique_ptr<void, ProfileDeleter>;
using Transform = std::unique_ptr<void, TransformDeleter>;

// baLX in memory as Little CMS sees it: b, a, L and one extra byte.
constexpr cmsUInt32Number kBaLX8 =
    COLORSPACE_SH(PT_Lab) | EXTRA_SH(1) | CHANNELS_SH(3) | BYTES_SH(1) | DOSWAP_SH(1) | SWAPFIRST_SH(1);

std::vector<unsigned> randomWords(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<unsigned> v(n);
  for (auto& w : v) w = rng();
  return v;
}

// The display conversions on the monitor profile while the benchmark runs.
struct Display {
  Display() {
    veyra::colour_conversion::DisplaySettings s;
    s.monitorProfile = QString::fromLatin1(kMonitor);
    s.renderingIntent = kIntent;
    CCM_Initialize(s);
  }
  ~Display() { CCM_ReleaseAll(); }
};

constexpr int kChunk = 1000;  // the conversions' chunk

// The display transform alone, in the conversions' chunks: XYZ ready made to BGRA, or BGRA to
// XYZ.
void displayStep(bool toDisplay, const unsigned* bgra, std::uint16_t* xyz, unsigned* out, std::size_t n) {
  using namespace veyra::colour_conversion;
  for (std::size_t done = 0; done < n; done += kChunk) {
    const int count = int(std::min<std::size_t>(kChunk, n - done));
    if (toDisplay)
      convert(xyzToDisplay(), format::XYZ_16, xyz + 3 * done, format::BGRA_8, out + done, count);
    else
      convert(displayToXyz(), format::BGRA_8, bgra + done, format::XYZ_16, xyz + 3 * done, count);
  }
}

// Packed pixels one way or the other: ours in rows of at most 2^20 pixels, the display
// transform alone in the same chunks, the bare transform in one call over the same buffer.
template <typename Ours>
void compare(benchmark::State& state, bool toDisplay, double target, Ours ours) {
  Display display;
  const std::size_t n = std::size_t(g_pixels);
  const std::vector<unsigned> src = randomWords(n, 3);
  std::vector<unsigned> dst(n);
  const Profile lab(cmsCreateLab2Profile(cmsD50_xyY()));
  const Profile monitor(cmsOpenProfileFromFile(kMonitor, "r"));
  const Transform bare(toDisplay ? cmsCreateTransform(lab.get(), kBaLX8, monitor.get(), TYPE_BGRA_8, kIntent, 0)
                                 : cmsCreateTransform(monitor.get(), TYPE_BGRA_8, lab.get(), kBaLX8, kIntent, 0));
  if (!bare) {
    state.SkipWithError("the monitor profile cannot be used");
    return;
  }
  ours(src, dst);  // tables and transforms built before timing
  std::vector<std::uint16_t> xyz(3 * n);
  if (toDisplay) {
    // The display XYZ of the packed Lab words, as the conversion decodes them.
    const auto& decode = veyra::colour_conversion::LabToXyz50::instance();
    const auto* bytes = reinterpret_cast<const unsigned char*>(src.data());
    for (std::size_t i = 0; i < n; ++i) decode(bytes[4 * i + 2], bytes[4 * i + 1], bytes[4 * i], &xyz[3 * i]);
  }
  double mine = 0, step = 0, theirs = 0;
  for (auto _ : state) {
    mine += seconds([&] {
      for (std::size_t done = 0; done < n; done += 1 << 20)
        ours(src.data() + done, dst.data() + done, int(std::min<std::size_t>(1 << 20, n - done)));
    });
    step += seconds([&] { displayStep(toDisplay, src.data(), xyz.data(), dst.data(), n); });
    theirs += seconds([&] { cmsDoTransform(bare.get(), src.data(), dst.data(), cmsUInt32Number(n)); });
    benchmark::DoNotOptimize(dst.data());
  }
  state.counters["pixels"] = double(n);
  state.counters["ns_per_pixel"] = mine / double(n * state.iterations()) * 1e9;
  state.counters["ratio"] = mine / step;
  state.counters["target"] = target;
  state.counters["over_bare"] = mine / theirs;
}

struct ToDisplay {
  void operator()(const std::vector<unsigned>& s, std::vector<unsigned>& d) const {
    (*this)(s.data(), d.data(), int(std::min<std::size_t>(s.size(), 4096)));
  }
  void operator()(const unsigned* s, unsigned* d, int n) const {
    baLXToBGRA(reinterpret_cast<const unsigned char*>(s), d, n);
  }
};

struct FromDisplay {
  void operator()(const std::vector<unsigned>& s, std::vector<unsigned>& d) const {
    (*this)(s.data(), d.data(), int(std::min<std::size_t>(s.size(), 4096)));
  }
  void operator()(const unsigned* s, unsigned* d, int n) const {
    BGRATobaLX(s, reinterpret_cast<unsigned char*>(d), n);
  }
};

void BM_baLXToBGRA(benchmark::State& state) { compare(state, true, 3.0, ToDisplay{}); }
BENCHMARK(BM_baLXToBGRA)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BGRATobaLX(benchmark::State& state) { compare(state, false, 6.0, FromDisplay{}); }
BENCHMARK(BM_BGRATobaLX)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (const char* env = std::getenv("COLOUR_BENCH_PIXELS")) g_pixels = std::atoll(env);
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--pixels=", 9) == 0)
      g_pixels = std::atoll(argv[i] + 9);
    else
      rest.push_back(argv[i]);
  }
  if (g_pixels <= 0) g_pixels = 1000000;
  int n = int(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
