// The image view at 1920 x 1080 and zoom 1 over a design of the real pattern: a one-column
// scroll (the back buffer, the window image and the screen moved, the uncovered column rendered
// and drawn) and the paint it leaves (the update region shown) each against a full render of
// the view through the same pipeline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/views/image_view.h"
#include "bench_timing.h"
#include "testsupport/test_design.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

using veyra::bench::seconds;

void BM_ViewScrollAndPaintAgainstFullRender(benchmark::State& state) {
  veyra::test::prepareDesignProcess();
  veyra::test::DesignSpec spec;
  spec.minimal = true;
  spec.width = 700;
  spec.height = 500;
  ComPtr<IPattern> design = veyra::test::buildDesign(QStringLiteral("/tmp/view_bench.ziz"), spec);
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
    auto t = std::chrono::steady_clock::now();
    view->ScrollTo(view->GetViewStartX() + 1, view->GetViewStartY(), true);
    scrolled += seconds(t);
    t = std::chrono::steady_clock::now();
    QCoreApplication::sendPostedEvents(view.get(), QEvent::UpdateRequest);
    painted += seconds(t);
    t = std::chrono::steady_clock::now();
    view->UpdateView();
    full += seconds(t);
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

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
