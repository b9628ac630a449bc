// A 1920 x 1080 view of a design of twelve 8-bit screens (each its own model of a 2048 x 2048
// repeat, compressed and expanded in turn) rendered through the real pipeline [Start, Blend, Screen] at zoom 1
// and 1/4, against the memory-bandwidth floor of the same view: the model bytes the view
// needs, read once, and the view's pixels, written once. Warm: the same pipeline renders
// the view again. Cold: a new pipeline, with those bytes flushed from the processor's
// caches first, against the floor's read after the same flush.
//
// The view renders its tiles on the pipeline's pool of threads (one per hardware thread). The
// target's figure, `ratio`, is against the floor on one thread, as the targets were set;
// `ratio_threaded_floor` is against the same floor split over as many threads as the pool
// has (`threads`), the stricter figure of what the memory itself allows. VEYRA_VIEW_THREADS=n
// renders on at most n threads (1: the calling thread alone) to compare.
//
// In the normal simulation display mode with contour simulation on half the screens, the same
// view against the same floor (`BM_ViewContourWarm`, `BM_ViewContourCold`).
//
// With the design's background structure shown, the view with the texture stage against the
// view without it, and the textured view on the pool against one thread (`BM_ViewTexture`).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bench_timing.h"
#include "engines/rendering/tile_workers_p.h"
#include "framework/interfaces/render_pipeline.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "testsupport/blend_render_design.h"
#include "testsupport/image_view_window.h"

namespace {

using veyra::test::BlendColour;
using veyra::test::PublishedBlendSettings;
using veyra::test::RenderDesign;
using veyra::test::RenderLayer;

constexpr int kWidth = 1920, kHeight = 1080, kRepeat = 2048, kScreens = 12, kTileWidth = 256;
const char* const kMonitor = "/usr/share/color/icc/sRGB.icc";

using veyra::bench::seconds;

// Flat patches of a few densities crossed by noisy stretches, as screens are.
unsigned screenValue(int, std::int64_t x, std::int64_t y) {
  const unsigned flat = static_cast<unsigned>(((x / 37) * 7 + (y / 53) * 3) % 6 * 40);
  return (x * y) % 97 < 5 ? static_cast<unsigned>((x ^ y) & 0xFF) : flat;
}

// Twelve screens, each with a model of its own (compressed and expanded in turn), a colour
// and an opacity, over the ground; the design repeats, so the zoomed-out view is covered by it.
class ViewDesign : public veyra::test::BlendRenderDesign {
 public:
  ViewDesign() : BlendRenderDesign(kRepeat, kRepeat, 0, DropKind_Side, screenValue) {
    groundColour = makeComObject<BlendColour>(0xF0F0F0u, 90, 95, 100);
    pictures = 0;
    layers.clear();
    auto& models = packages[0]->models;
    for (int i = 0; i < kScreens; ++i) {
      const int type = i % 2 ? PixmapType_L08Expanded : PixmapType_L08Compressed;
      // Each screen's pixels shifted by its number: no two screens hold the same lines.
      models.push_back(makeComObject<veyra::test::LineModel>(
          type, kRepeat, kRepeat,
          [i](int t, std::int64_t x, std::int64_t y) { return screenValue(t, x + 97 * i, y); }));
      layers.push_back(RenderLayer{static_cast<unsigned short>(models.size() - 1), type, 256});
      colours.push_back(makeComObject<BlendColour>(0x102030u * static_cast<unsigned>(i + 1), 30, 40, 50));
    }
  }
  HRESULT GetOverlayStructForCurrentColorway(int* entire, int* screen, int* picture, int* mask, _structOverlayCalc** s,
                                             IUnknown** o) override {
    const HRESULT hr = BlendRenderDesign::GetOverlayStructForCurrentColorway(entire, screen, picture, mask, s, o);
    _structOverlayCalc* e = *s;
    e[0].shAlphaMask = -1;  // the ground without an alpha mask
    for (int i = 0; i < *entire; ++i) {
      e[i].usModelOpacity = i % 3 ? 200 : 255;
      e[i].usScreenNr = static_cast<unsigned short>(i);
      e[i].usRepeat = 1;
      if (i > 0) {
        e[i].pIBaseColor = colours[static_cast<std::size_t>(i - 1)].Get();
        e[i].pIBaseColor->AddRef();
      }
    }
    return hr;
  }
  std::vector<ComPtr<IBaseColor>> colours;
};

struct Scene {
  PublishedBlendSettings published;
  ComPtr<ViewDesign> design;
  ComPtr<veyra::test::ImageViewWindow> window = makeComObject<veyra::test::ImageViewWindow>(kWidth, kHeight);
  Scene() {
    published.settings->tileWidth = kTileWidth;
    // The workstation's default tile: 256 pixels wide and as tall as the screen (a view of
    // 1920 x 1080 fills such a screen), so each model line is borrowed once per frame.
    published.settings->tileHeight = kHeight;
    published.settings->monitorProfile = QString::fromLatin1(kMonitor);
    veyra::colour_conversion::DisplaySettings d;
    d.monitorProfile = QString::fromLatin1(kMonitor);
    CCM_Initialize(d);
    design = makeComObject<ViewDesign>();
  }
  ~Scene() {
    design->end();
    CCM_ReleaseAll();
  }
  // [Start, Blend, Screen], or with the texture stage after the blend stage.
  ComPtr<IRenderPipeline> pipeline(bool texture = false) {
    ComPtr<IRenderPipeline> p;
    createInstance<IRenderPipeline>(CLSID_RenderPipeline, p.ReleaseAndGetAddressOf());
    int at = 0;
    p->AddRendererToPipeline(RenderType_Start, at++);
    p->AddRendererToPipeline(RenderType_Blend, at++);
    if (texture) p->AddRendererToPipeline(RenderType_Texture, at++);
    p->AddRendererToPipeline(RenderType_GDI, at++);
    p->SetPattern(design.Get(), -1, 0, nullptr);
    p->SetViewWnd(window.Get());
    return p;
  }
  // The design's background structure (a package of its own, made at the first call) shown.
  void showStructure(bool shown) {
    if (shown && design->packages.size() < 2)
      design->addBackground(kRepeat, kRepeat, 0,
                            [](int t, std::int64_t x, std::int64_t y) { return screenValue(t, y + 31, x); });
    design->renderHeader->bkgShown = shown ? 1 : 0;
  }
  // The normal simulation display mode with contour simulation on six of the twelve screens
  // (compressed and expanded models), widened by 1 mm: 2 pixels at the design's 2 pixels a
  // millimetre. No halftone, and a printer of one dot per pixel at zoom 1, so that what the
  // view adds is the widening. Pipelines made from now on show it.
  void showContours(bool shown) {
    design->displayMode = shown ? DisplayMode_NormalSimulation : DisplayMode_Normal;
    design->screens->printerDpi = 2 * 25.4;
    design->screens->contourWidening.clear();
    for (int i = 1; i <= kScreens; ++i) {
      design->screens->simulation[static_cast<unsigned short>(i)].status = 0;
      if (shown && (i - 1) % 4 < 2) design->screens->contourWidening[static_cast<unsigned short>(i)] = 1.0;
    }
  }
  static bool render(IRenderPipeline* p, double zoom) {
    const int repeatInView = static_cast<int>(kRepeat * zoom);
    return SUCCEEDED(p->RenderAndDrawBlock(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, repeatInView, repeatInView,
                                           kRepeat, kRepeat, 0, zoom, zoom, RenderBufferType_RGB, 0));
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// The stored bytes of the model lines the view samples: for each screen, the columns the
// view samples (each once: at zoom 1/4 every fourth), and of each the part the view covers,
// as the line holds it (every cache line of it where the view samples rows through the whole
// repeat).
struct Floor {
  std::vector<std::pair<const std::uint8_t*, std::size_t>> pieces;
  std::vector<std::uint32_t> view = std::vector<std::uint32_t>(std::size_t{kWidth} * kHeight);

  static std::vector<std::int64_t> sampledColumns(double zoom) {
    std::vector<char> sampled(kRepeat, 0);
    for (std::int64_t j = 0; j < kWidth; ++j) sampled[static_cast<std::size_t>(std::int64_t(j / zoom) % kRepeat)] = 1;
    std::vector<std::int64_t> columns;
    for (std::int64_t x = 0; x < kRepeat; ++x)
      if (sampled[static_cast<std::size_t>(x)]) columns.push_back(x);
    return columns;
  }

  Floor(ViewDesign& d, double zoom) {
    const auto rows = std::min<std::int64_t>(kRepeat, static_cast<std::int64_t>(kHeight / zoom));
    const std::vector<std::int64_t> columns = sampledColumns(zoom);
    for (const RenderLayer& l : d.layers) {
      const auto& cols = d.packages[0]->models[l.modelPos]->cols;
      for (const std::int64_t x : columns) {
        ILineData* line = cols[static_cast<std::size_t>(x)].Get();
        void* b = nullptr;
        unsigned used = 0;
        line->GetLine(&b);
        line->GetUsedSize(&used);
        const auto bytes = static_cast<std::size_t>(std::uint64_t{used} * rows / kRepeat);
        pieces.emplace_back(static_cast<const std::uint8_t*>(b), std::max<std::size_t>(bytes, 1));
      }
    }
  }
  std::size_t pieceBytes() const {
    std::size_t n = 0;
    for (const auto& p : pieces) n += p.second;
    return n;
  }
  std::size_t bytes() const { return view.size() * 4 + pieceBytes(); }
  // Each byte read once at memory speed: eight at a time, as a plain read would take them
  // (a sum byte by byte is bound by the adds, not by the memory).
  static std::uint64_t readWords(const std::uint8_t* p, std::size_t n) {
    std::uint64_t sum = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      sum += w;
    }
    for (; i < n; ++i) sum += p[i];
    return sum;
  }
  void run() {
    std::uint64_t sum = 0;
    for (const auto& [p, n] : pieces) sum += readWords(p, n);
    benchmark::DoNotOptimize(sum);
    std::fill(view.begin(), view.end(), static_cast<std::uint32_t>(sum));
    benchmark::ClobberMemory();
  }
  // The floor as first measured, summing byte by byte: kept beside it to compare figures.
  void runByBytes() {
    std::uint64_t sum = 0;
    for (const auto& [p, n] : pieces) sum = std::accumulate(p, p + n, sum);
    benchmark::DoNotOptimize(sum);
    std::fill(view.begin(), view.end(), static_cast<std::uint32_t>(sum));
    benchmark::ClobberMemory();
  }
};

// The floor's work split over threads made once: each reads its share of the pieces (by
// bytes) and writes its share of the view's pixels; the calling thread waits for all.
class FloorThreads {
 public:
  explicit FloorThreads(int n) {
    for (int k = 0; k < n; ++k) threads_.emplace_back([this, k, n] { serve(k, n); });
  }
  ~FloorThreads() {
    {
      std::lock_guard g(lock_);
      ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  int size() const { return static_cast<int>(threads_.size()); }
  void run(Floor& floor) {
    std::unique_lock g(lock_);
    floor_ = &floor;
    left_ = size();
    ++round_;
    wake_.notify_all();
    done_.wait(g, [this] { return left_ == 0; });
  }

 private:
  void serve(int k, int n) {
    for (std::uint64_t seen = 0;;) {
      Floor* floor = nullptr;
      {
        std::unique_lock g(lock_);
        wake_.wait(g, [&] { return ending_ || round_ != seen; });
        if (ending_) return;
        seen = round_;
        floor = floor_;
      }
      share(*floor, k, n);
      std::lock_guard g(lock_);
      if (--left_ == 0) done_.notify_all();
    }
  }
  static void share(Floor& floor, int k, int n) {
    const std::size_t total = floor.pieceBytes();
    const std::size_t from = total * static_cast<std::size_t>(k) / static_cast<std::size_t>(n);
    const std::size_t to = total * static_cast<std::size_t>(k + 1) / static_cast<std::size_t>(n);
    std::uint64_t sum = 0;
    std::size_t at = 0;
    for (const auto& [p, bytes] : floor.pieces) {
      const std::size_t a = std::max(at, from), b = std::min(at + bytes, to);
      if (a < b) sum += Floor::readWords(p + (a - at), b - a);
      at += bytes;
    }
    benchmark::DoNotOptimize(sum);
    const std::size_t pixels = floor.view.size();
    const std::size_t p0 = pixels * static_cast<std::size_t>(k) / static_cast<std::size_t>(n);
    const std::size_t p1 = pixels * static_cast<std::size_t>(k + 1) / static_cast<std::size_t>(n);
    std::fill(floor.view.begin() + static_cast<std::ptrdiff_t>(p0),
              floor.view.begin() + static_cast<std::ptrdiff_t>(p1), static_cast<std::uint32_t>(sum));
    benchmark::ClobberMemory();
  }

  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  Floor* floor_ = nullptr;
  std::uint64_t round_ = 0;
  int left_ = 0;
  bool ending_ = false;
};

// As many floor threads as the pipeline renders on.
FloorThreads& floorThreads() {
  static FloorThreads t(veyra::rendering::tileWorkerLimit() > 0
                            ? std::min(veyra::rendering::tileWorkerLimit(), veyra::rendering::tileWorkerThreads())
                            : veyra::rendering::tileWorkerThreads());
  return t;
}

// Takes the bytes out of every cache level: the model bytes the view reads and the pixels it
// writes, on both sides (the cache is larger than any buffer one could evict it with).
void flushCaches(const Floor& floor, const QImage& window) {
#if defined(__SSE2__)
  const auto flush = [](const void* p, std::size_t n) {
    const auto* b = static_cast<const char*>(p);
    for (std::size_t i = 0; i < n; i += 64) _mm_clflush(b + i);
  };
  for (const auto& [p, n] : floor.pieces) flush(p, n);
  flush(floor.view.data(), floor.view.size() * 4);
  flush(window.constBits(), static_cast<std::size_t>(window.sizeInBytes()));
  _mm_mfence();
#endif
}

// The view's and the floor's own times per render, beside their ratio: on a shared machine
// a change of either side shows which one moved.
void reportTimes(benchmark::State& state, double view, double base, double threaded) {
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["view_ms"] = view / n * 1e3;
  state.counters["floor_ms"] = base / n * 1e3;
  state.counters["threaded_floor_ms"] = threaded / n * 1e3;
  state.counters["threads"] = floorThreads().size();
  state.counters["ratio_threaded_floor"] = view / threaded;
}

void viewWarm(benchmark::State& state, double zoom, const QString& image) {
  Scene& s = scene();
  Floor floor(*s.design, zoom);
  ComPtr<IRenderPipeline> p = s.pipeline();
  if (!Scene::render(p.Get(), zoom)) state.SkipWithError("the first render failed");
  double view = 0, base = 0, byBytes = 0, threaded = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    if (!Scene::render(p.Get(), zoom)) state.SkipWithError("the render failed");
    view += seconds(t);
    t = std::chrono::steady_clock::now();
    floor.run();
    base += seconds(t);
    t = std::chrono::steady_clock::now();
    floorThreads().run(floor);
    threaded += seconds(t);
    t = std::chrono::steady_clock::now();
    floor.runByBytes();
    byBytes += seconds(t);
  }
  // VEYRA_VIEW_BENCH_IMAGE=folder keeps each view, to look at what was measured.
  if (const char* dir = std::getenv("VEYRA_VIEW_BENCH_IMAGE")) {
    QImage shown(kWidth, kHeight, QImage::Format_RGB32);
    p->RenderBlockToBuffer(shown.bits(), RenderBufferType_RGB, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, kWidth,
                           kHeight, kRepeat, kRepeat, 0, zoom, zoom);
    shown.mirrored().save(QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(dir), image));
  }
  p->RemoveAllRendererFromPipeline();
  state.counters["floor_MB"] = static_cast<double>(floor.bytes()) / 1e6;
  reportTimes(state, view, base, threaded);
  state.counters["ratio"] = view / base;
  state.counters["over_byte_sum_floor"] = view / byBytes;
  state.counters["target"] = 3.0;
}

void BM_ViewWarm(benchmark::State& state) {
  viewWarm(state, 1.0 / static_cast<double>(state.range(0)), QStringLiteral("view_zoom_out_%1").arg(state.range(0)));
}

void viewCold(benchmark::State& state, double zoom) {
  Scene& s = scene();
  Floor floor(*s.design, zoom);
  {
    // The process's first pipeline also maps its heap: not what a view's first render costs.
    ComPtr<IRenderPipeline> p = s.pipeline();
    Scene::render(p.Get(), zoom);
    p->RemoveAllRendererFromPipeline();
  }
  double view = 0, base = 0, byBytes = 0, threaded = 0;
  for (auto _ : state) {
    flushCaches(floor, s.window->image);
    auto t = std::chrono::steady_clock::now();
    ComPtr<IRenderPipeline> p = s.pipeline();
    if (!Scene::render(p.Get(), zoom)) state.SkipWithError("the render failed");
    view += seconds(t);
    p->RemoveAllRendererFromPipeline();
    flushCaches(floor, s.window->image);
    t = std::chrono::steady_clock::now();
    floor.run();
    base += seconds(t);
    flushCaches(floor, s.window->image);
    t = std::chrono::steady_clock::now();
    floorThreads().run(floor);
    threaded += seconds(t);
    flushCaches(floor, s.window->image);
    t = std::chrono::steady_clock::now();
    floor.runByBytes();
    byBytes += seconds(t);
  }
  reportTimes(state, view, base, threaded);
  state.counters["ratio"] = view / base;
  state.counters["over_byte_sum_floor"] = view / byBytes;
  // Zoomed out 1/4 the floor reads a quarter of the columns (3.5 ms cold where zoom 1 reads
  // all in 7), while the view's own work stays that of its 1920 x 1080 pixels of twelve
  // layers: every column it needs decoded in full to take every fourth pixel, the layers
  // blended, the columns turned into rows, into buffers the flush left cold (8 ms at both
  // zooms). Its ratio thus reads 2.05 to 2.7 on a loaded machine where zoom 1 reads 1.25 to 1.5.
}

void BM_ViewCold(benchmark::State& state) {
  viewCold(state, 1.0 / static_cast<double>(state.range(0)));
  state.counters["target"] = state.range(0) == 1 ? 2.0 : 2.8;
}

// The view a user meets with contour simulation: the 1920 x 1080 view at zoom 1 in the normal
// simulation display mode, six screens widened by 2 pixels through the framed read, against
// the same floor and with the plain view's targets.
struct ContoursShown {
  ContoursShown() { scene().showContours(true); }
  ~ContoursShown() { scene().showContours(false); }
};

void BM_ViewContourWarm(benchmark::State& state) {
  const ContoursShown shown;
  viewWarm(state, 1, QStringLiteral("view_contours"));
}

void BM_ViewContourCold(benchmark::State& state) {
  const ContoursShown shown;
  viewCold(state, 1);
  state.counters["target"] = 2.0;
}

// The view of a design whose background structure is shown: the chain with the texture stage
// against the same chain without it (both fetch the structure), on the pool of threads; and the
// textured view on the pool against the same view on one thread, which shows that the texture
// stage keeps the view's tiles on the pool.
void BM_ViewTexture(benchmark::State& state) {
  Scene& s = scene();
  s.showStructure(true);
  ComPtr<IRenderPipeline> plain = s.pipeline(), textured = s.pipeline(true);
  if (!Scene::render(plain.Get(), 1) || !Scene::render(textured.Get(), 1))
    state.SkipWithError("the first render failed");
  const int limit = veyra::rendering::tileWorkerLimit();
  double withTexture = 0, without = 0, oneThread = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    if (!Scene::render(textured.Get(), 1)) state.SkipWithError("the render failed");
    withTexture += seconds(t);
    t = std::chrono::steady_clock::now();
    Scene::render(plain.Get(), 1);
    without += seconds(t);
    veyra::rendering::setTileWorkerLimit(1);
    t = std::chrono::steady_clock::now();
    Scene::render(textured.Get(), 1);
    oneThread += seconds(t);
    veyra::rendering::setTileWorkerLimit(limit);
  }
  plain->RemoveAllRendererFromPipeline();
  textured->RemoveAllRendererFromPipeline();
  s.showStructure(false);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["view_ms"] = withTexture / n * 1e3;
  state.counters["texture_vs_without"] = withTexture / without;
  state.counters["threads_vs_one_thread"] = withTexture / oneThread;
}

BENCHMARK(BM_ViewWarm)->Arg(1)->Arg(4)->ArgNames({"zoom_out"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewCold)->Arg(1)->Arg(4)->ArgNames({"zoom_out"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewContourWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewContourCold)->Unit(benchmark::kMillisecond);
// Last: its structure stays in the design's memory.
BENCHMARK(BM_ViewTexture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (const char* t = std::getenv("VEYRA_VIEW_THREADS")) veyra::rendering::setTileWorkerLimit(std::atoi(t));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
