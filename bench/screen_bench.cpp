// The screen stage: a 16-pixel scroll of a 1920 x 1080 view (the cached pixels moved, the
// exposed strip rendered, the view blitted) against a full render of the view through the
// chain [Start, screen]; and the Lab intake of a 256 x 256 tile (display transform, copy into
// the view bitmap) against a bare lcms2 transform of the same pixels.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/view_wnd.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "testsupport/image_view_window.h"
#include "testsupport/render_design.h"

namespace {

using veyra::test::PublishedRenderSettings;
using veyra::test::RenderDesign;
using veyra::test::RenderLayer;

// The view is wider and higher than the repeat, so a full render shows the design 3.75 times
// across; kTile is both the pipeline's tile size and the side of the Lab tile.
constexpr int kWidth = 1920, kHeight = 1080, kRepeat = 512, kScroll = 16, kTile = 256;

using veyra::bench::seconds;

// Neighbours differ by 7 across and 3 down, modulo 256, so the compressed layer has no runs of
// equal pixels. At x = 100, y = 50 the value is 850 & 0xFF = 82.
unsigned screenValue(int, std::int64_t x, std::int64_t y) { return static_cast<unsigned>((x * 7 + y * 3) & 0xFF); }

void BM_ScrollAgainstFullRender(benchmark::State& state) {
  PublishedRenderSettings published;
  published.settings->tileWidth = kTile;
  published.settings->tileHeight = kTile;
  auto design = makeComObject<RenderDesign>(kRepeat, kRepeat, 0, DropKind_Side, screenValue);
  design->pictures = 0;
  design->layers = {RenderLayer{0, PixmapType_L08Compressed}};
  auto window = makeComObject<veyra::test::ImageViewWindow>(kWidth, kHeight);
  ComPtr<IRenderPipeline> p;
  createInstance<IRenderPipeline>(CLSID_RenderPipeline, p.ReleaseAndGetAddressOf());
  p->AddRendererToPipeline(RenderType_Start, 0);
  p->AddRendererToPipeline(RenderType_GDI, 1);
  p->SetPattern(design.Get(), -1, 0, nullptr);
  p->SetViewWnd(window.Get());
  // Renders the full-height strip of the view from x, w pixels wide, with the view starting at vsx
  // in the design, at zoom 1.
  const auto render = [&](int x, int w, int vsx) {
    return p->RenderBlock(x, 0, w, kHeight, vsx, 0, kWidth, kHeight, kRepeat, kRepeat, kRepeat, kRepeat, 0, 1, 1,
                          RenderBufferType_RGB, 0);
  };
  // Untimed: it fills the view, so that the first scroll has rendered pixels to move.
  if (FAILED(render(0, kWidth, 0))) state.SkipWithError("the first render failed");
  double scrolled = 0, full = 0;
  int vsx = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    // The start is never wrapped, so it runs on below zero (-16, -32, ...) and passes one repeat
    // every 32 iterations.
    vsx -= kScroll;  // the view moves left: its pixels move right, a strip opens on the left
    // The move comes first and the strip is then drawn over the 16 columns it exposed; both need
    // the new vsx. If the move fails, the strip is not rendered.
    if (FAILED(p->MoveDIB(0, 0, vsx, 0, kWidth, kHeight, kScroll, 0, 0)) || FAILED(render(0, kScroll, vsx)))
      state.SkipWithError("the scroll failed");
    scrolled += seconds(t);
    t = std::chrono::steady_clock::now();
    // The same view position as the scroll has just shown, so both sides end with the same view;
    // the strip is 1/120 of its pixels.
    if (FAILED(render(0, kWidth, vsx))) state.SkipWithError("the full render failed");
    full += seconds(t);
  }
  state.counters["scroll_vs_full_render"] = scrolled / full;
  // The renderers leave the pipeline before the design is ended, while the window and the
  // published settings still exist.
  p->RemoveAllRendererFromPipeline();
  design->end();
}
BENCHMARK(BM_ScrollAgainstFullRender)->Unit(benchmark::kMillisecond);

void BM_LabIntakeAgainstLcms(benchmark::State& state) {
  PublishedRenderSettings published;
  published.settings->space = RenderingColorSpace_LAB;
  veyra::colour_conversion::DisplaySettings s;
  s.monitorProfile = QStringLiteral("/usr/share/color/icc/sRGB.icc");
  s.renderingIntent = INTENT_RELATIVE_COLORIMETRIC;
  // The colour services are set up before the stage is created and released only after it is gone,
  // at the end of this function.
  CCM_Initialize(s);
  ComPtr<IEndRenderer> stage;
  createInstance<IEndRenderer>(CLSID_GDIRenderer, stage.ReleaseAndGetAddressOf());
  stage->UpdateDisplayMode();
  std::vector<std::uint32_t> source(static_cast<std::size_t>(kTile) * kTile), tile(source.size()), out(source.size());
  // Packs L into bits 16-23, a into 8-15 and b into 0-7, the top byte staying 0: i = 1 gives 41,
  // 67, 73, or 0x00294349. L stays within 40-239, a and b within 60-195, so no field spills into
  // the next.
  for (std::size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<std::uint32_t>((40 + i % 200) << 16 | (60 + i * 7 % 136) << 8 | (60 + i * 13 % 136));
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  // The same profile and intent as the stage's display settings, so both sides convert to the same
  // target.
  cmsHPROFILE srgb = cmsOpenProfileFromFile("/usr/share/color/icc/sRGB.icc", "r");
  // The layout of TYPE_BGRA_8 with Lab in place of RGB: in memory b, a, L and an unused byte,
  // which is how the packed words lie on a little-endian machine.
  const cmsUInt32Number baLX =
      COLORSPACE_SH(PT_Lab) | EXTRA_SH(1) | CHANNELS_SH(3) | BYTES_SH(1) | DOSWAP_SH(1) | SWAPFIRST_SH(1);
  cmsHTRANSFORM bare = cmsCreateTransform(lab, baLX, srgb, TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  if (!bare) state.SkipWithError("lcms2 made no transform");
  double intake = 0, lcms = 0;
  for (auto _ : state) {
    // The stage gets a writable tile, so each pass starts from a fresh copy, made before the clock
    // starts.
    tile = source;
    auto t = std::chrono::steady_clock::now();
    if (FAILED(stage->Render(nullptr, 0, tile.data(), 0, 0, kTile, kTile, kTile, kTile, 0, 0, kTile, kTile, 0, 0, kTile,
                             kTile, 0, 1, 1, 0)))
      state.SkipWithError("the intake failed");
    benchmark::ClobberMemory();
    intake += seconds(t);
    t = std::chrono::steady_clock::now();
    if (bare) cmsDoTransform(bare, source.data(), out.data(), static_cast<cmsUInt32Number>(source.size()));
    benchmark::ClobberMemory();
    lcms += seconds(t);
  }
  state.counters["lab_intake_vs_lcms2"] = intake / lcms;
  // SkipWithError does not leave the function, so a missing transform still reaches this point and
  // has to be tested for.
  if (bare) cmsDeleteTransform(bare);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  stage = nullptr;
  CCM_ReleaseAll();
}
BENCHMARK(BM_LabIntakeAgainstLcms)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before the application object, which picks its platform when constructed; a
  // value already in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
