// Angle and ruling of the screened dots, against the spectrum numpy.fft.fft2 finds in whole
// corrected repeats written as PGM (lines as columns, y up the rows): the strongest peak is
// the corrected angle (mod 90 degrees) and the ruling within one bin; the random cell has
// no peak. Millimetres are the device's: pixels over the resolution the screen is output at.
// The returned resolutions render the design's repeat height onto the corrected lattice's,
// so through them the raster is stretched along the lines by that ratio.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "testsupport/screen_fixture.h"

namespace raster_spectrum_test {

using namespace veyra::screening::test;

namespace {

constexpr double kPi = 3.14159265358979323846;

void writePgm(const QString& path, const std::vector<unsigned char>& columns, unsigned int w, unsigned int h) {
  QByteArray bytes = QStringLiteral("P5\n%1 %2\n255\n").arg(w).arg(h).toLatin1();
  const auto header = bytes.size();
  bytes.resize(header + static_cast<qsizetype>(w) * h);
  for (unsigned int y = 0; y < h; ++y)
    for (unsigned int x = 0; x < w; ++x)
      bytes[header + static_cast<qsizetype>(y) * w + x] = static_cast<char>(columns[std::size_t{x} * h + y]);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

struct Peak {
  int kx, ky;
  double ratio;
};

// One python3 run over every picture.
std::vector<Peak> peaksOf(const QString& python, const QStringList& files) {
  QProcess p;
  p.start(python, QStringList{QStringLiteral(SCREENING_TEST_DIR "/raster_peak.py")} + files);
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  std::vector<Peak> peaks;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    if (f.size() == 3) peaks.push_back({f[0].toInt(), f[1].toInt(), f[2].toDouble()});
  }
  return peaks;
}

// The Debian interpreter that python3-numpy serves, else the first on the path.
QString pythonWithNumpy() {
  for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import numpy")});
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return python;
  }
  return {};
}

struct Case {
  double angle, ruling, res;
};

TEST(RasterSpectrum, TheStrongestPeakIsTheCorrectedAngleAndRuling) {
  const QString python = pythonWithNumpy();
  if (python.isEmpty()) GTEST_SKIP() << "python3 with numpy is not installed (scripts/bootstrap)";
  QTemporaryDir dir;
  const double repeat = 4;  // mm
  std::vector<Case> cases;
  QStringList files;
  struct Lattice {
    double theta, ruling, widthMm, heightMm;
  };
  std::vector<Lattice> expected;
  for (double res : {100.0, 127.0})
    for (double ruling : {34.0, 48.0, 60.0})
      for (double angle : {0.0, 15.0, 45.0, 75.0}) {
        Screen s = makeScreen(record(RasterMode_CrossLine, ruling, angle, res, RasterCorr_Raster, repeat));
        ASSERT_EQ(s.corrected, S_FALSE);
        const QString file = dir.filePath(QStringLiteral("%1_%2_%3.pgm").arg(res).arg(ruling).arg(angle));
        writePgm(file, screenTint(s, 30 * 4095 / 100), s.width, s.height);
        files << file;
        cases.push_back({angle, ruling, res});
        // The corrected angle: a whole number m of periods along the repeat's height.
        const double P = 10 / ruling;
        const double m = std::floor(std::sin(angle * kPi / 180) * repeat / P + 0.5);
        const double u = m == 0 ? 0 : std::floor(m / std::tan(angle * kPi / 180) + 0.5);
        const double theta = m == 0 ? 0 : std::atan2(m, u);
        // In bins: cycles over the corrected repeat, in the device's millimetres.
        EXPECT_DOUBLE_EQ(s.resX, res) << "whole pixels across the repeat";
        expected.push_back({theta, 1 / P, s.width / res, s.height / res});
      }
  const std::vector<Peak> peaks = peaksOf(python, files);
  ASSERT_EQ(peaks.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Lattice& l = expected[i];
    const Peak& p = peaks[i];
    // A square lattice shows the same peak every 90 degrees.
    bool found = false;
    for (int quarter = 0; quarter < 4; ++quarter) {
      const double phi = l.theta + quarter * kPi / 2;
      const double x = std::cos(phi) * l.ruling * l.widthMm, y = std::sin(phi) * l.ruling * l.heightMm;
      found = found || (std::abs(p.kx - x) <= 1 && std::abs(p.ky - y) <= 1);
    }
    EXPECT_TRUE(found) << cases[i].angle << " degrees, " << cases[i].ruling << " l/cm, " << cases[i].res
                       << " px/mm: peak at (" << p.kx << ", " << p.ky << ") of " << l.theta * 180 / kPi << " degrees";
  }
}

TEST(RasterSpectrum, TheRandomCellHasNoPeak) {
  const QString python = pythonWithNumpy();
  if (python.isEmpty()) GTEST_SKIP() << "python3 with numpy is not installed (scripts/bootstrap)";
  QTemporaryDir dir;
  // One 512-pixel cell: 5.12 mm at 100 px/mm.
  Screen s = makeScreen(record(RasterMode_Random, 40, 0, 100, RasterCorr_Uncorrected, 5.12));
  ASSERT_EQ(s.width, 512u);
  ASSERT_EQ(s.height, 512u);
  const QString file = dir.filePath(QStringLiteral("random.pgm"));
  writePgm(file, screenTint(s, 30 * 4095 / 100), s.width, s.height);
  const std::vector<Peak> peaks = peaksOf(python, {file});
  ASSERT_EQ(peaks.size(), 1u);
  EXPECT_LT(peaks[0].ratio, 30) << "peak at (" << peaks[0].kx << ", " << peaks[0].ky << ")";
}

}  // namespace

}  // namespace raster_spectrum_test
