// The transformer's commit of 1,000 selected boxes (the real command manager saving them for
// the undo and giving the list their handler data) against saving the same 1,000 boxes into
// one memory archiver, in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/veyra_view.h"
#include "host/host_classes_p.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vector_tools/transformer/vector_transformer.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/test_design.h"
#include "transformer_bench_view.h"

namespace {

using veyra::bench::seconds;
using namespace veyra::vector_tools;

// Brings up the module manager and its command manager, fills a design with boxes, selects them
// once, and then in each iteration times one commit followed by one save of the same list. The two
// sums are divided into the reported counter. The millisecond figure beside it covers both halves,
// since the loop runs on the benchmark's own clock.
constexpr unsigned int kBoxes = 1000;

void BM_CommitOfAThousandBoxesAgainstSavingThem(benchmark::State& state) {
  veyra::test::prepareDesignProcess();
  veyra::PluginRegistrar::instance().scan(QStringLiteral(COMMIT_BENCH_PLUGIN_DIR));
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ComPtr<IProgress> progress;
  createInstance<IProgress>(CLSID_ProgressBarMgr, progress.ReleaseAndGetAddressOf());
  DllSetFenwarp(progress.Get());
  ComPtr<IModuleMgr> modules;
  createInstance<IModuleMgr>(veyra::host::CLSID_ModuleMgr, modules.ReleaseAndGetAddressOf());
  // The plug-ins are loaded before the command manager is asked for, and the tool is later handed
  // that manager's ICommandMgrForVecObjs interface.
  modules->LoadPlugIns();
  DllSetModuleMgr(modules.Get());
  ComPtr<IAdminCmdMgr> cmdMgr;
  modules->GetCommandMgr(cmdMgr.ReleaseAndGetAddressOf());
  ComPtr<ICommandMgrForVecObjs> commands;
  if (!cmdMgr || FAILED(cmdMgr.As(&commands))) return state.SkipWithError("no command manager");
  QTemporaryDir folder;
  ComPtr<IPattern> design = veyra::test::buildDesign(folder.path() + QStringLiteral("/d.ziz"),
                                                     {.width = 1200, .height = 1200, .minimal = true});
  ComPtr<IVectorObjList> list;
  design->GetVectorObjList(list.ReleaseAndGetAddressOf());
  for (unsigned int i = 0; i < kBoxes; ++i) {
    veyra::CFinalDestroyPtr<IPlugInModule> box(ComPtr<IPlugInModule>(newShape(kBox)));
    ComPtr<IVectorObj> v;
    queryInterface(box.Get(), v.ReleaseAndGetAddressOf());
    // Forty boxes to a row, 3 apart with sides of 2, so neighbours leave a gap of 1. The last one,
    // i = 999, falls in column 39 and row 24, at x = 117 and y = 72.
    const double x = (i % 40) * 3.0, y = (i / 40) * 3.0;
    const double xs[] = {x, x + 2, x + 2, x}, ys[] = {y, y, y + 2, y + 2};
    v->SetVectorPolygon(xs, ys, 4);
    list->AppendObject(v.Get());
  }
  const auto view = makeComObject<veyra::bench::TransformerBenchView>();
  // A plain pointer with no owner to end it, hence the explicit Destroy and FinalDestroy after the
  // loop.
  auto* tool = static_cast<CVectorTransformer*>(newShape(kTransformer));
  tool->SetCallBackInterfaces(view.Get(), design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              commands.Get());
  // Selected once, outside the timing; every iteration commits this same selection, so the cost of
  // selecting is not in the figure.
  tool->SelectAll();
  double commit = 0, save = 0;
  for (auto _ : state) {
    commit += seconds([&] {
      if (FAILED(tool->OnObjectsModified())) state.SkipWithError("the commit failed");
    });
    save += seconds([&] {
      // A new memory archiver in each iteration starts empty, so no save appends to the one
      // before. Opening and closing it are timed too, as are the lookup in the list and the
      // interface query for each box.
      CBinFileArchiver a;
      a.Open(QString(), FileService_Memory, CFile::modeCreate | CFile::modeReadWrite);
      for (unsigned int i = 0; i < kBoxes; ++i) {
        ComPtr<IVectorObj> o;
        list->GetObject(i, o.ReleaseAndGetAddressOf());
        ComPtr<ITagObject> tag;
        queryInterface(o.Get(), tag.ReleaseAndGetAddressOf());
        tag->SaveTagObj_COM(&a, VersionToSave_Current);
      }
      a.Close();
    });
  }
  // Above 1 the commit costs more than the bare save: 30 ms against 20 ms would give 1.5.
  state.counters["commit_vs_memory_save"] = commit / save;
  // The tool goes first, while the view, design and command manager it was given still exist. The
  // list and command references are dropped next, ahead of the design and the module manager they
  // came from.
  tool->Destroy();
  tool->FinalDestroy();
  list = nullptr;
  commands = nullptr;
  cmdMgr = nullptr;
  design->CloseFile(0);
  design->Destroy();
  DllReleaseModuleMgr();
  modules = nullptr;
  DllReleaseFenwarp();
}
// With the iteration count fixed, the benchmark library does not call the function again to
// estimate one, so the long setup runs once per repetition.
BENCHMARK(BM_CommitOfAThousandBoxesAgainstSavingThem)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunOffscreen<QApplication>(argc, argv); }
