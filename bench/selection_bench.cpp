// The open dialog's preview of a large design (quick open, overview, close, destroy) against
// the desktop thumbnailer's reading of the same file's overview, in one process and one run.
// Target: at most 3. The design is 12000 x 12000 pixels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_main.h"
#include "bench_timing.h"
#include "desktop/design_facts.h"
#include "testsupport/test_design.h"
#include "ui/selection/file_preview.h"

namespace {

constexpr unsigned kSide = 12000;

void BM_PreviewAgainstTheThumbnailersOverview(benchmark::State& state) {
  veyra::test::prepareDesignProcess();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("large.ziz"));
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {kSide, kSide, true, 1});
    if (FAILED(d->SaveFile(QString()))) {
      state.SkipWithError("the design could not be saved");
      return;
    }
    d->CloseFile(0);
    d->Destroy();
  }
  const veyra::selection::DesignMaker make = veyra::selection::standardDesignMaker();
  double preview = 0, thumbnailer = 0;
  for (auto _ : state) {
    preview += veyra::bench::seconds([&] {
      const veyra::selection::FilePreview p = veyra::selection::previewOfDesign(path, {}, make);
      if (p.picture.isNull()) std::fprintf(stderr, "the preview shows no picture\n");
    });
    thumbnailer += veyra::bench::seconds([&] {
      const veyra::desktop::DesignFacts f = veyra::desktop::readDesign(path, veyra::desktop::DesignKind::Current, true);
      if (!f.picture) std::fprintf(stderr, "the thumbnailer read no picture\n");
    });
  }
  state.counters["ratio"] = preview / thumbnailer;
  state.counters["target"] = 3;
}
BENCHMARK(BM_PreviewAgainstTheThumbnailersOverview)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunBenchmarks<QApplication>(argc, argv); }
