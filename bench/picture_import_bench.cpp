// Importing a 20000 x 20000 JPEG and PNG (the picture decoded into the column-band spool, then
// every band read back, as the standard raster reader takes its lines; a picture within one
// band stays in memory as the reader keeps it) against djpeg and
// pngtopam of the same file, in the same run. The target (3) holds against the tools writing
// their picture to a file in the same folder and reading it back (the same job: the picture
// decoded and kept); the figure against their output thrown away is shown beside it.
//
//   VEYRA_BENCH_PICTURE_SIDE=4000 picture_import_bench   a smaller picture
// The fixtures are made once per run by netpbm and cjpeg (about a minute at full size); the
// spool needs the decoded picture's size in the temporary folder (1.6 GB at full size).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "bench_timing.h"
#include "plugins/import/readers/picture/band_spool.h"
#include "plugins/import/readers/picture/picture_decoder.h"

namespace {

constexpr std::uint64_t kBandBytes = 214748364;  // the reader's largest band, held in memory when one

using veyra::bench::seconds;

bool sh(const QString& dir, const QString& command, const QString& output = QProcess::nullDevice()) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.setStandardOutputFile(output);
  p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
  return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct Fixtures {
  QTemporaryDir dir;
  bool made = false;
  QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

const Fixtures& fixtures() {
  static Fixtures f;
  static const bool once = [] {
    const int side = qEnvironmentVariableIntValue("VEYRA_BENCH_PICTURE_SIDE");
    const QString size = QString::number(side > 0 ? side : 20000);
    f.made =
        f.dir.isValid() && sh(f.dir.path(), QStringLiteral("ppmpat -madras %1 %1 | cjpeg -quality 90 > in.jpg && "
                                                           "ppmpat -madras %1 %1 | pnmtopng -compression=3 > in.png")
                                                .arg(size));
    return true;
  }();
  (void)once;
  return f;
}

void importPicture(const QString& path) {
  const std::unique_ptr<veyra::import::PictureDecoder> decoder = veyra::import::openPicture(path);
  const veyra::import::PictureHeader& h = decoder->header();
  const unsigned bpp = veyra::import::layoutBytes(h.layout);
  veyra::import::ColumnBandSpool spool(h.width, h.height, bpp,
                                       veyra::import::ColumnBandSpool::columnsFor(kBandBytes, h.width, h.height, bpp),
                                       kBandBytes);
  decoder->decode(spool);
  for (std::uint32_t b = 0; spool.columnsOf(b) > 0; ++b) benchmark::DoNotOptimize(spool.readBand(b).data());
}

// range(0): 0 JPEG against djpeg, 1 PNG against pngtopam.
void BM_ImportPicture(benchmark::State& state) {
  const Fixtures& f = fixtures();
  const bool png = state.range(0) == 1;
  const char* tool = png ? "pngtopam" : "djpeg";
  if (!f.made || QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
    state.SkipWithError("netpbm or libjpeg's tools are missing, or the fixtures could not be made");
    return;
  }
  const QString in = f.file(png ? "in.png" : "in.jpg");
  const QString kept = f.file("out.pnm");
  double ours = 0, base = 0, discarded = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    try {
      importPicture(in);
    } catch (...) {
      state.SkipWithError("the import failed");
      return;
    }
    ours += seconds(t);
    const QString command = QStringLiteral("%1 %2").arg(QLatin1String(tool), in);
    t = std::chrono::steady_clock::now();
    const bool wrote = sh(f.dir.path(), command, kept) && sh(f.dir.path(), QStringLiteral("cat out.pnm"));
    base += seconds(t);
    QFile::remove(kept);
    t = std::chrono::steady_clock::now();
    if (!wrote || !sh(f.dir.path(), command)) {
      state.SkipWithError("the baseline tool failed");
      return;
    }
    discarded += seconds(t);
  }
  state.counters["ratio"] = ours / base;
  state.counters["ours_over_discarded"] = ours / discarded;
  state.counters["target"] = 3.0;
}

BENCHMARK(BM_ImportPicture)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
