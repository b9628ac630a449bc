// The file printers' converter (veyra-pellacor, the installed program) on pages of growing
// size: its peak resident memory (the kernel's high-water mark of the child) against the
// page file's size. The converter streams the page in bands, so its peak stays near that of
// a small page whatever the page's size; a converter that held the page (the page design's
// reading kept every line it had read) reached the page's size (8.9 GB on a 47,000 x 47,000
// page). Rows: a 4000 x 4000 page (61 MB) as the baseline, 16,000 x 16,000 (977 MB), and
// 47,000 x 47,000 (8.2 GB of page file; run it where the temporary folder holds it, the
// `--benchmark_filter` of bench/run otherwise passes over it). Counters: the peak (MB), the
// page (MB), peak against the 4000 x 4000 page's peak (ratio, target 2: bounded), and peak
// against the page (of_page).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "bench_main.h"
#include "framework/interfaces/general_settings.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/test_design.h"
#include "ui/widgets/pattern_dc.h"

extern char** environ;

namespace {

struct Run {
  double peakMb = 0, pageMb = 0;
  bool ok = false;
};

// A solid RGB page of side x side pixels, saved as the file printer saves it.
QString savedPage(unsigned int side) {
  CPatternDC dc;
  dc.Init(int(side), int(side), 0, DropKind_None, 2.0, 2.0, QStringLiteral("memory.tif"), 0, QString());
  dc.NewFile(0, QString());
  dc.FillSolidRect(0, 0, int(side), int(side), 0x00406080);
  return dc.SaveFile();
}

// The converter on the page (RGB, LZW strips, as Print to Tiff RGB writes by default), its
// peak resident size from wait4.
Run convert(const QString& page, const QString& folder) {
  Run r;
  r.pageMb = double(QFileInfo(page).size()) / 1048576.0;
  const std::string program =
      (QCoreApplication::applicationDirPath() + QStringLiteral("/veyra-pellacor")).toStdString();
  const std::string pagePath = page.toStdString(), dir = folder.toStdString();
  std::vector<std::string> args{program, "RGB", "C", "S", pagePath, dir};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Its "part" and "tiff" lines would run into the table.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return r;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return r;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.peakMb = double(usage.ru_maxrss) / 1024.0;  // kilobytes
  return r;
}

class Folder {
 public:
  Folder() {
    veyra::test::prepareDesignProcess();
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    settings->SetTempDir(temp.path());
  }
  QTemporaryDir temp;
  ComPtr<IGeneralSettings> settings;
};

double baselinePeak(Folder& f) {
  static double peak = 0;
  if (peak == 0) peak = convert(savedPage(4000), f.temp.path()).peakMb;
  return peak;
}

void BM_ConverterPeakMemory(benchmark::State& state) {
  Folder f;
  const unsigned int side = unsigned(state.range(0));
  Run run;
  for (auto _ : state) {
    const QString page = savedPage(side);
    run = convert(page, f.temp.path());
    QFile::remove(page);
    for (const QString& tif : QDir(f.temp.path()).entryList({QStringLiteral("*.tif")}, QDir::Files))
      QFile::remove(f.temp.filePath(tif));
    if (!run.ok) return state.SkipWithError("the converter failed");
  }
  const double base = baselinePeak(f);
  state.counters["peak_mb"] = run.peakMb;
  state.counters["page_mb"] = run.pageMb;
  state.counters["ratio"] = base > 0 ? run.peakMb / base : 0;
  state.counters["of_page"] = run.pageMb > 0 ? run.peakMb / run.pageMb : 0;
  state.counters["target"] = 2.0;
}
BENCHMARK(BM_ConverterPeakMemory)->Arg(4000)->Arg(16000)->Arg(47000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
