// A PDF page of 10000 filled paths appended through the pattern proxy to a design against
// the same paths set on one path object bound to that design and each cloned by it, in the
// same run: what the proxy's colour mapping and the vector list's placing and news add to
// the copy every listed object is. Target: at most 3.
//
// The baseline holds the clone because the list keeps its own copy of each object, made
// through the object's record and a new object: measured here, setting and cloning a path
// takes 16 times as long as setting it alone (cloned_over_set, spread 2), and that ratio,
// not the proxy, was why the page took 36 to 69 times the bare setting (now
// proxied_over_set, about 23). Against the clone the page measures 1.6 (8.3 load, 8 cores).
// Ending the 10000 listed clones with the design threw and caught two errors each; since
// they end without throwing, a whole round here fell from 250-370 ms to 64 ms (untimed part).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/plugin_end.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "testsupport/pdf_front_end_fake.h"
#include "testsupport/test_design.h"

namespace {

using veyra::bench::seconds;
constexpr int kPaths = 10000;
constexpr CLSID kPathClass = GUID::parse("{963BF04E-58A4-47AC-9A63-534382EF7E86}");

// A triangle in each cell of a 100 x 100 grid over the page.
std::vector<veyra::test::PdfPagePath> page() {
  std::vector<veyra::test::PdfPagePath> paths(kPaths);
  for (int i = 0; i < kPaths; ++i) {
    const double x = (i % 100) * 2.0, y = (i / 100) * 2.0;
    paths[i].records.moveTo(x, y).lineTo(x + 1.5, y).lineTo(x + 0.75, y + 1.5).close();
    paths[i].ops = VectorPDFPathOp_Fill;
    paths[i].fill.values[0] = 0.5f;
  }
  return paths;
}

// A path object bound to the design, as the proxy's template is.
ComPtr<IPDFPathVectorObj> boundPath(IPattern* design) {
  ComPtr<IPDFPathVectorObj> path;
  CoCreateInstance(kPathClass, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPDFPathVectorObj>(),
                   reinterpret_cast<void**>(path.ReleaseAndGetAddressOf()));
  ComPtr<IVectorObj> object;
  if (path) queryInterface(path.Get(), &object);
  if (object) object->SetVectorObjDataForCloneForList(VecObjCopyMode_SavedDataAndPtrs, design, nullptr);
  return object ? path : nullptr;
}

template <class T>
void endObject(ComPtr<T> object) {
  ComPtr<IPlugIn> end;
  queryInterface(object.Get(), &end);
  object = nullptr;
  veyra::finalDestroy(end);
}

void BM_PageThroughTheProxyAgainstThePathObject(benchmark::State& state) {
  veyra::test::prepareDesignProcess();
  veyra::PluginRegistrar::instance().scan(QStringLiteral(PDF_BENCH_PLUGIN_DIR));
  std::vector<veyra::test::PdfPagePath> paths = page();
  const ComPtr<veyra::test::PdfFakeCallback> callback = makeComObject<veyra::test::PdfFakeCallback>();
  veyra::test::PdfFixedMatrix matrix;
  double proxied = 0, set = 0, cloned = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    ComPtr<IPattern> design = veyra::test::buildDesign(dir.filePath(QStringLiteral("d.vey")), {.minimal = true});
    ComPtr<IPDFPathVectorObj> path = boundPath(design.Get());
    if (!path) return state.SkipWithError("no PDF path class");
    ComPtr<IVectorObj> object;
    queryInterface(path.Get(), &object);
    const auto setPath = [&](veyra::test::PdfPagePath& p) {
      path->SetPDFPathDataBuffer(p.records.data(), p.records.size(), matrix.data(), 24, callback.Get());
    };
    set += seconds([&] {
      for (auto& p : paths) setPath(p);
    });
    // The clones stay alive while the page is made, as the list keeps them. The first pass
    // is untimed: whichever pass ran first would otherwise pay for the fresh memory alone.
    const auto clonePage = [&] {
      std::vector<ComPtr<IVectorObj>> clones(paths.size());
      const double taken = seconds([&] {
        for (std::size_t i = 0; i < paths.size(); ++i) {
          setPath(paths[i]);
          object->CloneForList(1, clones[i].ReleaseAndGetAddressOf(), design.Get());
        }
      });
      for (auto& c : clones) endObject(std::move(c));
      return taken;
    };
    clonePage();
    cloned += clonePage();
    object = nullptr;
    endObject(std::move(path));

    ComPtr<IPatternProxy> proxy = makeComObject<veyra::import::CPatternProxy>();
    proxy->SetData(design.Get());
    proxy->SetPDFSupportCallback(callback.Get());
    std::uint64_t errors = 0;
    HRESULT hr = S_OK;
    proxied += seconds([&] { hr = veyra::test::PdfFrontEndFake::appendPage(*proxy.Get(), paths, &errors); });
    if (FAILED(hr)) state.SkipWithError("an append failed");
    proxy = nullptr;
    design->CloseFile(0);
    design->Destroy();
  }
  state.counters["ratio"] = proxied / cloned;
  state.counters["target"] = 3;
  state.counters["proxied_over_set"] = proxied / set;
  state.counters["cloned_over_set"] = cloned / set;
}
BENCHMARK(BM_PageThroughTheProxyAgainstThePathObject)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunBenchmarks<QApplication>(argc, argv); }
