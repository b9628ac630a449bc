// The image view at 1920 x 1080 and zoom 1 over a design of the real pattern: a one-column
// scroll (the back buffer, the window image and the screen moved, the uncovered column rendered
// and drawn) and the paint it leaves (the update region shown) each against a full render of
// the view through the same pipeline. A pan over a design whose lines are not in memory
// against reading the lines it uncovers plainly.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <memory>
#include <vector>

#include "app/views/image_view.h"
#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/fake_mem_mgr.h"
#include "view_design.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

using veyra::bench::seconds;

void BM_ViewScrollAndPaintAgainstFullRender(benchmark::State& state) {
  ComPtr<IPattern> design = veyra::bench::viewDesign(QStringLiteral("view_bench.ziz"));
  auto view = std::make_unique<veyra::views::CImageView>();
  view->setPattern(design.Get());
  const double dpr = view->devicePixelRatioF();
  view->resize(int(kWidth / dpr), int(kHeight / dpr));
  view->show();
  QCoreApplication::processEvents();  // exposed: its paints reach the screen
  view->OnInitialUpdate();
  if (!view->IsRenderReady() || view->GetViewWidth() != kWidth) state.SkipWithError("the view did not open");
  view->SetZoomModeEx(ZoomMode_Zoom, 0);
  view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
  double scrolled = 0, painted = 0, full = 0;
  for (auto _ : state) {
    scrolled += seconds([&] { view->ScrollTo(view->GetViewStartX() + 1, view->GetViewStartY(), true); });
    painted += seconds([&] { QCoreApplication::sendPostedEvents(view.get(), QEvent::UpdateRequest); });
    full += seconds([&] { view->UpdateView(); });
    // The full render's paint is no part of the next scroll.
    QCoreApplication::sendPostedEvents(view.get(), QEvent::UpdateRequest);
  }
  state.counters["scroll_vs_full_render"] = scrolled / full;
  state.counters["paint_vs_full_render"] = painted / full;
  view.reset();
  design->CloseFile(0);
  design->Destroy();
}
BENCHMARK(BM_ViewScrollAndPaintAgainstFullRender)->Unit(benchmark::kMillisecond);

// The bytes the process has read through system calls (page-cache hits included).
double bytesRead() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toDouble();
  return 0;
}

// The image models of a design opened from its file with the memory manager granting only
// the low demand (the lines of a window each): the whole-model reads a pan needs.
std::vector<ComPtr<IImageModel>> designModels(IPattern* design) {
  std::vector<ComPtr<IImageModel>> models;
  ComPtr<IImageModelContainer> c;
  if (FAILED(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf())) || !c) return models;
  unsigned short n = 0;
  c->GetNrOfModels(&n);
  for (unsigned short i = 0; i < n; ++i) {
    ComPtr<IImageModel> m;
    char isVirtual = 0;
    if (SUCCEEDED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) && m &&
        SUCCEEDED(m->GetVirtualProperty(&isVirtual)) && !isVirtual)
      models.push_back(m);
  }
  return models;
}

// A pan of 27 % of a 1920 x 1080 view at zoom 1 over a design whose lines are not in memory (the
// memory manager grants its low demand, as under an address-space limit), against reading the
// lines the pan uncovers once each, of every model, through the same models from the same file.
void BM_BoundedMemoryPanAgainstPlainReads(benchmark::State& state) {
  constexpr unsigned kDesignWidth = 12000, kDesignHeight = 2400;
  constexpr int kPan = kWidth * 27 / 100;
  const QString file = QStringLiteral("/tmp/view_bench_bounded.ziz");
  {
    veyra::test::prepareDesignProcess();
    veyra::test::DesignSpec spec;
    spec.minimal = true;
    spec.width = kDesignWidth;
    spec.height = kDesignHeight;
    ComPtr<IPattern> made = veyra::test::buildDesign(file, spec);
    if (FAILED(made->SaveFile(file))) return state.SkipWithError("the design could not be saved");
    made->CloseFile(0);
    made->Destroy();
  }
  const ComPtr<veyra::test::CFakeMemMgr> memory = makeComObject<veyra::test::CFakeMemMgr>();
  const bool whole = state.range(0) != 0;
  memory->grantAll = whole;
  memory->available = 8;  // megabytes beyond the low demand: a window of the design's lines
  DllSetMemMgr(memory.Get());
  ComPtr<IPattern> design;
  if (FAILED(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf())) ||
      FAILED(design->SetName(file)) || FAILED(design->OpenFile(PatternAccess_ReadWrite)))
    return state.SkipWithError("the design did not open");
  // The view tells that the design is only partly in memory (information 22): logged, not shown.
  DllReleaseLexivar();
  auto view = std::make_unique<veyra::views::CImageView>();
  view->setPattern(design.Get());
  const double dpr = view->devicePixelRatioF();
  view->resize(int(kWidth / dpr), int(kHeight / dpr));
  view->show();
  QCoreApplication::processEvents();
  view->OnInitialUpdate();
  if (!view->IsRenderReady() || view->GetViewWidth() != kWidth) state.SkipWithError("the view did not open");
  view->SetZoomModeEx(ZoomMode_Zoom, 0);
  view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
  view->SetViewStart(0, 0);
  view->UpdateView();
  const std::vector<ComPtr<IImageModel>> models = designModels(design.Get());
  // The pans go over the left half of the design, the plain reads over the right half, so
  // that neither finds the other's lines in the cache.
  constexpr int kHalf = int(kDesignWidth) / 2;
  double panned = 0, plain = 0, panRead = 0, plainRead = 0;
  int x = 0, read = kHalf;
  for (auto _ : state) {
    if (x + kWidth + kPan > kHalf) {  // back to the start, outside the timing
      x = 0;
      view->SetViewStart(0, 0);
      view->UpdateView();
      QCoreApplication::sendPostedEvents(view.get(), QEvent::UpdateRequest);
    }
    if (read + kPan > int(kDesignWidth)) read = kHalf;
    const double before = bytesRead();
    panned += seconds([&] {
      view->ScrollTo(x + kPan, view->GetViewStartY(), true);
      QCoreApplication::sendPostedEvents(view.get(), QEvent::UpdateRequest);
    });
    const double between = bytesRead();
    panRead += between - before;
    plain += seconds([&] {
      for (const auto& m : models)
        for (int l = read; l < read + kPan; ++l) {
          ILineData* line = nullptr;
          if (SUCCEEDED(m->ReadLines(l, 1, &line)) && line) {
            line->Release();
            m->DiscardLines(l, 1);
          }
        }
    });
    plainRead += bytesRead() - between;
    x += kPan;
    read += kPan;
  }
  state.counters["pan_ms"] = panned * 1e3 / double(state.iterations());
  state.counters["plain_reads_ms"] = plain * 1e3 / double(state.iterations());
  if (!whole) {
    // Target 12: the pan also renders and shows its 518 x 1080 uncovered pixels of both screens
    // (blend, screen, back buffer, window), which the plain reads do not; held whole in memory
    // the same pan costs as much (its `pan_ms`, Arg 1), so the figure is the render's, and the
    // bounded reads themselves add nothing here. Measured on a loaded 15-core machine (load 18
    // to 28): 8.3-8.5.
    state.counters["ratio"] = panned / plain;
    state.counters["target"] = 12;
    // The file's bytes the pan reads against those the plain reads of the same number of lines
    // read (0.57: the pan reads each uncovered line once, and no more).
    state.counters["file_bytes_read_over_plain"] = plainRead > 0 ? panRead / plainRead : 0;
  }
  view.reset();
  design->CloseFile(0);
  design->Destroy();
  DllReleaseMemMgr();
  QFile::remove(file);
}
// 0: the bounded design; 1: the same design held whole, for what the bounded reads add.
BENCHMARK(BM_BoundedMemoryPanAgainstPlainReads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunBenchmarks<QApplication>(argc, argv); }
