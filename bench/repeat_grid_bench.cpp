// The transformer's step-and-repeat: rebuilding a 100 x 100 grid of one box after a distance
// change (every copy reused: only its matrix written again, the data being unchanged) against
// the first build of the same grid (every copy created), in the same run. Target: at most 0.3.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "bench_timing.h"
#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/observer.h"
#include "platform/com_object.h"
#include "platform/plugin_registrar.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vector_tools/transformer/repeat_grid.h"

namespace {

using veyra::bench::seconds;
using namespace veyra::vector_tools;

class QuietHandler : public WorkCopyHandler {
 public:
  HRESULT AddVectorObject(IVectorObj*, char) override { return S_OK; }
  HRESULT RemoveVectorObject(IVectorObj*, char) override { return S_OK; }
  HRESULT RemoveAllVectorObjects() override { return S_OK; }
  HRESULT AddRepeatVectorObject(IVectorObj*) override { return S_OK; }
  HRESULT RemoveRepeatVectorObject(IVectorObj*) override { return S_OK; }
};

class QuietSink : public ComObject<QuietSink, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT GetObserverID(unsigned long* id) override { return *id = 1, S_OK; }
};

void BM_GridRebuildAgainstFirstBuild(benchmark::State& state) {
  veyra::PluginRegistrar::instance().scan(QStringLiteral(REPEAT_BENCH_PLUGIN_DIR));
  veyra::CFinalDestroyPtr<IPlugInModule> box(ComPtr<IPlugInModule>(newShape(kBox)));
  ComPtr<IVectorObj> object;
  queryInterface(box.Get(), object.ReleaseAndGetAddressOf());
  const double xs[] = {0, 2, 2, 0}, ys[] = {0, 0, 1, 1};
  object->SetVectorPolygon(xs, ys, 4);
  const float h[6] = {1, 0, 0, 1, 0, 0};
  double first = 0, again = 0;
  for (auto _ : state) {
    QuietHandler handler;
    const ComPtr<QuietSink> sink = makeComObject<QuietSink>();
    CSelectionSet set(sink.Get(), &handler);
    set.AddToSelection(object.Get(), 0);
    first += seconds([&] { RebuildRepeatCopies(set, handler, h, {100, 100, 3, 2, 0, 0}, {}); });
    // As the tool rebuilds after a change of the grid alone.
    again += seconds([&] { RebuildRepeatCopies(set, handler, h, {100, 100, 3.5, 2, 0, 0}, {}, false); });
    if (set.RepeatCopies().size() != 9999) state.SkipWithError("the grid is not 9999 copies");
    set.DropAll();
  }
  state.counters["ratio"] = again / first;
  state.counters["target"] = 0.3;
}
BENCHMARK(BM_GridRebuildAgainstFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
