// The overview at 800 x 600 and zoom 1 over a design of the real pattern: a scroll by a
// quarter of the view (the back buffer moved, the uncovered strip rendered, the window image
// drawn) against a full render of the same view through the same pipeline.
//
// A scroll draws the whole back buffer into the window image, as the view's scroll is laid
// down, besides rendering the quarter it uncovered. At zoom 1 over this small design a full
// render costs about what that draw costs, so the scroll's floor is near (1/4 + 1) / (1 + 1)
// = 0.63 of a full render (measured 0.60-0.64, 0.72 on a loaded machine); the target allows
// 0.8. Over real designs of many screens the render dominates and the figure falls toward a
// quarter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/views/overview/overview_dialog.h"
#include "bench_main.h"
#include "bench_timing.h"
#include "view_design.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

class BenchOverview : public veyra::views::COverviewDialog {
 public:
  explicit BenchOverview(IPattern* design) : COverviewDialog(236, design, nullptr) {
    m_eRenderUse = RenderUse_Magnifier;
  }
};

using veyra::bench::seconds;

void BM_OverviewQuarterScrollAgainstFullRender(benchmark::State& state) {
  ComPtr<IPattern> design = veyra::bench::viewDesign(QStringLiteral("overview_bench.ziz"));
  auto dialog = std::make_unique<BenchOverview>(design.Get());
  const double dpr = dialog->devicePixelRatioF();
  dialog->resize(int(kWidth / dpr), int(kHeight / dpr));
  dialog->OnInitDialog();
  dialog->show();
  QCoreApplication::processEvents();
  veyra::views::COverviewView* view = dialog->view();
  if (!view || !view->isReady()) state.SkipWithError("the overview did not open");
  view->SetZoomAt(0, 0, 1.0);
  double scrolled = 0, full = 0;
  for (auto _ : state) {
    scrolled +=
        seconds([&] { view->ScrollTo(view->m_inViewStartX + view->viewWidth() / 4, view->m_inViewStartY, true); });
    full += seconds([&] { view->RedrawFull(); });
  }
  state.counters["ratio"] = scrolled / full;
  state.counters["target"] = 0.8;
  dialog.reset();
  design->CloseFile(0);
  design->Destroy();
}
BENCHMARK(BM_OverviewQuarterScrollAgainstFullRender)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunBenchmarks<QApplication>(argc, argv); }
