// A background rasterise run of the real program (-rst on a small design, with a test
// rasteriser that ends at once), from exec to exit, against a run that starts and shuts
// down the same way but stops at once (-c on a file no filter reads), in the same run. The
// figure is the ratio of the two: what running one job costs over bare start-up and
// shut-down. No target is set.
//
//   jobs_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "testsupport/test_design.h"

namespace {

QString g_dir;

double runSeconds(const QStringList& args, int expectedCode) {
  QProcess p;
  const auto t0 = std::chrono::steady_clock::now();
  p.start(QStringLiteral(VEYRA_BINARY), args);
  if (!p.waitForFinished(120000)) throw std::runtime_error("the program did not end");
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (p.exitCode() != expectedCode) throw std::runtime_error(p.readAllStandardError().toStdString());
  return s;
}

void BM_RasteriseJob(benchmark::State& state) {
  const QStringList job{QStringLiteral("--quiet"), QStringLiteral("-rst"), g_dir + QStringLiteral("/d.ziz")};
  const QStringList bare{QStringLiteral("--quiet"), QStringLiteral("-c"), g_dir + QStringLiteral("/x.unknown")};
  runSeconds(job, 0);  // the first start makes the system database
  double ours = 0, baseline = 0;
  for (auto _ : state) {
    const double one = runSeconds(job, 0);
    ours += one;
    baseline += runSeconds(bare, 1);
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_bare_run"] = ours / baseline;
  state.counters["job_run_ms"] = 1000 * ours / double(state.iterations());
}
BENCHMARK(BM_RasteriseJob)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
    const QString dir = home.filePath(QString::fromLatin1(var));
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv(var, QFile::encodeName(dir).constData(), 1);
  }
  setenv("VEYRA_PLUGIN_DIR", JOBS_BENCH_PLUGIN_DIR, 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qt(argc, argv);
  g_dir = home.filePath(QStringLiteral("designs"));
  QDir().mkpath(g_dir);
  veyra::test::prepareDesignProcess();
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(g_dir + QStringLiteral("/d.ziz"), {.minimal = true});
    d->SaveFile(QString());
    d->CloseFile(0);
    d->Destroy();
  }
  QFile(g_dir + QStringLiteral("/x.unknown")).open(QIODevice::WriteOnly);
  unsetenv("QT_QPA_PLATFORM");  // the program picks its own platform
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
