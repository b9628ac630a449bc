// The transformer selecting 10,000 boxes of a design's real list — Ctrl+A, and a rubber band
// that covers them all — against making the 10,000 working copies alone (create by class,
// copy the handler data, destroy), which every selection has to do. The selection keeps its
// entries in list order, so what it adds over the copies must stay linear: an object found by
// a search of the selection, or an insertion that shifts, would make this quadratic.
//
// Target 4. Besides each copy the selection registers twice with the observer service (the
// selection watching the object, the handler watching its copy), marks the object selected and
// hands the copy to the object handler, which records its matrix. That was 1.5 times the
// copies while ending an object still threw and caught "not registered" twice (the copies'
// side paid for that too); with the throws gone the copies alone take about a third of the
// time they did, and the same selection measures 3.6 (pinned, load 3, 2026-12-18). Selecting
// an object whose index is not selected no longer searches the selection first (select all and
// the band: 2.7 pinned to one core, 3.0-3.4 unpinned with a spread of up to 1.6 between
// repetitions); the handler's duplicate check over its objects is the linear part left (about
// 7 % of the selection at 10,000 boxes). 4 leaves room for that noise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench_timing.h"
#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/edit_basic_dialog.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/veyra_view.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/plugin_registrar.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vector_tools/transformer/vector_transformer.h"
#include "testsupport/test_design.h"
#include "transformer_bench_view.h"

namespace {

using veyra::bench::seconds;
using namespace veyra::vector_tools;
using veyra::CFinalDestroyPtr;

constexpr int kObjects = 10000;

// A design holding kObjects boxes of 2 × 2 mm on a 100 × 100 grid, 3 mm apart.
struct BoxDesign {
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  ComPtr<IVectorObjList> list;

  BoxDesign() {
    design = veyra::test::buildDesign(dir.filePath(QStringLiteral("boxes.ziz")), {.minimal = true});
    design->GetVectorObjList(list.ReleaseAndGetAddressOf());
    for (int i = 0; i < kObjects; ++i) {
      const double x = (i % 100) * 3.0, y = (i / 100) * 3.0;
      const double xs[] = {x, x + 2, x + 2, x}, ys[] = {y, y, y + 2, y + 2};
      ComPtr<IPlugInModule> made;
      CoCreateInstance(shapeClasses()[kBox].clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugInModule>(),
                       reinterpret_cast<void**>(made.ReleaseAndGetAddressOf()));
      CFinalDestroyPtr<IPlugInModule> owned(std::move(made));
      ComPtr<IVectorObj> box;
      queryInterface(owned.Get(), &box);
      box->SetVectorPolygon(xs, ys, 4);
      box->SetVectorStrokeWidth(0.2);
      list->AppendObject(box.Get());
    }
  }
  ~BoxDesign() {
    list = nullptr;
    design->CloseFile(0);
    design->Destroy();
  }
};

// The working copies alone: what the selection of every object has to make and destroy.
double copiesAlone(IVectorObjList* list) {
  const auto t = veyra::bench::Clock::now();
  for (unsigned int i = 0; i < kObjects; ++i) {
    ComPtr<IVectorObj> object;
    list->GetObject(i, object.ReleaseAndGetAddressOf());
    CLSID clsid{};
    object->GetCLSID(&clsid);
    ComPtr<IVectorObj> copy;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IVectorObj>(),
                     reinterpret_cast<void**>(copy.ReleaseAndGetAddressOf()));
    object->CopyVecObjHandlerDataTo(copy.Get());
    ComPtr<IPlugIn> plugIn;
    queryInterface(copy.Get(), &plugIn);
    copy = nullptr;
    CFinalDestroyPtr<IPlugIn> end(std::move(plugIn));
  }
  return seconds(t);
}

template <typename Select>
void selectAgainstCopies(benchmark::State& state, Select select) {
  BoxDesign d;
  const auto view = makeComObject<veyra::bench::TransformerBenchView>();
  const auto dialog = makeComObject<veyra::vector_tools::test::PageHost>();
  auto* tool = static_cast<CVectorTransformer*>(newShape(kTransformer));
  tool->SetCallBackInterfaces(view.Get(), d.design.Get(), nullptr, nullptr, nullptr, dialog.Get(), nullptr, nullptr,
                              nullptr);
  if (FAILED(tool->DoUI(UIJob_Create))) state.SkipWithError("the transformer did not start");
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    ours += seconds([&] {
      select(tool, d.design.Get());
      if (tool->selection().Count() != kObjects) state.SkipWithError("not every box was selected");
      tool->DeselectAll(false);
    });
    if (tool->selection().Count() != 0) state.SkipWithError("the selection was not dropped");
    theirs += copiesAlone(d.list.Get());
  }
  tool->DoUI(UIJob_Hide);
  tool->Destroy();
  tool->FinalDestroy();
  state.counters["ratio"] = ours / theirs;
  state.counters["target"] = 4;
}

void BM_SelectAllOf10000Boxes(benchmark::State& state) {
  selectAgainstCopies(state, [](CVectorTransformer* tool, IPattern*) { tool->SelectAll(); });
}
BENCHMARK(BM_SelectAllOf10000Boxes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The band comes in the design's pixels.
void BM_RubberBandOver10000Boxes(benchmark::State& state) {
  selectAgainstCopies(state, [](CVectorTransformer* tool, IPattern* design) {
    ComPtr<IRawData> raw;
    design->GetRawData(raw.ReleaseAndGetAddressOf());
    double resX = 0, resY = 0;
    raw->GetResX(&resX);
    raw->GetResY(&resY);
    tool->OnSelectionReady(-resX, -resY, 302 * resX, 302 * resY);
  });
}
BENCHMARK(BM_RubberBandOver10000Boxes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  veyra::test::prepareDesignProcess();
  veyra::PluginRegistrar::instance().scan(QStringLiteral(SHAPEWRIGHT_PLUGIN_DIR));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
