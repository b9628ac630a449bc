// The blend stage on a 1920 x 1080 tile: 6 and 12 8-bit screens at opacity 200 through two
// alpha masks, in RGB and Lab, against memcpy of the same bytes (each plane once, the result
// once per screen) and against the per-pixel loop of the tests' oracle; a CMYK group against
// a bare cmsDoTransform of its planes.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "bench_timing.h"
#include "engines/rendering/tile_buffers_p.h"
#include "framework/interfaces/blend_renderer.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "testsupport/blend_design.h"
#include "testsupport/blend_oracle.h"

namespace {

using veyra::rendering::TileBufferStore;
using veyra::test::BlendDesign;

// Builds a synthetic tile in memory, renders it through the blend stage and divides the stage's
// time by that of simpler work on the same amount of data. A Scene owns the design, the stage, the
// tile buffers and a master copy of each plane; every pass calls refill() untimed and then times
// render(). The colour conversion is initialised before the first Scene of a benchmark is made.
// The memcpy and cmsDoTransform figures are quotients of sums over all iterations, the oracle
// figure compares one pass of each.
constexpr int kW = 1920, kH = 1080;
const char* const kCmykProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char* const kMonitor = "/usr/share/color/icc/sRGB.icc";

using veyra::bench::seconds;

// A tile of `screens` 8-bit screens (or one CMYK group) with two alpha masks, bound to a
// blend stage, with the planes kept to refill the buffers before every render.
struct Scene {
  // Declared first, so the settings exist before the design and the stage are made and are
  // destroyed after them.
  veyra::test::PublishedBlendSettings published;
  ComPtr<BlendDesign> design = makeComObject<BlendDesign>();
  ComPtr<IBlendRenderer> stage;
  TileBufferStore store;
  // Indexed like the records. Entry 0 stays empty, since the background has a colour and no plane.
  std::vector<std::vector<std::uint8_t>> planes;
  int records = 0, screens = 0;

  // The order of the add calls fixes the indexes used everywhere else: 0 the background, 1 to n
  // the screens, n + 1 and n + 2 the masks. Six screens thus make nine records. A CMYK scene needs
  // n = 4, one screen for each ink property counted up from CMYKProperty_Cyan.
  Scene(int n, bool lab, bool cmyk) : screens(n) {
    published.settings->space = lab ? RenderingColorSpace_LAB : RenderingColorSpace_RGB;
    published.settings->monitorProfile = QString::fromLatin1(kMonitor);
    auto& recs = design->records;
    const auto add = [&](unsigned short model, unsigned short screen, int colour, int cmykProperty) {
      BlendDesign::Record r;
      r.e.usPackageNr = model == 0xFFFF ? 0xFFFF : 0;
      r.e.usModelPos = model;
      r.e.ePixmapType = model == 0xFFFF ? PixmapType_None : PixmapType_L08Expanded;
      r.e.eHalftoneMode = HalftoneMode_256;
      r.e.usScreenNr = screen;
      r.e.usModelOpacity = cmyk ? 255 : 200;
      r.e.usRepeat = 1;
      r.e.shAlphaMask = -1;
      r.e.eCMYKProperty = cmykProperty;
      r.colour = colour;
      recs.push_back(r);
    };
    add(0xFFFF, 0, design->addColour(0xF0F0F0), 0);
    for (int i = 0; i < n; ++i)
      add(static_cast<unsigned short>(i), static_cast<unsigned short>(i + 1),
          design->addColour(0x102030u * static_cast<unsigned>(i + 1)), cmyk ? CMYKProperty_Cyan + i : 0);
    design->screen = n + 1;
    design->picture = 0;
    design->mask = 0;
    add(90, 0, -1, 0);
    add(91, 0, -1, 0);
    // Odd screens take the second mask and even ones the first: with n = 6, screen 1 points at
    // record 8 and screen 2 at record 7.
    for (int i = 1; i <= n; ++i) recs[static_cast<std::size_t>(i)].e.shAlphaMask = static_cast<short>(n + 1 + i % 2);
    if (cmyk) {
      design->screens->cmykSets = 1;
      design->profile->cmyk = veyra::test::fileBytes(kCmykProfile);
      // Undoes the mask assignment above, so the group is blended without masks; the two mask
      // records stay in the list and still get buffers.
      for (int i = 1; i <= n; ++i) recs[static_cast<std::size_t>(i)].e.shAlphaMask = -1;
    }
    records = static_cast<int>(recs.size());
    createInstance<IBlendRenderer>(CLSID_BlendRenderer, stage.ReleaseAndGetAddressOf());
    stage->SetPattern(design.Get(), -1, 0, nullptr);
    store.allocate(veyra::rendering::kResultIndex, 4, kW, kH, 0);
    // The fixed seed gives the same planes in every run, which keeps figures comparable.
    std::mt19937 rng(5);
    planes.assign(static_cast<std::size_t>(records), {});
    for (int i = 1; i < records; ++i) {
      store.allocate(i, 1, kW, kH, 0);
      auto& p = planes[static_cast<std::size_t>(i)];
      // Flat values are multiples of 50 from 0 to 250. In plane 1 the pixel (100, 60) has 6000 %
      // 97 = 83, so it is flat: (2 + 1 + 1) % 6 * 50 = 200. Row 0 and column 0 are all noise,
      // their product being 0.
      p.resize(static_cast<std::size_t>(kW) * kH);
      // Flat patches crossed by noise, as screens are.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          p[static_cast<std::size_t>(y) * kW + x] = (x * y) % 97 < 5
                                                        ? static_cast<std::uint8_t>(rng())
                                                        : static_cast<std::uint8_t>(((x / 37 + y / 53 + i) % 6) * 50);
    }
  }
  void refill() {
    for (int i = 1; i < records; ++i)
      std::memcpy(store.table()[i], planes[static_cast<std::size_t>(i)].data(),
                  planes[static_cast<std::size_t>(i)].size());
  }
  bool render() {
    return SUCCEEDED(stage->Render(store.table(), records, store.result(), 0, 0, kW, kH, kW, kH, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 1.0, 1.0, 0));
  }
};

// The constructor does the work, so a function-local static runs it once; each benchmark function
// has its own static and initialises again.
struct Display {
  Display() {
    veyra::colour_conversion::DisplaySettings d;
    d.monitorProfile = QString::fromLatin1(kMonitor);
    CCM_Initialize(d);
  }
};

void BM_BlendScreens(benchmark::State& state) {
  static Display display;
  const int n = static_cast<int>(state.range(0));
  const bool lab = state.range(1) != 0;
  Scene s(n, lab, false);
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(kW) * kH), copy(plane.size());
  std::vector<std::uint32_t> result(plane.size()), resultCopy(plane.size());
  double stage = 0, baseline = 0;
  for (auto _ : state) {
    s.refill();
    auto t = std::chrono::steady_clock::now();
    if (!s.render()) state.SkipWithError("the stage failed");
    benchmark::ClobberMemory();
    stage += seconds(t);
    t = std::chrono::steady_clock::now();
    // For six screens this moves 6 * (2,073,600 + 8,294,400) = 62,208,000 bytes, as the result has
    // four bytes a pixel and a plane one.
    for (int i = 0; i < n; ++i) {
      std::memcpy(copy.data(), plane.data(), plane.size());
      std::memcpy(resultCopy.data(), result.data(), result.size() * 4);
    }
    benchmark::ClobberMemory();
    baseline += seconds(t);
  }
  state.counters["time_vs_memcpy"] = stage / baseline;
  // The oracle's per-pixel loop, once.
  veyra::test::blend::OracleScene o;
  // Copies every record, background and masks included, so that the mask indexes and the planes
  // still match their positions.
  for (const auto& r : s.design->records) o.records.push_back(r.e);
  o.screen = s.design->screen;
  o.tileWidth = o.w = kW;
  o.tileHeight = o.h = kH;
  o.lab = lab;
  // The oracle's picture is only timed, not compared with the stage's, so one colour serves all
  // records.
  o.colours.assign(o.records.size(), 0x123456);
  o.tables.assign(o.records.size(), {});
  o.tables12.assign(o.records.size(), {});
  o.planes8 = s.planes;
  o.planes12.assign(o.records.size(), {});
  o.planes32.assign(o.records.size(), {});
  auto t = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(veyra::test::blend::composeOracle(o));
  const double oracle = seconds(t);
  // Refilled before the clock starts, so this single render begins from the same planes as those
  // in the loop.
  s.refill();
  t = std::chrono::steady_clock::now();
  s.render();
  state.counters["time_vs_oracle"] = seconds(t) / oracle;
}

void BM_BlendCmykGroup(benchmark::State& state) {
  static Display display;
  Scene s(4, false, true);
  cmsHPROFILE cmyk = cmsOpenProfileFromFile(kCmykProfile, "r");
  cmsHPROFILE rgb = cmsOpenProfileFromFile(kMonitor, "r");
  cmsHTRANSFORM bare = cmsCreateTransform(cmyk, TYPE_CMYK_8_PLANAR, rgb, TYPE_BGRA_8,
                                          static_cast<cmsUInt32Number>(DllGetRenderingIntent()), 0);
  // The transform keeps what it needs from the profiles, so they can be closed before it is used.
  cmsCloseProfile(cmyk);
  cmsCloseProfile(rgb);
  // The planar format expects the four inks of a call one after another, each as long as the pixel
  // count: they start at 0, 1920, 3840 and 5760.
  std::vector<std::uint8_t> line(4 * static_cast<std::size_t>(kW));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kW) * kH);
  double stage = 0, baseline = 0;
  for (auto _ : state) {
    s.refill();
    auto t = std::chrono::steady_clock::now();
    if (!s.render()) state.SkipWithError("the stage failed");
    benchmark::ClobberMemory();
    stage += seconds(t);
    t = std::chrono::steady_clock::now();
    // Rows are gathered from the separate planes first, and that copying counts towards the
    // baseline. Ink c lies in plane c + 1, behind the background's empty entry.
    for (int y = 0; y < kH; ++y) {
      for (int c = 0; c < 4; ++c)
        std::memcpy(line.data() + static_cast<std::size_t>(c) * kW,
                    s.planes[static_cast<std::size_t>(c + 1)].data() + static_cast<std::size_t>(y) * kW, kW);
      cmsDoTransform(bare, line.data(), out.data() + static_cast<std::size_t>(y) * kW, kW);
    }
    benchmark::ClobberMemory();
    baseline += seconds(t);
  }
  cmsDeleteTransform(bare);
  state.counters["time_vs_cmsDoTransform"] = stage / baseline;
}

BENCHMARK(BM_BlendScreens)
    ->Args({6, 0})
    ->Args({12, 0})
    ->Args({6, 1})
    ->Args({12, 1})
    ->ArgNames({"screens", "lab"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendCmykGroup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
