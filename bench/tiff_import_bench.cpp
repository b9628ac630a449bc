// The TIFF import of the background job (`veyra -c FILE.tif`, a new design saved beside the
// file) against the fastest plain tools that read the same file whole in the same run:
// `tiffcp -m 0 -c none` of the stripped files and `vips copy` of the tiled one (tiffcp holds a
// tiled picture whole). The pictures are made once per run: a madras check tiled to
// SIZE x SIZE, LZW with the horizontal predictor, as RGB strips, RGB tiles, grey and CMYK.
// The import's save syncs the design it wrote, so the baseline's output is synced after it
// (`sync FILE`) for the same job. Prints each import's time, the baseline's without and with
// that sync, the ratio to the synced baseline against its target (3 for the stripped files,
// 2 rotated), the ratio to the tool alone, and the import's peak resident memory.
//
//   tiff_import_bench [--size=N] [--runs=N] [--keep] [--benchmark_format=json]
// With --benchmark_format=json (as bench/run asks) the figures go out as benchmark records,
// each with its ratio and target; --benchmark_repetitions=N is taken as --runs=N.
// The default size is 20000 (a 1.2 GB RGB picture; the import needs about twice that in the
// temporary folder for its scratch file and the design).
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_job.h"

namespace {

using veyra::bench::seconds;
using Run = veyra::bench::ChildRun;

// The program's wall time and peak RSS in dir; a failure ends the run.
Run spawn(const QStringList& command, const QString& dir) {
  const Run run = veyra::bench::runChild(command, dir);
  if (!run.ok) std::exit(1);
  return run;
}

void shell(const QString& line, const QString& dir) { spawn({QStringLiteral("sh"), QStringLiteral("-c"), line}, dir); }

Run median(std::vector<Run> runs) {
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int size = 20000, runs = 1;
  bool keep = false, json = false;
  for (int i = 1; i < argc; ++i) {
    if (std::sscanf(argv[i], "--size=%d", &size) == 1) continue;
    if (std::sscanf(argv[i], "--runs=%d", &runs) == 1) continue;
    if (std::sscanf(argv[i], "--benchmark_repetitions=%d", &runs) == 1) continue;
    if (std::string(argv[i]) == "--keep") keep = true;
    if (std::string(argv[i]) == "--benchmark_format=json") json = true;
  }
  runs = std::max(runs, 1);
  // The tools' and the table's words go to stderr when stdout carries the records.
  FILE* text = json ? stderr : stdout;
  for (const char* tool : {"ppmpat", "pnmtile", "pamtotiff", "ppmtopgm", "tiffcp", "tificc", "vips"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
      std::fprintf(text, "skipped: %s is not installed\n", tool);
      if (json) std::printf("{\"benchmarks\": []}\n");
      return 0;
    }
  const QString cmykProfile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
  if (!QFile::exists(cmykProfile)) {
    std::fprintf(text, "skipped: ghostscript's CMYK profile is not installed\n");
    if (json) std::printf("{\"benchmarks\": []}\n");
    return 0;
  }
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tiff_import_bench-XXXXXX"));
  work.setAutoRemove(!keep);
  const QString dir = work.path();
  // The job's own private folders, its plug-ins and the data folder's CMYK profiles.
  veyra::bench::usePrivateFolders(dir, VEYRA_PLUGIN_FOLDER);
  const QString data = dir + QStringLiteral("/xdg_data_home/Weftorane");
  QDir().mkpath(data);
  QFile::copy(cmykProfile, data + QStringLiteral("/CMYK Trevo Default 2.10.icm"));
  QFile::copy(cmykProfile, data + QStringLiteral("/CMYK Trevo Pigment.icm"));

  const QString n = QString::number(size);
  const auto made = veyra::bench::Clock::now();
  const QString picture = QStringLiteral("ppmpat -randomseed=7 -madras 1000 1000 | pnmtile %1 %1").arg(n);
  shell(picture + QStringLiteral(" | pamtotiff -truecolor -lzw -predictor=2 > rgb.tif 2>/dev/null"), dir);
  shell(QStringLiteral("tiffcp -m 0 -t rgb.tif tiled.tif"), dir);
  shell(picture + QStringLiteral(" | ppmtopgm | pamtotiff -lzw -predictor=2 > grey.tif"), dir);
  shell(QStringLiteral("ppmpat -randomseed=7 -madras 64 64 | ppmtopgm > bottom.pgm"), dir);
  shell(QStringLiteral("tificc -o '%1' rgb.tif cmyk.tif > /dev/null 2>&1").arg(cmykProfile), dir);
  std::fprintf(text, "pictures %d x %d made in %.1f s\n", size, size, seconds(made));
  // A first start converts the new user's database: once, before anything is measured.
  shell(QStringLiteral("pamtotiff -lzw bottom.pgm > warm.tif 2>/dev/null"), dir);
  spawn({QStringLiteral(VEYRA_PROGRAM), QStringLiteral("--quiet"), QStringLiteral("-c"), QStringLiteral("warm.tif")},
        dir);

  struct Case {
    const char* name;
    QString file;
    bool rotated;
    QStringList baseline;
    double target;
  };
  const QStringList stripsBaseline{QStringLiteral("tiffcp"), QStringLiteral("-m"), QStringLiteral("0"),
                                   QStringLiteral("-c"), QStringLiteral("none")};
  const Case cases[] = {
      {"RGB strips", QStringLiteral("rgb.tif"), false, stripsBaseline + QStringList{"rgb.tif", "out.tif"}, 3},
      {"RGB strips rotated", QStringLiteral("rgb.tif"), true, stripsBaseline + QStringList{"rgb.tif", "out.tif"}, 2},
      {"RGB tiles", QStringLiteral("tiled.tif"), false, {"vips", "copy", "tiled.tif", "out.v"}, 3},
      {"grey strips", QStringLiteral("grey.tif"), false, stripsBaseline + QStringList{"grey.tif", "out.tif"}, 3},
      {"CMYK strips", QStringLiteral("cmyk.tif"), false, stripsBaseline + QStringList{"cmyk.tif", "out.tif"}, 3},
  };
  std::fprintf(text, "%-20s %10s %10s %10s %7s %9s %7s %12s\n", "import", "veyra s", "base s", "synced s", "ratio",
               "unsynced", "target", "peak RSS MB");
  QStringList records;
  for (const Case& c : cases) {
    std::vector<Run> job, base, synced;
    for (int r = 0; r < runs; ++r) {
      const QString design = QString(c.file).replace(QStringLiteral(".tif"), QStringLiteral("_tif.ziz"));
      for (const char* suffix : {"", ".tmp", ".tag"}) QFile::remove(dir + u'/' + design + QLatin1String(suffix));
      QStringList command{QStringLiteral(VEYRA_PROGRAM), QStringLiteral("--quiet"), QStringLiteral("-c"), c.file};
      if (c.rotated) command.insert(2, QStringLiteral("-r"));
      job.push_back(spawn(command, dir));
      base.push_back(spawn(c.baseline, dir));
      // The import's save syncs its design; the tool leaves its output in the page cache. The
      // same job is the tool's run and the sync of what it wrote.
      synced.push_back(base.back());
      synced.back().seconds += spawn({QStringLiteral("sync"), c.baseline.last()}, dir).seconds;
      QFile::remove(dir + QStringLiteral("/out.tif"));
      QFile::remove(dir + QStringLiteral("/out.v"));
    }
    const Run j = median(job), b = median(base), bs = median(synced);
    std::fprintf(text, "%-20s %10.2f %10.2f %10.2f %7.2f %9.2f %7.1f %12.0f\n", c.name, j.seconds, b.seconds,
                 bs.seconds, j.seconds / bs.seconds, j.seconds / b.seconds, c.target, j.peakKb / 1024.0);
    for (std::size_t r = 0; r < job.size(); ++r)
      records << QStringLiteral(
                     "{\"name\": \"TiffImport/%1\", \"run_type\": \"iteration\", \"ratio\": %2, "
                     "\"target\": %3, \"ratio_vs_unsynced_tool\": %4, \"peak_rss_mb\": %5}")
                     .arg(QString::fromLatin1(c.name))
                     .arg(job[r].seconds / synced[r].seconds)
                     .arg(c.target)
                     .arg(job[r].seconds / base[r].seconds)
                     .arg(job[r].peakKb / 1024.0);
  }
  if (json) std::printf("{\"benchmarks\": [%s]}\n", qPrintable(records.join(QStringLiteral(", "))));
  return 0;
}
