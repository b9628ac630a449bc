// The real program's background import (`veyra -c`) with the installed plug-ins, as a shop's
// scripts run it on pictures other programs wrote: the Linux names of TIFF and JPEG files,
// binary and plain PGM, and the side files a killed import left behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <limits>

#include "testsupport/temp_env.h"

namespace command_line_import_test {

namespace {

struct Outcome {
  int code = -1;
  QString err;
};

class CommandLineImport : public ::testing::Test {
 protected:
  void SetUp() override {
    root = veyra::test::freshDir(QStringLiteral("command line import"));
    dir = root + QStringLiteral("/work");
    QDir().mkpath(dir);
    env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(var));
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
      const QString d = root + u'/' + QString::fromLatin1(var).toLower();
      QDir().mkpath(d);
      QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      env.insert(QLatin1String(var), d);
    }
  }
  QString at(const QString& name) const { return dir + u'/' + name; }
  // The design folder of the private home, where imports go by default.
  QString designFolder() const { return root + QStringLiteral("/xdg_data_home/Weftorane/Pattern"); }

  Outcome run(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(VEYRA_BINARY), args);
    Outcome r;
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
  bool sh(const QString& command) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // A ramp of 16 x 8 grey pixels, binary, as ramp.pgm.
  bool ramp() { return sh(QStringLiteral("pgmramp -lr 16 8 > ramp.pgm")); }

  QString root, dir;
  QProcessEnvironment env;
};

bool haveTools(const QStringList& tools) {
  for (const QString& t : tools)
    if (QStandardPaths::findExecutable(t).isEmpty()) return false;
  return true;
}

// A process number no process has any more.
pid_t deadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST_F(CommandLineImport, TheLinuxNamesOfTiffAndJpegAndBothFormsOfPgmImport) {
  if (!haveTools({"pgmramp", "pnmtotiff", "pnmtojpeg", "pnmtoplainpnm"})) GTEST_SKIP() << "netpbm missing";
  ASSERT_TRUE(ramp());
  ASSERT_TRUE(
      sh(QStringLiteral("pnmtotiff ramp.pgm > a.tiff && cp a.tiff A.TIFF && pnmtojpeg ramp.pgm > a.jpeg && "
                        "cp a.jpeg a.jpe && pnmtoplainpnm ramp.pgm > plain.pgm")));
  const struct {
    const char* name;
    const char* design;
  } cases[] = {{"a.tiff", "a_tiff.ziz"}, {"A.TIFF", "A_TIFF.ziz"},     {"a.jpeg", "a_jpeg.ziz"},
               {"a.jpe", "a_jpe.ziz"},   {"ramp.pgm", "ramp_pgm.ziz"}, {"plain.pgm", "plain_pgm.ziz"}};
  for (const auto& c : cases) {
    const Outcome r = run({QStringLiteral("-c"), at(QLatin1String(c.name))});
    EXPECT_EQ(r.code, 0) << c.name << ": " << r.err.toStdString();
    EXPECT_GT(QFileInfo(at(QLatin1String(c.design))).size(), 0) << c.name;
  }
}

// Only names of the exact pattern whose process has ended go, with their companions; at the
// next import into their folder and at the start of the program for the design folder.
TEST_F(CommandLineImport, AKilledImportsSideFilesGoAtTheNextImportAndAtStartUp) {
  if (!haveTools({"pgmramp"})) GTEST_SKIP() << "netpbm missing";
  ASSERT_TRUE(ramp());
  ASSERT_EQ(run({QStringLiteral("-c"), at(QStringLiteral("ramp.pgm"))}).code, 0);  // the design the next replaces
  const QString dead = QString::number(deadProcess()), alive = QString::number(::getpid());
  const QStringList stale = {"ramp_pgm.ziz.import-" + dead + "-0.ziz", "ramp_pgm.ziz.import-" + dead + "-0.ziz.tmp",
                             "ramp_pgm.ziz.import-" + dead + "-0.ziz.tag", "other.ziz.import-" + dead + "-7.ziz"};
  const QStringList kept = {"ramp_pgm.ziz.import-" + alive + "-0.ziz", "ramp_pgm.ziz.import-" + dead + "-0.ziz.bak",
                            "ramp_pgm.ziz.import-" + dead + ".ziz", "ramp_pgm.ziz.import-x" + dead + "-0.ziz",
                            "notes.import-" + dead + "-0.txt"};
  QDir().mkpath(designFolder());
  for (const QString& folder : {dir, designFolder()})
    for (const QString& name : stale + kept) {
      QFile f(folder + u'/' + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("left");
    }
  ASSERT_EQ(run({QStringLiteral("-c"), at(QStringLiteral("ramp.pgm"))}).code, 0);
  for (const QString& folder : {dir, designFolder()}) {
    QStringList left = QDir(folder).entryList({QStringLiteral("*.import-*")}, QDir::Files | QDir::Hidden);
    QStringList want = kept;
    left.sort();
    want.sort();
    EXPECT_EQ(left, want) << folder.toStdString();
  }
}

// A killed import's side files outside the design folder go at the next start, whatever that
// start does: the folders of side files are in the user's record.
TEST_F(CommandLineImport, AKilledImportsSideFilesInAnyFolderGoAtTheNextStart) {
  if (!haveTools({"pgmramp"})) GTEST_SKIP() << "netpbm missing";
  ASSERT_TRUE(ramp());
  const QString scans = at(QStringLiteral("scans")), other = at(QStringLiteral("other"));
  for (const QString& folder : {scans, other}) {
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(at(QStringLiteral("ramp.pgm")), folder + QStringLiteral("/ramp.pgm")));
  }
  ASSERT_EQ(run({QStringLiteral("-c"), scans + QStringLiteral("/ramp.pgm")}).code, 0);
  // What an import killed in the scan folder leaves there.
  const QString dead = QString::number(deadProcess());
  const QString left = scans + QStringLiteral("/ramp_pgm.ziz.import-") + dead + QStringLiteral("-0.ziz");
  for (const QString& name : {left, left + QStringLiteral(".tmp"), left + QStringLiteral(".tag")}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left");
  }
  ASSERT_EQ(run({QStringLiteral("-c"), other + QStringLiteral("/ramp.pgm")}).code, 0);
  EXPECT_EQ(QDir(scans).entryList({QStringLiteral("*.import-*")}, QDir::Files | QDir::Hidden), QStringList());
  EXPECT_TRUE(QFile::exists(scans + QStringLiteral("/ramp_pgm.ziz")));
}

// A fresh install's data folder holds every default CMYK profile, so a CMYK picture imports
// from the first start on: a TIFF without a profile (the import's default), one with its own
// (used as it is) and a CMYK JPEG, as ImageMagick writes them.
TEST_F(CommandLineImport, CmykPicturesImportOnAFreshInstall) {
  if (!haveTools({"convert"})) GTEST_SKIP() << "ImageMagick missing";
  const QString profile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
  ASSERT_TRUE(QFile::exists(profile));
  const QString cmyk = QStringLiteral("convert -size 16x8 gradient:red-blue -colorspace CMYK -depth 8 ");
  ASSERT_TRUE(sh(cmyk + QStringLiteral("plain.tif && ") + cmyk + QStringLiteral("-profile '") + profile +
                 QStringLiteral("' profiled.tif && ") + cmyk + QStringLiteral("scan.jpg")));
  for (const char* name : {"plain.tif", "profiled.tif", "scan.jpg"}) {
    const Outcome r = run({QStringLiteral("-c"), at(QLatin1String(name))});
    EXPECT_EQ(r.code, 0) << name << ": " << r.err.toStdString();
  }
  EXPECT_GT(QFileInfo(at(QStringLiteral("plain_tif.ziz"))).size(), 0);
  EXPECT_GT(QFileInfo(at(QStringLiteral("profiled_tif.ziz"))).size(), 0);
  EXPECT_GT(QFileInfo(at(QStringLiteral("scan_jpg.ziz"))).size(), 0);
  const QString data = root + QStringLiteral("/xdg_data_home/Weftorane/");
  for (const char* name : {"CMYK Trevo Default 2.10.icm", "CMYK Trevo Pigment.icm"})
    EXPECT_GT(QFileInfo(data + QLatin1String(name)).size(), 0) << name;
}

// A second name is no second file: the run is refused before anything is imported.
TEST_F(CommandLineImport, TwoFilesAreRefusedWithTheUsage) {
  if (!haveTools({"pgmramp"})) GTEST_SKIP() << "netpbm missing";
  ASSERT_TRUE(ramp());
  ASSERT_TRUE(sh(QStringLiteral("cp ramp.pgm a.pgm")));
  const Outcome r = run({QStringLiteral("-c"), QStringLiteral("a.pgm"), QStringLiteral("ramp.pgm")});
  EXPECT_EQ(r.code, 2) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("\"a.pgm ramp.pgm\""))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("[-calibration NAME] FILE\n"))) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(at(QStringLiteral("a_pgm.ziz"))));
  EXPECT_FALSE(QFile::exists(at(QStringLiteral("ramp_pgm.ziz"))));
}

// SIGKILL while a large import writes its design, at several points: no partial design ever
// stands under the design's name, a design that stood there stays as it was, and what the
// killed import left goes at the next import into the folder.
TEST_F(CommandLineImport, AKilledImportLeavesNoDesignAndItsLeftoversGoAtTheNextImport) {
  if (!haveTools({"pgmnoise", "pgmramp"})) GTEST_SKIP() << "netpbm missing";
  ASSERT_TRUE(sh(QStringLiteral("pgmnoise 4000 4000 > big.pgm")));
  ASSERT_TRUE(ramp());
  const QString target = at(QStringLiteral("big_pgm.ziz"));
  const qint64 pixels = 4000 * 4000;
  bool copied = false;  // a second file of the design beside it: the design written twice
  const auto written = [&] {
    qint64 most = -1;
    for (const QFileInfo& f : QDir(dir).entryInfoList({QStringLiteral("big_pgm.ziz.*")}, QDir::Files)) {
      most = std::max(most, f.size());
      copied = copied || f.fileName().endsWith(QLatin1String(".new"));
    }
    return most;
  };
  // Kills the import once its files hold `bytes` (0: once one exists); false when it ended first.
  const auto killAt = [&](qint64 bytes) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(VEYRA_BINARY), {QStringLiteral("-c"), at(QStringLiteral("big.pgm"))});
    if (!p.waitForStarted()) return false;
    while (p.state() == QProcess::Running && written() < std::max<qint64>(bytes, 0)) p.waitForFinished(2);
    const bool killed = p.state() == QProcess::Running;
    if (killed) ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    return killed;
  };
  const qint64 points[] = {0, pixels / 4, pixels * 3 / 4};
  for (const qint64 point : points) {
    SCOPED_TRACE(point);
    QFile::remove(target);
    if (killAt(point)) {
      EXPECT_FALSE(QFile::exists(target)) << "a partial design under the design's name";
    }
  }
  ASSERT_EQ(run({QStringLiteral("-c"), at(QStringLiteral("big.pgm"))}).code, 0);
  QFile before(target);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray whole = before.readAll();
  before.close();
  for (const qint64 point : points) {
    SCOPED_TRACE(point);
    if (killAt(point)) {
      QFile after(target);
      ASSERT_TRUE(after.open(QIODevice::ReadOnly));
      EXPECT_TRUE(after.readAll() == whole) << "the design that stood there changed";
    }
  }
  EXPECT_FALSE(killAt(std::numeric_limits<qint64>::max()));  // a whole import over the design
  EXPECT_FALSE(copied) << "the design was written a second time beside its side file";
  ASSERT_EQ(run({QStringLiteral("-c"), at(QStringLiteral("ramp.pgm"))}).code, 0);
  EXPECT_EQ(QDir(dir).entryList({QStringLiteral("big_pgm.ziz.*")}, QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace

}  // namespace command_line_import_test
