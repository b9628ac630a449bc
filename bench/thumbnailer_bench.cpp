// veyra-thumbnailer -s 128 of a small and of a large design against gdk-pixbuf-thumbnailer
// -s 128 of a 150-pixel PNG, each run as a process the way a file manager runs it, all in one
// run; prints both ratios. No target is set for these figures.
//
//   thumbnailer_bench [--pattern_size=WxH] [--runs=N] [--benchmark_repetitions=N]
//                     [--benchmark_format=json]
// With --benchmark_format=json it prints its figures as Google Benchmark's JSON does, one entry
// per repetition, so that bench/run takes them into its table.
// The default large design is 16000 x 12000 pixels (about a gigabyte in its file).
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "testsupport/test_design.h"

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void saveDesign(const QString& path, unsigned w, unsigned h) {
  ComPtr<IPattern> d = veyra::test::buildDesign(path, {w, h, false, 1});
  if (FAILED(d->SaveFile(QString()))) throw veyra::test::DesignError("save failed");
  d->CloseFile(0);
  d->Destroy();
}

// The median wall time of runs of the program.
double timed(const QString& program, const QStringList& args, int runs) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    QProcess p;
    const double t0 = now();
    p.start(program, args);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
      std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
      std::exit(1);
    }
    t.push_back(now() - t0);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

struct Figure {
  const char* name;
  double seconds, ratio;
};

void printJson(const std::vector<Figure>& figures) {
  std::printf("{\n  \"benchmarks\": [\n");
  for (std::size_t i = 0; i < figures.size(); ++i)
    std::printf(
        "    {\"name\": \"%s\", \"run_name\": \"%s\", \"run_type\": \"iteration\", "
        "\"real_time\": %.3f, \"time_unit\": \"ms\", \"ratio\": %.6f}%s\n",
        figures[i].name, figures[i].name, figures[i].seconds * 1000, figures[i].ratio,
        i + 1 < figures.size() ? "," : "");
  std::printf("  ]\n}\n");
}

}  // namespace

int main(int argc, char** argv) {
  // The render pipeline reads the palette of a GUI application (offscreen is enough).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  unsigned w = 16000, h = 12000;
  int runs = 9, repetitions = 1;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    if (std::sscanf(argv[i], "--pattern_size=%ux%u", &w, &h) == 2) continue;
    if (std::sscanf(argv[i], "--runs=%d", &runs) == 1) continue;
    if (std::sscanf(argv[i], "--benchmark_repetitions=%d", &repetitions) == 1) continue;
    if (std::strcmp(argv[i], "--benchmark_format=json") == 0) json = true;
  }
  runs = std::max(runs, 1);
  repetitions = std::max(repetitions, 1);
  const QString gdk = QStandardPaths::findExecutable(QStringLiteral("gdk-pixbuf-thumbnailer"));
  if (gdk.isEmpty()) {
    std::fprintf(stderr, "gdk-pixbuf-thumbnailer is not installed\n");
    return 77;
  }
  veyra::test::prepareDesignProcess();
  QTemporaryDir dir;
  const QString small = dir.filePath(QStringLiteral("small.ziz")), large = dir.filePath(QStringLiteral("large.ziz"));
  saveDesign(small, 120, 80);
  saveDesign(large, w, h);
  QImage png(150, 150, QImage::Format_RGB32);
  png.fill(Qt::darkCyan);
  png.save(dir.filePath(QStringLiteral("baseline.png")));
  const QString out = dir.filePath(QStringLiteral("out.png"));
  const QString ours = QStringLiteral(VEYRA_THUMBNAILER);
  std::vector<Figure> figures;
  for (int r = 0; r < repetitions; ++r) {
    const double base = timed(gdk, {"-s", "128", dir.filePath(QStringLiteral("baseline.png")), out}, runs);
    const double s = timed(ours, {"-s", "128", small, out}, runs);
    const double l = timed(ours, {"-s", "128", large, out}, runs);
    figures.push_back({"SmallDesignOverGdkPixbuf", s, s / base});
    figures.push_back({"LargeDesignOverGdkPixbuf", l, l / base});
    if (json) continue;
    std::printf("gdk-pixbuf-thumbnailer, 150-pixel PNG: %.1f ms\n", base * 1000);
    std::printf("veyra-thumbnailer, 120 x 80 design: %.1f ms, ratio %.2f\n", s * 1000, s / base);
    std::printf("veyra-thumbnailer, %u x %u design (%.2f GB file): %.1f ms, ratio %.2f\n", w, h,
                double(QFileInfo(large).size()) / 1e9, l * 1000, l / base);
  }
  if (json) printJson(figures);
  return 0;
}
