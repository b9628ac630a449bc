// A PDF page of 10000 filled paths appended through the pattern proxy to a design against
// the same paths set on one path object alone, in the same run: what the proxy's colour
// mapping, the clone and the vector list add. Target: at most 3.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench_timing.h"
#include "framework/interfaces/plugin.h"
#include "framework/plugin_end.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "plugins/import/tollimar/pattern_proxy_p.h"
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

void BM_PageThroughTheProxyAgainstThePathObject(benchmark::State& state) {
  veyra::test::prepareDesignProcess();
  veyra::PluginRegistrar::instance().scan(QStringLiteral(PDF_BENCH_PLUGIN_DIR));
  std::vector<veyra::test::PdfPagePath> paths = page();
  const ComPtr<veyra::test::PdfFakeCallback> callback = makeComObject<veyra::test::PdfFakeCallback>();
  veyra::test::PdfFixedMatrix matrix;
  double proxied = 0, alone = 0;
  for (auto _ : state) {
    ComPtr<IPDFPathVectorObj> path;
    CoCreateInstance(kPathClass, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPDFPathVectorObj>(),
                     reinterpret_cast<void**>(path.ReleaseAndGetAddressOf()));
    if (!path) return state.SkipWithError("no PDF path class");
    alone += seconds([&] {
      for (auto& p : paths)
        path->SetPDFPathDataBuffer(p.records.data(), p.records.size(), matrix.data(), 24, callback.Get());
    });
    ComPtr<IPlugIn> end;
    queryInterface(path.Get(), &end);
    path = nullptr;
    veyra::finalDestroy(end);

    QTemporaryDir dir;
    ComPtr<IPattern> design = veyra::test::buildDesign(dir.filePath(QStringLiteral("d.vey")), {.minimal = true});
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
  state.counters["ratio"] = proxied / alone;
  state.counters["target"] = 3;
}
BENCHMARK(BM_PageThroughTheProxyAgainstThePathObject)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
