// Opening a large design through a design document against the pattern's own open of the
// same file, each followed by its close; the document should cost next to nothing on top
// (ratio near 1). No target is set for this figure.
//
//   document_bench [--pattern_size=WxH] [benchmark flags]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/documents/destroy_pattern.h"
#include "app/shell/documents/veyra_doc.h"
#include "framework/interfaces/pattern.h"
#include "platform/class_table.h"
#include "testsupport/test_design.h"

namespace {

// Design size in pixels. main may overwrite it, which has to happen before the benchmark first
// runs and builds its file.
unsigned g_w = 2000, g_h = 1500;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The design file both opens read, in a folder removed with this object. dir must stay declared
// before path, whose initialiser uses it. The design is closed and destroyed here, so each timed
// open starts from the saved file.
struct Bench {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("D.ziz"));
  Bench() {
    ComPtr<IPattern> design = veyra::test::buildDesign(path, {g_w, g_h, false, 1});
    if (FAILED(design->SaveFile(QString()))) throw veyra::test::DesignError("save failed");
    design->CloseFile(0);
    design->Destroy();
  }
};

double patternOpen(const QString& path) {
  const double t0 = now();
  ComPtr<IPattern> design;
  if (FAILED(createInstance(CLSID_Pattern, design.ReleaseAndGetAddressOf())) || FAILED(design->SetName(path)) ||
      FAILED(design->OpenFile(PatternAccess_ReadWrite)))
    throw veyra::test::DesignError("open failed");
  veyra::app::CloseAndDestroyPattern(design);
  // The time is taken before the local objects are destroyed, here and in documentOpen, so their
  // destructors are not counted.
  return now() - t0;
}

double documentOpen(const QString& path) {
  const double t0 = now();
  veyra::app::CVeyraDoc doc({});
  if (!doc.OnOpenDocument(path)) throw veyra::test::DesignError("document open failed");
  doc.OnCloseDocument();
  return now() - t0;
}

void BM_OpenDesignAsDocument(benchmark::State& state) {
  // Static, so that the design is built once, outside the timed opens, even if the function is
  // called again.
  static Bench b;
  double ours = 0, plain = 0;
  for (auto _ : state) {
    plain += patternOpen(b.path);
    ours += documentOpen(b.path);
  }
  // A ratio of sums over all iterations: 1.05 s against 1.00 s gives 1.05.
  state.counters["ratio_to_pattern_open"] = ours / plain;
}

BENCHMARK(BM_OpenDesignAsDocument)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    // The size option is kept from the benchmark library's parser. The prefix is 15 characters
    // long; "--pattern_size=4000" sets the width and leaves the height at 1500.
    if (a.rfind("--pattern_size=", 0) == 0)
      std::sscanf(a.c_str() + 15, "%ux%u", &g_w, &g_h);
    else
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  // Qt keeps references to n and the argument array, so both must outlive app.
  QCoreApplication app(n, rest.data());
  veyra::test::prepareDesignProcess();
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
