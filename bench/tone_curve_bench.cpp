// The tone-curve window's histogram of a 20000 x 20000 8-bit screen (TONE_CURVE_BENCH_SIDE):
// the model's histogram read, folded, put on the logarithmic scale and drawn as the graph
// editor's second graph, against reading the model's histogram alone, in the same run
// (ratio, target <= 1.2).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/graph_area.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "platform/memory.h"
#include "plugins/colorinfo/dialogs/tone_curve_tables.h"
#include "plugins/colorinfo/dialogs/tone_curve_window.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graph/graph_area.h"

namespace {

using namespace veyra;

// Times two routes to the same counts on one shared design: reading them from the model container,
// and the window's path from reading to painted graph. The fixture is built by the first benchmark
// call and kept in a global, so repetitions reuse the costly design. It holds a QWidget, which
// needs a live QApplication; that is why it is made inside the benchmark and dropped by the
// callback main gives the runner.
unsigned int side() {
  const char* v = std::getenv("TONE_CURVE_BENCH_SIDE");
  return v ? unsigned(std::strtoul(v, nullptr, 10)) : 20000u;
}

struct Bench {
  Bench() {
    veyra::test::prepareDesignProcess();
    design = veyra::test::buildDesign(temp.filePath(QStringLiteral("T.ziz")), {side(), side(), true, 1});
    ComPtr<IScreenInfo> screens;
    design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
    // The position stays at its initial -1 when no model is reported for screen 1, and the
    // benchmark tests for that before indexing the container with it.
    screens->GetImageModelPosition(1, 0, &model);
    design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf());
    controls::createControl(CLSID_GraphArea, &host, iid_of<IGraphArray>(), reinterpret_cast<void**>(&graph));
    area()->resize(420, 320);
    std::vector<unsigned short> neutral = colorinfo::tone_curve::NeutralCurve();
    graph->SetGraphArray(short(neutral.size()), 255, neutral.data(), 0);
  }
  // The container reference goes before the design is destroyed, so no interface into the design
  // outlives it.
  ~Bench() {
    container = nullptr;
    if (design) design->Destroy();
  }
  // The downcast holds because the control was created from CLSID_GraphArea.
  controls::graph::CGraphArea* area() const { return static_cast<controls::graph::CGraphArea*>(graph); }
  QTemporaryDir temp;
  QWidget host;
  ComPtr<IPattern> design;
  ComPtr<IImageModelContainer> container;
  short model = -1;
  IGraphArray* graph = nullptr;  // owned by host
};

std::unique_ptr<Bench> instance;

using veyra::bench::seconds;

// Freeing the returned array is inside the timed span, so the baseline pays for its whole
// allocation cycle.
double histogramAlone(Bench& b) {
  return seconds([&] {
    std::uint64_t* counts = nullptr;
    unsigned int n = 0;
    b.container->GetHistogram(static_cast<unsigned short>(b.model), &counts, &n);
    benchmark::DoNotOptimize(counts);
    CoTaskMemFree(counts);
  });
}

// Drawing goes straight into the caller's image, which has the control's size, so no window has to
// be shown.
double shownHistogram(Bench& b, QImage& image) {
  return seconds([&] {
    const colorinfo::tone_curve::Histogram h = colorinfo::ReadScreenHistogram(b.design.Get(), 0, 1);
    colorinfo::ShowHistogramOnGraph(b.graph, h);
    QPainter painter(&image);
    b.area()->drawAll(painter, image.size());
  });
}

void BM_ShowTheHistogramOfALargeScreen(benchmark::State& state) {
  if (!instance) instance = std::make_unique<Bench>();
  Bench& b = *instance;
  if (b.model < 0 || !b.container) {
    state.SkipWithError("the design has no 8-bit screen 1");
    return;
  }
  QImage image(b.area()->size(), QImage::Format_RGB32);
  double ours = 0, alone = 0;
  int turn = 0;
  for (auto _ : state) {
    // The two take turns going first, so that neither always finds the line cache warm.
    if (turn % 2) alone += histogramAlone(b);
    const double one = shownHistogram(b, image);
    // The post-increment tests the old turn and then advances it, so the baseline runs exactly
    // once per iteration: after the graph on turns 0 and 2, before it on turns 1 and 3.
    if (turn++ % 2 == 0) alone += histogramAlone(b);
    ours += one;
    state.SetIterationTime(one);
  }
  // A quotient of sums over all turns, not a mean of per-turn ratios.
  state.counters["ratio"] = ours / alone;
  state.counters["target"] = 1.2;
}
// An even count gives each side the first place equally often, twice in four turns.
BENCHMARK(BM_ShowTheHistogramOfALargeScreen)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv, [] { instance.reset(); });
}
