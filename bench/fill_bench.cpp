// The area filler's model fill against a plain fill written here: an 8-bit screen of
// kSide x kSide (FILL_BENCH_SIDE, 20000 by default) with a few large areas and a maze stretch,
// filled from a zero seed into a mask, against the plain span fill of the same screen.
// Target: 4. The magic selection of a rendered design (a fake renderer of walls in two greys
// with a little noise, FILL_BENCH_COLOUR pixels a side, 6000 by default) at tolerance 10
// against one whole render and the same plain fill deciding each pixel by its distance (no
// verdict table). A magic-selection click as the view runs it on a real design of
// FILL_BENCH_SIDE and of 4000 pixels a side, against the plain fill of its screen. Target: 4.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "bench_timing.h"
#include "command_host.h"
#include "engines/lineops/frame/engine_create.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/filler_operations.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mem_mapped_file.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/repeater.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "plugins/base/filter/auto_released_line.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/block_renderer_stub.h"
#include "testsupport/image_view_window.h"
#include "testsupport/mask_command.h"
#include "testsupport/test_design.h"

namespace {

std::int64_t side(const char* name, std::int64_t fallback) {
  const char* v = std::getenv(name);
  return v && std::atoll(v) > 16 ? std::atoll(v) : fallback;
}

using veyra::bench::kNever;
using veyra::bench::seconds;

// Walls every 1/5 of the side with gaps, and in the first fifth a maze of walls every 4
// columns, open at alternate ends.
unsigned char screenAt(std::int64_t x, std::int64_t y, std::int64_t n) {
  const std::int64_t cell = n / 5;
  if (x % cell == cell / 2 && y % cell > cell / 10) return 3;
  if (y % cell == cell / 3 && x % cell > cell / 8) return 2;
  if (x < cell && x % 4 == 1) return (x / 4) % 2 ? (y < 2 ? 0 : 1) : (y > n - 3 ? 0 : 1);
  return 0;
}

// The plain fill, the plainest correct span fill: a stack of spans down the columns (n bytes
// each, one a pixel, column after column) and a byte of marks a pixel, zeroed before it is
// timed; each span marked while the pixels match, wrapping round the repeat's top and bottom,
// then its neighbour columns (wrapping round its sides) searched for the first pixel of each
// free run. No fold, no division: this is what any fill of the same pixels must at least do.
// Written as a fill in C is, every value in a local (a byte store may alias any object in
// memory, so a value read through a reference or a captured lambda is read again after
// each mark): in one process it runs as fast as the C program of the same loops.
template <class T, class Matches>
std::uint64_t plainFill(const T* screen, const Matches& matchRule, std::vector<unsigned char>& markBytes,
                        std::int64_t n, std::int64_t sx, std::int64_t sy) {
  struct Seed {
    std::int32_t x, y;
  };
  const Matches matches = matchRule;
  unsigned char* const marks = markBytes.data();
  std::size_t capacity = std::size_t(1) << 20, top = 0;
  auto* todo = static_cast<Seed*>(std::malloc(capacity * sizeof(Seed)));
  if (!todo) throw std::bad_alloc();
  todo[top++] = {std::int32_t((sx % n + n) % n), std::int32_t((sy % n + n) % n)};
  std::uint64_t count = 0;
  while (top) {
    const Seed p = todo[--top];
    const T* col = screen + std::int64_t{p.x} * n;
    unsigned char* mc = marks + std::int64_t{p.x} * n;
    if (mc[p.y] || !matches(col[p.y])) continue;
    // Up from y and down from y - 1 while free.
    std::int64_t up = 0, down = 0, r = p.y;
    while (up < n && !mc[r] && matches(col[r])) {
      mc[r] = 255, ++up;
      if (++r == n) r = 0;
    }
    r = p.y == 0 ? n - 1 : p.y - 1;
    while (up + down < n && !mc[r] && matches(col[r])) {
      mc[r] = 255, ++down;
      r = r == 0 ? n - 1 : r - 1;
    }
    count += std::uint64_t(up + down);
    const std::int64_t first = (p.y - down + n) % n, rows = up + down;
    for (int side = 0; side < 2; ++side) {
      const std::int64_t nx = side ? (p.x == n - 1 ? 0 : p.x + 1) : (p.x == 0 ? n - 1 : p.x - 1);
      const T* c = screen + nx * n;
      const unsigned char* cm = marks + nx * n;
      bool run = false;
      for (std::int64_t k = 0, q = first; k < rows; ++k) {
        const bool free = !cm[q] && matches(c[q]);
        if (free && !run) {
          if (top == capacity) {
            auto* more = static_cast<Seed*>(std::realloc(todo, (capacity *= 2) * sizeof(Seed)));
            if (!more) {
              std::free(todo);
              throw std::bad_alloc();
            }
            todo = more;
          }
          todo[top++] = {std::int32_t(nx), std::int32_t(q)};
        }
        run = free;
        if (++q == n) q = 0;
      }
    }
  }
  std::free(todo);
  return count;
}

void BM_ModelFill(benchmark::State& state) {
  const std::int64_t n = side("FILL_BENCH_SIDE", 20000);
  QTemporaryDir dir;
  ComPtr<IPattern> design = veyra::test::buildDesign(dir.filePath(QStringLiteral("F.ziz")),
                                                     {.width = unsigned(n), .height = unsigned(n), .minimal = true});
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  if (FAILED(info->AddMask(ModelType_Mask, 0, -1, 0))) return state.SkipWithError("no mask");
  const int mask = maskModelOf(design.Get(), 0);
  ComPtr<IImageModelContainer> container;
  design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> src, dst;
  container->GetImageModel(src.ReleaseAndGetAddressOf(), 0);
  container->GetImageModel(dst.ReleaseAndGetAddressOf(), unsigned(mask));
  ComPtr<IRepeater> repeater;
  design->GetRepeater(repeater.ReleaseAndGetAddressOf());
  std::vector<unsigned char> screen(std::size_t(n) * std::size_t(n)), marks(screen.size());
  for (std::int64_t x = 0; x < n; ++x)
    for (std::int64_t y = 0; y < n; ++y) screen[std::size_t(x * n + y)] = screenAt(x, y, n);
  // Written in bands of columns: the model takes int sizes.
  const std::int64_t band = std::max<std::int64_t>(1, (std::int64_t(1) << 28) / n);
  for (std::int64_t x = 0; x < n; x += band) {
    const int w = int(std::min(band, n - x));
    repeater->CopyBlockFromBuffer(screen.data() + std::size_t(x * n), w, int(n), int(x), 0, 0, 0, 0, 0, w, int(n),
                                  BufferMode_VertLines_OrgLB, 0);
  }
  std::vector<unsigned char> zero(std::size_t(band) * std::size_t(n), 0);
  auto filler = veyra::lineops::createEngine<IFillerOperations>(CLSID_FillerOperations, {PixmapType_L08Expanded});
  auto seed = createInstance<ICoordPair>(CLSID_CoordPair), low = createInstance<ICoordPair>(CLSID_CoordPair),
       high = createInstance<ICoordPair>(CLSID_CoordPair);
  seed->SetFP(int(n / 2 + 7), int(n / 2 + 11));
  double engine = 0, base = 0;
  std::uint64_t marked = 0;
  for (auto _ : state) {
    for (std::int64_t x = 0; x < n; x += band) {
      const int w = int(std::min(band, n - x));
      repeater->CopyBlockFromBuffer(zero.data(), w, int(n), int(x), 0, 0, unsigned(mask), 0, 0, w, int(n),
                                    BufferMode_VertLines_OrgLB, 0);
    }
    auto t = std::chrono::steady_clock::now();
    if (FAILED(filler->InitFillInFullPattern(design.Get(), 0)) ||
        FAILED(filler->Fill(seed.Get(), src.Get(), dst.Get(), 0, 0, 0, low.Get(), high.Get())))
      return state.SkipWithError(("the fill failed: " + veyra::test::errorText(filler.Get())).toStdString().c_str());
    engine += seconds(t);
    std::fill(marks.begin(), marks.end(), 0);
    t = std::chrono::steady_clock::now();
    marked = plainFill(
        screen.data(), [](unsigned char v) { return v == 0; }, marks, n, n / 2 + 7, n / 2 + 11);
    base += seconds(t);
  }
  state.counters["ratio"] = engine / base;
  state.counters["target"] = 4.0;
  state.counters["marked"] = double(marked);
  filler.Reset();
  src.Reset();
  dst.Reset();
  repeater.Reset();
  container.Reset();
  info.Reset();
  design->Destroy();
}

BENCHMARK(BM_ModelFill)->Unit(benchmark::kMillisecond)->Iterations(1);

// Walls of the screen in a light grey, the rest dark, with noise of a few steps.
unsigned int colourAt(std::int64_t x, std::int64_t y, std::int64_t n) {
  const unsigned g = (screenAt(x, y, n) ? 0xA0u : 0x30u) + unsigned((x * 7 + y * 13) % 5);
  return g | g << 8 | g << 16;
}

class CColourRenderer : public ComObject<CColourRenderer, veyra::test::BlockRendererStub> {
 public:
  std::int64_t n = 0;
  std::uint64_t rendered = 0;  // pixels
  HRESULT RenderBlockToBuffer(int x, int y, void* buffer, _ERenderBufferType, unsigned int bw, unsigned int,
                              unsigned int w, unsigned int h, double, double, _ERenderUse) override {
    auto* px = static_cast<unsigned int*>(buffer);
    rendered += std::uint64_t(w) * h;
    for (unsigned int r = 0; r < h; ++r)
      for (unsigned int c = 0; c < w; ++c) {
        const std::int64_t fx = ((x + std::int64_t(c)) % n + n) % n, fy = ((y + std::int64_t(r)) % n + n) % n;
        px[std::size_t(r) * bw + c] = colourAt(fx, fy, n);
      }
    return S_OK;
  }
};

void BM_RenderedFill(benchmark::State& state) {
  const std::int64_t n = side("FILL_BENCH_COLOUR", 6000);
  QTemporaryDir dir;
  ComPtr<IPattern> design = veyra::test::buildDesign(dir.filePath(QStringLiteral("C.ziz")),
                                                     {.width = unsigned(n), .height = unsigned(n), .minimal = true});
  ComPtr<CColourRenderer> renderer;
  renderer.Attach(new CColourRenderer);
  renderer->AddRef();
  renderer->n = n;
  ComPtr<IMemMappedFile> mask;
  CreateMemMappedFile(mask.ReleaseAndGetAddressOf());
  if (mask->Open(QString(), -1, PAGE_READWRITE, std::uint64_t(n) * std::uint64_t(n), 0, FILE_MAP_ALL_ACCESS, 0) != 1)
    return state.SkipWithError("no mask file");
  auto filler = veyra::lineops::createEngine<IFillerOperations>(CLSID_FillerOperations, {PixmapType_TrCExpanded});
  auto seed = createInstance<ICoordPair>(CLSID_CoordPair), low = createInstance<ICoordPair>(CLSID_CoordPair),
       high = createInstance<ICoordPair>(CLSID_CoordPair);
  seed->SetFP(int(n / 2 + 7), int(n / 2 + 11));
  std::vector<unsigned int> picture(std::size_t(n) * std::size_t(n));
  std::vector<unsigned char> marks(picture.size());
  const unsigned int start = colourAt(n / 2 + 7, n / 2 + 11, n);
  const long threshold = long(0.1 * 0.1 * 48387.0);
  double engine = 0, base = 0;
  std::uint64_t marked = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    if (FAILED(filler->InitFillInFullPattern(design.Get(), 0)) || FAILED(filler->SetTolerance(10)) ||
        FAILED(filler->FillWithRendererInMMF(seed.Get(), renderer.Get(), mask.Get(), low.Get(), high.Get())))
      return state.SkipWithError(("the fill failed: " + veyra::test::errorText(filler.Get())).toStdString().c_str());
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    for (std::int64_t x = 0; x < n; ++x)
      for (std::int64_t y = 0; y < n; ++y) picture[std::size_t(x * n + y)] = colourAt(x, y, n);
    std::fill(marks.begin(), marks.end(), 0);
    marked = plainFill(
        picture.data(),
        [&](unsigned int v) {
          long d = 0;
          for (int ch = 0; ch < 3; ++ch) {
            const long a = (v >> (8 * ch)) & 0xFF, b = (start >> (8 * ch)) & 0xFF;
            d += (a - b) * (a - b);
          }
          return d <= threshold;
        },
        marks, n, n / 2 + 7, n / 2 + 11);
    base += seconds(t);
  }
  state.counters["ratio"] = engine / base;
  state.counters["marked"] = double(marked);
  state.counters["renders"] = double(renderer->rendered) / double(n * n);  // whole repeats rendered
  filler.Reset();
  mask.Reset();
  renderer.Reset();
  design->Destroy();
}

BENCHMARK(BM_RenderedFill)->Unit(benchmark::kMillisecond)->Iterations(1);

// The magic selection as the view runs a click, over a real design of n x n (20000 and 4000)
// whose screen holds the walls of the model fill in shades that render apart: the click on the
// third copy of the repeat folded into the design through the view's pipeline, the
// colour-information command's contiguous fill (job 46 at tolerance 0: the render windows and
// the flood into the mask file, then the quick mask made from it), and the view rendered
// again with the quick mask; against the plain stack-of-spans fill with wrap-round of the same
// screen from the same seed, deciding by its shade. The quick mask must hold exactly the
// pixels of the plain fill. Target: 4. The smaller design takes the best of three clicks and
// of three baselines: its click lasts some 0.15 s, which one burst of the system's page
// reclaim (fresh pages for the mask file and the quick mask) can double.
void BM_MagicSelectionOfADesign(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  QTemporaryDir dir;
  ComPtr<IPattern> design = veyra::test::buildDesign(dir.filePath(QStringLiteral("M.ziz")),
                                                     {.width = unsigned(n), .height = unsigned(n), .minimal = true});
  std::vector<unsigned char> screen(std::size_t(n) * std::size_t(n)), marks(screen.size());
  for (std::int64_t x = 0; x < n; ++x)
    for (std::int64_t y = 0; y < n; ++y) screen[std::size_t(x * n + y)] = (unsigned char)(screenAt(x, y, n) * 80);
  // Written line by line into the model, without a second copy of the screen in a block buffer.
  ComPtr<IImageModelContainer> container;
  design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf());
  {
    ComPtr<IImageModel> model;
    container->GetImageModel(model.ReleaseAndGetAddressOf(), 0);
    for (std::int64_t x = 0; x < n; ++x) {
      veyra::CAutoReleasedLine line(int(x), true, model.Get());
      line.Line()->Uncompress();
      void* data = nullptr;
      line.Line()->GetLine(&data);
      std::memcpy(data, screen.data() + std::size_t(x * n), std::size_t(n));
      line.Finish();
    }
  }
  // The blend at its end that shows the screen, not the empty picture over it.
  design->SetBlendOpacity(10, 0);
  // FILL_BENCH_DESIGN=FILE keeps the larger design, to time the same click in the program.
  if (const char* keep = std::getenv("FILL_BENCH_DESIGN");
      keep && n == side("FILL_BENCH_SIDE", 20000) && FAILED(design->SaveFile(QString::fromLocal8Bit(keep))))
    return state.SkipWithError("the design could not be saved");
  // The view: 1920 x 1080 in repeats, two and a half copies across.
  constexpr int kViewWidth = 1920, kViewHeight = 1080;
  const double zoom = kViewWidth / (2.5 * double(n));
  const int repeatInView = int(double(n) * zoom);
  auto window = makeComObject<veyra::test::ImageViewWindow>(kViewWidth, kViewHeight);
  ComPtr<IRenderPipeline> pipeline;
  createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf());
  if (!pipeline) return state.SkipWithError("no render pipeline");
  int stage = 0;
  for (const _ERenderType type : {RenderType_Start, RenderType_Blend, RenderType_GDI})
    pipeline->AddRendererToPipeline(type, stage++);
  pipeline->SetPattern(design.Get(), -1, 0, nullptr);
  pipeline->SetViewWnd(window.Get());
  const auto showView = [&] {
    return SUCCEEDED(pipeline->RenderAndDrawBlock(0, 0, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight,
                                                  repeatInView, repeatInView, int(n), int(n), 0, zoom, zoom,
                                                  RenderBufferType_RGB, 0));
  };
  if (!showView()) return state.SkipWithError("the view did not render");
  auto host = makeComObject<veyra::bench::CommandHost>();
  host->design = design;
  auto colorInfo = veyra::bench::connected<veyra::colorinfo::CColorInfoModifier>(host.Get());
  ComPtr<IFinalDestroy> endColorInfo;
  colorInfo->GetFinalDestroy(endColorInfo.ReleaseAndGetAddressOf());
  // The click: the middle of the design's big area, as it shows in the third copy.
  const int clickX = int((2.0 * double(n) + double(n / 2 + n / 20)) * zoom),
            clickY = int(double(n / 2 + n / 20) * zoom);
  double engine = kNever, base = kNever;  // the best click, the best baseline
  std::uint64_t marked = 0, selected = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    int sx = clickX, sy = clickY;
    if (FAILED(
            pipeline->TransformScreenToFile(&sx, &sy, 0, 0, kViewWidth, kViewHeight, int(n), int(n), 0, zoom, zoom, 1)))
      return state.SkipWithError("the click was not folded into the repeat");
    CBinFileArchiver& archive = colorInfo->recorder().archive();
    archive.Seek(0, 0);
    archive.SetLength(0);
    colorInfo->recorder().RecordJob46(0, 0, 1, sx, sy, 0);
    host->stream.clear();
    host->at = 0;
    _CmdHandle h{1, 0};
    QString name;
    if (FAILED(colorInfo->InitCommand(&h, JobKind_DoCmd)) || FAILED(colorInfo->UpdateParameter()) ||
        FAILED(colorInfo->LoadParameter()) || FAILED(colorInfo->DoCmd(0, &name)))
      return state.SkipWithError(("the magic selection failed: " +
                                  veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString())
                                     .c_str());
    if (!showView()) return state.SkipWithError("the view did not render the quick mask");
    engine = std::min(engine, seconds(t));
    const unsigned char shade = screen[std::size_t(sx) * std::size_t(n) + std::size_t(sy)];
    // The faster of two: the first, right after the click, shares the machine with the
    // system's write-back of the mask file, which no C program timed alone meets.
    double plain = kNever;
    for (int run = 0; run < 2; ++run) {
      std::fill(marks.begin(), marks.end(), 0);
      t = std::chrono::steady_clock::now();
      marked = plainFill(
          screen.data(), [shade](unsigned char v) { return v == shade; }, marks, n, sx, sy);
      plain = std::min(plain, seconds(t));
    }
    base = std::min(base, plain);
    // Exact: the quick mask holds the plain fill's pixels, no more, no fewer.
    ComPtr<IImageModel> quickMask;
    short index = -1;
    container->GetQuickMask(quickMask.ReleaseAndGetAddressOf(), &index);
    if (!quickMask) return state.SkipWithError("no quick mask");
    selected = 0;
    std::uint64_t differing = 0;
    for (std::int64_t x = 0; x < n; ++x) {
      veyra::CAutoReleasedLine line(int(x), false, quickMask.Get());
      line.Line()->Uncompress();
      void* data = nullptr;
      line.Line()->GetLine(&data);
      const auto* q = static_cast<const unsigned char*>(data);
      const unsigned char* m = marks.data() + std::size_t(x * n);
      for (std::int64_t y = 0; y < n; ++y) {
        selected += q[y] != 0;
        differing += (q[y] != 0) != (m[y] != 0);
      }
      line.Finish();
    }
    if (differing) {
      return state.SkipWithError("the quick mask differs from the plain fill");
    }
  }
  state.counters["ratio"] = engine / base;
  state.counters["target"] = 4.0;
  state.counters["marked"] = double(marked);
  state.counters["selected"] = double(selected);
  state.counters["click_s"] = engine;
  state.counters["plain_s"] = base;
  container.Reset();
  endColorInfo->FinalDestroy();
  colorInfo.Reset();
  host->design.Reset();
  pipeline->RemoveAllRendererFromPipeline();
  pipeline.Reset();
  design->Destroy();
}

BENCHMARK(BM_MagicSelectionOfADesign)
    ->Arg(side("FILL_BENCH_SIDE", 20000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_MagicSelectionOfADesign)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);  // the view's window paints
  veyra::test::prepareDesignProcess();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
