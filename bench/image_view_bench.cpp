// The image view at 1920 x 1080 and zoom 1 over a design of the real pattern: a one-column
// scroll (the back buffer, the window image and the screen moved, the uncovered column rendered
// and drawn) and the paint it leaves (the update region shown) each against a full render of
// the view through the same pipeline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/views/image_view.h"
#include "bench_main.h"
#include "bench_timing.h"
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

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunBenchmarks<QApplication>(argc, argv); }
