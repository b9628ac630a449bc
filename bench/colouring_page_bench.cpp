// The colouring print preview's page window at 100 % on the file printer (300 dpi): six
// colourings of a 1200 x 900 design in fit mode, 50 x 40 mm each, rendered for the page against
// six block renderers, one call each of the same sizes and zooms, each bound once as an object
// binds its own (ratio, target <= 1.3); and a repaint of the page's area with nothing changed
// against a blit of a picture of the window's size (ratio, target <= 2). The scroll bars are
// widgets of their own that paint when they change, not part of the page's repaint. Listed
// without a target: the page put together again from the objects' kept images
// (recomposed_vs_blit), and the page against the six calls made by one renderer
// (page_vs_one_renderer).
//
// Every colouring holds a renderer of its own, with tile buffers of its own. One renderer that
// makes all six images writes them through one set of buffers, still in the caches from the
// call before, and came out 4 to 9 % faster than six (on a loaded machine, 11 cores): the
// page read 1.23 to 1.34 against it, 1.13 to 1.24 against six renderers. The rest of the
// page's time beyond its renders is its own: the window's page filled, six images turned
// upright (renders come lowest row first) and drawn on it.
//
// The repaint's area is the window less its scroll bars, a region of two rectangles. Drawn
// clipped to that region, the picture went through the raster engine's generic span blending,
// which hands its rows to Qt's thread pool and waits for them: 2.14 to 2.56 times the blit on
// a quiet machine and 4.7 under load, though its instructions were a third of the blit's (the
// repaint waited, off the processor). Each rectangle is now drawn clipped to itself, which Qt
// copies row by row as it does the blit: 1.1 to 1.5 under load.
#include <benchmark/benchmark.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "plugins/print/colouring_preview/preview_window.h"
#include "plugins/print/colouring_preview/print_varitint_obj.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/test_design.h"

namespace {

using namespace veyra::print::colouring_preview;

constexpr int kObjects = 6;
constexpr double kWidthMm = 50, kHeightMm = 40;

struct Page {
  Page() {
    veyra::test::prepareDesignProcess();
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    settings->SetTempDir(temp.path());
    // The program's own profile in its data folder, as it ships it.
    settings->SetDataDir(temp.path());
    QFile::copy(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"), temp.filePath(QStringLiteral("sRGB.icm")));
    printer = createInstance<IPrinter>(CLSID_FilePrinter);
    printer->SetPrinterInfo2(0);
    veyra::test::DesignSpec spec;
    spec.width = 1200;
    spec.height = 900;
    design = veyra::test::buildDesign(temp.filePath(QStringLiteral("B.ziz")), spec);
    preview = std::make_unique<CPreview>();
    preview->resize(1400, 1700);
    preview->SetObjectList(&objects);
    preview->SetPrinter(printer.Get());
    preview->SetPattern(design.Get());
    preview->SetZoom(100);
    unsigned int dpiX = 0, dpiY = 0;
    printer->GetResolutionDPI(&dpiX, &dpiY);
    // Two columns of three, 5 mm apart, all inside the window at 100 %.
    for (int i = 0; i < kObjects; ++i) {
      auto o = std::make_unique<CPrintVaritintObj>(i, design.Get(), preview.get());
      CPageRect& r = o->GetPageRect();
      r.ResX = dpiX, r.ResY = dpiY;
      r.Left = (i % 2) * (kWidthMm + 5);
      r.Top = (i / 2) * (kHeightMm + 5);
      r.Right = r.Left + kWidthMm;
      r.Bottom = r.Top + kHeightMm;
      o->SetPrinter(printer.Get());
      objects.push_back(std::move(o));
    }
  }
  ~Page() {
    preview->ReleaseAll();
    preview.reset();
    if (design) design->Destroy();
  }
  QTemporaryDir temp;
  ComPtr<IGeneralSettings> settings;
  ComPtr<IPrinter> printer;
  ComPtr<IPattern> design;
  PrintObjectList objects;
  std::unique_ptr<CPreview> preview;
};

// What the objects' renders are in fit mode: the object's width in dots, the height by the
// design's ratio (the height fits), the whole design at the width's zoom.
struct Render {
  unsigned int w = 0, h = 0;
  double zx = 0, zy = 0;
};

std::vector<Render> rendersOf(const Page& page) {
  ComPtr<IRawData> raw;
  page.design->GetRawData(raw.ReleaseAndGetAddressOf());
  unsigned int wPx = 0, hPx = 0;
  double wMm = 0, hMm = 0;
  raw->GetWidthPixel(&wPx);
  raw->GetHeightPixel(&hPx);
  raw->GetWidthmm(&wMm);
  raw->GetHeightmm(&hMm);
  std::vector<Render> renders;
  for (const auto& o : page.objects) {
    Render r;
    r.w = unsigned(o->GetPageRect().GetWidthPx());
    r.h = std::min(unsigned(r.w * (hMm / wMm)), unsigned(o->GetPageRect().GetHeightPx()));
    r.zx = double(r.w) / wPx;
    r.zy = double(r.h) / hPx;
    renders.push_back(r);
  }
  return renders;
}

// A renderer set up as the objects set theirs: the current view's models, the current colorway.
ComPtr<IBlockRenderer> rendererFor(IPattern* design, double maxZoom) {
  ComPtr<IBlockRenderer> r = createInstance<IBlockRenderer>(CLSID_BlockRenderer);
  _ModelPosition* models = nullptr;
  const unsigned short count = GetArrayForCurrentViewWithoutMask(design, &models);
  r->SetPattern(design, -1, count, models);
  delete[] models;
  r->SetMaxZoom(unsigned(maxZoom + 0.5));
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short colorway = 0;
  info->GetCurrentColorway(&colorway);
  ComPtr<IRenderPipeline> pipeline;
  r->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf());
  pipeline->UpdateOverlayStruct(static_cast<short>(colorway), 0, nullptr);
  return r;
}

void BM_SixColouringsAt100Percent(benchmark::State& state) {
  Page page;
  page.preview->RenderNow();
  const std::vector<Render> renders = rendersOf(page);
  std::vector<ComPtr<IBlockRenderer>> renderers;
  for (const Render& r : renders) renderers.push_back(rendererFor(page.design.Get(), std::max(r.zx, r.zy)));
  std::vector<std::vector<std::uint32_t>> buffers;
  for (const Render& r : renders) buffers.emplace_back(std::size_t(r.w) * r.h);
  double ours = 0, calls = 0, oneRendererCalls = 0;
  int turn = 0;
  for (auto _ : state) {
    // Six renderers, or the first one for all six images.
    const auto renderCalls = [&](bool shared) {
      return veyra::bench::seconds([&] {
        for (std::size_t i = 0; i < renders.size(); ++i) {
          const Render& r = renders[i];
          renderers[shared ? 0 : i]->RenderBlockToBuffer(0, 0, buffers[i].data(), RenderBufferType_RGB, r.w, r.h, r.w,
                                                         r.h, r.zx, r.zy, RenderUse_Printing);
        }
      });
    };
    const auto baselines = [&] {
      calls += renderCalls(false);
      oneRendererCalls += renderCalls(true);
    };
    // The page and the baselines take turns going first, so that neither always finds the
    // caches warm.
    if (turn % 2) baselines();
    const double one = veyra::bench::seconds([&] {
      page.preview->InvalidateVaritintObjects();
      page.preview->RenderNow();
    });
    if (turn++ % 2 == 0) baselines();
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["pixels"] = double(renders[0].w) * renders[0].h;
  state.counters["ratio"] = ours / calls;
  state.counters["target"] = 1.3;
  state.counters["page_vs_one_renderer"] = ours / oneRendererCalls;
}
BENCHMARK(BM_SixColouringsAt100Percent)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RepaintWithoutChanges(benchmark::State& state) {
  Page page;
  page.preview->show();
  QCoreApplication::processEvents();
  page.preview->RenderNow();
  const QImage picture = page.preview->PageImage().copy();
  QImage blitTarget(picture.size(), QImage::Format_RGB32);
  double ours = 0, blit = 0, recomposed = 0;
  constexpr int kRounds = 20;
  const auto blits = [&] {
    return veyra::bench::seconds([&] {
      for (int i = 0; i < kRounds; ++i) {
        QPainter p(&blitTarget);
        p.drawImage(0, 0, picture);
      }
    });
  };
  for (auto _ : state) {
    // The page's area painted while its page stands: an expose, nothing changed.
    const double one = veyra::bench::seconds([&] {
      for (int i = 0; i < kRounds; ++i) page.preview->repaint(page.preview->PageArea());
    });
    blit += blits();
    // The page put together again from the objects' kept images, as after a selection change.
    recomposed += veyra::bench::seconds([&] {
      for (int i = 0; i < kRounds; ++i) {
        page.preview->InvalidatePage();
        page.preview->RenderNow();
      }
    });
    blit += blits();
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["ratio"] = 2 * ours / blit;
  state.counters["target"] = 2;
  state.counters["recomposed_vs_blit"] = 2 * recomposed / blit;
}
BENCHMARK(BM_RepaintWithoutChanges)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
