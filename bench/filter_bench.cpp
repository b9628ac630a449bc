// The line filter run: inverting every line of an 8-bit model on 1, 2, 4 and 8 sub-threads
// against one thread's plain loop of the same ReadLines, inversion and WriteLines, in the
// same run. One sub-thread is near 1; more of them divide the time.
//
//   filter_bench [--filter_size=WxH] [benchmark flags]     (20000 x 20000 by default)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "command_host.h"
#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "plugins/base/filter/plugin_filter_impl.h"
#include "testsupport/test_design.h"

namespace {

using namespace veyra;

// One design is built on first use, one of its 8-bit models is chosen, and each run inverts that
// model twice: first through the filter command, then through a plain loop on the calling thread.
// Both ways share the same inversion routine, so the quotient shows what the filter's line
// handling and threads cost or gain. Since the second inversion undoes the first, the next run
// starts from the same pixels. The size must be parsed before the design is first requested, as it
// is not rebuilt afterwards.
unsigned g_w = 20000, g_h = 20000;

// The expanded line inverted in place.
void invert(ILineData* line) {
  // The size and buffer below are those of the expanded line, so this comes first. Flipping each
  // byte turns 0x30 into 0xCF, and a second pass turns it back.
  line->Uncompress();
  unsigned int size = 0;
  line->GetUncompressedSize(&size);
  void* buffer = nullptr;
  line->GetLine(&buffer);
  auto* p = static_cast<unsigned char*>(buffer);
  for (unsigned int i = 0; i < size; ++i) p[i] = static_cast<unsigned char>(p[i] ^ 0xFF);
}

// Supplies the selection and the work on one line; the run itself comes from the base class. The
// line work touches nothing but the line it is given, so sub-threads share no data through it.
class Invert final : public CPlugInFilterImpl {
 public:
  Invert() : CPlugInFilterImpl({301, 101, 102, 103, 104}) {}
  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* a) override {
    *a = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* a) override {
    *a = PatternAllowed_True;
    return S_OK;
  }
  int GetModuleNumber() override { return 4205; }
  bool IsModelSelected(unsigned short p, unsigned short m) override { return p == 0 && m == model; }
  // The inversion is done in place, so the model read is also the model changed.
  bool IsModelChanged(unsigned short p, unsigned short m) override { return IsModelSelected(p, m); }
  unsigned int GetNrOfSubThreads() override { return subThreads; }
  void ReleaseRunResources() override { ReleasePattern(); }
  void FilterLine(int, ILineData* line, unsigned int, unsigned int) override { invert(line); }
  unsigned short model = 0;
  unsigned int subThreads = 1;
};

// The folder is declared before the design, so it exists when the design is built and is removed
// only after the design reference is released.
struct Bench {
  Bench() {
    design = veyra::test::buildDesign(dir.path() + QStringLiteral("/F.ziz"), {g_w, g_h, true, 1});
    ComPtr<IImageModelContainer> c;
    design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
    unsigned short count = 0;
    c->GetNrOfModels(&count);
    for (unsigned short i = 0; i < count; ++i) {
      ComPtr<IImageModel> m;
      int bytes = 0;
      // The order of the tests matters: the model is asked for its pixel size only once it is
      // known to be there. The loop does not stop at a match, so the last one-byte model wins;
      // with none, the pointer stays null.
      if (SUCCEEDED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) && m && SUCCEEDED(m->GetBytesPerPixel(&bytes)) &&
          bytes == 1) {
        model = m;
        index = i;
      }
    }
    host->design = design;
  }
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  ComPtr<IImageModel> model;
  unsigned short index = 0;
  ComPtr<veyra::bench::CommandHost> host = makeComObject<veyra::bench::CommandHost>();
};

Bench& bench() {
  static Bench b;
  return b;
}

using veyra::bench::seconds;

void plainLoop(IImageModel* model) {
  for (int x = 0; x < int(g_w); ++x) {
    ILineData* line = nullptr;
    model->ReadLines(x, 1, &line);
    invert(line);
    // Gives back the reference obtained from ReadLines, once per line.
    line->Release();
    model->WriteLines(x, 1);
  }
}

void BM_InvertOnSubThreads(benchmark::State& state) {
  Bench& b = bench();
  // Without this check the plain loop would call through a null model.
  if (!b.model) {
    state.SkipWithError("the design has no 8-bit model");
    return;
  }
  const ComPtr<Invert> filter = veyra::bench::connected<Invert>(b.host.Get());
  ComPtr<IFinalDestroy> end;
  filter->GetFinalDestroy(end.ReleaseAndGetAddressOf());
  filter->model = b.index;
  // Set before the command is initialised and run, as the filter reports this count when asked.
  filter->subThreads = static_cast<unsigned int>(state.range(0));
  double run = 0, plain = 0;
  for (auto _ : state) {
    _CmdHandle h{1, 0};
    filter->InitCommand(&h, JobKind_DoCmd);
    QString name;
    auto t = std::chrono::steady_clock::now();
    if (FAILED(filter->DoCmd(0, &name))) state.SkipWithError("the filter run failed");
    run += seconds(t);
    t = std::chrono::steady_clock::now();
    plainLoop(b.model.Get());
    plain += seconds(t);
  }
  // With 0.5 s for the filter and 2 s for the loop this is 0.25, a fourfold gain.
  state.counters["time_vs_plain_loop"] = run / plain;
  end->FinalDestroy();
}

BENCHMARK(BM_InvertOnSubThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->ArgNames({"sub_threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    // A match at position 0 means the argument starts with the prefix, whose length is the 14
    // skipped below. A value of 4000x3000 sets both sides; 4000 alone leaves the height at its
    // default. Other arguments, the program name included, pass on to Qt and the benchmark
    // library.
    if (a.rfind("--filter_size=", 0) == 0)
      std::sscanf(a.c_str() + 14, "%ux%u", &g_w, &g_h);
    else
      rest.push_back(argv[i]);
  }
  // Qt keeps a reference to this count, so it has to live as long as the application object.
  int n = static_cast<int>(rest.size());
  QCoreApplication app(n, rest.data());
  veyra::test::prepareDesignProcess();
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
