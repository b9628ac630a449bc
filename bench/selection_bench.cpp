// The open dialog's preview of a large design (quick open, overview, close, destroy) against
// the desktop thumbnailer's reading of the same file's overview, in one process and one run;
// prints the ratio. Target: at most 3.
//
//   selection_bench [--pattern_size=WxH] [--runs=N]
// The default design is 12000 x 12000 pixels.
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_timing.h"
#include "desktop/design_facts.h"
#include "testsupport/test_design.h"
#include "ui/selection/file_preview.h"

namespace {

template <class F>
double median(int runs, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) t.push_back(veyra::bench::seconds(f));
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  unsigned w = 12000, h = 12000;
  int runs = 9;
  for (int i = 1; i < argc; ++i) {
    if (std::sscanf(argv[i], "--pattern_size=%ux%u", &w, &h) == 2) continue;
    std::sscanf(argv[i], "--runs=%d", &runs);
  }
  runs = std::max(runs, 1);
  veyra::test::prepareDesignProcess();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("large.ziz"));
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {w, h, true, 1});
    if (FAILED(d->SaveFile(QString()))) throw veyra::test::DesignError("save failed");
    d->CloseFile(0);
    d->Destroy();
  }
  const veyra::selection::DesignMaker make = veyra::selection::standardDesignMaker();
  const double preview = median(runs, [&] {
    const veyra::selection::FilePreview p = veyra::selection::previewOfDesign(path, {}, make);
    if (p.picture.isNull()) std::fprintf(stderr, "the preview shows no picture\n");
  });
  const double thumbnailer = median(runs, [&] {
    const veyra::desktop::DesignFacts f = veyra::desktop::readDesign(path, veyra::desktop::DesignKind::Current, true);
    if (!f.picture) std::fprintf(stderr, "the thumbnailer read no picture\n");
  });
  std::printf("thumbnailer's reading of the overview, %u x %u design: %.1f ms\n", w, h, thumbnailer * 1000);
  std::printf("open dialog's preview of the same design: %.1f ms, ratio %.2f (target at most 3)\n", preview * 1000,
              preview / thumbnailer);
  return 0;
}
